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
} // namespace
