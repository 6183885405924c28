// Firmware flashing from the main window.
#include "shell/MainFM.h"

#include "core/Device.h"
#include "core/Exceptions.h"
#include "core/LogFile.h"
#include "platform/ReplaceFile.h"
#include "platform/widgets/MessageBox.h"
#include "shell/FirmwareFlash.h"
#include "shell/FirmwareUpdateFM.h"
#include "shell/ProgressFM.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <memory>

// The dialog lists the devices in m_devices order, so the chosen index is the device's index. With
// no devices the index is -1 and nothing is flashed.
void TfmMain::acMeasureFlashExecute()
{
    TfmFirmwareUpdate dialog(this);
    for (const auto &device : m_devices)
        dialog.cbDevices->addItem(QStringLiteral("Device ") + device->GetDisplayName());
    dialog.cbDevices->setCurrentIndex(0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int chosen = dialog.cbDevices->currentIndex();
    if (chosen < 0 || chosen >= int(m_devices.size()))
        return;
    FlashDevice(*m_devices[size_t(chosen)], dialog.edFileName->text());
}

// Loads the S-record file, writes firmware.inc, then sends the image chunk by chunk through
// device.Boot while showing progress. It throws Exception when the fragment cannot be written or
// when flashing ends Failed.
void TfmMain::FlashDevice(tDevice &device, const QString &fileName)
{
    tFirmwareImage &image = FirmwareImage();
    image.LoadSRecordFile(fileName);

    // The progress window is owned here and is destroyed when the function returns or throws.
    auto progress = std::make_unique<TfmProgress>(this);
    progress->lbText->setText(QStringLiteral("Flashing..."));
    // The bar counts bytes from 0 to the image's ByteCount. The progress callback adds each step's
    // bytes, clamped so the bar never passes its maximum.
    progress->pb->setRange(0, int(image.ByteCount));
    progress->pb->setValue(0);
    progress->show();

    // The fragment goes into the working folder. It is complete before the first chunk goes,
    // so it also exists when sending fails; when it cannot be written nothing is sent.
    if (!image.FillsGaps())
        LogToProgramLog(
            QStringLiteral("firmware.inc: the image spans 0x%1..0x%2, more than %3 bytes; its blocks "
                           "are written one after another without the gaps.")
                .arg(image.MinAddress, 0, 16)
                .arg(image.MaxAddress, 0, 16)
                .arg(tFirmwareImage::MaxFilledSpan));
    QString fragmentError;
    if (!WriteFileReplacing(QDir::current().filePath(QStringLiteral("firmware.inc")),
                            image.SourceFragmentPieces(), &fragmentError))
        throw Exception(QStringLiteral("firmware.inc: ") + fragmentError);

    // The callbacks send one chunk to the device, ask a yes/no question (true only on Yes), and
    // report progress. They capture device, this and progress by reference, so flash must not
    // outlive this call.
    tFirmwareFlash flash(
        image,
        [&device](int address, const QString &hex, QString &reply) {
            return device.Boot(address, hex, reply);
        },
        [this](const QString &question) {
            return ShowMessage(this, question, Caption::Warning, QMessageBox::Warning,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        },
        [&progress](const QString &label, int bytes) {
            progress->lbText->setText(label);
            progress->pb->setValue(qMin(progress->pb->maximum(), progress->pb->value() + bytes));
        });
    // One chunk a step; the interface stays alive between them.
    while (flash.Step() == tFirmwareFlash::State::Running)
        QApplication::processEvents();
    // Any final state other than Failed returns normally.
    if (flash.Current() == tFirmwareFlash::State::Failed)
        throw Exception(QStringLiteral("Boot failed."));
}
