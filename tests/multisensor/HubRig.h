#pragma once
// An emulated hub (SY47/SY41 with sub-sensors, or an L347/L341 combined sensor) on a
// pseudo-terminal, found by the program's search; the factory opens its window.
#include "core/Exceptions.h"
#include "emulator/HubModels.h"
#include "multisensor/L347FM.h"
#include "multisensor/MultiSensorFM.h"
#include "platform/plot/XYPlot.h"

#include "sensors/RelayedSensor.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QStatusBar>

struct HubRig {
    explicit HubRig(int ports, const QByteArray &code = "SY47", int n383Channel = 3, qint64 periodUs = 20000)
        : hub(emu::MakeHub(ports, n383Channel)),
          sensor(code, nullptr, {}, code, [this, code, ports, periodUs](emu::SensorEmulator &engine) {
              emu::InstallHub(engine, code, hub, ports, periodUs);
          })
    {
    }
    // A fixed-channel combined sensor.
    explicit HubRig(const QByteArray &code, qint64 periodUs = 20000)
        : hub(emu::MakeFixedHub(code)),
          sensor(code, nullptr, {}, "EMUHUB", [this, code, periodUs](emu::SensorEmulator &engine) {
              emu::InstallHub(engine, code, hub, 1, periodUs);
              emu::InfoFields info;
              info.name = "EMUHUB";
              info.ports = "1";
              engine.SetInfo(info);
          })
    {
    }
    TfmMultiSensor *Window() const { return sensor.Get<TfmMultiSensor>(); }
    template <class W> W *Get() const { return sensor.Get<W>(); }

    std::shared_ptr<emu::HubSensor> hub;
    RelayedSensor sensor;
};
