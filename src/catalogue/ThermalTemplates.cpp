// Processing templates of the gas and heat works: isochoric, adiabatic, isothermal and
// isobaric processes, the equation of state, heat exchange between liquids.
#include "catalogue/BuiltinTemplateSets.h"
#include "catalogue/ProcessTemplateBuilder.h"

using namespace tpl;

namespace
{

// The four polynomial fits that work11 gives both of its charts, which is why those charts set
// functionCount = 4; defFunction = 0 there picks "Y=A·X+B".
const QStringList kPolynomialFits = {"Y=A·X+B", "Y=A·X", "Y=A·X^2+B·X", "Y=A·X^2"};

// The fit list of the syringe works: index 5 stands twice, "Y=A/X" before "Y=A/X^0.5",
// and a lookup by name finds the first.
std::vector<Function> sharedIndexFits(const QString &chart)
{
    // The polynomials take indices 0 to 4, so the linearised fits at 5, 5 and 6 bring the distinct
    // indices to seven, matching functionCount = 7 on the charts of work22 and work24. The chart
    // name goes into each formula, so Chart1 draws ":Chart1_A/:X".
    return Functions({"Y=A·X+B", "Y=A·X", "Y=A·X^2+B·X", "Y=A·X^2", "Y=A·X^0.5"},
                     {Linearised(5, "Y=A/X", "1/:X", ":" + chart + "_A/:X"),
                      Linearised(5, "Y=A/X^0.5", "1/(:X*:X)", ":" + chart + "_A/SQRT(:X)"),
                      Linearised(6, "Y=A/X^2", "1/SQRT(:X)", ":" + chart + "_A/(:X*:X)")});
}

// Polynomials and inverse powers, each inverse power drawn through its own linearisation.
std::vector<Function> powerFits(const QString &chart)
{
    // The polynomials take indices 0 to 4 and the inverse powers 5, 6 and 7, eight in all,
    // matching functionCount = 8 in work25. Index 5, "Y=A/X", is what work25's P(V) chart picks as
    // its default.
    return Functions({"Y=A·X+B", "Y=A·X", "Y=A·X^2+B·X", "Y=A·X^2", "Y=A·X^0.5"},
                     {Linearised(5, "Y=A/X", "1/:X", ":" + chart + "_A/:X"),
                      Linearised(6, "Y=A/X^0.5", "1/SQRT(:X)", ":" + chart + "_A/SQRT(:X)"),
                      Linearised(7, "Y=A/X^2", "1/(:X*:X)", ":" + chart + "_A/(:X*:X)")});
}

// Pressure against the temperature typed in by the user, in Celsius and in Kelvin.
void work6(tMyExperiment &w)
{
    // ChartCount=2 covers the AddChart calls at indices 0 and 1. The count check of TemplateCounts
    // caps ChartCount at 5, and reads it only while tsChart.TabVisible is true.
    AddLines(w.Process,
             {"tsTable.TabVisible=true", "tsTable.Mode=Append", "tsChart.TabVisible=true", "ChartCount=2"});
    // Points come from the typed column "t" and the sensor value "_K347", and Y=A·X+B is the only
    // fit offered.
    AddChart(w.Process, 0,
             {.name = "График P(t)",
              .x = {"t, °C", "0", "100"},
              .y = {"P, кПа", "50", "200"},
              .pointsX = "t",
              .pointsY = "_K347",
              .functionCount = 1,
              .functions = Functions({"Y=A·X+B"}),
              .defFunction = 0});
    // The same points moved to Kelvin by adding 273 to t; through the origin, so the only fit is
    // Y=A·X.
    AddChart(w.Process, 1,
             {.name = "График P(T)",
              .x = {"T, К", "273", "373"},
              .y = {"P, кПа", "50", "200"},
              .pointsX = ":t + 273",
              .pointsY = "_K347",
              .functionCount = 1,
              .functions = Functions({"Y=A·X"}),
              .defFunction = 0});
    // FieldCount must not exceed the number of lines in [Table], or the count check takes the
    // template for damaged; the three columns below supply at least three.
    AddLines(w.Table, {"FieldCount=3"});
    AddColumns(w.Table, {NumberColumn(), Col("_K347", "P, кПа", "0.0"), Col("t", "t, °C", "0.0")});
}

void work7(tMyExperiment &w)
{
    AddLines(w.Process, {"tsSourceData.TabVisible=true", "tsTable.TabVisible=true", "tsTable.Mode=Edit",
                         "tsStat.TabVisible=true"});
    // RecordCount=7 matches the seven preset rows and CheckValuesCount=3 the three check frames at
    // indices 0 to 2. Each preset row holds three comma-separated fields, one per column.
    AddLines(w.Table, {"FieldCount=3", "RecordCount=7", "CheckValuesCount=3"});
    // A read-only text column, so the preset rows can label points such as "1'" or "4(*)" instead
    // of numbering them.
    Column number{"N", " ", "0"};
    number.type = "String";
    number.readOnly = true;
    AddColumns(w.Table, {number, Col("_T_Y547", "t, с", "0.0000"), Col("_Y547", "P, кПа", "0.0")});
    // Only the first field of each row is filled; time and pressure stay empty for the measurement
    // to fill in.
    AddRows(w.Table, {"1,,", "1',,", "2,,", "3',,", "3,,", "4(*),,", "4'(*),,"});
    AddCheck(w.Table, 0, {" Y =", "Ln(:_Y547_3/:_Y547_1)/Ln(:_Y547_5/:_Y547_1)", "True", "True", "0.01"});
    // Stat_Field4_Footer0 counts statistic columns from Field0, so it is the footer of the fifth
    // column, "Y", which has an AvgErr footer.
    AddCheck(w.Table, 1,
             {" V4 =", ":Source_V1 * exp( Ln(:_Y547_1/:_Y547_6) / :Stat_Field4_Footer0 )", "False", "False",
              "0.1"});
    AddCheck(w.Table, 2,
             {" V4' =", ":Source_V1 * exp( Ln(:_Y547_1/:_Y547_7) / :Stat_Field4_Footer0 )", "False", "False",
              "0.1"});
    // Seven statistic columns, the first an auto-incremented number; FooterRowCount=2 holds the
    // two footer formats that AvgErr gives the Y column.
    AddLines(w.Statistic, {"FieldCount=7", "FooterRowCount=2"});
    Column statNumber{"N", "№", "0"};
    statNumber.type = "Autoinc";
    statNumber.readOnly = true;
    AddColumns(w.Statistic,
               {statNumber, Col(":_Y547_1", "P1, кПа", "0.0"), Col(":_Y547_3", "P2, кПа", "0.0"),
                Col(":_Y547_5", "P3, кПа", "0.0"),
                Col("Ln(:_Y547_3/:_Y547_1)/Ln(:_Y547_5/:_Y547_1)", "Y", "0.00", AvgErr("0.00", "0.000")),
                Col(":_T_Y547_3 - :_T_Y547_2", "t2-t1', с", "0.000"),
                Col(":_T_Y547_4 - :_T_Y547_3", "t3'-t2, c", "0.0")});
    // A SourceData line with an empty value, for the user to type in; the checks read it as
    // :Source_V1.
    AddLines(w.SourceData, {"V1, мл="});
}

// The hot liquid's heat loss against the cold liquid's (and the calorimeter's) heat gain.
void work8(tMyExperiment &w)
{
    // ChartCount=2 matches the two charts the loop below makes.
    AddLines(w.Process, {"tsTable.TabVisible=true", "tsTable.Mode=Append", "tsSourceData.TabVisible=true",
                         "tsChart.TabVisible=true", "UseAutoAdd=true", "Syncronized=1", "ChartCount=2"});
    // i = 0 gives "График t1(t)" drawn from _D347_1, i = 1 gives "График t2(t)" from _D347_2, both
    // against the time _T_D347.
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        AddChart(w.Process, i,
                 {.name = "График t" + n + "(t)",
                  .x = {"t, с", "0", "600"},
                  .y = {"t" + n + ", °C", "20", "80"},
                  .pointsX = "_T_D347",
                  .pointsY = "_D347_" + n,
                  .functionCount = 1,
                  .functions = Functions({"Y=A·X+B"}),
                  .defFunction = 0});
    }
    AddLines(w.Table, {"FieldCount=7", "FooterRowCount=2"});
    // Seven columns for FieldCount=7. In Q1 and Q2 the mass in grams is divided by 1000 to meet c
    // in J/(kg·K); Temp__D347_1_First is the "Temp_" prefix on the name "_D347_1" with "_First"
    // after it.
    AddColumns(w.Table, {NumberColumn(), Col("_T_D347", "t, с", "0"), Col("_D347_1", "t1, °C", "0.0"),
                         Col("_D347_2", "t2, °C", "0.0"), Col(":_D347_1 - :_D347_2", "t1-t2, °C", "0.0"),
                         Col(":Source_m1/1000*:Source_c1*(:Temp__D347_1_First - :_D347_1)", "Q1, Дж", "0",
                             AvgErr("0", "0.0")),
                         Col("(:Source_m2/1000*:Source_c2 + :Source_Ck)*(:_D347_2 - :Temp__D347_2_First)",
                             "Q2, Дж", "0", AvgErr("0", "0.0"))});
    // Each "name, unit=value" line is read in formulas by the part before the comma, as :Source_m1
    // or :Source_Ck; c1 and c2 start at 4200 and Ck at 0.
    AddLines(w.SourceData, {"m1, г=", "m2, г=", "c1, Дж/(кг·К)=4200", "c2, Дж/(кг·К)=4200", "Ck, Дж/К=0"});
}

// Pressure against the temperature typed in by the user at a constant volume.
void work11(tMyExperiment &w)
{
    // t typed in °C plus 273.15 gives T in Kelvin; the text is pasted into formulas inside
    // parentheses, as in ":_K347/(:t + 273.15)".
    const QString kelvin = ":t + 273.15";
    AddLines(w.Process, {"tsSourceData.TabVisible=true", "tsTable.TabVisible=true", "tsTable.Mode=Append",
                         "tsStat.TabVisible=true", "StatChart=1", "tsChart.TabVisible=true", "ChartCount=2"});
    AddChart(w.Process, 0,
             {.name = "График P(T)",
              .x = {"T, К", "273", "373"},
              .y = {"P, кПа", "50", "200"},
              .pointsX = kelvin,
              .pointsY = "_K347",
              .functionCount = 4,
              .functions = Functions(kPolynomialFits),
              .defFunction = 0});
    AddChart(w.Process, 1,
             {.name = "График P(t, °C)",
              .x = {"t, °C", "0", "100"},
              .y = {"P, кПа", "50", "200"},
              .pointsX = "t",
              .pointsY = "_K347",
              .functionCount = 4,
              .functions = Functions(kPolynomialFits),
              .defFunction = 0});
    // Nine table columns counting the hidden Time column, which still counts toward FieldCount.
    AddLines(w.Table, {"FieldCount=9", "FooterRowCount=2"});
    // Units follow from the inputs: kPa·ml/1000 gives J, so PV/T is in J/K, and kPa·ml over 8.31·T
    // gives millimoles.
    AddColumns(
        w.Table,
        {NumberColumn(), Col("_K347", "P, кПа", "0.0"), Col("t", "t, °C", "0.0"), Col(kelvin, "T, К", "0.0"),
         Col(":_K347/(" + kelvin + ")", "P/T, кПа/К", "0.000", AvgErr("0.000", "0.0000")),
         Col(":_K347*:Source_V/1000/(" + kelvin + ")", "PV/T, Дж/К", "0.0000", AvgErr("0.0000", "0.00000")),
         Col(":_K347*:Source_V/(8.31*(" + kelvin + "))", "n, ммоль", "0.000"),
         Col(":_K347/:Source_Po", "P/Po", "0.000"), Hidden(Col("_T_K347", "Time", "0.0"))});
    // The statistic reads the fit coefficients of chart 0 and the Footer0 of table columns 4 (P/T)
    // and 5 (PV/T), counting from Field0.
    AddLines(w.Statistic, {"FieldCount=5"});
    AddColumns(w.Statistic,
               {NumberColumn(), Col(":Chart0_A", "A, кПа/К", "0.000"), Col(":Chart0_B", "B, кПа", "0.0"),
                Col(":Table_Field4_Footer0", "P/T, кПа/К", "0.000"),
                Col(":Table_Field5_Footer0", "PV/T, Дж/К", "0.0000")});
    AddLines(w.SourceData, {"V, мл=", "Po, кПа=100"});
}

// PV/T stays constant while both the volume and the temperature change.
void work12(tMyExperiment &w)
{
    // The sensor temperature _D347 in °C moved to Kelvin.
    const QString kelvin = ":_D347 + 273.15";
    // The syringe reading V plus the volume Vo from SourceData; Vo starts at 0.
    const QString volume = ":V+:Source_Vo";
    AddLines(w.Process, {"tsSourceData.TabVisible=true", "tsTable.TabVisible=true", "tsTable.Mode=Append",
                         "tsStat.TabVisible=true", "StatChart=1", "tsChart.TabVisible=true", "ChartCount=2"});
    // One polynomial at index 0 and linearised fits at 1 and 2 make functionCount = 3; defFunction
    // = 1 picks "Y=A/X".
    AddChart(
        w.Process, 0,
        {.name = "График P(V)",
         .x = {"V, мл", "0", "60"},
         .y = {"P, кПа", "50", "200", "false", "false"},
         .pointsX = volume,
         .pointsY = "_Y547",
         .functionCount = 3,
         .functions = Functions({"Y=A·X+B"}, {Linearised(1, "Y=A/X", "1/:X", ":Chart0_A/:X"),
                                              Linearised(2, "Y=A/X^2", "1/(:X*:X)", ":Chart0_A/(:X*:X)")}),
         .defFunction = 1});
    // PV in J as kPa·ml/1000; defFunction = 1 picks "Y=A·X", a line through the origin.
    AddChart(w.Process, 1,
             {.name = "График PV(T)",
              .x = {"T, К", "273", "373"},
              .y = {"PV, Дж", "0", "10"},
              .pointsX = kelvin,
              .pointsY = ":_Y547*(" + volume + ")/1000",
              .functionCount = 3,
              .functions = Functions({"Y=A·X+B", "Y=A·X", "Y=A·X^2"}),
              .defFunction = 1});
    // Nine columns counting the hidden Time column, as FieldCount=9 requires.
    AddLines(w.Table, {"FieldCount=9", "FooterRowCount=2"});
    AddColumns(w.Table, {NumberColumn(), Col("_Y547", "P, кПа", "0.0"), Col("_D347", "t, °C", "0.0"),
                         Col(kelvin, "T, К", "0.0"), Col("V", "Vшп, мл", "0.0"), Col(volume, "V, мл", "0.0"),
                         Col(":_Y547*(" + volume + ")/1000/(" + kelvin + ")", "PV/T, Дж/К", "0.0000",
                             AvgErr("0.0000", "0.00000")),
                         Col(":_Y547*(" + volume + ")/(:Source_R*(" + kelvin + "))", "n, ммоль", "0.000",
                             AvgErr("0.000", "0.0000")),
                         Hidden(Col("_T_Y547", "Time", "0.0"))});
    // Field6 is PV/T and Field7 is n, counting table columns from Field0; Footer1 is what the
    // statistic labels as the spread "d".
    AddLines(w.Statistic, {"FieldCount=5"});
    AddColumns(w.Statistic, {NumberColumn(), Col(":Table_Field6_Footer0", "PV/T, Дж/К", "0.0000"),
                             Col(":Table_Field6_Footer1", "d(PV/T), Дж/К", "0.00000"),
                             Col(":Table_Field7_Footer0", "n, ммоль", "0.000"),
                             Col(":Table_Field7_Footer1", "dn, ммоль", "0.0000")});
    AddLines(w.SourceData, {"Vo, мл=0", "R, Дж/(моль·К)=8.31"});
}

void work22(tMyExperiment &w)
{
    AddLines(w.Process, {"tsSourceData.TabVisible=true", "tsTable.TabVisible=true", "tsTable.Mode=Append",
                         "tsChart.TabVisible=true", "ChartCount=2"});
    // Two polynomials at indices 0 and 1 and linearised fits at 2, 3 and 4 give functionCount = 5;
    // the extra lines set the X error bar to the dV typed in and give Y none.
    AddChart(w.Process, 0,
             {.name = "График P(V)",
              .x = {"V, мл", "0", "10"},
              .y = {"P, кПа", "0", "200", "false", "false"},
              .pointsX = ":V+:Source_Vo",
              .pointsY = ":_Y547",
              .extra = {"Points_X_Error=:Source_dV", "Points_Y_Error=0"},
              .functionCount = 5,
              .functions = Functions({"Y=A·X+B", "Y=A·X"},
                                     {Linearised(2, "Y=A/X", "1/:X", ":Chart0_A/:X"),
                                      Linearised(3, "Y=A/X^0.5", "1/(:X*:X)", ":Chart0_A/SQRT(:X)"),
                                      Linearised(4, "Y=A/X^2", "1/SQRT(:X)", ":Chart0_A/(:X*:X)")}),
              .defFunction = 1});
    // Drawn against the Z column, whose value _Linearization0 computes from the formula chosen in
    // the table's linearization 0.
    AddChart(w.Process, 1,
             {.name = "Линеаризация P(Z)",
              .x = {"Z", "0", "0.1"},
              .y = {"P, кПа", "0", "200", "false", "false"},
              .pointsX = ":_Linearization0",
              .pointsY = ":_Y547",
              .functionCount = 7,
              .functions = sharedIndexFits("Chart1"),
              .defFunction = 1});
    AddLines(w.Table, {"FieldCount=6"});
    // Six columns for FieldCount=6; dV/V gives the volume error as a percentage of the volume.
    std::vector<Column> columns = {NumberColumn(),
                                   Col("_Y547", "P, кПа", "0"),
                                   Col("V", "Vшп, мл", "0.0"),
                                   Col(":V+:Source_Vo", "V, мл", "0.0"),
                                   Col("100*:Source_dV/(:V+:Source_Vo)", "dV/V, %", "0.0"),
                                   Col("_Linearization0", "Z", "0.0000")};
    // Marks the P, Vшп and Z columns, indices 1, 2 and 5 of the list above.
    for (int i : {1, 2, 5})
        columns[i].visibleText = "true";
    AddColumns(w.Table, columns);
    AddLinearization(w.Table, 0, "3",
                     {{0, "Z = V", ":V+:Source_Vo"},
                      {1, "Z = 1/V", "1/(:V+:Source_Vo)"},
                      {2, "Z = 1/V^2", "1/SQR(:V+:Source_Vo)"},
                      {2, "Z = 1/V^0.5", "1/SQRT(:V+:Source_Vo)"}},
                     "-1");
    AddLines(w.SourceData, {"Vo, мл=0.3", "dV, мл="});
}

void work24(tMyExperiment &w)
{
    AddLines(w.Process, {"tsTable.TabVisible=true", "tsTable.Mode=Rewrite_Multi", "Syncronized=1",
                         "tsChart.TabVisible=true", "ChartCount=2"});
    AddChart(w.Process, 0,
             {.name = "График V(t, °C)",
              .x = {"t, °C", "0", "10"},
              .y = {"V, мл", "0", "1"},
              .pointsX = ":_V6272",
              .pointsY = ":_V6271",
              .functionCount = 7,
              .functions = sharedIndexFits("Chart0"),
              .defFunction = 1});
    AddChart(w.Process, 1,
             {.name = "График V(T, К)",
              .x = {"T, К", "0", "10"},
              .y = {"V, мл", "0", "1"},
              .pointsX = ":_V6272 + 273",
              .pointsY = ":_V6271",
              .functionCount = 7,
              .functions = sharedIndexFits("Chart1"),
              .defFunction = 1});
    AddLines(w.Table, {"FieldCount=4"});
    AddColumns(w.Table, {NumberColumn(), Col("_V6272", "t, °C", "0.0"), Col("_V6271", "V, мл", "0"),
                         Col(":_V6272 + 273", "T, К", "0.0")});
}

// Pressure against volume at a constant temperature, directly and against 1/V.
void work25(tMyExperiment &w)
{
    AddLines(w.Process, {"tsTable.TabVisible=true", "tsTable.Mode=Rewrite_Multi", "Syncronized=1",
                         "tsChart.TabVisible=true", "ChartCount=2"});
    // defFunction = 5 picks "Y=A/X", the first of powerFits' linearised entries.
    AddChart(w.Process, 0,
             {.name = "График P(V)",
              .x = {"V, мл", "0", "150"},
              .y = {"P, кПа", "50", "200"},
              .pointsX = ":_V647",
              .pointsY = ":_Y541",
              .functionCount = 8,
              .functions = powerFits("Chart0"),
              .defFunction = 5});
    // Against 1/V the same law is a line through the origin, so defFunction = 1 picks "Y=A·X".
    AddChart(w.Process, 1,
             {.name = "График P(1/V)",
              .x = {"1/V, 1/мл", "0", "0.1"},
              .y = {"P, кПа", "50", "200"},
              .pointsX = "1/:_V647",
              .pointsY = ":_Y541",
              .functionCount = 8,
              .functions = powerFits("Chart1"),
              .defFunction = 1});
    AddLines(w.Table, {"FieldCount=3"});
    AddColumns(w.Table, {NumberColumn(), Col("_V647", "V, мл", "0.0"), Col("_Y541", "P, кПа", "0.0")});
}

} // namespace

// Fills the processing template of a gas or heat work by its ID and returns true; for any other ID
// it returns false and leaves the work unchanged.
bool AddThermalTemplate(tMyExperiment &w)
{
    switch (w.ID) {
    case 6:
        work6(w);
        return true;
    case 7:
        work7(w);
        return true;
    case 8:
        work8(w);
        return true;
    case 11:
        work11(w);
        return true;
    case 12:
        work12(w);
        return true;
    case 22:
        work22(w);
        return true;
    case 24:
        work24(w);
        return true;
    case 25:
        work25(w);
        return true;
    default:
        return false;
    }
}
