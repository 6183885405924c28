// The device information window and the command console, over emulated devices.
#include "core/Device.h"
#include "core/Settings.h"
#include "core/forms/CommandFM.h"
#include "core/forms/InfoFM.h"
#include "emulator/PtyEmulator.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace
{

// A device on a pseudo-terminal whose far end is the emulator.
struct Emulated {
    // Sets the emulator's protocol form before Start, then writes the Timeout and IgnoreCD
    // settings before the device is built with a pointer to them and initialised. Start and Init
    // use EXPECT rather than ASSERT because a constructor cannot return early, so a failed Init
    // still leaves the fixture usable and reports its message.
    explicit Emulated(emu::ProtocolForm form)
    {
        pty.Engine().SetForm(form);
        EXPECT_TRUE(pty.Start());
        config.SetSettingByName(QStringLiteral("Timeout"), QStringLiteral("0"));
        config.SetSettingByName(QStringLiteral("IgnoreCD"), QStringLiteral("1"));
        device = std::make_unique<tDevice>(pty.Path(), DeviceType::COM, &config, false);
        QString message;
        EXPECT_TRUE(device->Init(message)) << message.toStdString();
    }
    // Members are destroyed in reverse order: the device goes first, while the config it points to
    // and the pseudo-terminal it opened still exist.
    emu::PtyEmulator pty;
    tSettings config;
    std::unique_ptr<tDevice> device;
};

// A log that begins and ends with a newline splits into an empty first and last entry; the tests
// count on both.
QStringList lines(const QPlainTextEdit *memo)
{
    return memo->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

// Page 0 is a hidden template that exists before any device is added; each AddDevice appends one
// visible page after it.
TEST(TfmInfo, OneTabPerDeviceAfterTheHiddenTemplate)
{
    TfmInfo info(nullptr);
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Концентратор"));
    ASSERT_EQ(info.PageCount(), 1);
    EXPECT_FALSE(info.pcDevice->isTabVisible(0));

    tDeviceInfo hub{QStringLiteral("HX47"),     QStringLiteral("2.1"),   QStringLiteral("01.02.2023"), 4,
                    QStringLiteral("00001234"), QStringLiteral("115200")};
    tDeviceInfo sensor{QStringLiteral("D377"),     QStringLiteral("1.0"), QStringLiteral("05/06/2019"), 1,
                       QStringLiteral("00000007"), QStringLiteral("0")};
    info.AddDevice(QStringLiteral("Концентратор [5]"), hub);
    info.AddDevice(QStringLiteral("Датчик [BT-6]"), sensor);

    // Two devices plus the template give three pages, and the template stays hidden.
    ASSERT_EQ(info.PageCount(), 3);
    EXPECT_FALSE(info.pcDevice->isTabVisible(0));
    const struct {
        int tab;
        const char *sheet, *grid, *caption;
        QStringList values;
    } expected[] = {
        {1, "ts1", "vle1", "Концентратор [5]", {"HX47", "2.1", "01.02.2023", "4", "00001234"}},
        {2, "ts2", "vle2", "Датчик [BT-6]", {"D377", "1.0", "05/06/2019", "1", "00000007"}},
    };
    const QStringList rowNames = {"Имя", "Версия", "Дата", "Количество портов", "Серийный номер"};
    for (const auto &e : expected) {
        QWidget *sheet = info.pcDevice->widget(e.tab);
        EXPECT_EQ(sheet->objectName(), QString::fromLatin1(e.sheet));
        EXPECT_TRUE(info.pcDevice->isTabVisible(e.tab));
        EXPECT_EQ(info.pcDevice->tabText(e.tab), QString::fromUtf8(e.caption));
        auto *grid = sheet->findChild<QTableWidget *>(QString::fromLatin1(e.grid));
        ASSERT_NE(grid, nullptr);
        EXPECT_FALSE(grid->isEnabled());
        // The sixth field, "115200" for the hub, has no row, so each grid has five rows.
        ASSERT_EQ(grid->rowCount(), 5); // Speed is not shown
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Параметр"));
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Значение"));
        for (int row = 0; row < 5; ++row) {
            EXPECT_EQ(grid->item(row, 0)->text(), rowNames[row]);
            EXPECT_EQ(grid->item(row, 1)->text(), e.values[row]);
        }
    }
}

// Each byte becomes a space and two upper-case hex digits, so n bytes give 3n characters and an
// empty array gives an empty string. The three-byte case is built with an explicit length, so its
// zero byte is kept.
TEST(TfmCommand, HexLine)
{
    const struct {
        QByteArray bytes;
        const char *hex;
    } cases[] = {{"", ""}, {"\xC8", " C8"}, {QByteArray("A\0\xFF", 3), " 41 00 FF"}, {"\r\n", " 0D 0A"}};
    for (const auto &c : cases)
        EXPECT_EQ(TfmCommand::HexLine(c.bytes), QString::fromLatin1(c.hex));
}

TEST(TfmCommand, RawRequestAndOlderFormCommand)
{
    Emulated older(emu::ProtocolForm::Older);
    emu::InfoFields fields;
    fields.name = "D377";
    older.pty.Engine().SetInfo(fields);
    older.pty.Engine().SetConnectAnswer("READY=?", emu::SensorEmulator::ConnectAnswer("YES", 38));
    TfmCommand console(nullptr, older.device.get());
    EXPECT_EQ(console.windowTitle(), QStringLiteral("Отправка команды"));
    EXPECT_EQ(console.lbeStr->text(), QStringLiteral("I"));
    EXPECT_EQ(console.lbeCmd->text(), QStringLiteral("READY=?"));

    // "I" with 39 bytes: the status byte and the first 38 bytes of the identity.
    console.btnSendStr->click();
    QStringList log = lines(console.mmLog);
    ASSERT_GE(log.size(), 6);
    EXPECT_EQ(log[0], QString());
    EXPECT_EQ(log[1], QStringLiteral("<- :I"));
    EXPECT_EQ(log[2], QStringLiteral("-> LEN:39"));
    ASSERT_TRUE(log[3].startsWith(QStringLiteral("-> BIN:")));
    // "-> BIN:" is seven characters, so position 7 holds the status byte, and its value 0 appears
    // as a NUL character.
    EXPECT_EQ(log[3].mid(7, 1), QString(QChar(0)));
    EXPECT_TRUE(log[3].mid(8).startsWith(QStringLiteral("D377,")));
    EXPECT_TRUE(log[4].startsWith(QStringLiteral("-> HEX: 00 44 33 37 37 2C")));
    // This is 7 characters of "-> HEX:" plus three per byte: 7 + 39 × 3 = 124.
    EXPECT_EQ(log[4].size(), 7 + 39 * 3);
    EXPECT_EQ(log[5], QString());
    EXPECT_EQ(older.pty.Engine().Requests().constLast().text, QByteArray("I"));

    // The command row sends "C <length> <command>"; letters in the fields give 39 and 1000.
    console.edCmdLen->setText(QStringLiteral("abc"));
    console.edCmdTO->setText(QStringLiteral("x"));
    console.btnSendCmd->click();
    EXPECT_EQ(older.pty.Engine().Requests().constLast().text, QByteArray("C 7 READY=?"));
    // This skips the six lines written by the first exchange, so only the command row's block is
    // checked.
    log = lines(console.mmLog).mid(6);
    ASSERT_EQ(log.size(), 6);
    EXPECT_EQ(log[1], QStringLiteral("<- :C 7 READY=?"));
    EXPECT_EQ(log[2], QStringLiteral("-> LEN:39")); // status byte, length byte, answer
    // The status byte 00 comes first, then a length byte 03 for the three bytes of "YES", then
    // zero filler. The connect answer's 38 plus the status byte gives the 39 logged above.
    EXPECT_TRUE(log[4].startsWith(QStringLiteral("-> HEX: 00 03 59 45 53 00"))) << log[4].toStdString();
}

// The emulator never answers PING, so the 200 ms time-out runs out and the log shows a zero length
// with empty BIN and HEX lines.
TEST(TfmCommand, SilentDeviceGivesAnEmptyReply)
{
    Emulated silent(emu::ProtocolForm::Hub);
    silent.pty.Engine().SetFault("PING", emu::Fault::Silence());
    TfmCommand console(nullptr, silent.device.get());
    console.lbeStr->setText(QStringLiteral("PING"));
    console.edStrTO->setText(QStringLiteral("200"));
    console.btnSendStr->click();
    EXPECT_EQ(lines(console.mmLog), (QStringList{"", "<- :PING", "-> LEN:0", "-> BIN:", "-> HEX:", ""}));
}
