/*
 * Routes the FTDI and BLE tables' warnings to one warning message box with no parent window.
 */
#include "shell/DriverWarnings.h"

#include "core/BLELibrary.h"
#include "core/FTDILibrary.h"
#include "platform/widgets/MessageBox.h"

void ShowDriverWarning(const QString &text)
{
    ShowMessage(nullptr, text, Caption::Warning, QMessageBox::Warning);
}

void InstallDriverWarningHandlers()
{
    tFTDILibrary::SetWarningHandler(ShowDriverWarning);
    tBLELibrary::SetWarningHandler(ShowDriverWarning);
}
