/*
 * Keeps the class table as a function-local static vector, built once on first use.
 * ChooseWindowClass walks it from the top with Holds. A row whose code matches can still be
 * skipped by its device-name condition. A row that is taken can swap its class by the dotted-date
 * rule and can add a caption. When no row takes the code, the numbered-code test picks one of the
 * two fallback classes.
 */
#include "shell/WindowFactoryTable.h"

#include "core/SettingValue.h"

const std::vector<WindowFactoryRow> &WindowFactoryRows()
{
    // Order matters: a code listed in several rows goes to the first row whose condition holds.
    // For example, V647 on a device without the required name skips the TfmDatAMeasureMDI row and
    // lands on the TfmV647 row further down.
    static const std::vector<WindowFactoryRow> rows = {
        {{"D377"}, "TfmD377"},
        {{"D371"}, "TfmD371"},
        {{"G348"}, "TfmG348"},
        {{"G347"}, "TfmG347"},
        {{"G341"}, "TfmG341"},
        {{"N949"}, "TfmN949"},
        {{"V347"}, "TfmV347"},
        {{"S447"}, "TfmS447"},
        {{"W741"}, "TfmW741"},
        {{"N483"}, "TfmN483"},
        {{"Y540"}, "TfmY540"},
        {{"J648"}, "TfmJ648"},
        {{"V846"}, "TfmV846"},
        {{"G886"}, "TfmG886"},
        {{"H549"}, "TfmH549"},
        {{"R695"}, "TfmR695"},
        {{"L347"}, "TfmL347"},
        {{"L341"}, "TfmL341"},
        {{"R041"}, "TfmDatSensor"},
        {{"G881"}, "TfmG881"},
        {{"R881", "R861"}, "TfmR8X1"},
        {{"HH47"}, "TfmMeasureMDI"},
        {{"H881"}, "TfmH881"},
        {{"S147"}, "TfmS147"},
        {{"J547"}, "TfmJ547"},
        {{"R629"}, "TfmR629"},
        {{"H888"}, "TfmH888"},
        {{"R687", "R681", "R607", "R601", "R688", "R680", "R667", "R661"}, "TfmR6XX"},
        {{"N195"}, "TfmN62X", "TfmN195"},
        {{"R561"}, "TfmR561"},
        {{"H541"}, "TfmH541"},
        {{"S947"}, "TfmS947V2"},
        {{"H547"}, "TfmH547"},
        {{"H347"}, "TfmH347"},
        {{"S647"}, "TfmS647"},
        {{"G847"}, "TfmG847"},
        {{"O347"}, "TfmO347"},
        {{"PD47"}, "TfmPD47"},
        {{"PD41"}, "TfmPD41"},
        {{"V627", "V667", "V621", "V687"}, "TfmV627"},
        {{"V547", "V541"}, "TfmV547"},
        {{"Q341", "J347", "J849", "J847", "J385"}, "TfmQ341"},
        {{"Y547", "Y647", "Y347"}, "TfmY547"},
        {{"Y847"}, "TfmY847"},
        {{"Y947", "Y987", "Y967"}, "TfmY947"},
        {{"Y941", "Y985"}, "TfmY941"},
        {{"D647"}, "TfmD647"},
        {{"G647"}, "TfmG647"},
        {{"E345"}, "TfmE345"},
        {{"Q347"}, "TfmQ347"},
        {{"N347", "N349"}, "TfmN347"},
        {{"N348"}, "TfmN348"},
        {{"N387", "N389"}, "TfmN387"},
        {{"N383"}, "TfmN383"},
        {{"N747"}, "TfmN747"},
        {{"S347"}, "TfmS347"},
        {{"S547"}, "TfmS547"},
        {{"R647", "R947"}, "TfmR647"},
        {{"R641"}, "TfmR641"},
        {{"R243"}, "TfmR243"},
        {{"G547"}, "TfmG547"},
        {{"V847"}, "TfmV847"},
        {{"R847"}, "TfmR847"},
        {{"R807"}, "TfmR807"},
        {{"S941", "S981"}, "TfmS941"},
        {{"S961"}, "TfmS961"},
        {{"F347"}, "TfmF347"},
        {{"K347"}, "TfmK347"},
        {{"D141"}, "TfmD141"},
        {{"D147", "D149"}, "TfmD147"},
        {{"G147"}, "TfmG147"},
        {{"Y887"}, "TfmY887"},
        {{"F341", "F547", "F541", "R547", "R541"}, "TfmR541"},
        {{"V841", "V849", "V848"}, "TfmMagnetSensor", nullptr, nullptr, "V849", "B, мкТл"},
        {{"V627-1", "V627-2", "V6271", "V6272", "Y541", "V647"}, "TfmDatAMeasureMDI", nullptr, "V-Trelinka"},
        {{"V647"}, "TfmV647"},
        {{"D341"}, "TfmD341"},
        {{"N627", "N621", "N629", "N628"}, "TfmN62X"},
        {{"N620"}, "TfmN620"},
        {{"N623"}, "TfmN623"},
        {{"D947"}, "TfmD947"},
        {{"G187"}, "TfmG187"},
    };
    return rows;
}

namespace
{

// Exact, case-sensitive comparison against each of the row's codes, so a row with an empty code
// list matches nothing.
bool Holds(const WindowFactoryRow &row, const QString &code)
{
    for (const char *candidate : row.codes)
        if (code == QLatin1String(candidate))
            return true;
    return false;
}

} // namespace

WindowChoice ChooseWindowClass(const SensorLineFacts &line)
{
    for (const WindowFactoryRow &row : WindowFactoryRows()) {
        if (!Holds(row, line.code))
            continue;
        // A failed device-name condition does not end the search: later rows holding the same code
        // are still tried.
        if (row.requiredDeviceName && line.deviceName != QString::fromUtf8(row.requiredDeviceName))
            continue;
        WindowChoice choice;
        // For N195 the row gives TfmN62X; a Date text without a '.' replaces it with TfmN195.
        choice.className = QString::fromUtf8(row.className);
        // A dotted date marks the newer generation of a device.
        if (row.classWithoutDottedDate && !line.date.contains(QLatin1Char('.')))
            choice.className = QString::fromUtf8(row.classWithoutDottedDate);
        // Only the row's captionCode gets the caption: in the TfmMagnetSensor row, V849 gets it
        // while V841 and V848 get an empty leftAxisCaption.
        if (row.captionCode && line.code == QLatin1String(row.captionCode))
            choice.leftAxisCaption = QString::fromUtf8(row.leftAxisCaption);
        return choice;
    }
    // Hub codes have no number in characters 2 to 4; the sensor codes of later models do.
    const bool numbered = StrToIntDefault(line.code.mid(1, 3), -1) != -1;
    // Characters 2 to 4 are mid(1, 3). Z500 gives 500, a number, so TfmUnknown; ZABC gives -1, so
    // TfmMultiSensor. A fallback choice never carries a caption.
    return {QString::fromUtf8(numbered ? UnknownSensorClass : MultiSensorClass), {}};
}
