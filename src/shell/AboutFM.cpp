/*
 * Builds the about box from the running program's own version information. GetVersionInfoString
 * supplies the description, the file version and the legal notice, which are shown in three
 * centred, wrapping labels beside a 96-pixel logo. An OK button accepts the dialog.
 */
#include "shell/AboutFM.h"

#include "core/Functions.h"
#include "platform/ProgramPath.h"
#include "platform/StringTable.h"
#include "platform/widgets/FormTranslator.h"
#include "shell/ShellIcons.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Index into the program's string table, read through LoadStr; VersionText appends the version
// directly to that text, adding no space between them.
constexpr int kVersion = 5002;

// Makes one text label of the box: named, centred and word-wrapped, so every text label of the
// dialog shares the same look.
QLabel *centredLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

QString TfmAbout::VersionText(const QString &fileVersion)
{
    return LoadStr(kVersion) + (fileVersion.isEmpty() ? QStringLiteral("<?>.<?>.<?>.<?>") : fileVersion);
}

TfmAbout::TfmAbout(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(QStringLiteral("О программе..."));
    // The frame offers only a title, a system menu and a close button, with no minimise or
    // maximise. On Windows it is also marked as a fixed-size dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(QApplication::windowIcon());

    auto *outer = new QVBoxLayout(this);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnMain"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(16);

    imLogo = new QLabel(panel);
    imLogo->setObjectName(QStringLiteral("imLogo"));
    imLogo->setPixmap(ProgramLogo(96));
    imLogo->setAlignment(Qt::AlignCenter);
    row->addWidget(imLogo);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    const QString program = ProgramFileName();
    lbFileName = centredLabel(panel, "lbFileName");
    QFont title = lbFileName->font();
    title.setBold(true);
    title.setPixelSize(14);
    lbFileName->setFont(title);
    lbFileName->setText(GetVersionInfoString(program, QStringLiteral("FileDescription")));
    lbVersion = centredLabel(panel, "lbVersion");
    lbVersion->setText(VersionText(GetVersionInfoString(program, QStringLiteral("FileVersion"))));
    lbLegal = centredLabel(panel, "lbLegal");
    lbLegal->setText(GetVersionInfoString(program, QStringLiteral("LegalCopyright")));
    // The stretches above and below keep the three labels vertically centred against the logo,
    // whatever the height of their texts.
    texts->addStretch(1);
    texts->addWidget(lbFileName);
    texts->addWidget(lbVersion);
    texts->addWidget(lbLegal);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    outer->addWidget(panel);

    bnOk = new QPushButton(QStringLiteral("OK"), this);
    bnOk->setObjectName(QStringLiteral("bnOk"));
    bnOk->setDefault(true);
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    outer->addWidget(bnOk, 0, Qt::AlignHCenter);
    setMinimumWidth(380);
    // The layout fixes the dialog to its size hint, so the user cannot resize the box.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    // Called last, once every widget exists and carries its object name.
    TranslateForm(this);
}
