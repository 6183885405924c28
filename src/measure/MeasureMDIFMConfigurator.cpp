// The configurator of every sensor window: the fixed parameter list, the list the sensor
// names itself, and the serial number of the device.
#include "measure/CorrectorFM.h"
#include "measure/MeasureMDIFM.h"
#include "platform/AppMessage.h"
#include "platform/widgets/InputQuery.h"
#include "platform/widgets/MessageBox.h"

#include <QThread>
#include <memory>

namespace
{
// SetConfiguratorDelay stores this; while it is empty, acParamsExecute pauses with QThread::msleep
// instead.
ConfiguratorDelay configuratorDelay;

// The answer lengths of the configurator's commands.
constexpr int TextReply = 39;
constexpr int LengthPrefixed = -1;
constexpr int AckOnly = 0;
constexpr int WriteDelayMs = 200;

// Sets the window's configurator for the time of one action; the dialog goes with it.
class OpenConfigurator
{
public:
    // Setting the window's Configurator routes the reply handlers (OnGetParam, OnGetParamCount,
    // OnGetParamName) into this dialog while the action runs.
    explicit OpenConfigurator(TfmMeasureMDI &window) : m_window(window), m_dialog(new TfmCorrector(&window))
    {
        m_window.Configurator = m_dialog.get();
        m_dialog->ClearLines();
    }
    // The destructor body runs before m_dialog is destroyed, so Configurator is already null when
    // the dialog is deleted and no handler can reach a deleted dialog.
    ~OpenConfigurator() { m_window.Configurator = nullptr; }
    TfmCorrector &operator*() const { return *m_dialog; }
    TfmCorrector *operator->() const { return m_dialog.get(); }

private:
    TfmMeasureMDI &m_window;
    std::unique_ptr<TfmCorrector> m_dialog;
};

void RemoveUnanswered(TfmCorrector &dialog)
{
    // A line still ending in "=?" got no answer; its key is the line without those two characters,
    // e.g. "GAIN_ST1=?" gives "GAIN_ST1".
    for (const QString &line : dialog.Lines())
        if (line.endsWith(QStringLiteral("=?")))
            dialog.RemoveKey(line.chopped(2));
}

// The device's "N " request carries exactly eight characters; anything else would be
// padded or cut on the way, and the device would hold another number than the window.
bool SerialFitsDevice(const QString &serial)
{
    // The number must have exactly eight characters, each printable ASCII from 0x21 to 0x7E, so
    // spaces, control characters and non-Latin letters are refused.
    if (serial.size() != 8)
        return false;
    for (QChar c : serial)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return false;
    return true;
}
} // namespace

void SetConfiguratorDelay(ConfiguratorDelay delay)
{
    configuratorDelay = std::move(delay);
}

const QStringList &TfmMeasureMDI::ConfiguratorKeys()
{
    // The list is static, so it is built on the first call and shared by every window.
    static const QStringList keys = {
        "ID",           "GAIN_ST1",      "GAIN_ST2",     "OUT_OFFSET",  "NOISE",        "MATERIAL",
        "CALIBR",       "CORRECTOR_1",   "CORRECTOR_2",  "CORRECTOR_5", "CORRECTOR_10", "CORRECTOR_20",
        "CORRECTOR_50", "CORRECTOR_100", "PRECISION",    "FILTER",      "LIMIT",        "HALL",
        "STEPS",        "SPEED",         "SECTORS",      "MAXIMUM",     "ZERO",         "SLOPE",
        "SRC_ID",       "SRC_CH",        "RECV_PACKETS", "LOST_PACKETS"};
    return keys;
}

void TfmMeasureMDI::OnGetParam(const QString &command, const QString &reply, bool &handled)
{
    // Without an open configurator the reply is left unhandled for other handlers.
    if (!Configurator)
        return;
    const QString value = reply.trimmed();
    // chopped(2) drops the trailing "=?" of the query, so "NOISE=?" stores its value under
    // "NOISE"; an empty answer is stored as a single space.
    Configurator->SetValue(command.chopped(2), value.isEmpty() ? QStringLiteral(" ") : value);
    handled = true;
}

void TfmMeasureMDI::OnGetParamCount(const QString &, const QString &reply, bool &handled)
{
    if (!Configurator)
        return;
    bool ok = false;
    // A reply that is no number leaves ok false, so no PARAM=i requests go out, but the reply
    // still counts as handled.
    const int count = reply.trimmed().toInt(&ok);
    handled = true;
    // The loop also stops if the configurator closes while the requests are being sent.
    for (int i = 0; ok && i < count && Configurator; ++i)
        SendCommand(QStringLiteral("PARAM=") + QString::number(i), TextReply);
}

void TfmMeasureMDI::OnGetParamName(const QString &command, const QString &reply, bool &handled)
{
    if (!Configurator)
        return;
    handled = true;
    const QString name = reply.trimmed();
    bool ok = false;
    // For example, "PARAM=3" gives index 3; the index only gates acceptance of the answer.
    const int index = command.mid(QStringLiteral("PARAM=").size()).toInt(&ok);
    if (name.isEmpty() || !ok || index < 0)
        return;
    const QString query = name + QStringLiteral("=?");
    // The named key gets the "?" placeholder, and the exact-reply handler for "NAME=?" passes its
    // later answer to OnGetParam, which replaces the placeholder.
    Configurator->SetValue(name, QStringLiteral("?"));
    ExactReplies.Add(query, [this](const QString &c, const QString &r, bool &h) { OnGetParam(c, r, h); });
}

void TfmMeasureMDI::acCorrectorExecute()
{
    OpenConfigurator dialog(*this);
    for (const QString &key : ConfiguratorKeys())
        dialog->SetValue(key, QStringLiteral("?"));
    // Each line is sent as a query; the answers fill the values through OnGetParam before
    // unanswered keys are dropped.
    for (const QString &line : dialog->Lines())
        SendCommand(line, TextReply);
    RemoveUnanswered(*dialog);
    // A cancelled dialog writes nothing to the device.
    if (RunConfiguratorDialog(&*dialog) != QDialog::Accepted)
        return;
    // Only after the dialog is accepted is each remaining line sent as a write that expects only
    // an acknowledgement.
    for (const QString &line : dialog->Lines())
        SendCommand(line, AckOnly);
}

void TfmMeasureMDI::acParamsExecute()
{
    OpenConfigurator dialog(*this);
    SendCommand(QStringLiteral("PARAM_COUNT"), TextReply);
    // Whatever lines the dialog holds at this point are each sent with a length-prefixed answer.
    for (const QString &line : dialog->Lines())
        SendCommand(line, LengthPrefixed);
    RemoveUnanswered(*dialog);
    if (RunConfiguratorDialog(&*dialog) != QDialog::Accepted)
        return;
    for (const QString &line : dialog->Lines()) {
        // Each write is followed by a 200 ms pause, made through the installed delay if there is
        // one.
        SendCommand(line, AckOnly);
        if (configuratorDelay)
            configuratorDelay(WriteDelayMs);
        else
            QThread::msleep(WriteDelayMs);
    }
}

void TfmMeasureMDI::acSetNumberExecute()
{
    QString serial = Serial;
    // Cancelling, or entering the number the window already has, returns without writing.
    if (!InputQuery(this, QStringLiteral("Ввод данных"), QStringLiteral("Введите серийный номер устройства:"),
                    serial) ||
        serial == Serial)
        return;
    if (!SerialFitsDevice(serial)) {
        ShowMessage(
            this,
            QStringLiteral("Серийный номер должен состоять ровно из 8 латинских букв, цифр или знаков "
                           "без пробелов."),
            Caption::Warning, QMessageBox::Warning);
        return;
    }
    // The window holds the new number before WriteSerialNumber is posted; the message itself
    // carries only Tag.
    Serial = serial;
    PostAppMessage(AppMsg::WriteSerialNumber, Tag, 0);
}
