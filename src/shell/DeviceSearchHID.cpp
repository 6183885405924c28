/*
 * Builds the list of HID device candidates. The VID and PID texts come from the settings, or from
 * the defaults when there is no settings object or the value is empty. Both are logged and
 * converted to numeric ids for the current HID backend. Each path the backend returns becomes one
 * HID candidate, in the order it returned them. A malformed id text throws Exception before the
 * backend is asked.
 */
#include "shell/DeviceSearch.h"

#include "core/Device.h"
#include "core/Exceptions.h"
#include "core/HidBackend.h"
#include "core/LogFile.h"
#include "core/Settings.h"

namespace
{

// "vid_0483" -> 0x0483: the hexadecimal digits after the prefix, any letter case.
uint16_t hidId(const QString &text, const QString &prefix)
{
    QString digits = text.trimmed();
    // The prefix is optional: without it the whole trimmed text is read as hexadecimal, so "0483"
    // and "VID_0483" give the same id.
    if (digits.startsWith(prefix, Qt::CaseInsensitive))
        digits = digits.mid(prefix.size());
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // Empty digits or a non-hex character make toUInt fail, and a value such as "vid_10000"
    // (0x10000) does not fit in 16 bits; both throw.
    if (!ok || value > 0xFFFF)
        throw Exception(QStringLiteral("Неверный идентификатор HID-устройства: '%1'").arg(text));
    return uint16_t(value);
}

QString settingOr(const tSettings *config, const char *name, const char *defaultValue)
{
    const QString value = config ? config->GetSettingByName(QString::fromLatin1(name)) : QString();
    return value.isEmpty() ? QString::fromLatin1(defaultValue) : value;
}

} // namespace

QList<DeviceCandidate> tDeviceSearch::HIDCandidates()
{
    const QString vid = settingOr(m_config, "HID_VID", "vid_0483");
    const QString pid = settingOr(m_config, "HID_PID", "pid_5750");
    LogToProgramLog(QStringLiteral("VID:") + vid);
    LogToProgramLog(QStringLiteral("PID:") + pid);
    // hidraw nodes are matched by their numeric ids, which the texts name.
    const QStringList paths = tHidBackend::Current()->Enumerate(hidId(vid, QStringLiteral("vid_")),
                                                                hidId(pid, QStringLiteral("pid_")));
    LogToProgramLog(QStringLiteral("HID CNT:") + QString::number(paths.isEmpty() ? 0 : 1));
    QList<DeviceCandidate> candidates;
    for (int i = 0; i < paths.size(); ++i) {
        LogToProgramLog(QStringLiteral("HID: idx=%1 PATH: %2").arg(i).arg(paths[i]));
        candidates.append({paths[i], DeviceType::HID, false});
    }
    return candidates;
}
