// The processing window's camera side (mark values, picture cells, the camera point), its
// page pictures for the report, and its showing, hiding and closing.
#include "processing/ProcessFM.h"

#include "core/Functions.h"
#include "processing/DataGrid.h"
#include "processing/PictureCellDelegate.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"

#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QTableView>

void TfmProcess::SetFieldValue(const QString &field, double value)
{
    // Unknown field names are ignored. Each value goes through its own edit and post, so the
    // table's before- and after-post handlers run once per value.
    const int index = jvmdTable->FieldIndex(field);
    if (index < 0)
        return;
    jvmdTable->Edit();
    jvmdTable->SetValue(index, value);
    jvmdTable->Post();
}

void TfmProcess::StoreCameraValues(const QVector<tCameraRow> &rows, const QString &prefix, bool append,
                                   const QStringList &columns)
{
    if (!jvmdTable->Active())
        return;
    // Each camera row writes every column twice, under prefix+column and under
    // prefix+column+"_"+row index: with prefix "M", column "X" and row 2 that is "MX" and "MX_2".
    // Without append all rows land in the current record, so the plain names end with the values
    // of the last row stored.
    for (int r = 0; r < rows.size(); ++r) {
        const tCameraRow &row = rows[r];
        if (append) {
            jvmdTable->Append();
            jvmdTable->Post();
        }
        // In Edit mode only selected or focused rows are stored; other modes store every row.
        if (Mode() == TableMode::Edit && !row.Selected && !row.Focused)
            continue;
        for (int i = 0; i < columns.size(); ++i) {
            const double value = StrToFloatLocal(FixDecimalSeparator(row.Cells.value(i)));
            SetFieldValue(prefix + columns[i], value);
            SetFieldValue(prefix + columns[i] + QLatin1Char('_') + QString::number(r), value);
        }
    }
}

bool TfmProcess::IsPictureField(int field) const
{
    // The range check comes first, so Field() is never read with an index outside the table.
    return field >= 0 && field < jvmdTable->FieldCount() && jvmdTable->Field(field).Type == FieldType::Blob;
}

void TfmProcess::OpenPictureCell(int row, int field)
{
    if (!IsPictureField(field) || row < 0 || row >= jvmdTable->ViewRowCount())
        return;
    const QByteArray bytes = jvmdTable->ValueAt(row, field).toByteArray();
    QImage picture;
    // Nothing happens for an empty cell or for bytes that do not load as an image.
    if (bytes.isEmpty() || !picture.loadFromData(bytes))
        return;
    tProcessCameraSide *side = tProcessCameraSide::Current();
    if (!side)
        return;
    jvmdTable->CheckBrowseMode();
    // A pending edit is posted, then the cursor moves to the clicked row; SetRecNo is 1-based, so
    // row 0 is record 1.
    jvmdTable->SetRecNo(row + 1);
    QVector<tCameraMarkList> lists;
    const Qt::WindowStates states = windowState();
    // The window is minimised while the camera side measures, and its earlier state, without the
    // minimised flag, is restored on both the normal and the exception path.
    showMinimized();
    bool accepted = false;
    try {
        accepted = side->MeasurePicture(parentWidget(), picture, lists);
    } catch (...) {
        setWindowState(states & ~Qt::WindowMinimized);
        throw;
    }
    setWindowState(states & ~Qt::WindowMinimized);
    if (!accepted)
        return;
    for (const tCameraMarkList &list : lists)
        StoreCameraValues(list.Rows, list.Prefix, false, list.Columns);
}

void TfmProcess::acTableSavePointExecute()
{
    // The current record keeps the point (with the camera's picture when the table has a
    // photo column) and an empty one follows for the next point.
    jvmdTable->Edit();
    const int photo = jvmdTable->FieldIndex(QStringLiteral("_Camera_Photo"));
    if (photo >= 0 && IsPictureField(photo)) {
        const QPixmap frame = imPhoto->pixmap();
        QByteArray bytes;
        if (!frame.isNull()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // The frame is stored as BMP; an empty pixmap leaves the photo field null.
            frame.toImage().save(&buffer, "BMP");
        }
        jvmdTable->SetValue(photo, bytes.isEmpty() ? QVariant() : QVariant(bytes));
    }
    jvmdTable->Post();
    // The empty record is posted only when Append reports that one was added.
    if (jvmdTable->Append())
        jvmdTable->Post();
    UpdateActions();
}

void TfmProcess::updateSavePoint()
{
    // The action is evaluated only while visible, which setupTablePage ties to the template's
    // auto-add setting.
    if (!acTableSavePoint->isVisible())
        return;
    // The owner's stop action is on while a measurement runs; a work of the camera alone
    // takes points without one.
    const QAction *stop =
        parentWidget() ? parentWidget()->findChild<QAction *>(QStringLiteral("acMeasureStop")) : nullptr;
    const bool measuring = stop && stop->isEnabled();
    // A work whose sole sensor is "CAMERA" counts as camera-only; two sensors, one of them CAMERA,
    // still need a running measurement.
    const bool cameraOnly =
        m_work.Sensors.size() == 1 && m_work.Sensors.front().Name == QLatin1String("CAMERA");
    acTableSavePoint->setEnabled((measuring || cameraOnly) &&
                                 m_work.Process.IsTrue(QStringLiteral("UseAutoAdd")));
}

void TfmProcess::startCameraFeed()
{
    for (const tMySensor &sensor : m_work.Sensors) {
        if (sensor.Name != QLatin1String("CAMERA"))
            continue;
        if (tProcessCameraSide *side = tProcessCameraSide::Current()) {
            side->StartImageFeed(imPhoto);
            m_feeding = true;
        }
        return;
    }
}

void TfmProcess::StorePagePicture()
{
    if (!pcProcess->currentWidget())
        return;
    // Pictures are keyed by tab caption, so a page seen again replaces its entry and two pages
    // with one caption share one slot. The grab covers the whole window.
    const QString key = pcProcess->tabText(pcProcess->currentIndex());
    const QImage picture = grab(rect()).toImage();
    for (auto &entry : m_pagePictures) {
        if (entry.first == key) {
            entry.second = picture;
            return;
        }
    }
    m_pagePictures.append({key, picture});
}

QString TfmProcess::ReportPictureCaption(int index) const
{
    // An index past the list gives an empty caption and a null image.
    return m_pagePictures.value(index).first;
}

QImage TfmProcess::ReportPicture(int index) const
{
    return m_pagePictures.value(index).second;
}

void TfmProcess::pageChanged(int index)
{
    // The page being left: its edit is posted and its picture taken before the new page's.
    if (m_shownPage >= 0 && m_shownPage != index && m_shownPage < pcProcess->count()) {
        jvmdTable->CheckBrowseMode();
        // Signals are blocked so the temporary switch back to the old page does not re-enter
        // pageChanged; the count check skips a page index that no longer exists.
        const QSignalBlocker quiet(pcProcess);
        pcProcess->setCurrentIndex(m_shownPage);
        StorePagePicture();
        pcProcess->setCurrentIndex(index);
    } else {
        jvmdTable->CheckBrowseMode();
    }
    m_shownPage = index;
    UpdateActions();
}

void TfmProcess::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Recording the current page here lets the first page change know which page is being left.
    m_shownPage = pcProcess->currentIndex();
    UpdateActions();
}

void TfmProcess::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Only hides started by the program store a picture; hides that come from the window system
    // are skipped.
    if (!event->spontaneous())
        StorePagePicture();
}

void TfmProcess::closeEvent(QCloseEvent *event)
{
    jvmdTable->CheckBrowseMode();
    StorePagePicture();
    // The window of a work survives closing (hidden; the main window frees it when another
    // work is chosen); without a work it goes.
    if (m_work.ID == -1) {
        if (tProcessCameraSide *side = tProcessCameraSide::Current())
            side->StopImageFeeds();
        m_feeding = false;
        setAttribute(Qt::WA_DeleteOnClose);
    }
    event->accept();
}
