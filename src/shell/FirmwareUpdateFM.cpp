/*
 * Builds the firmware dialog: a device list, a file name field with a browse button, and a
 * progress bar. These sit in a grid above the row of OK and Cancel buttons that OkCancelRow
 * builds. The dialog takes the fixed size of its layout. The browse button reuses one lazily
 * created file dialog.
 */
#include "shell/FirmwareUpdateFM.h"

#include "measure/DialogButtons.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfmFirmwareUpdate::TfmFirmwareUpdate(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmFirmwareUpdate"));
    setWindowTitle(QStringLiteral("Обновление прошивки..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *devices = new QLabel(QStringLiteral("&Устройства :"), this);
    cbDevices = new QComboBox(this);
    cbDevices->setMinimumWidth(280);
    // The & in the label text gives an Alt shortcut that, through the buddy, moves focus to the
    // combo box.
    devices->setBuddy(cbDevices);
    auto *file = new QLabel(QStringLiteral("&Имя файла :"), this);
    edFileName = new QLineEdit(QStringLiteral("./firmware.s19"), this);
    file->setBuddy(edFileName);
    sbFile = new QToolButton(this);
    sbFile->setText(QStringLiteral("..."));
    connect(sbFile, &QToolButton::clicked, this, &TfmFirmwareUpdate::sbFileClick);
    pb = new QProgressBar(this);
    // Hidden from the start, and nothing in this file shows it.
    pb->hide();

    auto *grid = new QGridLayout;
    grid->addWidget(devices, 0, 0, 1, 2);
    grid->addWidget(cbDevices, 1, 0, 1, 2);
    grid->addWidget(file, 2, 0, 1, 2);
    grid->addWidget(edFileName, 3, 0);
    grid->addWidget(sbFile, 3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(pb);
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    layout->addLayout(OkCancelRow(this, ok, cancel));
    // OK ends exec() with QDialog::Accepted.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // SetFixedSize gives the dialog its layout's size hint and keeps the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmFirmwareUpdate::sbFileClick()
{
    // Created on the first click and kept as a child, so later clicks reuse the same dialog, with
    // its current folder and filters.
    if (!odFile) {
        odFile = new QFileDialog(this);
        odFile->setFileMode(QFileDialog::ExistingFile);
        odFile->setNameFilters({QStringLiteral("Firmware files (*.s19)"), QStringLiteral("All files (*)")});
    }
    // A cancelled dialog or an empty selection leaves the file name unchanged; otherwise the first
    // selected path replaces it.
    if (odFile->exec() == QDialog::Accepted && !odFile->selectedFiles().isEmpty())
        edFileName->setText(odFile->selectedFiles().first());
}
