#pragma once
// One emulated sensor behind a hub on a pseudo-terminal, found by the program's search:
// the window factory opens its window and every command of the window goes through the
// main window's relay and the device to the emulator, whose log shows what went over the
// wire. Input boxes and message boxes are answered by the test.
#include "core/CapturedLog.h"
#include "emulator/PtyEmulator.h"
#include "emulator/sensors/models/SingleValueModels.h"
#include "measure/MeasureMDIFM.h"
#include "platform/widgets/InputQuery.h"
#include "shell/MainFM.h"
#include "shell/ShellFixture.h"
#include "shell/WindowFactory.h"

#include <QStringList>
#include <memory>

// A command as the emulated sensor received it: text, the answer length the host asked
// for, and whether the sensor refused it.
struct Wire {
    QByteArray command;
    int replyLength = 0;
    bool refused = false;
    bool operator==(const Wire &) const = default;
};

inline void PrintTo(const Wire &w, std::ostream *os)
{
    *os << '"' << w.command.toStdString() << "\" (" << w.replyLength << (w.refused ? ", refused)" : ")");
}

class RelayedSensor
{
public:
    RelayedSensor(const QByteArray &code, std::shared_ptr<emu::StatefulSensor> sensor,
                  const emu::SensorSettings &settings = {}, const QByteArray &deviceName = "EMUHUB",
                  const std::function<void(emu::SensorEmulator &)> &setup = {})
        : model(std::move(sensor))
    {
        emu::SensorEmulator &engine = pty.Engine();
        emu::InfoFields info;
        info.name = deviceName;
        engine.SetInfo(info);
        engine.SetPorts({emu::PortConfig::Sensor(code, "00000100")});
        engine.SetSensor(0, settings);
        if (model)
            emu::InstallModel(engine, 0, model);
        if (setup)
            setup(engine);
        EXPECT_TRUE(pty.Start());
        folder = std::make_unique<TestProgramFolder>(SerialOnlySettings(pty.Path()));
        SetInputQueryHook([this](const QString &caption, const QString &prompt, QString &value) {
            asked.append({caption, prompt, value});
            if (entries.isEmpty())
                return false;
            value = entries.takeFirst();
            return !value.isNull();
        });
        main = std::make_unique<TfmMain>();
        main->SetSensorWindows(std::make_unique<WindowFactory>());
        main->acMeasureConnectExecute();
    }
    ~RelayedSensor() { SetInputQueryHook({}); }

    template <class Window> Window *Get() const { return dynamic_cast<Window *>(main->FindMeasureWindow(0)); }

    // What the sensor received since the last call, and forgets it.
    QList<Wire> Take()
    {
        QList<Wire> wires;
        for (const emu::ConnectRecord &r : pty.Engine().ConnectLog())
            wires.append({r.command, r.replyLength, r.refused});
        pty.Engine().ClearConnectLog();
        return wires;
    }

    struct Asked {
        QString caption, prompt, proposed;
    };
    QStringList entries; // typed into the next input boxes; a null string cancels
    QList<Asked> asked;
    BoxRecorder boxes;
    CapturedLog log;
    std::shared_ptr<emu::StatefulSensor> model;
    emu::PtyEmulator pty;
    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<TfmMain> main;
};

// The commands of a window's Init after the framework's own queries and period.
inline QList<Wire> ModelPart(const QList<Wire> &wires)
{
    for (qsizetype i = 0; i < wires.size(); ++i)
        if (wires[i].command.startsWith("FREQ=") && wires[i].command != "FREQ=?")
            return wires.mid(i + 1);
    return wires;
}

// The commands of a calibrated window's Init after its table query.
inline QList<Wire> AfterTableQuery(const QList<Wire> &wires)
{
    for (qsizetype i = 0; i < wires.size(); ++i)
        if (wires[i].command == "TABLE=?")
            return wires.mid(i + 1);
    return {};
}

// The range queries that follow a mode or range change.
inline const QList<Wire> Limits = {{"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}};
