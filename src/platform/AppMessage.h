#pragma once
// Messages posted to the application window (the main window), numbered from WM_APP.
// Any thread may post; the receiver handles them on the user-interface thread.
#include <QEvent>
#include <QObject>
#include <cstdint>

namespace AppMsg {
constexpr int WM_APP = 0x8000;
constexpr int StartNotWritten = WM_APP + 100;      // start request could not be written
constexpr int NoReplyOrReadFailed = WM_APP + 101;  // wParam 1: no valid start reply; 2: failed reads
constexpr int PacketQueued = WM_APP + 102;         // wParam: device number
constexpr int MarkerMoved = WM_APP + 103;
constexpr int MarkerMoved2 = WM_APP + 104;
constexpr int SyncPointStore = WM_APP + 105;
constexpr int DistinctColumnChoosers = WM_APP + 106;
constexpr int CopyPointMode = WM_APP + 107;
constexpr int WriteSerialNumber = WM_APP + 108;
constexpr int TuneSensor = WM_APP + 109;
constexpr int MeasureWindowClosed = WM_APP + 500;
constexpr int SuspendActions = WM_APP + 501;
constexpr int SetDeviceFrequency = WM_APP + 1001;
constexpr int SensorUnplugged = WM_APP + 1002;
} // namespace AppMsg

class AppMessageEvent : public QEvent {
public:
    AppMessageEvent(int message, std::intptr_t wParam, std::intptr_t lParam);
    static QEvent::Type eventType();
    int message() const { return m_message; }
    std::intptr_t wParam() const { return m_wParam; }
    std::intptr_t lParam() const { return m_lParam; }

private:
    int m_message;
    std::intptr_t m_wParam;
    std::intptr_t m_lParam;
};

// The object that receives posted messages (the main window; tests set their own).
void SetAppMessageReceiver(QObject *receiver);
QObject *AppMessageReceiver();
// Posts to the receiver; returns false when there is none.
bool PostAppMessage(int message, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
