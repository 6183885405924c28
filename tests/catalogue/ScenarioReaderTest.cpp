// Reading one scenario file: general values, whole sections, sensor sections with their
// defaults and the chain of alternative sensors.
#include "catalogue/ScenarioReader.h"
#include "CatalogueTestSupport.h"
#include "core/Exceptions.h"
#include "platform/IniFile.h"

#include <QTemporaryDir>

namespace
{

class ScenarioReaderTest : public testing::Test
{
protected:
    // Writes the scenario and reads it as work 12; returns the reader's error text.
    QString read(const QStringList &lines)
    {
        const QString path = dir.filePath("012scn.ini");
        WriteCp1251Lines(path, lines);
        return ScenarioReader::ReadScenario(catalogue, 12, path);
    }
    const tMyExperiment &work() { return *catalogue.Find(12); }

    QTemporaryDir dir;
    tExperimentCatalogue catalogue;
};

} // namespace

TEST_F(ScenarioReaderTest, GeneralValuesAndWholeSections)
{
    const QString error = read(
        {"[General]", "ID=99", "ParentID=3", "Name= 7. Газ ", "Visible=1", "SensorCount=0", "[Process]",
         "UseAutoAdd=true", "Chart0_Function5=Y=A/X", "Chart0_Function5=Y=A/X^0.5", "[table]", "FieldCount=1",
         "[SourceData]", "V1, мл=", "Vo, мл=\" 0.3 \"", "[Measure]", "; a comment", "UsePreProcess=True"});
    EXPECT_EQ(error, "");
    EXPECT_EQ(work().ID, 12); // the catalogue line's number, not the file's
    EXPECT_EQ(work().ParentID, 3);
    EXPECT_EQ(work().Name, "7. Газ"); // blanks around a bare value are the ini reader's
    EXPECT_TRUE(work().Visible);
    EXPECT_TRUE(work().Sensors.empty());
    // Repeated names keep their own values, in file order.
    EXPECT_EQ(work().Process.Lines(),
              QStringList({"UseAutoAdd=true", "Chart0_Function5=Y=A/X", "Chart0_Function5=Y=A/X^0.5"}));
    EXPECT_EQ(work().Table.Lines(), QStringList{"FieldCount=1"});
    EXPECT_EQ(work().SourceData.Lines(), QStringList({"V1, мл=", "Vo, мл= 0.3 "}));
    EXPECT_EQ(work().Measure.Lines(), QStringList{"UsePreProcess=True"});
    EXPECT_TRUE(work().Statistic.IsEmpty());
    EXPECT_TRUE(work().TempData.IsEmpty());
}

TEST_F(ScenarioReaderTest, VisibleAndSensorCount)
{
    struct Case {
        QStringList general;
        bool visible;
        std::size_t sensors;
    };
    const std::vector<Case> cases = {
        {{"Visible=0"}, false, 0},
        {{"Visible=2"}, false, 0},
        {{"Visible=-1"}, false, 0},
        {{"Visible=yes"}, true, 0},
        {{}, true, 0},
        {{"SensorCount=abc"}, true, 0},
        {{"SensorCount=-3"}, true, 0},
        {{"SensorCount=2"}, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.general.join(",").toStdString());
        EXPECT_EQ(read(QStringList{"[General]"} + c.general +
                       QStringList{"[Sensor0]", "Name=A", "[Sensor1]", "Name=B"}),
                  "");
        EXPECT_EQ(work().Visible, c.visible);
        EXPECT_EQ(work().Sensors.size(), c.sensors);
        EXPECT_EQ(work().ParentID, -1);
    }
}

TEST_F(ScenarioReaderTest, MissingFileOrSectionsGiveAnEmptyWork)
{
    EXPECT_EQ(ScenarioReader::ReadScenario(catalogue, 4, dir.filePath("none.ini")), "");
    EXPECT_EQ(catalogue.Get(4).ID, 4);
    EXPECT_EQ(catalogue.Get(4).Name, "");
    EXPECT_TRUE(catalogue.Get(4).Sensors.empty());
    EXPECT_TRUE(catalogue.Get(4).Visible);
}

TEST_F(ScenarioReaderTest, SensorSectionValuesAndDefaults)
{
    ASSERT_EQ(read({"[General]", "SensorCount=4", "[Sensor0]",        "Name=R541", "ID=29",
                    "Freq=500",  "Min=1,5",       "Max=2.5",          "MinX=-1",   "MaxX=abc",
                    "FormatY=",  "FormatX=0.00",  "[Sensor0_Params]", "Mode=1",    "Checked1=0",
                    "[Sensor1]", "Name=G347",     "Freq=abc",         "ID=x",      "Min=",
                    "Max=1e3",   "[Sensor2]",     "Name=Q347"}),
              "");
    ASSERT_EQ(work().Sensors.size(), 4u);
    const tMySensor &s0 = work().Sensors[0];
    EXPECT_EQ(s0.Name, "R541");
    EXPECT_EQ(s0.ID, 29);
    EXPECT_EQ(s0.Freq, 500);
    EXPECT_EQ(s0.Min, 1.5);
    EXPECT_EQ(s0.Max, 2.5);
    EXPECT_EQ(s0.MinX, -1);
    EXPECT_EQ(s0.MaxX, 20);    // not a number: the default stays
    EXPECT_EQ(s0.FormatY, ""); // present and empty
    EXPECT_EQ(s0.FormatX, "0.00");
    EXPECT_EQ(s0.Params.Lines(), QStringList({"Mode=1", "Checked1=0"}));

    const tMySensor &s1 = work().Sensors[1];
    EXPECT_EQ(s1.Freq, 10000); // present but not an integer
    EXPECT_EQ(s1.ID, -1);
    EXPECT_EQ(s1.Min, 0); // empty: unchanged
    EXPECT_EQ(s1.Max, 1000);
    EXPECT_EQ(s1.FormatY, "0.###"); // missing: the default

    // Sections 2 and 3: present with only a name, and missing altogether.
    for (std::size_t i : {2u, 3u}) {
        tMySensor expected;
        expected.Name = i == 2 ? "Q347" : "";
        EXPECT_EQ(work().Sensors[i], expected);
    }
}

TEST_F(ScenarioReaderTest, AlternativeChainInChainOrder)
{
    ASSERT_EQ(read({"[General]", "SensorCount=1", "[Sensor0]", "Name=G347", "AltSensor=g348", "Freq=100",
                    "[G348]", "Name=G348", "AltSensor=G341", "Freq=200", "[G348_Params]", "Cooperative=1",
                    "[G341]", "Name=G341", "Freq=300"}),
              "");
    const tMySensor &sensor = work().Sensors.at(0);
    ASSERT_EQ(sensor.Alternatives.size(), 2u);
    EXPECT_EQ(sensor.AltSensor, "g348");
    EXPECT_EQ(sensor.Alternatives[0].Name, "G348");
    EXPECT_EQ(sensor.Alternatives[0].Freq, 200);
    EXPECT_EQ(sensor.Alternatives[0].Params.Lines(), QStringList{"Cooperative=1"});
    EXPECT_EQ(sensor.Alternatives[1].Name, "G341");
    EXPECT_TRUE(sensor.Alternatives[1].Alternatives.empty());
    // A window of the alternative's model takes the alternative's settings.
    EXPECT_EQ(sensor.BindTo("G341").Freq, 300);
}

TEST_F(ScenarioReaderTest, AlternativeSectionThatDoesNotExist)
{
    ASSERT_EQ(read({"[General]", "SensorCount=1", "[Sensor0]", "Name=G347", "AltSensor=Nowhere"}), "");
    ASSERT_EQ(work().Sensors.at(0).Alternatives.size(), 1u);
    EXPECT_EQ(work().Sensors[0].Alternatives[0], tMySensor());
}

TEST_F(ScenarioReaderTest, CircularChainsEndWithTheError)
{
    const QString circular = "Experiment 12 error: Circular link detected!";
    struct Case {
        QStringList lines;
        std::size_t sensorsKept;
    };
    const std::vector<Case> cases = {
        // The sensor names itself.
        {{"[Sensor0]", "Name=M", "AltSensor=m"}, 0},
        // M1 -> M2 -> M3 -> back to M2; the sensor before it stays.
        {{"[Sensor0]", "Name=A", "[Sensor1]", "Name=M1", "AltSensor=M2", "[M2]", "Name=M2", "AltSensor=M3",
          "[M3]", "Name=M3", "AltSensor=M2", "[Sensor2]", "Name=B"},
         1},
        // Section names that are not model codes, looping back to a section.
        {{"[Sensor0]", "Name=M1", "AltSensor=Alt1", "[Alt1]", "Name=M2", "AltSensor=Alt2", "[Alt2]",
          "Name=M3", "AltSensor=ALT1"},
         0},
        // A section that links back to the sensor's own section.
        {{"[Sensor0]", "Name=M1", "AltSensor=Alt1", "[Alt1]", "Name=M2", "AltSensor=Sensor0"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(" ").toStdString());
        EXPECT_EQ(read(QStringList{"[General]", "Name=Газ", "SensorCount=3", "[Process]", "A=1"} + c.lines),
                  circular);
        EXPECT_EQ(work().Sensors.size(), c.sensorsKept);
        EXPECT_EQ(work().Name, "Газ"); // what was read before the error stays
        EXPECT_EQ(work().Process.Lines(), QStringList{"A=1"});
    }
}

TEST_F(ScenarioReaderTest, ErrorsOfTheFileAndTheSection)
{
    EXPECT_THROW(ScenarioReader::ReadSensorSection(nullptr, "Sensor0"), Exception);
    try {
        ScenarioReader::ReadSensorSection(nullptr, "Sensor0");
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "Experiment error!");
    }
    // A damaged count is refused instead of filling memory with empty entries.
    EXPECT_NE(read({"[General]", "SensorCount=2000000000"}), "");
    EXPECT_TRUE(work().Sensors.empty());
    // A folder in place of the file cannot be read.
    QDir(dir.path()).mkdir("folder.ini");
    EXPECT_NE(ScenarioReader::ReadScenario(catalogue, 3, dir.filePath("folder.ini")), "");
}
