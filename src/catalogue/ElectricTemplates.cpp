// Processing templates of the electricity works: electrons in a magnetic field, the
// oscillating circuit, capacitor discharge, coil and capacitor in alternating current.
#include "catalogue/BuiltinTemplateSets.h"
#include "catalogue/ProcessTemplateBuilder.h"

using namespace tpl;

namespace
{

// Shared by the work 15 and work 16 charts.
const QStringList kPolynomialFits = {"Y=A·X+B", "Y=A·X", "Y=A·X^2+B·X", "Y=A·X^2"};

// Oscilloscope columns: channel 1 across the element, channel 2 across the resistor R,
// K periods timed over _T_R541 milliseconds.
const QString kImpedance = ":_R541_1*:Source_R/:_R541_2";
// The time is in milliseconds, hence the factor 1000: K = 10 periods over 20 ms gives 500 Hz.
const QString kFrequency = "1000*:K/:_T_R541";
// With the same numbers, 20 / 10 / 1000 gives a period of 0.002 s.
const QString kPeriod = ":_T_R541/:K/1000.0";

// The only column typed Blob; work 5 places it after the number column.
Column photoColumn()
{
    Column photo{"_Camera_Photo", "Фото"};
    photo.type = "Blob";
    return photo;
}

// The radius of the beam's circle, read on the photograph, against the coils' current.
void work5(tMyExperiment &w)
{
    AddLines(w.Process, {"tsTable.TabVisible=true", "tsTable.Mode=Append", "UseAutoAdd=true",
                         "tsChart.TabVisible=true", "ChartCount=1"});
    // The x points are the inverse of the coils' current, and two fit functions are offered.
    AddChart(w.Process, 0,
             {.name = "График R(1/I)",
              .x = {"1/I, 1/А", "0", "10"},
              .y = {"R, см", "0", "10"},
              .pointsX = "1/:_V841",
              .pointsY = "R",
              .functionCount = 2,
              .functions = Functions({"Y=A·X+B", "Y=A·X"}),
              .defFunction = 1});
    // FieldCount matches the number of columns passed next; the same holds for every Table and
    // Statistic in this file.
    AddLines(w.Table, {"FieldCount=5"});
    AddColumns(w.Table, {NumberColumn(), photoColumn(), Col("_E747", "U, кВ", "0.00"),
                         Col("_V841", "I, А", "0.00"), Col("R", "R, см", "0.0")});
}

void work14(tMyExperiment &w)
{
    AddLines(w.Process, {"tsSourceData.TabVisible=true", "tsTable.TabVisible=true", "tsTable.Mode=Append",
                         "tsChart.TabVisible=true", "ChartCount=1"});
    // The x points use the same expression as kFrequency, and the current is the voltage on
    // channel 1 divided by Source_R.
    AddChart(w.Process, 0,
             {.name = "График I(v)",
              .x = {"v, Гц", "0", "0.01"},
              .y = {"I, A", "0", "0.01"},
              .pointsX = "1000*:K/:_T_R541",
              .pointsY = ":_R541_1/:Source_R",
              .extra = {"Points_Connect=1"}});
    AddLines(w.Table, {"FieldCount=8", "CheckValuesCount=0"});
    AddColumns(
        w.Table,
        LowerCaseVisible({NumberColumn(), Col("_R541_1", "U ,В", "0.00"),
                          Col(":_R541_1/:Source_R", "I, А", "0.00"), Col(":_T_R541/1000.0", "t, с", "0.0000"),
                          Col("K", "K", "0"), Col(":_T_R541/:K/1000.0", "T, с", "0.0000"),
                          Col("1000*:K/:_T_R541", "v, Гц", "0"), Hidden(Col("_T_R541", "Time", "0.0000"))}));
    AddCheck(w.Table, 0, {" I =", ":_R541_1/:Source_R", "True", "True", "0.01"});
    AddLines(w.SourceData, {"R, Oм=5.6", "C, мкФ=4.7"});
}

void work15(tMyExperiment &w)
{
    AddLines(w.Process, {"tsSourceData.TabVisible=true", "tsTable.TabVisible=true", "tsTable.Mode=Rewrite",
                         "tsChart.TabVisible=true", "ChartCount=1", "StatChart=1", "tsStat.TabVisible=true",
                         "Stat_Editable=true"});
    // CalcSum=1 goes with the Statistic column ":Chart0_Sum" below, which shows the chart's sum as
    // the charge Q.
    AddChart(w.Process, 0,
             {.name = "График I(t)",
              .x = {"t, с", "0", "1"},
              .y = {"I, мA", "0", "0.01", "true"},
              .pointsX = ":_T_R541/1000.0",
              .pointsY = "1000*:_R541/:Source_R",
              .extra = {"CalcSum=1"},
              .functionCount = 0,
              .functions = Functions(kPolynomialFits),
              .defFunction = 1});
    AddLines(w.Table, {"FieldCount=5"});
    Column hiddenTime = Hidden(Col("_T_R541", "t, c", "0.0000"));
    // Unlike the hidden Time columns of works 14, 16 and 17, this one also sets visibleText to
    // false.
    hiddenTime.visibleText = "false";
    AddColumns(w.Table, LowerCaseVisible({NumberColumn(), Col(":_T_R541/1000.0", "t, c", "0.0000"),
                                          Col("_R541", "U ,В", "0.00"),
                                          Col("1000.0*:_R541/:Source_R", "I, мА", "0.0"), hiddenTime}));
    AddLines(w.Statistic, {"FieldCount=7", "FooterRowCount=2"});
    // The two capacitance columns carry AvgErr footers, which FooterRowCount=2 leaves room for.
    AddColumns(w.Statistic,
               {NumberColumn(), Col("Uo", "Uo, В", "0.00"), Col(":Chart0_Sum", "Q, мкКл", "0.0000"),
                Col("C", "C, мкФ", "##0.0", AvgErr("##0.0", "0.000")), Col("Stat_Field4", "Uo/2, В", "0.00"),
                Col("Stat_Field5", "T(Uo/2), с", "0.000"),
                Col("CT", "C(T), мкФ", "##0.0", AvgErr("##0.0", "0.000"))});
    AddLines(w.SourceData, {"R, Oм=360"});
}

// The coil's impedance against the frequency; its inductance from Z = 2·pi·v·L.
void work16(tMyExperiment &w)
{
    AddLines(w.Process, {"tsSourceData.TabVisible=true", "tsTable.TabVisible=true", "tsTable.Mode=Append",
                         "tsChart.TabVisible=true", "ChartCount=1"});
    AddChart(w.Process, 0,
             {.name = "График Z(v)",
              .x = {"v, Гц", "0", "1000"},
              .y = {"Z, Ом", "0", "100"},
              .pointsX = kFrequency,
              .pointsY = kImpedance,
              .extra = {"UseMarker=1", "Points_Connect=1"},
              .functionCount = 4,
              .functions = Functions(kPolynomialFits),
              .defFunction = 0});
    // Z·T/(2·pi) = Z/(2·pi·v): Z = 62.832 Ω at T = 0.001 s gives 62.832 · 0.001 / 6.2832 = 0.01 H.
    const QString inductance = kImpedance + "*" + kPeriod + "/6.2832";
    AddLines(w.Table, {"FieldCount=9", "CheckValuesCount=2"});
    AddColumns(w.Table, LowerCaseVisible(
                            {NumberColumn(), Col("_R541_1", "U, В", "0.00"), Col("_R541_2", "Ur, В", "0.00"),
                             Col(":_R541_2/:Source_R", "I, А", "0.000"), Col(kImpedance, "Z, Ом", "0.0"),
                             Col("K", "K", "0"), Col(kFrequency, "v, Гц", "0"),
                             Col(inductance, "L, Гн", "0.000"), Hidden(Col("_T_R541", "Time", "0.0000"))}));
    // Two checks, indices 0 and 1, to match CheckValuesCount=2.
    AddCheck(w.Table, 0, {" Z =", kImpedance, "True", "True", "0.1"});
    AddCheck(w.Table, 1, {" L =", inductance, "False", "False", "0.001"});
    AddLines(w.SourceData, {"R, Ом=10"});
}

// The capacitor's reactance against the frequency and against its inverse; the
// capacitance from Xc = 1/(2·pi·v·C).
void work17(tMyExperiment &w)
{
    AddLines(w.Process, {"tsSourceData.TabVisible=true", "tsTable.TabVisible=true", "tsTable.Mode=Append",
                         "tsChart.TabVisible=true", "ChartCount=2"});
    // functionCount 3 covers the one plain fit and the two linearised ones: each fits Y against
    // the transformed X (1/v or 1/v²) and draws the result as :Chart0_A over the original X.
    AddChart(
        w.Process, 0,
        {.name = "График Xc(v)",
         .x = {"v, Гц", "0", "1000"},
         .y = {"Xc, Ом", "0", "1000"},
         .pointsX = kFrequency,
         .pointsY = kImpedance,
         .functionCount = 3,
         .functions = Functions({"Y=A·X+B"}, {Linearised(1, "Y=A/X", "1/:X", ":Chart0_A/:X"),
                                              Linearised(2, "Y=A/X^2", "1/(:X*:X)", ":Chart0_A/(:X*:X)")}),
         .defFunction = 1});
    AddChart(w.Process, 1,
             {.name = "График Xc(1/v)",
              .x = {"1/v, с", "0", "0.01"},
              .y = {"Xc, Ом", "0", "1000"},
              .pointsX = kPeriod,
              .pointsY = kImpedance,
              .functionCount = 3,
              .functions = Functions({"Y=A·X+B", "Y=A·X", "Y=A·X^2"}),
              .defFunction = 1});
    // FooterRowCount=1 holds the AVG footers of the capacitance and Xc·v columns.
    AddLines(w.Table, {"FieldCount=12", "FooterRowCount=1"});
    // The C column is 10⁶·T/(2·pi·Xc) in µF: T = 0.001 s and Xc = 100 Ω give 1000 / 628.32 ≈ 1.59
    // µF, and Xc·v is constant for one capacitor, so its average is also shown.
    AddColumns(
        w.Table,
        LowerCaseVisible(
            {NumberColumn(), Col("_R541_1", "U, В", "0.00"), Col("_R541_2", "Ur, В", "0.00"),
             Col(":_R541_2/:Source_R", "I, А", "0.000"), Col(kImpedance, "Xc, Ом", "0.0"), Col("K", "K", "0"),
             Col(kPeriod, "T, с", "0.0000"), Col(kFrequency, "v, Гц", "0"),
             Col("1000000*" + kPeriod + "/(6.2832*" + kImpedance + ")", "C, мкФ", "0.00", {{"AVG", "0.00"}}),
             Col("6.2832*" + kFrequency, "w, рад/с", "0"),
             Col(kImpedance + "*" + kFrequency, "Xc·v, Ом·Гц", "0", {{"AVG", "0"}}),
             Hidden(Col("_T_R541", "Time", "0.0000"))}));
    AddLines(w.SourceData, {"R, Ом=10"});
}

} // namespace

bool AddElectricTemplate(tMyExperiment &w)
{
    // Returning false for any other ID lets AddBuiltinTemplate try the optics group next.
    switch (w.ID) {
    case 5:
        work5(w);
        return true;
    case 14:
        work14(w);
        return true;
    case 15:
        work15(w);
        return true;
    case 16:
        work16(w);
        return true;
    case 17:
        work17(w);
        return true;
    default:
        return false;
    }
}
