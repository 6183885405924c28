// The model windows under the main window's measurement modes: where the points go, what a
// continued curve keeps, the automatic transfer of new points, and the point button with
// the storing of the other windows.
#include "measure/AutoAddLink.h"
#include "measure/CalibratedWindowFixture.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"
#include "sensors/SensorWindowClasses.h"
#include "sensors/models/ModelWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <cmath>

namespace
{

using Points = std::vector<std::pair<double, double>>;

Points PointsOf(const XYLine *line)
{
    Points points;
    for (int i = 0; i < line->Count(); ++i)
        points.emplace_back(line->X(i), line->Y(i));
    return points;
}

// One packed-decimal block of channel 0 with single-digit values.
QByteArray Block(std::initializer_list<int> digits)
{
    QByteArray block("\xD0");
    for (int d : digits)
        block += char((d << 4) | 0x0C);
    return block;
}

class ModelWindowModesTest : public MeasureWindowTest
{
protected:
    ModelWindowModesTest()
    {
        host.replies = {{"MIN_FREQ=?", "35000"}, {"MAX_FREQ=?", "1000000"}, {"FREQ=?", "35000"},
                        {"MIN_VALUE=?", "0"},    {"MAX_VALUE=?", "50"},     {"CAPTION=?", "X"},
                        {"UNITS=?", "ед"}};
    }
    ~ModelWindowModesTest() override { SetAutoAddQuery({}); }

    // A window as the factory makes it, after Init, averaging one sample per point.
    std::unique_ptr<TfmModelWindow> Make(const char *className, const char *model, int tag = 2)
    {
        host.models[tag] = QString::fromLatin1(model);
        std::unique_ptr<TfmMeasureMDI> made = CreateSensorWindow(QString::fromLatin1(className));
        EXPECT_NE(made, nullptr) << className;
        std::unique_ptr<TfmModelWindow> window(dynamic_cast<TfmModelWindow *>(made.release()));
        window->setWindowTitle(QString::number(tag) + QStringLiteral(" : ") + QString::fromLatin1(model));
        window->SetSerial(QStringLiteral("77"));
        window->Tag = tag;
        window->Init();
        window->SensorCode = QString::fromLatin1(model);
        window->edAVG->setText(QStringLiteral("1"));
        window->resize(640, 480);
        window->show();
        QCoreApplication::processEvents();
        return window;
    }

    TestModes modes;
};

TEST_F(ModelWindowModesTest, WindowsThatFollowTheModesPlaceTheirPointsByThem)
{
    // In mode 3 without a stored point a window that follows the modes adds none (but
    // still shows the value); the others plot against time as ever.
    const struct {
        const char *className, *model;
        bool follows;
    } cases[] = {
        {"TfmD371", "D371", true},  {"TfmJ547", "J547", true},  {"TfmDatSensor", "R041", true},
        {"TfmW741", "W741", true},  {"TfmV547", "V547", false}, {"TfmD377", "D377", false},
        {"TfmS347", "S347", false},
    };
    modes.mode = MeasureMode::TypedAbscissa;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        auto window = Make(c.className, c.model);
        window->StartMeasure();
        window->ParseData(Block({4, 5}));
        EXPECT_EQ(window->Line0->Count(), c.follows ? 0 : 2);
        EXPECT_TRUE(window->StatusText().endsWith(QStringLiteral(" = 5")))
            << window->StatusText().toStdString();
    }
}

TEST_F(ModelWindowModesTest, TemperatureWindowTakesStoredPointsOrFollowsTheLiveValue)
{
    auto window = Make("TfmD371", "D371");

    // Mode 3: a point only after the user stored one, at the typed abscissa.
    modes.mode = MeasureMode::TypedAbscissa;
    window->StartMeasure();
    window->ParseData(Block({1, 2}));
    EXPECT_EQ(window->Line0->Count(), 0);
    modes.pending = true;
    modes.abscissa = 7.5;
    window->ParseData(Block({3, 4}));
    EXPECT_EQ(PointsOf(window->Line0), (Points{{7.5, 3}}));
    window->StopMeasure();

    // Mode 1: the first value makes a point; later ones move it until the user stores one.
    modes.mode = MeasureMode::ByPress;
    modes.abscissa = 1;
    window->StartMeasure();
    window->ParseData(Block({1, 2}));
    EXPECT_EQ(PointsOf(window->Line0), (Points{{1, 2}}));
    modes.pending = true;
    modes.abscissa = 2;
    window->ParseData(Block({3}));
    window->ParseData(Block({4}));
    EXPECT_EQ(PointsOf(window->Line0), (Points{{1, 2}, {2, 4}}));
    EXPECT_EQ(window->LineMarker0->Tag(), 1);
}

TEST_F(ModelWindowModesTest, ContinuedCurveKeepsItsPointsAndShowsThePageOfTheLast)
{
    const struct {
        const char *className, *model;
        bool continueCurve, kept;
        double axisMin, axisMax;
    } cases[] = {
        {"TfmD371", "D371", true, true, 40, 60},  {"TfmDatSensor", "R041", true, true, 40, 60},
        {"TfmD371", "D371", false, false, 0, 20}, {"TfmV547", "V547", true, false, 0, 20},
        {"TfmD377", "D377", true, false, 0, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.className << (c.continueCurve ? " continued" : ""));
        auto window = Make(c.className, c.model);
        window->SetXRange(0, 20);
        for (double x : {1.0, 20.5, 47.3})
            window->Line0->AddXY(x, 1);
        modes.continueCurve = c.continueCurve;
        bool autoAdd = true;
        SetAutoAddQuery([&] { return autoAdd; });
        window->ChosenPoints.clear();
        window->StartMeasure();
        EXPECT_EQ(window->Line0->Count(), c.kept ? 3 : 0);
        EXPECT_EQ(window->Plot0->BottomAxis()->Min(), c.axisMin);
        EXPECT_EQ(window->Plot0->BottomAxis()->Max(), c.axisMax);
        // A new point goes on after the kept ones; only it reaches the table.
        window->ParseData(Block({6}));
        const int last = window->Line0->Count() - 1;
        EXPECT_EQ(last, c.kept ? 3 : 0);
        EXPECT_NEAR(window->Line0->X(last), (last + 0.5) * 0.035, 1e-12);
        if (std::string(c.className) != "TfmD377") {
            EXPECT_EQ(window->ChosenPoints, std::vector<int>{last});
        }
        window->StopMeasure();
    }
}

TEST_F(ModelWindowModesTest, AutomaticTransferSendsEachNewPointOnce)
{
    const struct {
        const char *className, *model;
        bool transfers;
    } cases[] = {
        {"TfmD371", "D371", true},  {"TfmJ547", "J547", true},  {"TfmV547", "V547", true},
        {"TfmD377", "D377", false}, {"TfmS347", "S347", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        auto window = Make(c.className, c.model);
        bool autoAdd = false;
        SetAutoAddQuery([&] { return autoAdd; });
        window->StartMeasure();
        window->ParseData(Block({1})); // taken while the transfer is off: never sent later
        autoAdd = true;
        window->ParseData(Block({1, 2, 3}));
        window->ParseData(Block({}));
        window->ParseData(Block({4}));
        EXPECT_EQ(window->ChosenPoints, c.transfers ? (std::vector<int>{1, 2, 3, 4}) : std::vector<int>{});
    }

    // A point that follows the live value is sent when it is made, not again when it moves.
    auto window = Make("TfmD371", "D371");
    SetAutoAddQuery([] { return true; });
    modes.mode = MeasureMode::ByPress;
    window->StartMeasure();
    window->ParseData(Block({1, 2, 3}));
    modes.pending = true;
    window->ParseData(Block({4, 5}));
    EXPECT_EQ(window->ChosenPoints, (std::vector<int>{0, 1}));
}

TEST_F(ModelWindowModesTest, HubChannelWindowAddsNoPointInTheModesOfOneAgainstTheOther)
{
    host.replies[QStringLiteral("MODE=?")] = QStringLiteral("L");
    auto window = Make("TfmDatAMeasureMDI", "V647");
    const double y = 37.78543 * 1 + 6.285; // the volume of a mean of 1 in the linear mode
    const struct {
        int mode;
        bool stored;
        Points expected;
    } cases[] = {
        {MeasureMode::Time, false, {{0.0175, y}}}, {MeasureMode::ByPress, false, {{3, y}}},
        {MeasureMode::TypedAbscissa, false, {}},   {MeasureMode::TypedAbscissa, true, {{3, y}}},
        {MeasureMode::OneOfOther, false, {}},      {MeasureMode::OneOfOtherByPress, true, {}},
    };
    modes.abscissa = 3;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.stored ? ", stored" : ""));
        modes.mode = c.mode;
        modes.pending = c.stored;
        window->StartMeasure();
        window->SetStatusText(QString());
        window->ParseData(Block({1}));
        const Points points = PointsOf(window->Line0);
        ASSERT_EQ(points.size(), c.expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].first, c.expected[i].first, 1e-12);
            EXPECT_NEAR(points[i].second, c.expected[i].second, 1e-9);
        }
        EXPECT_EQ(window->StatusText(),
                  QStringLiteral("V, мл = 44") + DecimalSeparator() + QStringLiteral("1"));
        window->StopMeasure();
    }
}

// A processing window for the main window's part of the transfer.
class ProcessingHost : public ScriptedHost
{
public:
    TfmProcess *ProcessWindow() const override { return process; }
    TfmProcess *process = nullptr;
};

TEST_F(ModelWindowModesTest, PointButtonSendsTheMarkedPointAndTheOthersStoreTheirs)
{
    auto temperature = Make("TfmD371", "D371", 0);
    auto mass = Make("TfmJ547", "J547", 1);
    auto humidity = Make("TfmV547", "V547", 2);
    for (TfmModelWindow *w : {temperature.get(), mass.get(), humidity.get()}) {
        w->StartMeasure();
        w->ParseData(Block({1, 2, 3}));
        w->StopMeasure();
        w->LineMarker0->SetTag(1); // as a left click on the second point leaves it
        w->StaticMarker0->SetPosition(0.0175);
    }

    tMyExperiment work;
    work.Process.Add(QStringLiteral("tsTable.Mode=Append"));
    const QStringList fields = {"_T_D371", "_D371", "_J547", "_V547"};
    work.Table.Add(QStringLiteral("FieldCount=%1").arg(fields.size()));
    work.Table.Add(QStringLiteral("RecordCount=0"));
    for (int i = 0; i < fields.size(); ++i) {
        work.Table.Add(QStringLiteral("Field%1_Name=%2").arg(i).arg(fields[i]));
        work.Table.Add(QStringLiteral("Field%1_Type=Float").arg(i));
        work.Table.Add(QStringLiteral("Field%1_Visible=True").arg(i));
    }
    TfmProcess process;
    process.Setup(work);
    auto restoreHost = qScopeGuard([this] { MeasureHost::Set(&host); });
    ProcessingHost processing;
    processing.process = &process;
    RecordTable &table = *process.jvmdTable;

    temperature->bb0->click();
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_NEAR(table.ValueAt(0, table.FieldByName("_T_D371")).toDouble(), 0.0525 - 0.0175, 1e-12);
    EXPECT_EQ(table.ValueAt(0, table.FieldByName("_D371")).toDouble(), 2);
    EXPECT_EQ(notices.Of(AppMsg::SyncPointStore),
              (std::vector<PostedNotice>{{AppMsg::SyncPointStore, 0, 0}}));

    // The main window then asks the other windows to store: the mass window fills the row,
    // the humidity window stores nothing that way, and no window stores while measuring.
    mass->SendPointOnSync();
    humidity->SendPointOnSync();
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.ValueAt(0, table.FieldByName("_J547")).toDouble(), 2);
    EXPECT_FALSE(table.ValueAt(0, table.FieldByName("_V547")).isValid());
    mass->StartMeasure();
    mass->SendPointOnSync();
    EXPECT_EQ(table.RecordCount(), 1);

    // The humidity window's own button sends and tells the others.
    humidity->bb0->click();
    EXPECT_EQ(table.ValueAt(0, table.FieldByName("_V547")).toDouble(), 2);
    EXPECT_EQ(notices.Of(AppMsg::SyncPointStore).size(), 2u);
}

} // namespace
