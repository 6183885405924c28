#pragma once
// The firmware dialog: the device to flash and the S-record file.
#include <QDialog>

class QComboBox;
class QFileDialog;
class QLineEdit;
class QProgressBar;
class QToolButton;

class TfmFirmwareUpdate : public QDialog
{
    Q_OBJECT
public:
    explicit TfmFirmwareUpdate(QWidget *owner);

    QComboBox *cbDevices = nullptr;
    QLineEdit *edFileName = nullptr; // "./firmware.s19" at first: the file in the working folder
    QToolButton *sbFile = nullptr;
    QFileDialog *odFile = nullptr; // made on first use
    QProgressBar *pb = nullptr;    // not used

    void sbFileClick();
};
