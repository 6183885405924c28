// A chart page of the processing window, driven offscreen over a small record table: the
// template's buttons and markers, a fit on known points with its legend and coefficients,
// read-off and interval markers (the interval restricts the fit), the area, adding the
// results to the statistics and the picture.
#include "processing/ProcessChartPage.h"
#include "catalogue/NameValueList.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "processing/ChartPoints.h"
#include "processing/ProcessChartDrawing.h"
#include "processing/RecordTable.h"

#include "common/TempFileTest.h"

#include <QAction>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

QStringList g_messages;

QMessageBox::StandardButton recordMessage(const QString &text, const QString &, QMessageBox::Icon,
                                          QMessageBox::StandardButtons)
{
    g_messages << text;
    return QMessageBox::Ok;
}

// The chart of a work whose table holds the measured "_X" and "_Y".
tNameValueList ChartTemplate(const QStringList &more = {})
{
    tNameValueList process{"ChartCount=1",
                           "Chart0_Name=Зависимость",
                           "Chart0_FunctionCount=3",
                           "Chart0_Function0=Y=A\u00B7X+B",
                           "Chart0_Function1=Y=A\u00B7X",
                           "Chart0_Function2=Y=A\u00B7X^2",
                           "Chart0_DefFunction=0",
                           "Chart0_ShowDelta=True",
                           "Chart0_CalcSum=1",
                           "Chart0_UseInterval=1",
                           "Chart0_UseMarker=1",
                           "Chart0_ManualLimits=1",
                           "Chart0_X_Min=0",
                           "Chart0_X_Max=10",
                           "Chart0_X_Caption=t",
                           "Chart0_Y_Min=0",
                           "Chart0_Y_Max=20",
                           "Chart0_Y_Caption=U",
                           "Chart0_Points_X=_X",
                           "Chart0_Points_Y=_Y",
                           "Chart0_Points_Legend=Точки",
                           "StatChart=1"};
    for (const QString &line : more)
        process.Add(line);
    return process;
}

class ProcessChartPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_messages.clear();
        SetMessageBoxHook(recordMessage);
        table.AddField({"_X", FieldType::Float});
        table.AddField({"_Y", FieldType::Float});
        table.Open();
        page.resize(640, 480);
        page.show();
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }

    void setup(const tNameValueList &process)
    {
        source.X = process.Value("Chart0_Points_X");
        source.Y = process.Value("Chart0_Points_Y");
        source.Binding = PointBinding(table, source.X, source.Y);
        page.Setup(process, source, process.IntValue("StatChart", 0), 1);
        QCoreApplication::processEvents();
    }
    void rows(const std::vector<std::pair<double, double>> &points)
    {
        for (const auto &[x, y] : points) {
            table.Append();
            table.SetValue(0, x);
            table.SetValue(1, y);
            table.Post();
        }
        page.SetPoints(FillChartPoints(table, source), true);
        page.Plot->ReplotNow();
    }
    QString coefficient(const QString &name) const
    {
        for (const tChartCoefficient &line : page.Coefficients())
            if (line.name == name)
                return line.value;
        return "<none>";
    }
    QPoint pixelOf(double x, double y) const
    {
        return QPoint(qRound(page.Plot->BottomAxis()->ValueToPixel(x)),
                      qRound(page.Plot->LeftAxis()->ValueToPixel(y)));
    }

    RecordTable table;
    ChartPointSource source;
    ProcessChartPage page{0};
};

TEST_F(ProcessChartPageTest, TemplateDecidesButtonsMarkersAndAxes)
{
    struct {
        const char *what;
        QStringList more;
        QStringList shown, hidden;
        bool crossHair, interval;
    } cases[] = {
        {"everything asked for",
         {},
         {"tbChartCalcCoeff", "tbChartSeparator0", "tbChartCalcSum", "tbChartAddStat", "tbChartSeparator1",
          "tbChartInterval", "tbChartSeparator2", "tbChartX", "tbChartSeparator3", "tbChartY"},
         {},
         true,
         true},
        {"nothing asked for",
         {"Chart0_FunctionCount=0", "Chart0_CalcSum=0", "StatChart=2", "Chart0_UseInterval=0",
          "Chart0_UseMarker=0", "Chart0_ManualLimits=0"},
         {},
         {"tbChartCalcCoeff", "tbChartSeparator0", "tbChartCalcSum", "tbChartAddStat", "tbChartSeparator1",
          "tbChartInterval", "tbChartSeparator2", "tbChartX", "tbChartSeparator3", "tbChartY"},
         false,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProcessChartPage chart(0);
        tNameValueList process;
        // The later lines must win, so they go first (the first match counts).
        for (const QString &line : c.more)
            process.Add(line);
        const tNameValueList chartTemplate = ChartTemplate();
        for (const QString &line : chartTemplate.Lines())
            process.Add(line);
        chart.Setup(process, source, process.IntValue("StatChart", 0), 1);
        for (const QString &name : c.shown)
            EXPECT_TRUE(chart.ButtonVisible(name)) << name.toStdString();
        for (const QString &name : c.hidden)
            EXPECT_FALSE(chart.ButtonVisible(name)) << name.toStdString();
        EXPECT_EQ(chart.vMarker != nullptr && chart.hMarker != nullptr, c.crossHair);
        EXPECT_EQ(chart.bMarker != nullptr && chart.eMarker != nullptr, c.interval);
    }
    setup(ChartTemplate());
    EXPECT_EQ(page.Caption(), "Зависимость");
    EXPECT_EQ(page.FuncType->count(), 3);
    EXPECT_EQ(page.FuncType->currentText(), "Y=A\u00B7X+B");
    EXPECT_EQ(page.Plot->BottomAxis()->Caption(), "t");
    EXPECT_EQ(page.Plot->LeftAxis()->Max(), 20.0);
    EXPECT_EQ(page.Points->Tag(), 1 + 256 * 2);
    EXPECT_EQ(page.Points->Caption(), "Точки");
}

TEST_F(ProcessChartPageTest, FitOnKnownPointsGivesCoefficientsLegendAndCurve)
{
    setup(ChartTemplate());
    EXPECT_FALSE(page.acChartCalcCoeff->isEnabled()); // no points yet
    rows({{0, 1}, {1, 3}, {2, 5}, {3, 7}, {4, 9}});
    ASSERT_TRUE(page.acChartCalcCoeff->isEnabled());
    page.acChartCalcCoeff->trigger();
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join("|").toStdString();
    EXPECT_EQ(coefficient("A"), "2.00");
    EXPECT_EQ(coefficient("B"), "1.00");
    EXPECT_EQ(page.Line->Caption(), "Y=2.00\u00B7X+1.00");
    EXPECT_EQ(page.lbDelta->text(), " dA=0 dB=0");
    // The curve over the bottom axis in hundredths, on the fitted line.
    ASSERT_EQ(page.Line->Count(), 100);
    EXPECT_DOUBLE_EQ(page.Line->X(50), 5.0);
    EXPECT_DOUBLE_EQ(page.Line->Y(50), 11.0);
    // A fitted chart waits for a new point set or curve type.
    EXPECT_FALSE(page.acChartCalcCoeff->isEnabled());
    page.FuncType->setCurrentIndex(1);
    EXPECT_EQ(page.Line->Count(), 0);
    EXPECT_TRUE(page.acChartCalcCoeff->isEnabled());
}

TEST_F(ProcessChartPageTest, FewPointsWarnAndLeaveNoCurve)
{
    setup(ChartTemplate());
    rows({{1, 1}, {1, 2}}); // one x: no line through them
    page.acChartCalcCoeffExecute();
    ASSERT_EQ(g_messages.size(), 1);
    EXPECT_TRUE(g_messages[0].startsWith("Невозможно вычислить коэффициенты кривой."));
    EXPECT_EQ(page.Line->Count(), 0);
}
TEST_F(ProcessChartPageTest, ClickReadsOffTheValuesUnderTheMouse)
{
    setup(ChartTemplate());
    rows({{1, 2}, {2, 4}});
    QWidget *canvas = page.Plot->findChild<QWidget *>();
    ASSERT_NE(canvas, nullptr);
    const QPoint at = canvas->mapFrom(page.Plot, pixelOf(5, 10));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    ASSERT_TRUE(page.vMarker->Visible());
    ASSERT_TRUE(page.hMarker->Visible());
    EXPECT_NEAR(page.vMarker->Position(), 5, 0.05);
    EXPECT_NEAR(page.hMarker->Position(), 10, 0.1);
    const QChar separator = SystemDecimalSeparator();
    EXPECT_EQ(page.Points->Caption(), "t=" + FloatToStrGeneral(page.vMarker->Position(), separator) +
                                          "     U=" + FloatToStrGeneral(page.hMarker->Position(), separator));
    // The next points hide the cross-hair again.
    rows({{3, 6}});
    EXPECT_FALSE(page.vMarker->Visible());
}

TEST_F(ProcessChartPageTest, IntervalMarkersRestrictTheFitAndTheArea)
{
    setup(ChartTemplate());
    // On the line y = 2x + 1 from x = 1 to 3; the points outside are far off it.
    rows({{0, 10}, {1, 3}, {2, 5}, {3, 7}, {4, -10}});
    // From the table the interval markers span the points.
    EXPECT_EQ(page.bMarker->Position(), 0.0);
    EXPECT_EQ(page.eMarker->Position(), 4.0);
    page.acChartInterval->setChecked(true);
    page.PlotMouseUp(Qt::LeftButton, pixelOf(3.5, 0).x(), pixelOf(3.5, 0).y());  // end
    page.PlotMouseUp(Qt::RightButton, pixelOf(0.5, 0).x(), pixelOf(0.5, 0).y()); // begin
    EXPECT_TRUE(page.bMarker->Visible());
    EXPECT_NEAR(page.bMarker->Position(), 0.5, 0.05);
    EXPECT_NEAR(page.eMarker->Position(), 3.5, 0.05);
    EXPECT_FALSE(page.vMarker->Visible()); // interval mode leaves the cross-hair alone
    page.acChartCalcCoeffExecute();
    EXPECT_EQ(coefficient("A"), "2.00");
    EXPECT_EQ(coefficient("B"), "1.00");

    // The area of the polyline inside the interval: trapezoids (1,3)-(2,5)-(3,7) = 4 + 6.
    page.acChartCalcSumExecute();
    EXPECT_EQ(page.Line->Caption(), "Площадь = 10.0");
    EXPECT_EQ(coefficient("Sum"), "10.0");
    // Five strokes per segment, each a point on the polyline and its foot, then the end.
    EXPECT_EQ(page.Line->Count(), 2 * (5 * 2 + 2));
    EXPECT_EQ(page.Line->X(0), 3.0); // from the series' first counted segment, x running back

    // Points from the statistics table leave the interval where the user put it.
    page.SetPoints(FillChartPoints(table, source), false);
    EXPECT_NEAR(page.bMarker->Position(), 0.5, 0.05);
    EXPECT_NEAR(page.eMarker->Position(), 3.5, 0.05);
    EXPECT_EQ(page.Line->Count(), 0);
}

TEST_F(ProcessChartPageTest, AreaOfATriangleAndTooFewPoints)
{
    setup(ChartTemplate({}));
    rows({{0, 0}});
    page.acChartCalcSumExecute();
    ASSERT_EQ(g_messages.size(), 1);
    EXPECT_TRUE(g_messages[0].startsWith("Невозможно площадь под кривой."));
    rows({{1, 1}, {2, 0}});
    page.acChartCalcSumExecute();
    EXPECT_EQ(page.Line->Caption(), "Площадь = 1.00");
}

TEST_F(ProcessChartPageTest, ResultsGoToANewStatisticsRow)
{
    RecordTable stat;
    stat.AddField({"N", FieldType::Integer});
    stat.AddField({":Chart0_A", FieldType::Float});
    stat.AddField({":Chart0_B*:Source_k", FieldType::Float});
    stat.Open();
    int scrolls = 0, posts = 0;
    stat.BeforeScroll = [&](RecordTable &) { ++scrolls; };
    stat.AfterPost = [&](RecordTable &) { ++posts; };
    bool shown = false;
    page.Hooks.Statistics = [&] { return &stat; };
    page.Hooks.StatVariables = [] { return QStringLiteral("Source_k=10;"); };
    page.Hooks.ShowStatistics = [&] { shown = true; };
    setup(ChartTemplate());
    rows({{0, 0.5}, {1, 2.5}});
    EXPECT_FALSE(page.acChartAddStat->isEnabled()); // nothing fitted yet
    page.acChartCalcCoeffExecute();
    ASSERT_TRUE(page.acChartAddStat->isEnabled());
    page.acChartAddStat->trigger();
    ASSERT_EQ(stat.RecordCount(), 1);
    EXPECT_TRUE(stat.IsNull(0));
    EXPECT_DOUBLE_EQ(stat.AsFloat(1), 2.0);
    EXPECT_DOUBLE_EQ(stat.AsFloat(2), 5.0);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(DecimalSeparator(), SystemDecimalSeparator());
}

TEST_F(ProcessChartPageTest, AxisLimitsAndTheInterval)
{
    setup(ChartTemplate());
    rows({{1, 2}, {2, 4}});
    QString asked;
    page.Hooks.AskLimits = [&](const QString &axis, double &low, double &high) {
        asked += axis + QString(" %1..%2;").arg(low).arg(high);
        low = axis == "X" ? 1.5 : -5;
        high = axis == "X" ? 8 : 50;
        return true;
    };
    page.acChartX->trigger();
    page.acChartY->trigger();
    EXPECT_EQ(asked, "X 0..10;Y 0..20;");
    EXPECT_EQ(page.Plot->BottomAxis()->Min(), 1.5);
    EXPECT_EQ(page.Plot->LeftAxis()->Max(), 50.0);
    // The X limits carry the interval markers along.
    EXPECT_EQ(page.bMarker->Position(), 1.5);
    EXPECT_EQ(page.eMarker->Position(), 8.0);
    // A cancelled dialog changes nothing.
    page.Hooks.AskLimits = [](const QString &, double &, double &) { return false; };
    page.acChartX->trigger();
    EXPECT_EQ(page.Plot->BottomAxis()->Max(), 8.0);
}

TEST_F(ProcessChartPageTest, WorkThirteenReadsOffKAndT)
{
    source.X = "_X";
    source.Y = "_Y";
    source.Binding = PointBinding(table, source.X, source.Y);
    page.Setup(ChartTemplate(), source, 1, 13);
    rows({{1, 2}, {2, 4}});
    page.PlotMouseUp(Qt::LeftButton, pixelOf(2, 5).x(), pixelOf(2, 5).y());
    const QChar separator = SystemDecimalSeparator();
    EXPECT_EQ(page.Points->Caption(), "k=" + FloatToStrGeneral(page.vMarker->Position(), separator) +
                                          "     T=" + FloatToStrGeneral(page.hMarker->Position(), separator));
    // Other buttons than the left one do nothing in the cross-hair mode.
    page.vMarker->SetVisible(false);
    page.PlotMouseUp(Qt::RightButton, 10, 10);
    EXPECT_FALSE(page.vMarker->Visible());
}

TEST(ProcessChartDrawing, LegendBoxSitsInTheCornerItIsToldOrNowhere)
{
    const QRect field(50, 20, 400, 300); // right 449, bottom 319
    const int row = 14, text = 100;      // sample width 21: box 129 x 28 for two rows
    const struct {
        int pos;
        QRect box;
    } cases[] = {
        {0, {56, 26, 129, 28}},
        {1, {449 - 6 - 129, 26, 129, 28}},
        {2, {314, 319 - 6 - 28, 129, 28}},
        {3, {56, 285, 129, 28}},
        {7, {56, 26, 129, 28}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartLegendRect(field, c.pos, row, text, 2), c.box) << c.pos;
    // Too wide for the field on the right, too high at the bottom: not drawn.
    EXPECT_TRUE(ChartLegendRect(field, 1, row, 500, 2).isNull());
    EXPECT_TRUE(ChartLegendRect(field, 0, row, text, 30).isNull());
}

TEST_F(ProcessChartPageTest, ErrorBarsAreDrawnAcrossTheirPoints)
{
    source.XError = "2";
    source.YError = "4";
    setup(ChartTemplate());
    ChartPointList points;
    points.X = {8, 2};
    points.Y = {5, 15};
    points.Errors[1] = {2, 4}; // the point (2, 15) only
    page.SetPoints(points, true);
    const QImage image = page.Plot->ToImage();
    // A red pixel on the bar (or a pixel beside it, for rounding) well outside the point's mark.
    auto redNear = [&](double x, double y) {
        const QPoint at = pixelOf(x, y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c = image.pixelColor(at + QPoint(dx, dy));
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(redNear(2 + 0.8, 15)); // horizontal bar: 1 to each side
    EXPECT_TRUE(redNear(2 - 0.8, 15));
    EXPECT_TRUE(redNear(2, 15 + 1.6)); // vertical bar: 2 up and down
    EXPECT_TRUE(redNear(2, 15 - 1.6));
    EXPECT_FALSE(redNear(8 + 0.8, 5));  // no bars at the other point
    EXPECT_FALSE(redNear(2 + 1.5, 15)); // nor beyond the bar's end
}

class ProcessChartPictureTest : public TempFileTest
{
};

TEST_F(ProcessChartPictureTest, ExportWritesABitmapAnImageReaderOpens)
{
    ProcessChartPage page(0);
    page.resize(500, 400);
    page.Setup(ChartTemplate(), {}, 1, 1);
    ChartPointList points;
    points.X = {4, 3, 2, 1};
    points.Y = {9, 7, 5, 3};
    page.SetPoints(points, true);
    const QString path = m_dir.filePath("chart.bmp");
    page.Hooks.AskPictureFile = [&] { return path; };
    page.acChartExportPicture->trigger();
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "bmp");
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), page.Plot->size());

    // A file that cannot be written is reported, not passed over.
    SetMessageBoxHook(recordMessage);
    g_messages.clear();
    page.Hooks.AskPictureFile = [&] { return m_dir.filePath("missing/chart.bmp"); };
    page.acChartExportPicture->trigger();
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(g_messages.size(), 1);
}
} // namespace
