// The main data table: the data of every measurement window merged into one table, saved
// as text or shown in the table dialog; and what the presentation windows need of the main
// window.
#include "shell/MainFM.h"

#include "catalogue/MainDM.h"
#include "catalogue/NameValueList.h"
#include "measure/DataExport.h"
#include "measure/MeasureMDIFM.h"
#include "measure/PreProcessTplFM.h"
#include "measure/TTFM.h"
#include "measure/TableFM.h"
#include "platform/ProgramPath.h"
#include "platform/StringTable.h"
#include "platform/widgets/MessageBox.h"
#include "processing/ProcessFM.h"
#include "shell/MergeWindowData.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>

namespace
{

// Shown when a collected table has fewer than two lines; the value is a key passed to LoadStr.
constexpr int NoDataToExport = 5004;
// The work whose presentation window shows two temperatures against time.
constexpr int HeatExchangeWork = 8;
// Key passed to LoadStr for the table dialog's caption.
constexpr int DataCaption = 20006;
// The Y-versus-X modes of the mode box.
constexpr int ModeYX = 4;
constexpr int ModeYXByKey = 5;

} // namespace

// Null when no window is held or when the held object is not a TfmPreProcess.
TfmPreProcess *TfmMain::GetPresentationWindow() const
{
    return qobject_cast<TfmPreProcess *>(m_presentationWindow.data());
}

// Deletes the window held before and takes the new one. Passing the held window again returns
// early, so it is not deleted; passing null just deletes the old one. A new window is marked with
// Tag -2.
void TfmMain::SetPresentationWindow(TfmPreProcess *window)
{
    if (m_presentationWindow.data() == window)
        return;
    delete m_presentationWindow.data();
    m_presentationWindow = window;
    if (window)
        window->Tag = -2;
}

// Reuses a held window, and otherwise creates one only for HeatExchangeWork. For any other work
// with none held it returns null, and acDataPreProcessExecute then does nothing.
TfmPreProcess *TfmMain::PresentationWindowForWork()
{
    if (TfmPreProcess *window = GetPresentationWindow())
        return window;
    if (m_experimentID == HeatExchangeWork)
        SetPresentationWindow(new TfmTT(this, this));
    return GetPresentationWindow();
}

void TfmMain::acDataPreProcessExecute()
{
    if (TfmPreProcess *window = PresentationWindowForWork())
        window->show();
}

// On only while Start is enabled, the chosen work exists, and UsePreProcess is true in its measure
// settings. A missing dmMain or an unknown work turns it off.
bool TfmMain::acDataPreProcessUpdate() const
{
    const QAction *start = Action(QStringLiteral("acMeasureStart"));
    const tMyExperiment *work = dmMain ? dmMain->Experiments.Find(m_experimentID) : nullptr;
    return start && start->isEnabled() && work && work->Measure.IsTrue(QStringLiteral("UsePreProcess"));
}

QList<TfmMeasureMDI *> TfmMain::PresentationSources() const
{
    return MeasureWindows();
}

bool TfmMain::KeepCurvesAtStart() const
{
    const QAction *action = Action(QStringLiteral("acServiceContinue"));
    return action && action->isChecked();
}

PresentationTable *TfmMain::PresentationProcess() const
{
    auto *process = qobject_cast<TfmProcess *>(m_processWindow.data());
    return process ? &process->TableForPresentation() : nullptr;
}

// Clears result first, so an empty list of lists leaves it empty. Without a mode box the mode
// counts as 0.
void TfmMain::MergeWindowData(QStringList &result, const QList<QStringList> &lists) const
{
    result.clear();
    if (lists.isEmpty())
        return;
    const int mode = cbMode ? cbMode->currentIndex() : 0;
    const auto *yx = qobject_cast<const TfmPreProcessTpl *>(m_presentationWindow.data());
    // In the two Y-versus-X modes with a TfmPreProcessTpl presentation window, the lines come from
    // that window's curves and the per-window lists are ignored.
    if (yx && (mode == ModeYX || mode == ModeYXByKey)) {
        result = PresentationCurveLines(*yx);
        return;
    }
    MergeWindowLines(result, lists);
}

// Takes one text list per measurement window, in MeasureWindows order, and merges them through
// MergeWindowData.
QStringList TfmMain::CollectDataTable() const
{
    QList<QStringList> lists;
    for (TfmMeasureMDI *window : MeasureWindows()) {
        QStringList lines;
        window->GetDataAsText(lines);
        lists.append(lines);
    }
    QStringList result;
    MergeWindowData(result, lists);
    return result;
}

// Off when there is no measurement window, or while Stop is enabled, that is while a measurement
// runs.
bool TfmMain::acMeasureTableExportUpdate() const
{
    QAction *stop = Action(QStringLiteral("acMeasureStop"));
    return !MeasureWindows().isEmpty() && !(stop && stop->isEnabled());
}

bool TfmMain::acMeasureTableUpdate() const
{
    return acMeasureTableExportUpdate();
}

void TfmMain::acMeasureTableExportExecute()
{
    const QStringList result = CollectDataTable();
    // Fewer than two lines, for example a single line, counts as no data and only shows a message.
    if (result.size() < 2) {
        ShowMessage(this, LoadStr(NoDataToExport), Caption::Information, QMessageBox::Information);
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Экспорт данных"));
    dialog.setObjectName(QStringLiteral("sdData"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("Все файлы (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(ProgramFolder());
    // Cancelling, or accepting without a file, writes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SaveLinesToFile(result, dialog.selectedFiles().constFirst());
}

void TfmMain::acMeasureTableExecute()
{
    const QStringList result = CollectDataTable();
    if (result.size() < 2) {
        ShowMessage(this, LoadStr(NoDataToExport), Caption::Information, QMessageBox::Information);
        return;
    }
    TfmTable::ShowTable(this, result, LoadStr(DataCaption), tNameValueList());
}
