/*
 * Manages the measurement marks drawn over the camera window's picture. Tool actions choose a mark
 * kind, clicks on the picture create marks through the editor, and four list views (points, lines,
 * angles, circles) hold one row per mark. Painting shows either every mark or only those of the
 * player's current frame. Every change ends in repaintBox, which repaints and re-enables actions
 * through UpdateActions. The active list can be cleared, exported to a text file, or sent as rows
 * into the processing window's table, where the table mode decides whether records are appended,
 * edited or rewritten.
 */
#include "video/CameraFM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "core/LogFile.h"
#include "measure/DataExport.h"
#include "platform/NumberFormat.h"
#include "platform/widgets/MessageBox.h"
#include "video/MarkPicture.h"
#include "video/MarkWindowParts.h"
#include "video/UdxCaptureManager.h"
#include "video/VideoFileDialog.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QTabWidget>

using Mode = FramePlayer::Mode;

void TfmCamera::wireMarks()
{
    // Each tool choice goes to the pages and is followed by a repaint, so the picture and the
    // enabled actions match the new tool.
    m_tools = GroupMarkTools(this, acActionsMove, acFiguresPoint, acFiguresLine, acFiguresAngle,
                             acFiguresCircle, acFiguresAxis, [this](MarkTool tool) {
                                 m_pages.ChooseTool(tool);
                                 repaintBox();
                             });

    Image1->PaintMarks = [this](QPainter &canvas) {
        // Without an open video the filter uses frame 0. That is the Frame that click gives marks
        // in that case, so those marks stay visible when Hide is checked.
        const int frame = isOpen() ? int(m_player->Position()) : 0;
        // With Hide checked only marks of the shown frame are painted. For example, with the
        // player at frame 12 only marks whose Frame is 12 appear.
        const bool all = !acActionsHide->isChecked();
        m_editor.Paint(canvas, cdMain,
                       [all, frame](const tGraphicObject &mark) { return all || mark.Frame == frame; });
    };
    connect(Image1, &MarkPicture::Clicked, this, &TfmCamera::click);
    FollowMarkDrags(
        this, Image1, m_editor, acActionsMove, tmUpdate, [this] { return mode() == Mode::Playing; },
        [this] { repaintBox(); }, [this] { m_pages.RefreshAll(); });
    connect(Image1, &MarkPicture::Left, this, [this] { m_editor.Release(); });

    connect(acFiguresRuler, &QAction::triggered, this, [this] { m_pages.AskScaleLength(this); });
    connect(acActionsDelete, &QAction::triggered, this, [this] {
        // Repaints only when DeleteSelected reports that something was deleted.
        if (m_pages.DeleteSelected(this))
            repaintBox();
    });
    connect(acActionClear, &QAction::triggered, this, &TfmCamera::clearList);
    connect(acActionsHide, &QAction::triggered, this, &TfmCamera::repaintBox);
    connect(acActionsColor, &QAction::triggered, this, [this] {
        if (AskMarkColor(this, cdMain))
            repaintBox();
    });
    connect(acActionsExport, &QAction::triggered, this, &TfmCamera::exportList);
    connect(acActionProcess, &QAction::triggered, this, &TfmCamera::SendToProcessing);
    m_pages.FollowPages(this, [this] { UpdateActions(); });
    for (MarkListView *list : {lvPoints, lvLines, lvAngles, lvCircle}) {
        // Every row is visited, not only the changed ones, so deselected rows clear their mark's
        // highlight too; rows for which MarkOf gives null are passed over.
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list] {
            // A mark is highlighted while its row is selected.
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (tGraphicObject *mark = list->MarkOf(list->topLevelItem(i)))
                    mark->Selected = list->topLevelItem(i)->isSelected();
            repaintBox();
        });
    }
}

MarkListView *TfmCamera::GetActiveListView() const
{
    // May be null. Each caller in this file checks for that before using the list.
    return m_pages.Active();
}

void TfmCamera::UpdateListView(MarkListView *list)
{
    // The rows are rebuilt against the editor's axes, which may be null; UpdateActions enables the
    // ruler only when they are not.
    list->UpdateListView(m_editor.Axes());
}

void TfmCamera::repaintBox()
{
    Image1->Box()->update();
    // Runs after the repaint request so the enabled actions reflect the new mark count and
    // selection.
    UpdateActions();
}

void TfmCamera::click(int x, int y)
{
    // No mark is made while Move is checked or the video plays. The early return also skips the
    // repaint at the end.
    if (acActionsMove->isChecked() || mode() == Mode::Playing)
        return;
    // Only a non-null result is recorded as a new mark; with null, only the repaint below runs.
    if (tGraphicObject *mark = m_editor.Click(x, y)) {
        if (isOpen()) {
            // The frame number is read first, while the player's format is still frames.
            mark->Frame = int(m_player->Position());
            // Position is read in the player's current format: it is switched to milliseconds to
            // read the time and back to frames, so later readers such as the paint filter again
            // get frame numbers.
            m_player->Format = FramePlayer::TimeFormat::Milliseconds;
            mark->Time = double(m_player->Position()) * 1.1574074074074074e-8;
            m_player->Format = FramePlayer::TimeFormat::Frames;
        } else {
            // Marks made without a video belong to frame 0 at time 0.
            mark->Frame = 0;
            mark->Time = 0;
        }
        m_pages.AddMark(mark);
        // Unless Pin is checked, the tool returns to Move after each new mark, so each figure
        // choice places one mark.
        if (!acActionsPin->isChecked() && !acActionsMove->isChecked())
            execute(acActionsMove);
    }
    repaintBox();
}

void TfmCamera::clearList()
{
    MarkListView *list = GetActiveListView();
    if (!list)
        return;
    // Any answer but Yes leaves the list as it is.
    if (ShowMessage(this, QStringLiteral("Вы действительно хотите удалить все объекты данного типа?"),
                    Caption::Confirmation, QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Always takes item 0, because deleting an item moves the rest up. The mark is removed from
    // the editor before its row is deleted, since MarkOf needs the item still alive.
    while (list->topLevelItemCount() > 0) {
        QTreeWidgetItem *item = list->topLevelItem(0);
        m_editor.Remove(list->MarkOf(item));
        delete item;
    }
    repaintBox();
}

bool TfmCamera::ExportListView(const MarkListView *list, const QString &fileName)
{
    // Returns false without touching the file when there is nothing to write. Errors from
    // SaveLinesToFile propagate to the caller, which here is exportList.
    const QStringList lines = list->ExportLines();
    if (lines.isEmpty())
        return false;
    SaveLinesToFile(lines, fileName);
    return true;
}

void TfmCamera::exportList()
{
    MarkListView *list = GetActiveListView();
    if (!list) {
        ShowError(this, QStringLiteral("Неизвестен тип объектов для экспорта."));
        return;
    }
    // An empty list has nothing to write: say so instead of asking for a file.
    if (list->topLevelItemCount() == 0) {
        ShowMessage(this, QStringLiteral("Нет данных для экспорта."), Caption::Information,
                    QMessageBox::Information);
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Экспорт данных"));
    dialog.setObjectName(QStringLiteral("sdData"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A name typed without an extension gets .txt.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters({QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("Все файлы (*.*)")});
    const QString path = RunFileDialog(dialog);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    try {
        // The empty case was already handled above, so the bool result is not needed; write errors
        // are shown as a message.
        ExportListView(list, path);
    } catch (const Exception &e) {
        ShowError(this, e.message());
    }
}

void TfmCamera::SendToProcessing()
{
    // ShowProcessing may be unset. When set, it shows the processing window and returns its
    // target. Nothing is sent without a target or while recording.
    tCameraProcessTarget *target = ShowProcessing ? ShowProcessing() : nullptr;
    if (!target || acViewRecord->isChecked())
        return;
    MarkListView *list = GetActiveListView();
    if (!list)
        return;
    // m_target points at the target only for the duration of CollectTableFields, which fills
    // `fields` for the "_Camera" prefix; it is null again afterwards.
    m_target = target;
    QStringList fields;
    CollectTableFields(&fields, QStringLiteral("_Camera"), false);
    m_target = nullptr;

    QString prefix;
    QStringList columns;
    // The list kind picks the field prefix and column names. For example, a line list stores
    // column k under "_Camera_Line_" plus LineFields[k].
    switch (list->Kind()) {
    case MarkKind::Point:
        prefix = QStringLiteral("_Camera_Point_");
        columns = PointFields;
        break;
    case MarkKind::Line:
        prefix = QStringLiteral("_Camera_Line_");
        columns = LineFields;
        break;
    case MarkKind::Angle:
        prefix = QStringLiteral("_Camera_Angle_");
        columns = AngleFields;
        break;
    case MarkKind::Circle:
        prefix = QStringLiteral("_Camera_Circle_");
        columns = CircleFields;
        break;
    }
    QVector<tCameraRow> rows;
    // Each row copies the text of every column plus its selected and focused state. In edit mode
    // StoreCameraValues passes over rows that are neither selected nor focused.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        tCameraRow row;
        for (int c = 0; c < list->columnCount(); ++c)
            row.Cells << item->text(c);
        row.Selected = item->isSelected();
        row.Focused = item == list->currentItem();
        rows << row;
    }

    switch (target->Mode()) {
    case TableMode::Append: {
        // A new record is started only when there are camera fields and all of them are filled in
        // the current record. For example, fields {A, B} with B empty give append false, so the
        // values fill the current record.
        bool append = !fields.isEmpty();
        for (const QString &field : fields)
            append = append && !target->IsFieldEmpty(field);
        target->StoreCameraValues(rows, prefix, append, columns);
        break;
    }
    case TableMode::Edit:
        // Edit mode writes into the current record without adding one, then moves on to the next
        // record.
        LogToProgramLog("Camera add: 1");
        target->StoreCameraValues(rows, prefix, false, columns);
        LogToProgramLog("Camera add: 2");
        target->NextRecord();
        LogToProgramLog("Camera add: 3");
        break;
    case TableMode::Rewrite:
    case TableMode::RewriteAppend:
        // Rewrite clears the table first; RewriteAppend keeps it and moves to the next record
        // afterwards. EndBulkStore runs both on an exception and normally, so the bulk store is
        // always closed and the table recalculated.
        target->BeginBulkStore();
        try {
            if (target->Mode() == TableMode::Rewrite)
                target->ClearTable();
            target->StoreCameraValues(rows, prefix, true, columns);
            if (target->Mode() == TableMode::RewriteAppend)
                target->NextRecord();
        } catch (...) {
            target->EndBulkStore();
            throw;
        }
        target->EndBulkStore();
        break;
    default:
        break;
    }
}

void TfmCamera::UpdateActions()
{
    // Index 0 of the camera list counts as no camera, so camera actions need a manager and a later
    // entry.
    const bool camera = m_manager && cbCamera->currentIndex() > 0;
    const bool recording = acViewRecord->isChecked();
    acViewRecord->setEnabled(camera);
    // Camera settings stay locked while recording.
    for (QAction *a : {acViewSave, acViewSetup, acViewCompress, acViewSource})
        a->setEnabled(camera && !recording);

    const bool open = isOpen();
    const Mode m = mode();
    const bool still = m == Mode::Stopped || m == Mode::Paused;
    const qint64 position = open ? m_player->Position() : 0;
    const qint64 length = open ? m_player->Length() : 0;
    const bool picture = pictureShown();
    acFileClose->setEnabled(picture);
    acVideoPlay->setEnabled(open && still);
    acVideoPause->setEnabled(m == Mode::Playing || m == Mode::Paused);
    acVideoStop->setEnabled(m == Mode::Playing || m == Mode::Paused);
    // Stepping forward needs a position below the length. For example, with position equal to
    // length the forward actions go off; stepping back needs a position above 0.
    acVideoStep->setEnabled(open && position < length && still);
    acVideoPlayStep->setEnabled(open && position < length && still);
    acVideoBack->setEnabled(open && position > 0 && still);
    // Play-step-back is allowed when paused only while the play-back timer is not running.
    acVideoPlayStepBack->setEnabled(open && position > 0 &&
                                    (m == Mode::Stopped || (m == Mode::Paused && !tmPlayBack.isActive())));
    acVideoStepSize->setEnabled(still);
    acProcessInfo->setEnabled(open);

    for (QAction *a : {acActionsMove, acFiguresPoint, acFiguresLine, acFiguresAngle, acFiguresCircle,
                       acFiguresAxis, acActionsPin, acActionsExport})
        a->setEnabled(picture);
    acFiguresRuler->setEnabled(m_editor.Axes() != nullptr);
    const MarkListView *list = GetActiveListView();
    const int rows = list ? list->topLevelItemCount() : 0;
    acActionsDelete->setEnabled(picture && list && !list->selectedItems().isEmpty());
    acActionClear->setEnabled(picture && rows > 0);
    acActionsHide->setEnabled(m_editor.Marks().size() > 1);
    // Matches SendToProcessing, which does nothing while recording.
    acActionProcess->setEnabled(rows > 0 && !recording);
}
