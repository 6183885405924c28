// Processing templates of the mechanics works: motion, pendulums, rotation, connected
// weights on a pulley, springs.
#include "catalogue/BuiltinTemplateSets.h"
#include "catalogue/ProcessTemplateBuilder.h"

using namespace tpl;

namespace
{

// The four fits shared by work9 and work13: a line, a line through the origin, a parabola through
// the origin and a pure parabola.
const QStringList kPolynomialFits = {"Y=A·X+B", "Y=A·X", "Y=A·X^2+B·X", "Y=A·X^2"};

// Distance against time. Besides the three shared fits, function 3 adds a starting offset Yo taken
// from the source data: its first expression subtracts Yo from Y and divides by X, and its second
// evaluates A·X²+B·X+Yo from the chart's A and B.
void work0(tMyExperiment &w)
{
    AddLines(w.Process,
             {"tsTable.TabVisible=true", "tsChart.TabVisible=true", "tsStat.TabVisible=true",
              "tsTable.Mode=Append", "tsSourceData.TabVisible=true", "StatChart=1", "ChartCount=1"});
    AddChart(w.Process, 0,
             {.name = "График",
              .x = {"t, с", "0", "10"},
              .y = {"S, м", "0", "10"},
              .pointsX = "_T_G348",
              .pointsY = "S",
              .functionCount = 4,
              .functions = Functions({"Y=A·X+B", "Y=A·X", "Y=A·X^2+B·X"},
                                     {{3,
                                       "Y=A·X^2+B·X+Yo",
                                       {},
                                       {},
                                       "(:Y  - :Source_Yo)/:X",
                                       ":Chart0_A * :X * :X + :Chart0_B * :X + :Source_Yo"}}),
              .defFunction = 3});
    // The table holds the row number, the time and the distance; the statistics show the fit's A
    // and B.
    AddLines(w.Table, {"FieldCount=3"});
    AddColumns(w.Table, {NumberColumn(), Col("_T_G348", "t, c", "0.0000"), Col("S", "S, м", "0.00")});
    AddLines(w.Statistic, {"FieldCount=3"});
    AddColumns(w.Statistic, {NumberColumn(), Col(":Chart0_A", "A", "0.00"), Col(":Chart0_B", "B", "0.00")});
    // The source entry gives the offset used by function 3 a starting value of 0.
    AddLines(w.SourceData, {"Yo, м=0"});
}

void work1(tMyExperiment &w)
{
    // Edit mode with a single record: start and end values of two readings are entered in one row.
    AddLines(w.Process, {"tsTable.TabVisible=true", "tsTable.Mode=Edit", "tsStat.TabVisible=true"});
    AddLines(w.Table, {"FieldCount=5", "RecordCount=1"});
    AddColumns(w.Table, {NumberColumn(), Col("_V341_1", "Aн, °", "0.0"), Col("_V341_2", "Aк, °", "0.0"),
                         Col("_T_G347_1", "Tн, c", "0.0000"), Col("_T_G347_2", "Тк, c", "0.0000")});
    AddLines(w.Statistic, {"FieldCount=3", "FooterRowCount=2"});
    // Each statistic is the end value minus the start value, and both carry two footers from
    // AvgErr, matching FooterRowCount=2.
    AddColumns(w.Statistic,
               {NumberColumn(), Col(":_V341_2 - :_V341_1", "Aк-Ан, °", "0.0", AvgErr("0.0", "0.000")),
                Col(":_T_G347_2 - :_T_G347_1", "Tк-Тн, с", "0.0000", AvgErr("0.0000", "0.000"))});
}

// The period of the pendulum, averaged over the swings the gate timed.
void work3(tMyExperiment &w)
{
    AddLines(w.Process, {"tsTable.TabVisible=true", "tsTable.Mode=Append"});
    AddLines(w.Table, {"FieldCount=2", "FooterRowCount=1"});
    // One AVG footer under the time column matches FooterRowCount=1.
    AddColumns(w.Table, {NumberColumn(), Col("_T_G347", "T, с", "0.0000", {{"AVG", "0.0000"}})});
}

// Angular velocity against time: the slope is the angular acceleration.
void work4(tMyExperiment &w)
{
    // Chart 0 fits w against t, and the statistics show its :Chart0_A and :Chart0_B with two
    // footers each.
    AddLines(w.Process, {"tsTable.TabVisible=true", "tsTable.Mode=Append", "tsChart.TabVisible=true",
                         "tsStat.TabVisible=true", "ChartCount=1"});
    AddChart(w.Process, 0,
             {.name = "График w(t)",
              .x = {"t, с", "0", "10"},
              .y = {"w, рад/с", "0", "31.4"},
              .pointsX = "_T_G547",
              .pointsY = "_G547",
              .functionCount = 2,
              .functions = Functions({"Y=A·X+B", "Y=A·X"}),
              .defFunction = 0});
    AddLines(w.Table, {"FieldCount=3"});
    AddColumns(w.Table, {NumberColumn(), Col("_T_G547", "t, с", "0.000"), Col("_G547", "w, рад/с", "0.00")});
    AddLines(w.Statistic, {"FieldCount=3", "FooterRowCount=2"});
    AddColumns(w.Statistic,
               {NumberColumn(), Col(":Chart0_A", "e, рад/с^2", "0.000", AvgErr("0.000", "0.000")),
                Col(":Chart0_B", "wo, рад/с", "0.00", AvgErr("0.00", "0.000"))});
}

// Acceleration of the weights from the gate, the thread's tension from the force sensor,
// both against what the masses predict.
void work9(tMyExperiment &w)
{
    // a is S = a·t²/2 solved for a, that is 2·S/t²; for example, S 0.5 m and t 1 s give 1 m/s².
    // aTheory is (m2−m1)/(m1+m2) times 9.81.
    const QString a = "2*:S/(:_T_G347*:_T_G347)";
    const QString aTheory = "9.81*(:Source_m2-:Source_m1)/(:Source_m1+:Source_m2)";
    // The gate's times also go to the second table, so its page shows.
    AddLines(w.Process, {"tsSourceData.TabVisible=true", "tsTable.TabVisible=true", "tsTable.Mode=Append",
                         "tsTable2.TabVisible=true", "tsStat.TabVisible=true", "tsChart.TabVisible=true",
                         "StatChart=1", "ChartCount=1"});
    AddChart(w.Process, 0,
             {.name = "График S(t)",
              .x = {"t, с", "0", "2"},
              .y = {"S, м", "0", "1"},
              .pointsX = "_T_G347",
              .pointsY = "S",
              .functionCount = 4,
              .functions = Functions(kPolynomialFits),
              .defFunction = 3});
    // The masses are entered in grams and divided by 1000 to give newtons. Example: m1 100 g and a
    // 1 m/s² give 0.1·(9.81+1) = 1.081 N in the m1(g+a) column.
    AddLines(w.Table, {"FieldCount=9", "FooterRowCount=2"});
    AddColumns(w.Table, {NumberColumn(), Col("_T_G347", "t, с", "0.0000"), Col("S", "S, м", "0.00"),
                         Col(a, "a, м/с^2", "0.000", AvgErr("0.000", "0.000")),
                         Col("_Q347", "T, Н", "0.00", AvgErr("0.00", "0.000")),
                         Col(":Source_m1/1000*(9.81+" + a + ")", "m1(g+a), Н", "0.00"),
                         Col(":Source_m2/1000*(9.81-" + a + ")", "m2(g-a), Н", "0.00"),
                         Col(aTheory, "aт, м/с^2", "0.000"), Hidden(Col("_T_Q347", "Time", "0.0000"))});
    AddLines(w.Statistic, {"FieldCount=6", "FooterRowCount=1"});
    // Going by the labels, Field3 is the a column and Field4 the T column, counting the number
    // column as field 0; the last column divides the measured mean of a by the theoretical value.
    AddColumns(w.Statistic,
               {NumberColumn(), Col(":Table_Field3_Footer0", "a, м/с^2", "0.000"),
                Col(":Table_Field3_Footer1", "da, м/с^2", "0.000"),
                Col(":Table_Field4_Footer0", "T, Н", "0.00"), Col(aTheory, "aт, м/с^2", "0.000"),
                Col(":Table_Field3_Footer0/(" + aTheory + ")", "a/aт", "0.00", {{"AVG", "0.00"}})});
    // Both masses start empty, so the user enters them.
    AddLines(w.SourceData, {"m1, г=", "m2, г="});
}

// Kinetic energy gained against potential energy lost by the weights.
void work10(tMyExperiment &w)
{
    // Potential energy lost is (m2−m1)·g·S and kinetic energy is (m1+m2)·v²/2 with v = 2S/t.
    // Example: m1 100 g, m2 150 g, S 0.5 m, t 1 s give dEп = 0.05·9.81·0.5 ≈ 0.245 J and Eк =
    // 0.25·2·0.25 = 0.125 J.
    const QString potential = "(:Source_m2-:Source_m1)/1000*9.81*:S";
    const QString kinetic = "(:Source_m1+:Source_m2)/1000*2*:S*:S/(:_T_G347*:_T_G347)";
    AddLines(w.Process,
             {"tsSourceData.TabVisible=true", "tsTempData.TabVisible=true", "tsTable.TabVisible=true",
              "tsTable.Mode=Append", "tsChart.TabVisible=true", "ChartCount=2"});
    // Chart 0 plots the kinetic energy against the potential energy, and chart 1 plots distance
    // against time.
    AddChart(w.Process, 0,
             {.name = "График Eк(dEп)",
              .x = {"dEп, Дж", "0", "1"},
              .y = {"Eк, Дж", "0", "1"},
              .pointsX = potential,
              .pointsY = kinetic,
              .functionCount = 3,
              .functions = Functions({"Y=A·X+B", "Y=A·X", "Y=A·X^2+B·X"}),
              .defFunction = 1});
    AddChart(w.Process, 1,
             {.name = "График S(t)",
              .x = {"t, с", "0", "2"},
              .y = {"S, м", "0", "1"},
              .pointsX = "_T_G347",
              .pointsY = "S",
              .functionCount = 3,
              .functions = Functions({"Y=A·X+B", "Y=A·X^2+B·X", "Y=A·X^2"}),
              .defFunction = 2});
    AddLines(w.Table, {"FieldCount=6"});
    // The ratio column cancels the /1000 and one factor of S from both energies: (m1+m2)·2S/t²
    // divided by (m2−m1)·9.81 equals Eк/dEп.
    AddColumns(w.Table,
               {NumberColumn(), Col("_T_G347", "t, с", "0.0000"), Col("S", "S, м", "0.00"),
                Col(potential, "dEп, Дж", "0.000"), Col(kinetic, "Eк, Дж", "0.000"),
                Col("(:Source_m1+:Source_m2)*2*:S/(:_T_G347*:_T_G347)/((:Source_m2-:Source_m1)*9.81)",
                    "Eк/dEп", "0.00")});
    AddLines(w.SourceData, {"m1, г=", "m2, г="});
    // The temporary data lists v and a with no values.
    AddLines(w.TempData, {"v, м/с=", "a, м/с^2="});
}

// A spring: chart 0 plots force against extension, and chart 1 plots the statistics' fields 1 and
// 2, the stiffness against the period.
void work13(tMyExperiment &w)
{
    AddLines(w.Process, {"tsSourceData.TabVisible=true", "tsTable2.TabVisible=true",
                         "tsTable.TabVisible=true", "tsTable.Mode=Append", "tsChart.TabVisible=true",
                         "ChartCount=2", "StatChart=1", "tsStat.TabVisible=true"});
    // In the Y expression, First/First−1 is 0 whenever the first force reading is non-zero, which
    // leaves the force minus its first reading.
    AddChart(w.Process, 0,
             {.name = "График (F-Fo) от x",
              .x = {"x, м", "0", "0.01"},
              .y = {"F-Fo, Н", "0", "200"},
              .pointsX = ":X",
              .pointsY = ":_Q347-:Temp__Q347_First + :Temp__Q347_First/:Temp__Q347_First-1",
              .functionCount = 4,
              .functions = Functions(kPolynomialFits),
              .defFunction = 1});
    // Functions 3 to 5 are built with Linearised, each from its index, its formula and two
    // expressions; UseMarker=1 is passed as an extra line of the chart.
    AddChart(w.Process, 1,
             {.name = "График T(k)",
              .x = {"k, Н/м", "0", "1"},
              .y = {"T, c", "0", "1"},
              .pointsX = ":Stat_Field1",
              .pointsY = ":Stat_Field2",
              .extra = {"UseMarker=1"},
              .functionCount = 6,
              .functions = Functions({"Y=A·X+B", "Y=A·X", "Y=A·X^2+B·X"},
                                     {Linearised(3, "Y=A/X^2", "1/SQRT(:X)", ":Chart1_A/(:X*:X)"),
                                      Linearised(4, "Y=A/X^0.5", "1/(:X*:X)", ":Chart1_A/SQRT(:X)"),
                                      Linearised(5, "Y=A/X", "1/:X", ":Chart1_A/:X")}),
              .defFunction = 1});
    AddLines(w.Table, {"FieldCount=4"});
    AddColumns(w.Table,
               LowerCaseVisible({NumberColumn(), Col("_Q347", "F, Н", "0.00"), Col("X", "x, м", "0.00"),
                                 Col(":_Q347 - :Temp__Q347_First + :Temp__Q347_First/:Temp__Q347_First-1",
                                     "F-Fo, H", "0.00")}));
    AddLines(w.Statistic, {"FieldCount=3"});
    // Footer0 − Footer0/Footer0 + 1 equals the footer itself whenever the footer is non-zero.
    AddColumns(w.Statistic, {NumberColumn(), Col(":Chart0_A", "k, Н/м", "0.000"),
                             Col(":Table2_Field3_Footer0 - :Table2_Field3_Footer0/:Table2_Field3_Footer0 +1",
                                 "Tср, c", "0.000")});
    // The mass starts at 100 g.
    AddLines(w.SourceData, {"m, г=100"});
}

// Free fall timed by the gate: the height against the time is a parabola, h = g t^2 / 2.
void work100(tMyExperiment &w)
{
    // The parabola A·X²+B·X is the first fit offered; g is computed as 2·A because h = g·t²/2, so
    // A 4.9 gives g 9.8.
    AddLines(w.Process, {"tsTable.TabVisible=true", "tsTable.Mode=Append", "tsChart.TabVisible=true",
                         "tsStat.TabVisible=true", "StatChart=1", "ChartCount=1"});
    AddChart(w.Process, 0,
             {.name = "График h(t)",
              .x = {"t, с", "0", "1"},
              .y = {"h, м", "0", "1.5"},
              .pointsX = "_T_G347",
              .pointsY = "S",
              .functionCount = 3,
              .functions = Functions({"Y=A·X^2+B·X", "Y=A·X^2", "Y=A·X+B"}),
              .defFunction = 0});
    AddLines(w.Table, {"FieldCount=3"});
    AddColumns(w.Table, {NumberColumn(), Col("_T_G347", "t, с", "0.0000"), Col("S", "h, м", "0.00")});
    AddLines(w.Statistic, {"FieldCount=4"});
    AddColumns(w.Statistic, {NumberColumn(), Col(":Chart0_A", "A, м/с^2", "0.000"),
                             Col("2*:Chart0_A", "g, м/с^2", "0.00"), Col(":Chart0_B", "B, м/с", "0.000")});
}

} // namespace

// Adds the template of a mechanics work chosen by its ID and returns true; any other ID, such as
// 2, returns false and leaves w unchanged.
bool AddMechanicsTemplate(tMyExperiment &w)
{
    switch (w.ID) {
    case 0:
        work0(w);
        return true;
    case 1:
        work1(w);
        return true;
    case 3:
        work3(w);
        return true;
    case 4:
        work4(w);
        return true;
    case 9:
        work9(w);
        return true;
    case 10:
        work10(w);
        return true;
    case 13:
        work13(w);
        return true;
    case 100:
        work100(w);
        return true;
    default:
        return false;
    }
}
