/*
 * Builds the settings dialog around a tab widget whose first page is a template with Tag -1, then
 * adds one page per frame with the frame's channel as its Tag. Frames are found as direct children
 * of the pages. Showing the dialog saves every frame's state before the base class handles the
 * event. Cancel restores the states and rejects, while OK only accepts.
 */
#include "multisensor/SettingsFM.h"

#include "multisensor/SettingsFR.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
const char *const TagProperty = "Tag";
}

TfmSettings::TfmSettings(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmSettings"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma")));
    resize(350, 214);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setGeometry(8, 8, 334, 167);
    tsTpl = new QWidget;
    tsTpl->setObjectName(QStringLiteral("tsTpl"));
    // The template holds no frame, so FindFrame(-1) passes over it even though -1 is also a
    // frame's unassigned channel.
    tsTpl->setProperty(TagProperty, -1);
    pcMain->addTab(tsTpl, QStringLiteral("tsTpl"));
    bbOk = new QPushButton(QStringLiteral("OK"), this);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setGeometry(186, 181, 75, 25);
    bbOk->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("Отмена"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    bbCancel->setGeometry(267, 181, 75, 25);
    connect(bbOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbCancel, &QPushButton::clicked, this, &TfmSettings::bbCancelClick);
}

void TfmSettings::Prepare() {}

QList<TfrSettings *> TfmSettings::Frames() const
{
    QList<TfrSettings *> frames;
    for (int i = 0; i < pcMain->count(); ++i)
        frames += pcMain->widget(i)->findChildren<TfrSettings *>(Qt::FindDirectChildrenOnly);
    return frames;
}

void TfmSettings::SaveFrameStates()
{
    for (TfrSettings *frame : Frames())
        frame->SaveState();
}

void TfmSettings::RestoreFrameStates()
{
    for (TfrSettings *frame : Frames())
        frame->RestoreState();
}

void TfmSettings::AddFrame(TfrSettings *frame)
{
    if (!frame)
        return;
    // Hidden once the first frame arrives; later calls hide it again with no effect.
    pcMain->setTabVisible(pcMain->indexOf(tsTpl), false);
    auto *page = new QWidget;
    page->setProperty(TagProperty, frame->GetIndex());
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    frame->setParent(page);
    layout->addWidget(frame);
    QWidget *active = pcMain->currentWidget();
    pcMain->addTab(page, frame->GetCaption());
    // The hidden template page cannot stay the visible one; any other active page stays.
    pcMain->setCurrentWidget(active == tsTpl ? page : active);
}

TfrSettings *TfmSettings::FindFrame(int channel) const
{
    for (int i = 0; i < pcMain->count(); ++i) {
        QWidget *page = pcMain->widget(i);
        if (page->property(TagProperty).toInt() != channel)
            continue;
        if (auto *frame = page->findChild<TfrSettings *>(QString(), Qt::FindDirectChildrenOnly))
            return frame;
    }
    return nullptr;
}

// The template page is counted, so a second tab means at least one frame page.
bool TfmSettings::HasFrames() const
{
    return pcMain->count() > 1;
}

void TfmSettings::bbCancelClick()
{
    RestoreFrameStates();
    reject();
}

void TfmSettings::showEvent(QShowEvent *event)
{
    // Saved before the dialog appears, so Cancel returns every frame to the state it had when
    // shown.
    SaveFrameStates();
    QDialog::showEvent(event);
}
