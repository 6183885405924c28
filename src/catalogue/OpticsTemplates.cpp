// Processing templates of the optics works measured on the camera's pictures:
// refraction, emission spectra through a grating, interference on two slits.
#include "catalogue/BuiltinTemplateSets.h"
#include "catalogue/ProcessTemplateBuilder.h"

using namespace tpl;

namespace
{

// Built with only a name and a label, so format stays unset and AddColumn writes no DisplayFormat
// line for the photograph.
Column photoColumn()
{
    Column photo{"_Camera_Photo", "Фото"};
    photo.type = "Blob";
    return photo;
}

// The angle of incidence is typed in; the angle of refraction comes from the point
// marked on the photograph.
void work18(tMyExperiment &w)
{
    // sinAlpha turns the typed angle from degrees into radians; sinBeta takes the refraction angle
    // from the marked point as ARCTG of X over Y. The same two strings serve the chart's points
    // and the table's sin and n columns.
    const QString sinAlpha = "SIN(3.14159*:Alpha/180)";
    const QString sinBeta = "SIN(ARCTG(:_Camera_Point_X/:_Camera_Point_Y))";
    AddLines(w.Process, {"UseAutoAdd=true", "tsTable.TabVisible=true", "tsTable.Mode=Append",
                         "tsChart.TabVisible=true", "ChartCount=1"});
    // Functions numbers the formulas from 0, so defFunction 1 selects the second one, Y=A·X.
    AddChart(w.Process, 0,
             {.name = "График sin(а) от sin(b)",
              .x = {"sin(b)", "0", "1"},
              .y = {"sin(а)", "0", "1"},
              .pointsX = sinBeta,
              .pointsY = sinAlpha,
              .functionCount = 2,
              .functions = Functions({"Y=A·X+B", "Y=A·X"}),
              .defFunction = 1});
    // FieldCount=10 equals the ten columns added next, and the single footer row holds the AVG
    // footer of the n column.
    AddLines(w.Table, {"FieldCount=10", "FooterRowCount=1"});
    AddColumns(w.Table, {NumberColumn(), photoColumn(), Col("_Camera_Point_X", "x, см", "0.00"),
                         Col("_Camera_Point_Y", "y, см", "0.00"), Col("Alpha", "а, °", "0.0"),
                         Col("180*ARCTG(:_Camera_Point_X/:_Camera_Point_Y)/3.14159", "b, °", "0.0"),
                         Col(sinAlpha, "sin(а)", "0.000"), Col(sinBeta, "sin(b)", "0.000"),
                         Col(sinAlpha + "/" + sinBeta, "n", "0.000", {{"AVG", "0.000"}}),
                         Col(":_Camera_Point_X/:_Camera_Point_Y", "tg(b)", "0.000")});
}

// The wavelength from the angle of the spectral line behind the grating (works 19, 21).
void gratingSpectrum(tMyExperiment &w)
{
    AddLines(w.Process, {"tsSourceData.TabVisible=true", "UseAutoAdd=true", "tsTable.TabVisible=true",
                         "tsTable.Mode=Append", "tsStat.TabVisible=true", "Stat_Editable=true"});
    // Eight columns follow, and the two footer rows hold the AVG and ERR_SQR footers that AvgErr
    // gives the Lambda column.
    AddLines(w.Table, {"FieldCount=8", "FooterRowCount=2"});
    AddColumns(w.Table, {NumberColumn(), photoColumn(), Col("_Camera_Point_X", "X, см", "0.0"),
                         Col("L", "L, см", "0.00"), Col("K", "K", "0"),
                         Col("180*ARCTG(:_Camera_Point_X/:L)/3.14159", "а, °", "0.0"),
                         Col("SIN(ARCTG(:_Camera_Point_X/:L))", "sin(а)", "0.000"),
                         Col("Lambda", "/\\, нм", "0.000", AvgErr("0.0", "0.000"))});
    AddLines(w.Statistic, {"FieldCount=4"});
    Column color{"Color", "Цвет", ""};
    color.type = "String";
    // The Statistic columns refer to the table's footers by name: Table_Field7_Footer0 and
    // Table_Field7_Footer1 are the mean and error of column 7, the Lambda column, so moving that
    // column changes what these columns show.
    AddColumns(w.Statistic, {NumberColumn(), Col(":Table_Field7_Footer0", "/\\, нм", "0.000"),
                             Col(":Table_Field7_Footer1", "d/\\, нм", "0.00"), color});
    AddLines(w.SourceData, {"d, мм="});
}

// The wavelength from the fringe spacing behind two slits d apart.
void work20(tMyExperiment &w)
{
    AddLines(w.Process, {"tsSourceData.TabVisible=true", "UseAutoAdd=true", "tsTable.TabVisible=true",
                         "tsTable.Mode=Append", "tsStat.TabVisible=true"});
    AddLines(w.Table, {"FieldCount=8", "FooterRowCount=2"});
    AddColumns(w.Table,
               {NumberColumn(), photoColumn(), Col("_Camera_Point_X", "X, см", "0.0"),
                Col("L", "L, см", "0.00"), Col("K", "K", "0"), Col(":_Camera_Point_X/:K", "dX, см", "0.000"),
                Col(":_Camera_Point_X/:L", "X/L", "0.0000"),
                Col("1000000*:Source_d*:_Camera_Point_X/(:K*:L)", "/\\, нм", "0.0", AvgErr("0.0", "0.000"))});
    AddLines(w.Statistic, {"FieldCount=3"});
    // Field7 is again the wavelength column, the eighth, and its two footers are the mean and the
    // error.
    AddColumns(w.Statistic, {NumberColumn(), Col(":Table_Field7_Footer0", "/\\, нм", "0.0"),
                             Col(":Table_Field7_Footer1", "d/\\, нм", "0.00")});
    AddLines(w.SourceData, {"d, мм="});
}

} // namespace

bool AddOpticsTemplate(tMyExperiment &w)
{
    // Only works 18 to 21 get a template here, and 19 and 21 share one; false tells the caller
    // that nothing was added.
    switch (w.ID) {
    case 18:
        work18(w);
        return true;
    case 19:
    case 21:
        gratingSpectrum(w);
        return true;
    case 20:
        work20(w);
        return true;
    default:
        return false;
    }
}
