// The windows whose input box sets a value in the sensor, against emulated sensors through
// the program's relay: an accepted entry reaches the sensor, and the window's caption, as
// the user typed it (decimal comma, exponent, leading zeros and blanks), not as the number
// read from it.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/optical/OpticalModels.h"
#include "emulator/sensors/switches/SwitchModels.h"

#include <QAbstractButton>
#include <functional>

namespace
{

TEST(TypedEntryRelay, AnAcceptedEntryGoesToTheSensorAsTyped)
{
    const auto heater = [] { return emu::MakeHeaterSensor("0", "37.5", "20", "40"); };
    const struct {
        const char *model;
        std::function<std::shared_ptr<emu::StatefulSensor>()> sensor;
        const char *button;
        const char *typed;
        const char *key;     // the setting: the command is key, "=" and the typed text
        const char *caption; // the button's caption before the typed text; null: it keeps its own
    } cases[] = {
        {"D947", heater, "sbTemp", "36,6", "TEMP_LIM", "T = "},
        {"D947", heater, "sbHigh", "1e2", "TEMP_HIGH", "Tmax = "},
        {"D947", heater, "sbLow", "020", "TEMP_LOW", "Tmin = "},
        {"W741", emu::MakeW741, "btnPower", "050", "POWER", "Мощность : "},
        {"W741", emu::MakeW741, "btnTime", " 7", "TIME", "Время эксперимента : "},
        {"S447", [] { return emu::MakeMagnetSensor("40"); }, "btnMagnet", "007", "MAGNET", "Магнит : "},
        {"S347", emu::MakeS347, "ToolButton4", "12,50", "DIAMETER", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.typed);
        RelayedSensor sensor(c.model, c.sensor());
        auto *window = sensor.Get<TfmMeasureMDI>();
        ASSERT_NE(window, nullptr);
        auto *button = window->findChild<QAbstractButton *>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        const QString shown = button->text();
        sensor.Take();
        sensor.entries = {QString::fromUtf8(c.typed)};
        button->click();
        EXPECT_TRUE(sensor.boxes.boxes().isEmpty()) << sensor.boxes.boxes().value(0).text.toStdString();
        const QByteArray command = QByteArray(c.key) + '=' + c.typed;
        EXPECT_EQ(sensor.Take(), (QList<Wire>{{command, 0}}));
        EXPECT_EQ(sensor.model->Value(c.key), QByteArray(c.typed));
        EXPECT_EQ(button->text(),
                  c.caption ? QString::fromUtf8(c.caption) + QString::fromUtf8(c.typed) : shown);
    }
}

} // namespace
