// Writing scenario files: what is written reads back into an equal record, for the
// built-in works and for the shipped files beside the program.
#include "catalogue/ScenarioWriter.h"
#include "CatalogueTestSupport.h"
#include "catalogue/BuiltinCatalogue.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/ScenarioReader.h"
#include "core/Exceptions.h"
#include "platform/IniFile.h"

#include <QTemporaryDir>

namespace
{

// Writes the work, reads it back under the same ID into a fresh catalogue, expects no error text
// and returns the record the reader made.
tMyExperiment readBack(const tMyExperiment &work, const QString &path)
{
    ScenarioWriter::WriteScenarioFile(work, path);
    tExperimentCatalogue catalogue;
    const QString error = ScenarioReader::ReadScenario(catalogue, work.ID, path);
    EXPECT_EQ(error, "");
    return catalogue.Get(work.ID);
}

} // namespace

TEST(ScenarioWriter, BuiltInWorksReadBackEqual)
{
    QTemporaryDir dir;
    tExperimentCatalogue builtin;
    FillBuiltinCatalogue(builtin);
    // Every built-in work is written over the same work.ini in turn, so each read sees only the
    // last write.
    for (const auto &[id, work] : builtin) {
        SCOPED_TRACE(id);
        EXPECT_EQ(readBack(work, dir.filePath("work.ini")), work);
    }
}

TEST(ScenarioWriter, ShippedFilesBesideTheProgramEqualTheBuiltInWorks)
{
    tExperimentCatalogue builtin;
    FillBuiltinCatalogue(builtin);
    QStringList errors;
    // Errors reach the callback instead of a message box, so they can be listed in the failure
    // message.
    const tExperimentCatalogue shipped =
        CatalogueFile::Load(VELTRIN_BIN_DIR, "experiments.txt", [&](const QString &m) { errors << m; });
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n");
    ASSERT_EQ(shipped.Count(), builtin.Count());
    for (const auto &[id, work] : builtin) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(shipped.Contains(id));
        // The shipped files must give records equal to the built-in ones, ID by ID, with the same
        // count on both sides.
        EXPECT_EQ(*shipped.Find(id), work);
    }
}

// The syringe works repeat names in a section: fit function 5 ("Y=A/X", then "Y=A/X^0.5")
// and work 22's linearisation choice 2 ("Z = 1/V^2", then "Z = 1/V^0.5"). Every section of
// their shipped files written back as read leaves the files as they were, so a lookup
// still finds the first line.
TEST(ScenarioWriter, SectionsWrittenBackKeepTheRepeatedNamesOfTheShippedWorks)
{
    QTemporaryDir dir;
    for (const int id : {22, 24}) {
        // ScenarioFileName gives the path relative to the program folder, and the file is copied
        // into the temporary folder so the shipped one is never changed.
        const QString name = ScenarioWriter::ScenarioFileName(id);
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(QString::number(id) + ".ini");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELTRIN_BIN_DIR "/") + name, path));
        // If the copy cannot be read, the bytes are empty and the comparison below fails.
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        IniFile ini(path);
        // Each section is rewritten with the lines it was read with, repeated names included; the
        // bytes must come out unchanged.
        for (const QString &section : ini.sections())
            ScenarioWriter::WriteSection(ini, section, tNameValueList(ini.readSectionLines(section)));
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll().toStdString(), before.toStdString());
        const IniFile written(path);
        // readString gives the first of the repeated names, "Y=A/X", and not the later
        // "Y=A/X^0.5".
        EXPECT_EQ(written.readString("Process", "Chart1_Function5"), "Y=A/X");
        if (id == 22) {
            EXPECT_EQ(written.readString("Table", "_Linearization0_2_Caption"), "Z = 1/V^2");
        } else {
            EXPECT_EQ(written.readString("Process", "Chart0_Function5"), "Y=A/X");
        }
    }
}

TEST(ScenarioWriter, ValuesTheIniReaderWouldChangeAreQuoted)
{
    QTemporaryDir dir;
    tMyExperiment work;
    work.ID = 3;
    work.Name = " 8. Работа";
    work.Visible = false;
    work.ParentID = 2;
    // Leading blanks, quotes, half quotes, a tab and names differing only in case would all change
    // if written bare, and each must read back as it was.
    work.Process = {"Caption= Y =", "Quoted=\"x\"", "Single='y'", "Half=\"z",
                    "Empty=",       "Tab=\ta",      "Same=1",     "same=2"};
    tMySensor sensor;
    sensor.Name = "R541";
    sensor.Min = -0.1;
    sensor.Max = 3.14 * 10;
    sensor.MaxX = 1e-7;
    sensor.FormatY = "";
    sensor.Params = {"Gain0=2"};
    work.Sensors = {sensor, tMySensor()};
    EXPECT_EQ(readBack(work, dir.filePath("work.ini")), work);
    // 3.14 * 10 is 31.400000000000002 as a double, so the shortest text that reads back to the
    // same double is written, not "31.4".
    EXPECT_EQ(IniFile(dir.filePath("work.ini")).readString("Sensor0", "Max"), "31.400000000000002");
}

TEST(ScenarioWriter, AlternativesReadBackInChainOrder)
{
    QTemporaryDir dir;
    tMyExperiment work;
    work.ID = 1;
    tMySensor first;
    first.Name = "G347";
    tMySensor alt1;
    alt1.Name = "G348";
    alt1.Freq = 200;
    alt1.Params = {"Cooperative=1"};
    tMySensor alt2;
    alt2.Name = "G341";
    first.Alternatives = {alt1, alt2};
    // Chains with names (the reader's link between the sections) and without.
    tMySensor second = first;
    first.AltSensor = "G348";
    first.Alternatives[0].AltSensor = "G341";
    work.Sensors = {first, second};

    const tMyExperiment back = readBack(work, dir.filePath("work.ini"));
    EXPECT_EQ(back.Sensors[0], first);
    ASSERT_EQ(back.Sensors[1].Alternatives.size(), 2u);
    EXPECT_EQ(back.Sensors[1].Alternatives[0].Params, alt1.Params);
    EXPECT_EQ(back.Sensors[1].Alternatives[1].Name, "G341");
    // BindTo for the alternative's model takes that alternative's settings, here Freq 200.
    EXPECT_EQ(back.Sensors[1].BindTo("G348").Freq, 200);
}

TEST(ScenarioWriter, LinesNoIniFileCanHoldAreRefused)
{
    QTemporaryDir dir;
    // Each line lacks a usable key: no "=", a leading blank, a comment or section mark at the
    // start, or an empty name.
    for (const QString &line : {QString("NoEquals"), QString(" Blank=1"), QString(";Comment=1"),
                                QString("[X]=1"), QString("=value")}) {
        tMyExperiment work;
        work.Table = {line};
        EXPECT_THROW(ScenarioWriter::ScenarioText(work), Exception) << line;
    }
    tMyExperiment work;
    work.Name = "日本"; // outside code page 1251
    // A name outside code page 1251 throws and leaves no file behind.
    EXPECT_THROW(ScenarioWriter::WriteScenarioFile(work, dir.filePath("a.ini")), Exception);
    EXPECT_FALSE(QFile::exists(dir.filePath("a.ini")));
    EXPECT_THROW(ScenarioWriter::WriteScenarioFile(tMyExperiment(), dir.filePath("no/such/folder/a.ini")),
                 EFCreateError);
}

TEST(ScenarioWriter, FileNamesAndSectionWrites)
{
    // Numbers are padded to three digits, and longer numbers are kept whole.
    EXPECT_EQ(ScenarioWriter::ScenarioFileName(7), "scenario/007scn.ini");
    EXPECT_EQ(ScenarioWriter::ScenarioFileName(12), "scenario/012scn.ini");
    EXPECT_EQ(ScenarioWriter::ScenarioFileName(1234), "scenario/1234scn.ini");

    QTemporaryDir dir;
    const QString path = dir.filePath("007scn.ini");
    WriteCp1251Lines(path, {"[General]", "ID=7", "Name=Старое", "Visible=1", "[Sensor0]", "Name=G347"});
    IniFile ini(path);
    // Keys that are already in the section keep their place and take the new value, with its
    // leading blank; keys not in the list, here ID and Visible, stay, and new keys are added at
    // the end.
    ScenarioWriter::WriteSection(ini, "General", {"Name= Новое", "SensorCount=1"});
    tExperimentCatalogue catalogue;
    EXPECT_EQ(ScenarioReader::ReadScenario(catalogue, 7, path), "");
    EXPECT_EQ(catalogue.Get(7).Name, " Новое");
    EXPECT_EQ(catalogue.Get(7).Sensors.size(), 1u);
    EXPECT_EQ(IniFile(path).readSection("General"), QStringList({"ID", "Name", "Visible", "SensorCount"}));
}

// Sections and keys stand in the order the scenario editor and the measurement windows
// write them, so a shipped file looks like one the program made; an empty title is left out.
TEST(ScenarioWriter, SectionsAndKeysInTheEditorsOrder)
{
    QTemporaryDir dir;
    tMyExperiment work;
    work.ID = 5;
    // Each list gets a line, so all six sections are written and their order can be checked.
    for (tNameValueList *list :
         {&work.Measure, &work.Process, &work.Table, &work.Statistic, &work.SourceData, &work.TempData})
        list->Add("A=1");
    tMySensor sensor;
    sensor.Name = "G347";
    sensor.Params = {"Average=1"};
    // Alternatives are written to sections named after the sensor, as Sensor0_Alt1.
    sensor.Alternatives = {tMySensor()};
    sensor.Alternatives[0].Name = "G348";
    work.Sensors = {sensor};
    const QString path = dir.filePath("005scn.ini");
    ScenarioWriter::WriteScenarioFile(work, path);

    const IniFile ini(path);
    EXPECT_EQ(ini.sections(), QStringList({"General", "Measure", "Process", "SourceData", "TempData", "Table",
                                           "Statistic", "Sensor0", "Sensor0_Params", "Sensor0_Alt1"}));
    // With an empty Name, General has no Name key.
    EXPECT_EQ(ini.readSection("General"), QStringList({"ID", "ParentID", "Visible", "SensorCount"}));
    const QStringList sensorKeys = {"ID",   "Name", "AltSensor", "Freq", "FormatX",
                                    "MinX", "MaxX", "FormatY",   "Min",  "Max"};
    EXPECT_EQ(ini.readSection("Sensor0"), sensorKeys);
    // The last section of a chain has no AltSensor key.
    EXPECT_EQ(ini.readSection("Sensor0_Alt1"), sensorKeys.mid(0, 2) + sensorKeys.mid(3)); // the chain's end

    work.Name = "Работа";
    // Once the title is set, Name is written after ParentID.
    ScenarioWriter::WriteScenarioFile(work, path);
    EXPECT_EQ(IniFile(path).readSection("General"),
              QStringList({"ID", "ParentID", "Name", "Visible", "SensorCount"}));
}
