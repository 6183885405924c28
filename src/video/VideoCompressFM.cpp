/*
 * Builds the compressor dialog around a public list that the caller fills. "Настройки" passes the
 * selected entry to SetCompressor, and exec restores the row selected before the dialog opened
 * unless it ends with OK.
 */
#include "video/VideoCompressFM.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfmVideoCompress::TfmVideoCompress(QWidget *owner)
    : QDialog(owner), lbVideoCompress(new QListWidget), bbParams(new QPushButton(QStringLiteral("Настройки")))
{
    setObjectName(QStringLiteral("fmVideoCompress"));
    setWindowTitle(QStringLiteral("Параметры сжатия"));
    lbVideoCompress->setObjectName(QStringLiteral("lbVideoCompress"));
    bbParams->setObjectName(QStringLiteral("bbParams"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    // ActionRole keeps "Настройки" from closing the dialog.
    buttons->addButton(bbParams, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // SetCompressor may be unset; then the button does nothing, and with no selection it receives
    // an empty text.
    connect(bbParams, &QPushButton::clicked, this, [this] {
        if (SetCompressor)
            SetCompressor(GetSelectedCompressor());
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbVideoCompress);
    layout->addWidget(buttons);
    resize(320, 300);
}

QString TfmVideoCompress::GetSelectedCompressor() const
{
    const QListWidgetItem *item = lbVideoCompress->currentItem();
    return item ? item->text() : QString();
}

int TfmVideoCompress::exec()
{
    // Noted before the dialog runs so that Cancel, Escape or closing the window restores it.
    const int kept = lbVideoCompress->currentRow();
    const int result = QDialog::exec();
    if (result != QDialog::Accepted)
        lbVideoCompress->setCurrentRow(kept);
    return result;
}
