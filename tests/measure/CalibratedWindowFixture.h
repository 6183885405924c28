#pragma once
// What the calibrated-sensor window tests share: the main window's measurement modes as a
// test host, and a host that relays a window's commands to an emulated device over a
// pseudo-terminal the way the main window does.
#include "core/Device.h"
#include "measure/MeasureModes.h"
#include "measure/MeasureWindowFixture.h"

// The point-entry modes: `pending` is the one stored point the next block may take.
class TestModes : public MeasureModeHost
{
public:
    TestModes() { MeasureModeHost::Set(this); }
    ~TestModes() override { MeasureModeHost::Set(nullptr); }
    int MeasureMode() const override { return mode; }
    bool TakeSavePoint(double &x, quint8, int) override
    {
        x = abscissa;
        const bool stored = pending;
        pending = false;
        return stored;
    }
    bool ContinueCurve() const override { return continueCurve; }
    QWidget *PresentationWindow() const override { return presentation; }

    int mode = 0;
    bool pending = false;
    double abscissa = 0;
    bool continueCurve = false;
    QWidget *presentation = nullptr;
};

// Relays to one port of an open device; a failed request reaches the window as the main
// window passes it on (a refusal as it came, silence as error #14).
class DeviceHost : public MeasureHost
{
public:
    DeviceHost(tDevice &device, int port, const QString &model)
        : m_device(device), m_port(port), m_model(model)
    {
        MeasureHost::Set(this);
    }
    ~DeviceHost() override { MeasureHost::Set(nullptr); }
    bool RelayCommand(TfmMeasureMDI &sender, const QString &command, int replySize) override
    {
        QString reply;
        const bool connected = m_device.Connect(m_port, command, reply, replySize);
        if (!connected && !ReplyDispatcher::IsErrorReply(reply))
            reply = QStringLiteral("CONNECT: Error #14").leftJustified(39, QLatin1Char(' '));
        sender.OnReply(command, reply, true);
        return connected && !ReplyDispatcher::IsErrorReply(reply);
    }
    QString SensorModelCode(int) const override { return m_model; }

private:
    tDevice &m_device;
    int m_port;
    QString m_model;
};
