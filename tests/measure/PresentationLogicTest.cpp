// What the presentation windows compute without a window: range labels and real units of
// normalised curves, the field map's points and export, the completion of the heat-exchange
// table, and where the legend box goes.
#include "measure/FieldMap.h"
#include "measure/PresentationLegend.h"
#include "measure/TwoTemperature.h"
#include "measure/YXCurves.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYDataSeries.h"
#include "processing/RecordTable.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace
{

const QChar kHardBlank(0x00A0);

// Formatting and reading follow the program's separator; the tests fix it to ".".
class PresentationLogic : public ::testing::Test
{
protected:
    DotDecimalSeparator dot;
};

// A series without a plot, filled with (x, y) pairs.
struct Curve {
    // The series has no plot as parent; the points are added in the given order, then the tag and
    // caption are set.
    explicit Curve(std::initializer_list<std::pair<double, double>> points, int tag = 0, QString caption = {})
        : series(nullptr)
    {
        for (const auto &[x, y] : points)
            series.AddXY(x, y);
        series.SetTag(tag);
        series.SetCaption(caption);
    }
    XYDataSeries series;
};

} // namespace

TEST_F(PresentationLogic, RangeLabelsReadBackTheirNameAndRange)
{
    EXPECT_EQ(RangeLabelText("U, В", 0, 10), QString("U,") + kHardBlank + "В ( 0 .. 10 )");
    // Bounds print with at most three decimals and no trailing zeros: 1.23456 gives 1.235 and -2.5
    // stays -2.5.
    EXPECT_EQ(RangeLabelText("p", -2.5, 1.23456), "p ( -2.5 .. 1.235 )");
    struct Case {
        QString text;
        QString name;
        double min, max;
        bool converted;
    } cases[] = {
        {RangeLabelText("U, В", 0, 10), QString("U,") + kHardBlank + "В", 0, 10, true},
        {RangeLabelText("F, Н", -5, 5), QString("F,") + kHardBlank + "Н", -5, 5, true},
        {"U ( 2,5 .. 7 )", "U", 2.5, 7, true},
        {"U ( a .. b )", "U", 0, 100, false},
        {"U ( 3 .. b )", "U", 3, 100, false},
        {"U", "U", 0, 100, false},
    };
    // A comma decimal ("2,5") still parses as 2.5; an unreadable bound falls back to 0 for min and
    // 100 for max with Converted false, while a readable min is kept ("3 .. b" gives 3..100).
    for (const Case &c : cases) {
        const RangeLabelParts parts = ParseRangeLabel(c.text);
        EXPECT_EQ(parts.Name, c.name) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(parts.Min, c.min) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(parts.Max, c.max) << c.text.toStdString();
        EXPECT_EQ(parts.Converted, c.converted) << c.text.toStdString();
    }
    // The quantity name is the text before the comma, or the whole text when there is none.
    EXPECT_EQ(QuantityName("t, с"), "t");
    EXPECT_EQ(QuantityName(RangeLabelText("U, В", 0, 10)), "U");
    EXPECT_EQ(QuantityName("Time"), "Time");
}

TEST_F(PresentationLogic, NormalisedCurvesReadBackInRealUnits)
{
    Curve u({{0, 0}, {1, 50}, {2, 100}}, 3);
    Curve f({{0, 50}, {1, 25}}, 4 + 256);
    YXCurves view;
    view.Curves = {&u.series, &f.series};
    view.Labels = {{3, RangeLabelText("U, В", 0, 10)}, {4 + 256, "F ( x .. y )"}};
    view.XCaption = "t, с";
    view.Normalised = true;

    // u's point 1 holds 50 %, which is 5 in the label range 0..10.
    EXPECT_DOUBLE_EQ(view.CurveValue(&u.series, 1), 5);
    // A label that does not convert reads percent as it is.
    EXPECT_DOUBLE_EQ(view.CurveValue(&f.series, 1), 25);
    // An index past the end, or a null series, reads 0 rather than failing.
    EXPECT_DOUBLE_EQ(view.CurveValue(&u.series, 3), 0); // one past the last point
    EXPECT_DOUBLE_EQ(view.CurveValue(nullptr, 0), 0);
    EXPECT_EQ(view.CurveCaption(&u.series), QString("U,") + kHardBlank + "В");

    double min = -1, max = -1;
    // An unconvertible label returns false but still writes the 0..100 default; a tag with no
    // label leaves min and max as they were.
    EXPECT_FALSE(view.LabelRange(4 + 256, min, max));
    EXPECT_EQ(std::make_pair(min, max), std::make_pair(0.0, 100.0));
    min = max = -1;
    EXPECT_FALSE(view.LabelRange(99, min, max)); // no label: untouched
    EXPECT_EQ(std::make_pair(min, max), std::make_pair(-1.0, -1.0));

    EXPECT_EQ(view.StartLegend(&u.series), "Зависимость U(t)");
    // Values come from point 1 while t is the given 0.5; each reads with three decimals and four
    // blanks between quantity and t.
    EXPECT_EQ(view.ReadoutLegends(1, 0.5),
              QStringList({QString("U,") + kHardBlank + "В=5.000    t, с=0.500", "F=25.000    t, с=0.500"}));
    bool changed = false;
    // Each curve's last point is shown: u's (2, 100) gives t = 2 and U = 10, f's last gives the
    // raw 25; `changed` reports that there was something to show.
    EXPECT_EQ(view.StatusText(changed), QString("t, с=2.000 U,") + kHardBlank + "В=10.000 F=25.000");
    EXPECT_TRUE(changed);

    // Rows up to the shortest labelled curve, real units, one numbered column per curve.
    EXPECT_EQ(view.ExportLines(), QStringList({QString("t, с\t0:U,") + kHardBlank + "В\t1:F",
                                               "0.000\t0.000\t50.000", "1.000\t5.000\t25.000"}));
}

TEST_F(PresentationLogic, PlainCurveUsesTheAxisCaptions)
{
    Curve line0({{0, 1.5}, {2, 3.25}});
    YXCurves view;
    view.Curves = {&line0.series};
    view.XCaption = "t, с";
    view.YCaption = "U, В";
    // Without normalisation the captions come from the axis captions and the values are shown as
    // stored.
    EXPECT_EQ(view.StartLegend(&line0.series), "Зависимость U(t)");
    EXPECT_EQ(view.CurveCaption(&line0.series), "U, В");
    EXPECT_EQ(view.ReadoutLegends(1, -2), QStringList({"U, В=3.250    t, с=-2.000"}));
    // Index 2 is past the curve's last point, so its read-out is empty.
    EXPECT_EQ(view.ReadoutLegends(2, 0), QStringList({""}));
    bool changed = false;
    EXPECT_EQ(view.StatusText(changed), "t, с=2.000 U, В=3.250");
    EXPECT_EQ(view.ExportLines(), QStringList({"t, с\tU, В", "0.000\t1.500", "2.000\t3.250"}));

    // An empty curve leaves `changed` false.
    Curve empty({});
    view.Curves = {&empty.series};
    view.StatusText(changed);
    EXPECT_FALSE(changed);
}

TEST_F(PresentationLogic, FieldMapPointNeedsANewDistanceAndANewInduction)
{
    FieldMapPoint point;
    // A point is produced only once both a new r and a new B have arrived since the last one;
    // further values of the same kind just replace the one held.
    EXPECT_FALSE(point.SetR(10));
    EXPECT_EQ(point.SetB(1.5), QPointF(10, 1.5));
    EXPECT_FALSE(point.SetB(2)); // waits for a new r
    EXPECT_FALSE(point.SetB(3)); // and replaces the B before it
    EXPECT_EQ(point.SetR(20), QPointF(20, 3));
    EXPECT_FALSE(point.SetR(30));
    EXPECT_FALSE(point.SetR(40));
    point.Reset();
    EXPECT_FALSE(point.SetB(5)); // the r before the reset makes no point
}

TEST_F(PresentationLogic, FieldMapExportKeepsEveryValueUnderItsHeader)
{
    // Z comes from each caption; every curve gets three numbered columns, rows run to the longest
    // curve, and a shorter curve leaves blank cells; r has one decimal, B two.
    Curve a({{0, 1}, {10, 2}, {20, 3}}, 0, "Z=5.0");
    Curve b({{0, -1}}, 0, "Z=10.0");
    Curve c({{0, 4}, {10, 5}}, 0, "Z=15.0");
    EXPECT_EQ(FieldMapExportLines({&a.series, &b.series, &c.series}),
              QStringList({"Z0, мм\tr0, мм\tB0, мТл\tZ1, мм\tr1, мм\tB1, мТл\tZ2, мм\tr2, мм\tB2, мТл",
                           "5.0\t0.0\t1.00\t10.0\t0.0\t-1.00\t15.0\t0.0\t4.00",
                           "5.0\t10.0\t2.00\t\t\t\t15.0\t10.0\t5.00", "5.0\t20.0\t3.00\t\t\t\t\t\t"}));
    Curve none({}, 0, "");
    // A curve with no points still gives its header.
    EXPECT_EQ(FieldMapExportLines({&none.series}), QStringList({"Z0, мм\tr0, мм\tB0, мТл"}));
}

namespace
{

// The heat-exchange work's table: number, time, t1, t2, t2 - t1, dt1, dt2.
class HeatTable : public PresentationLogic
{
protected:
    HeatTable()
    {
        // Seven Float fields in this order, so t1 is field 2 and t2 field 3.
        for (const char *name : {"N", "t", "t1", "t2", "dt", "dt1", "dt2"})
            table.AddField({name, FieldType::Float});
        table.Open();
    }
    void AddRow(const QVariant &t1, const QVariant &t2)
    {
        table.Append();
        table.SetValue(2, t1);
        table.SetValue(3, t2);
        table.Post();
    }
    QList<QList<QVariant>> Rows() const
    {
        QList<QList<QVariant>> rows;
        for (int r = 0; r < table.RecordCount(); ++r) {
            QList<QVariant> row;
            // Reads fields 2..6 (t1, t2, dt, dt1, dt2), with an empty QVariant where no value is
            // set.
            for (int f = 2; f < 7; ++f)
                row.append(table.ValueAt(r, f).isValid() ? QVariant(table.AsFloatAt(r, f)) : QVariant());
            rows.append(row);
        }
        return rows;
    }
    RecordTable table;
};

} // namespace

TEST_F(HeatTable, RowsAreOrderedAndTheirChangesComputed)
{
    // Rows (30.5, 20) and (26, 25) are given with t1 above t2; after the fill each row holds the
    // lower value as t1.
    AddRow(30.5, 20.0);
    AddRow(28.0, 22.5);
    AddRow(QVariant(), 24.0); // a row missing t1
    AddRow(26.0, 25.0);
    table.SetRecNo(2);
    int afterPost = 0, afterDelete = 0;
    table.AfterPost = [&](RecordTable &) { ++afterPost; };
    table.AfterDelete = [&](RecordTable &) { ++afterDelete; };

    FillTwoTemperatureTable(table);

    const QVariant none;
    // dt = t2 - t1 (30.5 - 20 = 10.5); dt1 and dt2 are the change from the previous row (22.5 - 20
    // = 2.5, 28 - 30.5 = -2.5), empty in the first row and wherever either value is missing.
    EXPECT_EQ(Rows(), (QList<QList<QVariant>>{{20.0, 30.5, 10.5, none, none},
                                              {22.5, 28.0, 5.5, 2.5, -2.5},
                                              {none, 24.0, none, none, -4.0},
                                              {25.0, 26.0, 1.0, none, 2.0}}));
    EXPECT_EQ(afterPost, 1) << "the after-post work runs once, not once per row";
    EXPECT_EQ(afterDelete, 0);
    // The current record and enabled controls are the same as before the fill.
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_FALSE(table.ControlsDisabled());

    // After the first row is deleted the new first row has no change again.
    table.First();
    // Deleting the first row and filling again leaves the new first row without changes from a
    // previous row.
    table.Delete();
    FillTwoTemperatureTable(table);
    EXPECT_EQ(Rows().first(), (QList<QVariant>{22.5, 28.0, 5.5, none, none}));
}

TEST_F(HeatTable, AFailedRowLeavesTheTableUsable)
{
    AddRow(1.0, 2.0);
    AddRow(3.0, 4.0);
    int afterPost = 0;
    table.AfterPost = [&](RecordTable &) { ++afterPost; };
    // Posting row 2 throws; the exception reaches the caller, yet the table is back in browse
    // state with controls enabled and its AfterPost handler still in place, run once.
    table.BeforePost = [](RecordTable &t) {
        if (t.RecNo() == 2)
            throw std::runtime_error("refused");
    };
    EXPECT_THROW(FillTwoTemperatureTable(table), std::runtime_error);
    EXPECT_EQ(table.State(), DataSetState::Browse);
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_TRUE(bool(table.AfterPost));
    EXPECT_EQ(afterPost, 1);

    // A table of another work is left alone.
    RecordTable other;
    other.AddField({"t1", FieldType::Float});
    other.Open();
    other.Append();
    other.SetValue(0, 5.0);
    other.Post();
    // A table without the work's fields keeps its values.
    FillTwoTemperatureTable(other);
    EXPECT_DOUBLE_EQ(other.AsFloatAt(0, 0), 5.0);
}

TEST_F(PresentationLogic, TwoTemperatureTextsAndExport)
{
    // The temperature reads with one decimal (21.26 gives 21.3) and t as a whole number (12.4
    // gives 12).
    EXPECT_EQ(TwoTemperatureLegend(1, 21.26, 12.4), "t1,°C=21.3  t, с=12");
    Curve t1({{0, 20}, {1, 21}, {2, 22}});
    Curve t2({{0, 40}, {1, 39.5}});
    // Rows stop at the shorter curve, t2 with two points; every value has one decimal.
    EXPECT_EQ(TwoTemperatureExportLines(t1.series, t2.series),
              QStringList({"t, с\tt1, °C\tt2, °C", "0.0\t20.0\t40.0", "1.0\t21.0\t39.5"}));
}

TEST(PresentationLegendBox, GoesToItsCornerOnlyWhenItFits)
{
    // QRect's bottom is top + height - 1 = 219; the box sits 6 pixels inside the corner (56 = 50 +
    // 6, 26 = 20 + 6) and is 8 + 16 + 100 + 8 = 132 wide and 16 per line high.
    const QRect field(50, 20, 300, 200); // bottom edge 219
    EXPECT_EQ(LegendBoxRect(field, 16, 100, 2, LegendCorner::TopLeft), QRect(56, 26, 8 + 16 + 100 + 8, 32));
    // Bottom corner: the top is 219 - 6 - 32 = 181.
    EXPECT_EQ(LegendBoxRect(field, 16, 100, 2, LegendCorner::BottomLeft), QRect(56, 219 - 6 - 32, 132, 32));
    EXPECT_FALSE(LegendBoxRect(field, 16, 100, 0, LegendCorner::TopLeft));
    // Zero lines give no box; 13 lines need 208 pixels, more than the field's 200, in either
    // corner, while 11 lines (176) fit.
    EXPECT_FALSE(LegendBoxRect(field, 16, 100, 13, LegendCorner::TopLeft)); // 208 high
    EXPECT_FALSE(LegendBoxRect(field, 16, 100, 13, LegendCorner::BottomLeft));
    EXPECT_TRUE(LegendBoxRect(field, 16, 100, 11, LegendCorner::TopLeft));
}
