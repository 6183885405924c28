/*
 * Builds a classroom thermometer on an emulator port from the sensor settings and a stream of
 * encoded samples. SensorText turns caption and unit text into one byte per character;
 * RoomTemperature gives a deterministic temperature for a time in microseconds; InstallThermometer
 * sets the sensor and its stream, whose samples are taken at times that are multiples of the
 * period.
 */
#include "emulator/ClassroomModels.h"

#include "emulator/SampleStream.h"

#include <QString>
#include <cmath>
#include <numbers>

namespace emu
{

QByteArray SensorText(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            bytes.append(char(u));
        else if (u >= 0x410 && u <= 0x44F)
            bytes.append(char(0xC0 + (u - 0x410)));
        else if (u == 0x401)
            bytes.append(char(0xA8));
        else if (u == 0x451)
            bytes.append(char(0xB8));
        else if (u == 0xB0)
            bytes.append(char(0xB0));
        else
            bytes.append('?');
    }
    return bytes;
}

double RoomTemperature(qint64 us)
{
    const double seconds = double(us) / 1e6;
    // A deterministic jitter of a few hundredths of a degree, as a 12-bit sensor shows.
    const double noise = 0.03 * std::sin(seconds * 7.3) * std::cos(seconds * 2.9);
    // A 120-second sine of 1.5 degrees around 22.5: at 30 s the sine is 1, giving 24.0 plus noise
    // of at most 0.03.
    return 22.5 + 1.5 * std::sin(2 * std::numbers::pi * seconds / 120.0) + noise;
}

void InstallThermometer(SensorEmulator &engine, int port)
{
    SensorSettings sensor;
    sensor.minPeriod = 35000;
    sensor.maxPeriod = 1000000;
    sensor.period = 35000;
    sensor.minValue = "-20";
    sensor.maxValue = "120";
    sensor.caption = SensorText(QStringLiteral("Температура"));
    sensor.units = SensorText(QStringLiteral("°C"));
    engine.SetSensor(port, sensor);

    PortStream stream;
    stream.kind = PortStream::Kind::Encoded;
    stream.periodUs = sensor.period;
    stream.unit = [](qint64 periodUs, qint64 index) {
        // Sample index 0 is taken at one period, 35000 us, never at time zero.
        return EncodePackedDecimal(RoomTemperature((index + 1) * periodUs), 2, true);
    };
    engine.SetPortStream(port, stream);
}

} // namespace emu
