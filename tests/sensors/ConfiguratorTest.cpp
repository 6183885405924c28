// The configurator of every sensor window against an emulated sensor: the fixed key list,
// the list the sensor names itself, the serial number, and the gain calculator.
#include "sensors/RelayedSensor.h"

#include "emulator/ConfiguratorModels.h"
#include "measure/CorrectorFM.h"
#include "measure/GainFM.h"
#include "platform/NumberFormat.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <cstdio>

namespace
{

const QList<QByteArray> FixedKeys = {
    "ID",           "GAIN_ST1",      "GAIN_ST2",     "OUT_OFFSET",  "NOISE",        "MATERIAL",
    "CALIBR",       "CORRECTOR_1",   "CORRECTOR_2",  "CORRECTOR_5", "CORRECTOR_10", "CORRECTOR_20",
    "CORRECTOR_50", "CORRECTOR_100", "PRECISION",    "FILTER",      "LIMIT",        "HALL",
    "STEPS",        "SPEED",         "SECTORS",      "MAXIMUM",     "ZERO",         "SLOPE",
    "SRC_ID",       "SRC_CH",        "RECV_PACKETS", "LOST_PACKETS"};

// One sensor with the configurable model on a hub port, its window open, and the dialogs
// answered by `answer`.
struct Configured {
    explicit Configured(const std::function<void(emu::ConfigurableSensor &)> &setup)
        : model(std::make_shared<emu::ConfigurableSensor>()),
          sensor("R041", nullptr, {}, "EMUHUB", [this, setup](emu::SensorEmulator &engine) {
              setup(*model);
              emu::InstallConfigurable(engine, 0, model);
          })
    {
        SetConfiguratorDialogHook([this](QDialog *dialog) {
            shown.append(dialog);
            if (auto *corrector = qobject_cast<TfmCorrector *>(dialog))
                seen = corrector->Lines();
            return answer ? answer(dialog) : int(QDialog::Rejected);
        });
        SetConfiguratorDelay([this](int ms) { delays.append(ms); });
        window = sensor.Get<TfmMeasureMDI>();
        sensor.Take();
    }
    ~Configured()
    {
        SetConfiguratorDialogHook({});
        SetConfiguratorDelay({});
    }

    std::shared_ptr<emu::ConfigurableSensor> model;
    RelayedSensor sensor;
    TfmMeasureMDI *window = nullptr;
    std::function<int(QDialog *)> answer;
    QList<QDialog *> shown;
    QStringList seen; // the configurator's lines when it was shown
    QList<int> delays;
};

QList<Wire> Queries(const QSet<QByteArray> &answered)
{
    QList<Wire> wires;
    for (const QByteArray &key : FixedKeys)
        wires.append({key + "=?", answered.contains(key) ? 39 : 0, !answered.contains(key)});
    return wires;
}

void SetRow(TfmCorrector &dialog, const QString &key, const QString &value)
{
    dialog.SetValue(key, value);
}

} // namespace

TEST(Configurator, FixedKeysAgainstAPartialSensor)
{
    Configured c([](emu::ConfigurableSensor &s) {
        s.SetKey("ID", "D377-01");
        s.SetKey("GAIN_ST1", "5");
        s.SetKey("NOISE", "");
        s.SetKey("LIMIT", "10"); // answered, but the base keeps no handler for it
    });
    ASSERT_NE(c.window, nullptr);
    c.answer = [](QDialog *dialog) {
        SetRow(*qobject_cast<TfmCorrector *>(dialog), "GAIN_ST1", "7");
        return int(QDialog::Accepted);
    };
    c.window->acCorrector->trigger();

    ASSERT_EQ(c.shown.size(), 1);
    EXPECT_EQ(c.seen, (QStringList{"ID=D377-01", "GAIN_ST1=5", "NOISE= "}));
    QList<Wire> expected = Queries({"ID", "GAIN_ST1", "NOISE", "LIMIT"});
    expected += {{"ID=D377-01", 0}, {"GAIN_ST1=7", 0}, {"NOISE= ", 0}};
    EXPECT_EQ(c.sensor.Take(), expected);
    EXPECT_EQ(c.model->Value("NOISE"), " ");
    EXPECT_EQ(c.window->Configurator, nullptr);
    EXPECT_TRUE(c.sensor.boxes.boxes().isEmpty());
}

TEST(Configurator, CancelSendsNothing)
{
    Configured c([](emu::ConfigurableSensor &s) {
        s.SetKey("ID", "7");
        s.SetOwnParams({{"VOLT", "1"}});
    });
    c.answer = [](QDialog *) { return int(QDialog::Rejected); };
    c.window->acCorrector->trigger();
    EXPECT_EQ(c.sensor.Take(), Queries({"ID"}));
    c.window->acParams->trigger();
    const QList<Wire> wires = c.sensor.Take();
    ASSERT_FALSE(wires.isEmpty());
    EXPECT_EQ(wires.last().command, "VOLT=?");
    EXPECT_EQ(c.shown.size(), 2);
    EXPECT_EQ(c.window->Configurator, nullptr);
}

TEST(Configurator, ParametersTheSensorNames)
{
    Configured c([](emu::ConfigurableSensor &s) {
        s.SetOwnParams({{"VOLT", "12.5"}, {"MODE", ""}, {"TAG", "A B"}});
    });
    c.answer = [](QDialog *dialog) {
        SetRow(*qobject_cast<TfmCorrector *>(dialog), "VOLT", "3");
        return int(QDialog::Accepted);
    };
    c.window->acParams->trigger();
    EXPECT_EQ(c.seen, (QStringList{"VOLT=12.5", "MODE= ", "TAG=A B"}));
    // Names come in the text area; values as long as the sensor says (the log counts them).
    EXPECT_EQ(c.sensor.Take(), (QList<Wire>{{"PARAM_COUNT", 39},
                                            {"PARAM=0", 39},
                                            {"PARAM=1", 39},
                                            {"PARAM=2", 39},
                                            {"VOLT=?", 4},
                                            {"MODE=?", 0},
                                            {"TAG=?", 3},
                                            {"VOLT=3", 0},
                                            {"MODE= ", 0},
                                            {"TAG=A B", 0}}));
    EXPECT_EQ(c.delays, (QList<int>{200, 200, 200}));
    EXPECT_EQ(c.model->Value("VOLT"), "3");

    // The names stay registered: a second pass asks and fills the same lines once each.
    c.answer = [](QDialog *) { return int(QDialog::Rejected); };
    c.window->acParams->trigger();
    EXPECT_EQ(c.seen, (QStringList{"VOLT=3", "MODE= ", "TAG=A B"}));
}

TEST(Configurator, SensorWithoutOwnParametersGivesAnEmptyList)
{
    Configured c([](emu::ConfigurableSensor &s) { s.SetKey("ID", "1"); });
    c.answer = [](QDialog *) { return int(QDialog::Accepted); };
    c.window->acParams->trigger();
    ASSERT_EQ(c.shown.size(), 1);
    EXPECT_TRUE(c.seen.isEmpty());
    EXPECT_EQ(c.sensor.Take(), (QList<Wire>{{"PARAM_COUNT", 0, true}}));
    EXPECT_TRUE(c.delays.isEmpty());
    EXPECT_TRUE(c.sensor.boxes.boxes().isEmpty());
}

TEST(Configurator, SerialNumberReachesTheDeviceOnlyUnchanged)
{
    Configured c([](emu::ConfigurableSensor &) {});
    c.window->SetSerial("00000100");
    const struct {
        QString typed;
        bool written;
    } cases[] = {
        {"00000100", false},  // unchanged: nothing is posted
        {"1234", false},      // would be padded
        {"123456789", false}, // would be cut
        {"1234 678", false},  {QString::fromUtf8("1234567Я"), false}, {"AB-12345", true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        c.sensor.boxes.boxes().clear();
        c.sensor.pty.Engine().ClearRequests();
        const QString before = c.window->GetSerial();
        c.sensor.entries = {k.typed};
        c.window->acSetNumber->trigger();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(c.sensor.asked.last().caption, QStringLiteral("Ввод данных"));
        EXPECT_EQ(c.sensor.asked.last().prompt, QStringLiteral("Введите серийный номер устройства:"));
        EXPECT_EQ(c.sensor.asked.last().proposed, before);
        EXPECT_EQ(c.sensor.pty.Engine().RequestCount("N"), k.written ? 1 : 0);
        EXPECT_EQ(c.window->GetSerial(), k.written ? k.typed : before);
        const bool refused = !k.written && k.typed != before;
        EXPECT_EQ(c.sensor.boxes.boxes().size(), refused ? 1 : 0);
    }
    EXPECT_EQ(c.sensor.pty.Engine().LastSerial(), "AB-12345");
}

TEST(GainSearch, ClosestPairTable)
{
    const QStringList first = FirstStageGains();
    ASSERT_EQ(first.size(), 128);
    EXPECT_EQ(first.first(), "4.000");
    EXPECT_EQ(first.last(), "6.400");
    const struct {
        double wanted;
        int first, second;
        double error;
    } cases[] = {
        {70, 0, 0, 0},     // 4.000 x 17.5, the first exact pair
        {1280, 127, 7, 0}, // 6.400 x 200
        {100, 0, 1, 0},    // 4.000 x 25 comes before 5.714.. x 17.5
        {112, 127, 0, 0},  // 6.400 x 17.5
        {1000, 60, 7, 1},  // nearest product 999.0 (4.995 x 200)
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.wanted);
        const GainPair pair = FindGainPair(k.wanted);
        EXPECT_EQ(pair.first, k.first);
        EXPECT_EQ(pair.second, k.second);
        EXPECT_NEAR(pair.error, k.error, 1e-9);
    }
}

TEST(GainSearch, DialogRefusesWhatIsOutOfRange)
{
    BoxRecorder boxes;
    TfmGain gain(nullptr);
    const struct {
        const char *text;
        const char *shown; // edError afterwards
        QString box;
    } cases[] = {
        {"69.99", "<???>", QStringLiteral("Введите значение в диапазоне от 70 до 1280")},
        {"1280.01", "<???>", QStringLiteral("Введите значение в диапазоне от 70 до 1280")},
        {"abc", "<???>", LoadStr(1010)},
        {"70", "70.000 (Error=0.000)", {}},
        {"1280,0", "1280.000 (Error=0.000)", {}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.text);
        boxes.boxes().clear();
        gain.edError->setText("<???>");
        gain.lbeCoeff->setText(QString::fromLatin1(k.text)); // a change runs the search
        EXPECT_EQ(gain.edError->text(), QString::fromLatin1(k.shown));
        if (k.box.isEmpty()) {
            EXPECT_TRUE(boxes.boxes().isEmpty());
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(boxes.boxes()[0].text, k.box);
            EXPECT_EQ(boxes.boxes()[0].caption, QStringLiteral("Внимание"));
        }
    }
}

TEST(GainSearch, CalculatorTakesAndGivesBackTheListValues)
{
    TfmCorrector corrector(nullptr);
    corrector.ClearLines();
    corrector.SetValue("GAIN_ST1", "5");
    corrector.SetValue("GAIN_ST2", "2");
    corrector.SetValue("OUT_OFFSET", "10");
    QString opened;
    SetConfiguratorDialogHook([&](QDialog *dialog) {
        auto *gain = qobject_cast<TfmGain *>(dialog);
        opened = gain->edError->text();
        EXPECT_EQ(gain->udOffset->value(), 10);
        gain->lbeCoeff->setText("1280");
        gain->udOffset->setValue(12);
        return int(QDialog::Accepted);
    });
    corrector.sbCalc->click();
    SetConfiguratorDialogHook({});
    const QString product =
        FormatFloat("0.000", FirstStageGains()[5].toDouble() * SecondStageGains()[2].toDouble());
    EXPECT_EQ(opened, product + " (Error=0.000)");
    EXPECT_EQ(corrector.Lines(), (QStringList{"GAIN_ST1=127", "GAIN_ST2=7", "OUT_OFFSET=12"}));
}

// The configurator as the user sees it over an emulated sensor, for a look by eye:
// screenshots/configurator.png in the test build folder.
TEST(Configurator, Screenshot)
{
    Configured c([](emu::ConfigurableSensor &s) {
        s.SetKey("ID", "D377-01");
        s.SetKey("GAIN_ST1", "5");
        s.SetKey("GAIN_ST2", "3");
        s.SetKey("OUT_OFFSET", "128");
        s.SetKey("NOISE", "0.02");
        s.SetKey("CALIBR", "1.0375");
        s.SetKey("FILTER", "4");
    });
    const QString folder = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/configurator.png");
    QFile::remove(file);
    c.answer = [file](QDialog *dialog) {
        dialog->resize(360, 330);
        dialog->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->grab().save(file));
        return int(QDialog::Rejected);
    };
    c.window->acCorrector->trigger();
    ASSERT_EQ(c.shown.size(), 1);
    EXPECT_TRUE(QFile::exists(file));
    std::printf("screenshot: %s\n", qPrintable(file));
}
