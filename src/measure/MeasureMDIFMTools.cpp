// The tool-bar actions: sampling period, X limits, text export, table and picture.
#include "measure/MeasureMDIFM.h"

#include "catalogue/NameValueList.h"
#include "measure/DataExport.h"
#include "measure/LimitsFM.h"
#include "measure/SetFreqFM.h"
#include "measure/TableFM.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramPath.h"
#include "platform/StringTable.h"
#include "platform/widgets/ExportDialog.h"
#include "platform/widgets/MessageBox.h"

#include <QFileDialog>
#include <QLineEdit>

namespace
{

// String-table identifier that LoadStr turns into the "no data to export" notice.
constexpr int NoDataToExport = 5004;

} // namespace

QFileDialog *TfmMeasureMDI::SaveDialog(QFileDialog *&dialog, const char *name, const QString &filter,
                                       const QString &suffix)
{
    // The dialog is created on first use and kept in the member passed by reference, so later
    // calls reuse it.
    if (!dialog) {
        dialog = NewExportDialog(this, name, filter, suffix);
    }
    return dialog;
}

// The file the user confirmed in a save dialog; empty when cancelled.
static QString askFile(QFileDialog *dialog)
{
    if (dialog->exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty name when no file is selected.
    return dialog->selectedFiles().value(0);
}

void TfmMeasureMDI::acToolsFreqExecute()
{
    // The dialog starts from the current period and is given the sensor's maximum and minimum.
    TfmSetFreq dialog(this, Period, MaxPeriod, MinPeriod);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The window takes the period when the sensor acknowledges it (OnSetFreq).
    SendPeriod(dialog.GetPeriod());
}

void TfmMeasureMDI::acChangeXLimitsExecute()
{
    TfmLimits dialog(this);
    dialog.SetCaptionSuffix(QStringLiteral(" X"));
    // Both limits are shown in FormatX with the current decimal separator.
    dialog.lbeLow->setText(FormatFloat(FormatX, MinX, DecimalSeparator()));
    dialog.lbeHigh->setText(FormatFloat(FormatX, MaxX, DecimalSeparator()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetXRange(dialog.Low(), dialog.High());
}

void TfmMeasureMDI::acToolsExportExecute()
{
    QStringList lines;
    GetDataAsText(lines);
    // With no data lines, a notice is shown and no file dialog opens.
    if (lines.isEmpty()) {
        ShowMessage(this, LoadStr(NoDataToExport), Caption::Information, QMessageBox::Information);
        return;
    }
    QFileDialog *dialog =
        SaveDialog(sdData, "sdData", QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("txt"));
    // The folder is reset to the program folder on every export.
    dialog->setDirectory(ProgramFolder());
    const QString fileName = askFile(dialog);
    if (!fileName.isEmpty())
        SaveLinesToFile(lines, fileName);
}

void TfmMeasureMDI::acToolsTableExecute()
{
    QStringList lines;
    GetDataAsText(lines);
    if (lines.isEmpty()) {
        ShowMessage(this, LoadStr(NoDataToExport), Caption::Information, QMessageBox::Information);
        return;
    }
    const int result =
        TfmTable::ShowTable(this, lines, QStringLiteral("Таблица ") + windowTitle(), tNameValueList());
    // "Очистка" (or Escape, or the close box) forgets the chosen points.
    if (result == QDialog::Rejected)
        ChosenPoints.clear();
}

void TfmMeasureMDI::acToolsImageExecute()
{
    // Unlike the text export, the picture is saved without checking for data.
    QFileDialog *dialog = SaveDialog(sdPicture, "sdPicture", QStringLiteral("Графические файлы (*.bmp)"),
                                     QStringLiteral("bmp"));
    const QString fileName = askFile(dialog);
    if (!fileName.isEmpty())
        SaveWidgetPicture(this, fileName);
}
