// The catalogue file: which lines count, how paths resolve, which work wins.
#include "catalogue/CatalogueFile.h"
#include "CatalogueTestSupport.h"
#include "core/Exceptions.h"

#include <QTemporaryDir>

namespace
{

// Each test gets a fresh temporary folder holding three scenario files. load writes the catalogue
// file into the same folder and gathers each reported error in errors.
class CatalogueFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Scenario files in a folder of their own, the way the program ships them.
        scenario("scenario/001scn.ini", "Первая", 1);
        scenario("scenario/002scn.ini", "Вторая", 0);
        scenario("other.ini", "Другая", 2);
    }
    // Writes a CP1251 ini with a General section giving the title and sensor count, then one G347
    // sensor section per sensor.
    void scenario(const QString &name, const QString &title, int sensors)
    {
        QStringList lines{"[General]", "Name=" + title, QStringLiteral("SensorCount=%1").arg(sensors)};
        for (int i = 0; i < sensors; ++i)
            lines << QStringLiteral("[Sensor%1]").arg(i) << "Name=G347";
        WriteCp1251Lines(dir.filePath(name), lines);
    }
    tExperimentCatalogue load(const QStringList &lines)
    {
        WriteCp1251Lines(dir.filePath("experiments.txt"), lines);
        // The catalogue is loaded from the temporary folder. The error callback appends each
        // message it receives.
        return CatalogueFile::Load(dir.path(), "experiments.txt", [this](const QString &m) { errors << m; });
    }
    // Keys in the catalogue's iteration order, which is ascending.
    static std::vector<int> ids(const tExperimentCatalogue &catalogue)
    {
        std::vector<int> result;
        for (const auto &entry : catalogue)
            result.push_back(entry.first);
        return result;
    }

    QTemporaryDir dir;
    QStringList errors;
};

} // namespace

TEST_F(CatalogueFileTest, LinesThatAreSkipped)
{
    const tExperimentCatalogue catalogue = load({
        "; Лабораторные работы",       // no "=": no number
        "",                            // empty
        "Heading=scenario/001scn.ini", // a word before "="
        "=scenario/001scn.ini",        // nothing before "="
        "1.5=scenario/001scn.ini",     // not an integer
        "-1=scenario/001scn.ini",      // "none chosen"
        "7=scenario/missing.ini",      // no such file
        "8=scenario",                  // a folder, not a file
        "-2=scenario/001scn.ini",      // negative numbers other than -1 are works
        "5=scenario/002scn.ini",
    });
    // -2 sorts before 5. A line survives only with an integer key other than -1 and an existing
    // file.
    EXPECT_EQ(ids(catalogue), (std::vector<int>{-2, 5}));
    EXPECT_EQ(catalogue.Find(-2)->Name, "Первая");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CatalogueFileTest, LaterLineReplacesTheEarlierWork)
{
    const tExperimentCatalogue catalogue =
        load({"3=scenario/001scn.ini", "4=other.ini", "3=scenario/002scn.ini"});
    EXPECT_EQ(ids(catalogue), (std::vector<int>{3, 4}));
    EXPECT_EQ(catalogue.Find(3)->Name, "Вторая");
    // The later line builds the work afresh, so the earlier file's sensor is gone and the ID is
    // the line's key.
    EXPECT_TRUE(catalogue.Find(3)->Sensors.empty()); // nothing of the earlier file remains
    EXPECT_EQ(catalogue.Find(3)->ID, 3);
}

TEST_F(CatalogueFileTest, PathsResolveAgainstTheFolderWhateverTheCurrentDirectory)
{
    // If the current directory were the folder, relative paths would resolve even when the folder
    // was ignored, and the test would prove nothing.
    ASSERT_NE(QDir::currentPath(), dir.path());
    const tExperimentCatalogue catalogue = load({
        "1=scenario\\001scn.ini", // Windows separators
        "2=.\\scenario\\002scn.ini",
        "3= other.ini ",                            // blanks around the path
        "4=" + dir.filePath("scenario/001scn.ini"), // absolute
        "5=scenario/../other.ini",
    });
    EXPECT_EQ(ids(catalogue), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(catalogue.Find(5)->Name, "Другая");
    // Backslashes become slashes, and the relative path is joined to the given folder.
    EXPECT_EQ(CatalogueFile::ResolvePath("/opt/v", "scenario\\012scn.ini"), "/opt/v/scenario/012scn.ini");
}

TEST_F(CatalogueFileTest, ScenarioErrorsAreReportedAndTheLoadGoesOn)
{
    // The entry's AltSensor names its own model, which Load reports as a circular link under work
    // key 9.
    WriteCp1251Lines(dir.filePath("bad.ini"),
                     {"[General]", "Name=Плохая", "SensorCount=1", "[Sensor0]", "Name=M", "AltSensor=M"});
    const tExperimentCatalogue catalogue = load({"9=bad.ini", "10=other.ini"});
    EXPECT_EQ(errors, QStringList{"Experiment 9 error: Circular link detected!"});
    // The faulty work is still kept, and the later line still loads.
    EXPECT_EQ(ids(catalogue), (std::vector<int>{9, 10}));
    EXPECT_EQ(catalogue.Find(9)->Name, "Плохая");
}

TEST_F(CatalogueFileTest, UnreadableCatalogueFileThrows)
{
    EXPECT_THROW(CatalogueFile::Load(dir.path(), "missing.txt", {}), EFOpenError);
    // EXPECT_THROW discards the exception, so a second call is needed to inspect the message for
    // the full path.
    try {
        CatalogueFile::Load(dir.path(), "missing.txt", {});
    } catch (const EFOpenError &e) {
        EXPECT_TRUE(e.message().contains(dir.filePath("missing.txt"))) << e.message();
    }
}

TEST_F(CatalogueFileTest, EmptyCatalogueFile)
{
    EXPECT_TRUE(load({}).IsEmpty());
}
