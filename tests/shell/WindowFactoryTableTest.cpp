// The window class the factory gives each model code, row by row, with the conditions on
// the date, the device name and the left-axis caption, and the classes of unknown codes.
#include "shell/WindowFactoryTable.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace
{

// The defaults are a dotted date and an ordinary device name, so no special condition applies and
// only the code decides the class.
WindowChoice Choose(const QString &code, const QString &date = QStringLiteral("12.03.2021"),
                    const QString &deviceName = QStringLiteral("EMUHUB"))
{
    return ChooseWindowClass({code, date, deviceName});
}

} // namespace

// Every code of the table on an ordinary device with a dotted date: "codes -> class".
TEST(WindowFactoryTable, EveryRowGivesItsClass)
{
    // Each row lists one or more codes separated by spaces, then " -> ", then the class that every
    // one of those codes must get.
    const QStringList rows = {
        "D377 -> TfmD377",
        "D371 -> TfmD371",
        "G348 -> TfmG348",
        "G347 -> TfmG347",
        "G341 -> TfmG341",
        "N949 -> TfmN949",
        "V347 -> TfmV347",
        "S447 -> TfmS447",
        "W741 -> TfmW741",
        "N483 -> TfmN483",
        "Y540 -> TfmY540",
        "J648 -> TfmJ648",
        "V846 -> TfmV846",
        "G886 -> TfmG886",
        "H549 -> TfmH549",
        "R695 -> TfmR695",
        "L347 -> TfmL347",
        "L341 -> TfmL341",
        "R041 -> TfmDatSensor",
        "G881 -> TfmG881",
        "R881 R861 -> TfmR8X1",
        "HH47 -> TfmMeasureMDI",
        "H881 -> TfmH881",
        "S147 -> TfmS147",
        "J547 -> TfmJ547",
        "R629 -> TfmR629",
        "H888 -> TfmH888",
        "R687 R681 R607 R601 R688 R680 R667 R661 -> TfmR6XX",
        "N195 -> TfmN62X",
        "R561 -> TfmR561",
        "H541 -> TfmH541",
        "S947 -> TfmS947V2",
        "H547 -> TfmH547",
        "H347 -> TfmH347",
        "S647 -> TfmS647",
        "G847 -> TfmG847",
        "O347 -> TfmO347",
        "PD47 -> TfmPD47",
        "PD41 -> TfmPD41",
        "V627 V667 V621 V687 -> TfmV627",
        "V547 V541 -> TfmV547",
        "Q341 J347 J849 J847 J385 -> TfmQ341",
        "Y547 Y647 Y347 -> TfmY547",
        "Y847 -> TfmY847",
        "Y947 Y987 Y967 -> TfmY947",
        "Y941 Y985 -> TfmY941",
        "D647 -> TfmD647",
        "G647 -> TfmG647",
        "E345 -> TfmE345",
        "Q347 -> TfmQ347",
        "N347 N349 -> TfmN347",
        "N348 -> TfmN348",
        "N387 N389 -> TfmN387",
        "N383 -> TfmN383",
        "N747 -> TfmN747",
        "S347 -> TfmS347",
        "S547 -> TfmS547",
        "R647 R947 -> TfmR647",
        "R641 -> TfmR641",
        "R243 -> TfmR243",
        "G547 -> TfmG547",
        "V847 -> TfmV847",
        "R847 -> TfmR847",
        "R807 -> TfmR807",
        "S941 S981 -> TfmS941",
        "S961 -> TfmS961",
        "F347 -> TfmF347",
        "K347 -> TfmK347",
        "D141 -> TfmD141",
        "D147 D149 -> TfmD147",
        "G147 -> TfmG147",
        "Y887 -> TfmY887",
        "F341 F547 F541 R547 R541 -> TfmR541",
        "V841 V849 V848 -> TfmMagnetSensor",
        "V647 -> TfmV647",
        "D341 -> TfmD341",
        "N627 N621 N629 N628 -> TfmN62X",
        "N620 -> TfmN620",
        "N623 -> TfmN623",
        "D947 -> TfmD947",
        "G187 -> TfmG187",
    };
    int codes = 0;
    for (const QString &row : rows) {
        // A row without exactly one " -> " stops the test, so a mistyped row cannot pass without
        // checking anything.
        const QStringList sides = row.split(QStringLiteral(" -> "));
        ASSERT_EQ(sides.size(), 2) << row.toStdString();
        for (const QString &code : sides[0].split(QLatin1Char(' '))) {
            EXPECT_EQ(Choose(code).className, sides[1]) << code.toStdString();
            ++codes;
        }
    }
    // This counts every code checked across all rows, so dropping or merging a row changes the
    // count. Adding or removing a code means changing this number as well.
    EXPECT_EQ(codes, 116);
}

TEST(WindowFactoryTable, ConditionsAsATableOfCases)
{
    struct Case {
        const char *name;
        SensorLineFacts line;
        WindowChoice choice;
    };
    // Condition C compares the device name with this exact string; "v-trelinka" in lower case does
    // not match.
    const QString trelinka = QStringLiteral("V-Trelinka");
    // The conditions are checked in a fixed order. A: an N195 with a dotted date gets TfmN62X, and
    // any other date gets TfmN195. B: V849 alone gets an axis caption. C: some codes on the named
    // device get TfmDatAMeasureMDI. D: an unknown code's characters 2 to 4 are read as a number. A
    // number gives TfmUnknown; no number, or -1 as in "Z-01", gives TfmMultiSensor. For example,
    // "Z1234X" reads "123" and gets TfmUnknown.
    const std::vector<Case> cases = {
        {"A: a dotted date is a new-generation N195", {"N195", "12.03.2021", "EMUHUB"}, {"TfmN62X", {}}},
        {"A: a date with slashes", {"N195", "12/03/2021", "EMUHUB"}, {"TfmN195", {}}},
        {"A: no date", {"N195", "", "EMUHUB"}, {"TfmN195", {}}},
        {"A applies to N195 only", {"N627", "12/03/2021", "EMUHUB"}, {"TfmN62X", {}}},
        {"B: V849 gets its axis caption", {"V849", "", "EMUHUB"}, {"TfmMagnetSensor", "B, мкТл"}},
        {"B: the other codes of the row do not", {"V841", "", "EMUHUB"}, {"TfmMagnetSensor", {}}},
        {"C: V647 on the named device", {"V647", "", trelinka}, {"TfmDatAMeasureMDI", {}}},
        {"C: V647 elsewhere meets its own row", {"V647", "", "EMUHUB"}, {"TfmV647", {}}},
        {"C: the name must match exactly", {"V647", "", "v-trelinka"}, {"TfmV647", {}}},
        {"C: V627-1 on the named device", {"V627-1", "", trelinka}, {"TfmDatAMeasureMDI", {}}},
        {"C: V6272 on the named device", {"V6272", "", trelinka}, {"TfmDatAMeasureMDI", {}}},
        {"C: Y541 on the named device", {"Y541", "", trelinka}, {"TfmDatAMeasureMDI", {}}},
        {"C then D: Y541 elsewhere is numbered", {"Y541", "", "EMUHUB"}, {"TfmUnknown", {}}},
        {"C then D: V627-1 elsewhere is numbered", {"V627-1", "", "EMUHUB"}, {"TfmUnknown", {}}},
        {"C does not widen other rows", {"V627", "", trelinka}, {"TfmV627", {}}},
        {"D: a hub code", {"HX01", "", "EMUHUB"}, {"TfmMultiSensor", {}}},
        {"D: a letter and three digits", {"Z123", "", "EMUHUB"}, {"TfmUnknown", {}}},
        {"D: a short numbered code", {"Z12", "", "EMUHUB"}, {"TfmUnknown", {}}},
        {"D: a single letter", {"Z", "", "EMUHUB"}, {"TfmMultiSensor", {}}},
        {"D: an empty code", {"", "", "EMUHUB"}, {"TfmMultiSensor", {}}},
        {"D: only characters 2 to 4 are read", {"Z1234X", "", "EMUHUB"}, {"TfmUnknown", {}}},
        {"D: letters in characters 2 to 4", {"Z1X2", "", "EMUHUB"}, {"TfmMultiSensor", {}}},
        {"D: the number -1 counts as no number", {"Z-01", "", "EMUHUB"}, {"TfmMultiSensor", {}}},
        {"letter case counts", {"d377", "", "EMUHUB"}, {"TfmUnknown", {}}},
    };
    // A case passes only when the class and the caption both match, and the case's name is
    // reported when it fails.
    for (const Case &c : cases)
        EXPECT_EQ(ChooseWindowClass(c.line), c.choice) << c.name;
}
