// The main window's report action and the freeing of the report window.
#include "shell/MainFM.h"

#include "catalogue/MainDM.h"
#include "shell/ReportFM.h"

#include <QApplication>

// Nothing happens until an experiment is chosen and the data module exists.
void TfmMain::acDataReportExecute()
{
    if (m_experimentID == -1 || !dmMain)
        return;
    TfmReport *report = nullptr;
    // An open report window found among the top-level widgets is reused, so only one exists and
    // its template is read only when none is open yet.
    for (QWidget *top : QApplication::topLevelWidgets())
        if ((report = qobject_cast<TfmReport *>(top)))
            break;
    if (!report) {
        const tMyExperiment work = dmMain->Experiments.Get(m_experimentID);
        const QString name = work.Process.Value(QStringLiteral("ReportTemplate"));
        // An experiment whose Process record has no ReportTemplate value gets "Template.rtf".
        report = new TfmReport(this, name.isEmpty() ? QStringLiteral("Template.rtf") : name);
        report->ExperimentName = work.Name;
    }
    m_reportWindow = report;
    report->showMaximized();
    report->raise();
    report->activateWindow();
}

bool TfmMain::FreeReportWindow(bool allowCancel)
{
    // Only a refusal from an open report window's QueryDiscard keeps it and returns false.
    auto *report = qobject_cast<TfmReport *>(m_reportWindow.data());
    if (report && !report->QueryDiscard(allowCancel))
        return false;
    // With no report window open this deletes a null pointer, which does nothing, so the result is
    // still true.
    delete m_reportWindow.data();
    return true;
}
