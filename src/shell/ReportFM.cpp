/*
 * Drives the report window that hosts the TfrReport frame. Its data, camera and picture requests
 * are handled here. Activation refreshes the tool state, rebuilds the processing-picture menu from
 * the open windows and loads the template into an empty editor. The other windows are found again
 * on each call by walking the top-level widgets and their MDI subwindows. Images reach the editor
 * either by going through the clipboard and pasting, or through TfrReport::InsertPicture for
 * processing pictures.
 */
#include "shell/ReportFM.h"

#include "catalogue/MainDM.h"
#include "core/LogFile.h"
#include "measure/MeasureMDIFM.h"
#include "platform/ProgramPath.h"
#include "platform/RegionalDates.h"
#include "platform/SmallFile.h"
#include "platform/TextCodec.h"
#include "platform/plot/XYPlot.h"
#include "platform/richtext/RtfReader.h"
#include "platform/widgets/MessageBox.h"
#include "processing/ReportPictures.h"
#include "shell/PreviewFM.h"
#include "shell/ReportFR.h"
#include "video/CameraFM.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTextEdit>
#include <QVBoxLayout>

namespace
{
// Every window of the program: the top-level ones and the children of their MDI areas.
QList<QWidget *> screenForms()
{
    // Each top-level window comes first, followed by its MDI children in creation order. A
    // subwindow without a widget is skipped.
    QList<QWidget *> forms;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        forms.append(top);
        for (QMdiArea *area : top->findChildren<QMdiArea *>())
            for (QMdiSubWindow *frame : area->subWindowList(QMdiArea::CreationOrder))
                if (frame->widget())
                    forms.append(frame->widget());
    }
    return forms;
}

tReportPictureList *firstPictureList()
{
    // Returns the first picture list in screenForms order, or null if there is none.
    for (QWidget *form : screenForms())
        if (auto *list = dynamic_cast<tReportPictureList *>(form))
            return list;
    return nullptr;
}

bool isPlotWindow(QWidget *form)
{
    // Measurement windows are matched by class. Windows that inherit the class named TfmPreProcess
    // are matched through the meta-object's name check.
    return qobject_cast<TfmMeasureMDI *>(form) || form->inherits("TfmPreProcess");
}
} // namespace

TfmReport::TfmReport(QWidget *owner, const QString &templateName)
    : QWidget(owner, Qt::Window), TemplatePath(ProgramFolder() + QLatin1Char('/') + templateName)
{
    setObjectName(QStringLiteral("fmReport"));
    setWindowTitle(QStringLiteral("Отчет"));
    resize(568, 455);
    frReport1 = new TfrReport(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frReport1);
    // The frame only emits requests; this window serves them because it can see the other windows.
    connect(frReport1, &TfrReport::dataRequested, this, &TfmReport::acDataExecute);
    connect(frReport1, &TfrReport::cameraRequested, this, &TfmReport::acCameraExecute);
    connect(frReport1, &TfrReport::pictureChosen, this, &TfmReport::miProcessClick);
}

void TfmReport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormActivate();
}

void TfmReport::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only gaining activation refreshes; losing it does nothing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfmReport::FormActivate()
{
    // The tool buttons first follow the caret's format, and then the focus returns to the editor.
    frReport1->EditorSelectionChange();
    frReport1->Editor->setFocus();

    // Both start disabled and are enabled only when this pass finds a matching window, so windows
    // that have been closed leave them off.
    frReport1->acData->setEnabled(false);
    QMenu *pictures = frReport1->miProcess;
    pictures->setEnabled(false);
    for (QWidget *form : screenForms()) {
        if (isPlotWindow(form))
            frReport1->acData->setEnabled(true);
        // Each picture list found replaces the menu items, so with several lists the last one
        // decides. Each item carries its index as data for pictureChosen.
        if (auto *list = dynamic_cast<tReportPictureList *>(form)) {
            pictures->setEnabled(list->ReportPictureCount() > 0);
            pictures->clear();
            for (int i = 0; i < list->ReportPictureCount(); ++i)
                pictures->addAction(list->ReportPictureCaption(i))->setData(i);
        }
    }
    // The template fills only an empty document, so activation never overwrites the user's text.
    if (!frReport1->Editor->document()->isEmpty())
        return;
    loadTemplate();
}

void TfmReport::loadTemplate()
{
    QByteArray bytes;
    QString error;
    // After a failed read, the error is logged and shown and the editor stays empty, so the next
    // activation tries again.
    if (!ReadSmallFile(TemplatePath, SmallFileLimit::ReportTemplate, bytes, &error)) {
        LogToProgramLog(error);
        ShowError(this, error);
        return;
    }
    QTextEdit *editor = frReport1->Editor;
    // A template that is not rich text is taken as plain text, like the editor would.
    if (!ReadRtf(bytes, *editor->document()))
        editor->setPlainText(FromCp1251(bytes));
    TfrReport::ReplacePlaceholder(editor, QStringLiteral("%EXPERIMENT%"), ExperimentName);
    // Without a data module, the user placeholder becomes empty.
    TfrReport::ReplacePlaceholder(editor, QStringLiteral("%USER%"), dmMain ? dmMain->GetUser() : QString());
    TfrReport::ReplacePlaceholder(editor, QStringLiteral("%DATE%"), ShortDateText(QDate::currentDate()));
    // A freshly filled template is no change of the user's.
    editor->document()->setModified(false);
    frReport1->EditorSelectionChange();
}

void TfmReport::insertFromClipboard(const QImage &picture)
{
    // Going through the system clipboard lets TReportEdit's image paste insert the picture. It
    // replaces whatever the clipboard held.
    QApplication::clipboard()->setImage(picture);
    frReport1->Editor->paste();
}

void TfmReport::acDataExecute()
{
    for (QWidget *form : screenForms()) {
        if (!isPlotWindow(form))
            continue;
        // Each plot of each plot window is copied and pasted in turn, one after another at the
        // caret.
        for (XYPlot *plot : form->findChildren<XYPlot *>()) {
            plot->CopyToClipboard();
            frReport1->Editor->paste();
        }
    }
}

void TfmReport::acCameraExecute()
{
    for (QWidget *form : screenForms()) {
        if (auto *camera = qobject_cast<TfmCamera *>(form)) {
            QImage frame;
            // Only the first camera window is used. An empty frame inserts nothing and still
            // returns without a preview.
            camera->GetFrame(frame);
            if (!frame.isNull())
                insertFromClipboard(frame);
            return;
        }
    }
    // No camera window: a preview the user closes gives the picture. No source, a refused
    // choice or a failing capture inserts nothing and says nothing.
    try {
        // exec blocks until the user closes the preview, and the frame is taken after that.
        TfmPreview preview(this);
        preview.exec();
        QImage frame;
        preview.GetFrame(frame);
        if (!frame.isNull())
            insertFromClipboard(frame);
    } catch (const Exception &) {
    }
}

void TfmReport::miProcessClick(int index)
{
    tReportPictureList *list = firstPictureList();
    // The index comes from the menu item's data and is checked again against the current list.
    if (!list || index < 0 || index >= list->ReportPictureCount())
        return;
    frReport1->InsertPicture(list->ReportPicture(index));
}

bool TfmReport::QueryDiscard(bool allowCancel)
{
    // Yes is the default button.
    const QMessageBox::StandardButtons buttons =
        allowCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                    : QMessageBox::Yes | QMessageBox::No;
    // Without Cancel the question comes back until the report is saved or given up.
    while (frReport1->Editor->document()->isModified()) {
        const QMessageBox::StandardButton answer =
            ShowMessage(this, QStringLiteral("Сохранить изменения в отчете?"), Caption::Confirmation,
                        QMessageBox::Question, buttons, QMessageBox::Yes);
        // No discards the changes. Yes saves. Cancel or closing the box gives another answer and
        // keeps the report.
        if (answer == QMessageBox::No)
            return true;
        if (answer != QMessageBox::Yes)
            return false;
        if (frReport1->Save())
            return true;
        // Without Cancel, a failed or cancelled save goes back to the question.
        if (allowCancel)
            return false;
    }
    return true;
}
