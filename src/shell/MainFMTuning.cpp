// Sensor tuning: the sensor tunes itself after "TUNING" and then sends one result byte, a
// signed number (0: success, anything else an error code); while it is still busy it may
// answer 0xFF (-1), which means "not finished yet". The main window polls for that byte on
// a timer under a cancellable progress window, with every action suspended; when the budget
// is spent it asks whether to wait another budget. A cancel, or giving up, tells the sensor
// to stop with "T".
#include "shell/MainFM.h"

#include "core/Device.h"
#include "platform/StringTable.h"
#include "platform/widgets/MessageBox.h"
#include "shell/CancellableProgressFM.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

namespace
{

constexpr int kWaitFurther = 15008;
constexpr int kTuning = 15009;
constexpr int kTuned = 15010;
constexpr int kGaveUp = 15011;
constexpr int kTuningError = 15012;
// One poll a second, each waiting a short while for the byte, so that the interface
// stays responsive between polls.
constexpr int kPollIntervalMs = 1000;
constexpr uint32_t kPollTimeoutMs = 100;
constexpr uint32_t kStopTimeoutMs = 1500;
constexpr int kNotFinished = -1;

// The error code as the failure box shows it: upper-case hexadecimal of the signed value,
// at least two digits; a negative code shows all eight digits of its 32-bit form.
QString ErrorCodeText(int code)
{
    return QStringLiteral("%1").arg(quint32(code), 2, 16, QLatin1Char('0')).toUpper();
}

class SensorTuning : public QObject
{
public:
    SensorTuning(TfmMain &main, tDevice *device, int seconds)
        : QObject(&main), m_main(main), m_device(device), m_seconds(std::max(seconds, 1))
    {
        m_main.SuspendActionLists(true);
        m_progress = new TfmCancellableProgress(&m_main);
        m_progress->lbText->setText(LoadStr(kTuning));
        m_progress->pb->setRange(0, m_seconds);
        m_progress->pb->setValue(0);
        m_progress->show();
        m_clock.start();
        m_timer.setInterval(kPollIntervalMs);
        connect(&m_timer, &QTimer::timeout, this, &SensorTuning::Poll);
        m_timer.start();
        // The first poll at once: a sensor may answer straight away.
        QTimer::singleShot(0, this, &SensorTuning::Poll);
    }

    ~SensorTuning() override
    {
        // Also when the main window goes while the sensor tunes.
        release();
    }

private:
    enum class Outcome { Answered, GaveUp, DeviceGone };

    bool deviceAlive() const
    {
        for (const auto &device : m_main.Devices()) {
            if (device.get() == m_device)
                return true;
        }
        return false;
    }

    void Poll()
    {
        // A question box of an earlier poll may still be open.
        if (m_busy || m_done)
            return;
        m_busy = true;
        step();
        m_busy = false;
    }

    void step()
    {
        if (!deviceAlive() || m_device->IsMeasuring()) {
            finish(Outcome::DeviceGone);
            return;
        }
        if (m_progress)
            m_progress->pb->setValue(std::min(int(m_clock.elapsed() / 1000), m_seconds));
        uint8_t byte = 0;
        if (m_device->SendRequest(nullptr, 0, &byte, 1, kPollTimeoutMs, true) &&
            int8_t(byte) != kNotFinished) {
            m_result = int8_t(byte);
            finish(Outcome::Answered);
            return;
        }
        if (!m_progress || m_progress->Tag() != 0) {
            finish(Outcome::GaveUp);
            return;
        }
        if (m_clock.elapsed() < qint64(m_seconds) * 1000)
            return;
        m_timer.stop();
        if (ShowMessage(m_progress, LoadStr(kWaitFurther), Caption::Confirmation, QMessageBox::Question,
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
            finish(Outcome::GaveUp);
            return;
        }
        m_clock.restart();
        if (m_progress)
            m_progress->pb->setValue(0);
        m_timer.start();
    }

    void release()
    {
        m_timer.stop();
        if (m_progress) {
            // A cancel question of the window may still be open: free it from the loop.
            m_progress->hide();
            m_progress->deleteLater();
            m_progress.clear();
        }
        if (!m_released) {
            m_released = true;
            m_main.SuspendActionLists(false);
        }
    }

    void finish(Outcome outcome)
    {
        m_done = true;
        release();
        switch (outcome) {
        case Outcome::DeviceGone:
            break;
        case Outcome::GaveUp: {
            QString ignored;
            m_device->Request(QStringLiteral("T"), 0, ignored, kStopTimeoutMs);
            ShowMessage(&m_main, LoadStr(kGaveUp), Caption::Warning, QMessageBox::Warning);
            break;
        }
        case Outcome::Answered:
            if (m_result == 0)
                ShowMessage(&m_main, LoadStr(kTuned), Caption::Information, QMessageBox::Information);
            else
                ShowMessage(&m_main, LoadStr(kTuningError) + ErrorCodeText(m_result), Caption::Warning,
                            QMessageBox::Warning);
            break;
        }
        deleteLater();
    }

    TfmMain &m_main;
    tDevice *m_device;
    int m_seconds;
    QPointer<TfmCancellableProgress> m_progress;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_result = 0;
    bool m_busy = false;
    bool m_done = false;
    bool m_released = false;
};

} // namespace

void TfmMain::StartTuning(int index, int seconds)
{
    if (m_tuning)
        return;
    tDevice *device = GetDeviceByIndex(index);
    // Only a sensor of the older protocol tunes; a hub does not, and a measuring device's
    // link belongs to its measurement thread.
    if (!device || device->IsHubMode() || device->IsMeasuring())
        return;
    QString reply;
    if (!device->Connect(0, QStringLiteral("TUNING"), reply, 0))
        return;
    m_tuning = new SensorTuning(*this, device, seconds);
}
