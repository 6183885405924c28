// The built-in set of works: titles, sensor entries, section sizes and the processing
// templates that are known line for line.
#include "catalogue/BuiltinCatalogue.h"
#include "CatalogueTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <array>
#include <map>

namespace
{

// One expected work: its key, its UTF-8 title, its sensor names in entry order, and the line
// counts of its six sections in the order of kSections.
struct WorkRow {
    int key;
    const char *name;
    QStringList sensors;
    std::array<int, 6> counts; // Measure, Process, Table, Statistic, SourceData, TempData
};

// Listed in key order. Keys 0 to 22, 24 to 26 and 100 make 27 works, and 23 is absent.
const std::vector<WorkRow> kWorks = {
    {0, "Кинематика и динамика поступательного движения", {"G348"}, {0, 29, 19, 19, 1, 0}},
    {1, "Определение скорости тела методом баллистического маятника", {"G347", "V341"}, {0, 3, 32, 30, 0, 0}},
    {2, "Соударение шаров", {"G341"}, {0, 0, 0, 0, 0, 0}},
    {3,
     "Измерение ускорения свободного падения с помощью метематическогои физического маятников",
     {"G347"},
     {0, 2, 17, 0, 0, 0}},
    {4, "Динамика вращательного движения", {"G547"}, {0, 23, 19, 30, 0, 0}},
    {5, "Движение электронов в магнитном поле", {"E747", "V841", "CAMERA"}, {3, 23, 30, 0, 0, 0}},
    {6, "Исследование изохорного процесса", {"K347"}, {0, 38, 19, 0, 0, 0}},
    {7, " 8. Изучение адиабатного процесса", {"Y547"}, {0, 4, 43, 49, 1, 0}},
    {8, " 5. Исследование теплообмена между двумя жидкостями", {"D347", "D347"}, {1, 41, 54, 0, 5, 0}},
    {9, " 2. Изучение динамики движения связанных грузов на блоке", {"G347", "Q347"}, {0, 28, 66, 41, 2, 0}},
    {10,
     " 3. Исследование преобразования энергии при движении связанных грузов на блоке",
     {"G347"},
     {0, 44, 37, 0, 2, 2}},
    {11, "Уравнение состояния (изохора)", {"K347"}, {0, 47, 66, 31, 2, 0}},
    {12, " 7. Проверка уравнения состояния газа", {"Y547", "D347"}, {0, 53, 66, 31, 2, 0}},
    {13, " 4. Изучение колебания груза на пружинах разной жесткости", {"Q347"}, {0, 63, 25, 19, 1, 0}},
    {14, "12. Изучение резонанса в колебательном контуре", {"R541"}, {0, 20, 55, 0, 2, 0}},
    {15, " 9. Измерение электроемкости конденсатора по кривым его разрядки", {"R541"}, {0, 29, 31, 54, 1, 0}},
    {16,
     "11. Изучение индуктивности и омического сопротивления катушки в цепи переменного тока",
     {"R541"},
     {0, 27, 66, 0, 1, 0}},
    {17,
     "10. Изучение емкостного сопротивления конденсатора в цепи переменного тока",
     {"R541"},
     {0, 51, 80, 0, 1, 0}},
    {18,
     "13. Изучение преломления света на границе раздела воздух -- оргстекло",
     {"CAMERA"},
     {1, 23, 64, 0, 0, 0}},
    {19, "14. Изучение спектров излучения лазера и белого светодиода", {"CAMERA"}, {1, 6, 54, 25, 1, 0}},
    {20, "16. Изучение интерференции лазерного излучения на двух щелях", {"CAMERA"}, {1, 5, 54, 19, 1, 0}},
    {21,
     "15. Изучение спектров излучения красного и инфракрасного светодиодов",
     {"CAMERA"},
     {1, 6, 54, 25, 1, 0}},
    {22,
     " 6. Изучение взаимосвязи между давлением и объемом газа при постоянной температуре",
     {"Y547"},
     {0, 76, 47, 0, 2, 0}},
    {24, "Исследование изобарного процесса", {"V627-1", "V627-2"}, {0, 77, 25, 0, 0, 0}},
    {25, "Исследование изотермического процесса", {"Y541", "V647"}, {0, 77, 19, 0, 0, 0}},
    {26, "Определение теплопроводности воздуха", {"D141", "R647"}, {0, 0, 0, 0, 0, 0}},
    {100, " 1. Измерение ускорения свободного падения тела", {"G347"}, {0, 25, 19, 25, 0, 0}},
};

// Any name other than the first five falls through to TempData, so a misspelt section name reads
// TempData without complaint.
const tNameValueList &section(const tMyExperiment &work, const QString &name)
{
    if (name == "Measure")
        return work.Measure;
    if (name == "Process")
        return work.Process;
    if (name == "Table")
        return work.Table;
    if (name == "Statistic")
        return work.Statistic;
    if (name == "SourceData")
        return work.SourceData;
    return work.TempData;
}

// Same order as WorkRow::counts, so index s addresses both.
const QStringList kSections = {"Measure", "Process", "Table", "Statistic", "SourceData", "TempData"};

// Each call fills a fresh catalogue, so no test sees changes made by another.
tExperimentCatalogue builtin()
{
    tExperimentCatalogue catalogue;
    FillBuiltinCatalogue(catalogue);
    return catalogue;
}

} // namespace

TEST(BuiltinCatalogue, WorksTitlesSensorsAndSectionSizes)
{
    const tExperimentCatalogue catalogue = builtin();
    // A matching count alone could hide a wrong set of keys; the check on 23 and the per-row Find
    // below pin the keys themselves.
    ASSERT_EQ(catalogue.Count(), int(kWorks.size()));
    EXPECT_FALSE(catalogue.Contains(23));
    // The catalogue iterates by key, so its last entry is the largest key, whatever the order of
    // insertion.
    EXPECT_EQ(std::prev(catalogue.end())->first, 100); // last in key order, though built before 22
    for (const WorkRow &row : kWorks) {
        // Adds the key to every failure reported inside this loop.
        SCOPED_TRACE(row.key);
        const tMyExperiment *work = catalogue.Find(row.key);
        ASSERT_NE(work, nullptr);
        EXPECT_EQ(work->ID, row.key);
        EXPECT_EQ(work->Name, QString::fromUtf8(row.name));
        EXPECT_EQ(work->ParentID, -1);
        EXPECT_TRUE(work->Visible);
        QStringList sensors;
        // Every entry, camera entries included, must have no alternatives and the default X and Y
        // formats.
        for (const tMySensor &sensor : work->Sensors) {
            sensors << sensor.Name;
            EXPECT_TRUE(sensor.AltSensor.isEmpty());
            EXPECT_TRUE(sensor.Alternatives.empty());
            EXPECT_EQ(sensor.FormatX, "0.0###");
            EXPECT_EQ(sensor.FormatY, "0.###");
        }
        EXPECT_EQ(sensors, row.sensors);
        // The streamed section name tells which of the six counts failed.
        for (int s = 0; s < kSections.size(); ++s)
            EXPECT_EQ(section(*work, kSections[s]).Count(), row.counts[std::size_t(s)]) << kSections[s];
    }
}

TEST(BuiltinCatalogue, SensorEntries)
{
    const tExperimentCatalogue catalogue = builtin();
    // Work key, entry index within Sensors, then the expected ID, Freq, Min, Max, MinX, MaxX and
    // number of Params lines.
    struct Row {
        int work, entry, id, freq;
        double min, max, minX, maxX;
        int params;
    };
    // Camera entries keep the default range; so do the abscissas not listed.
    const std::vector<Row> rows = {
        {0, 0, 3, 500, -0.1, 1.1, 0, 20, 1},       {1, 1, 1, 20000, 0, 280, 0, 20, 0},
        {4, 0, 2, 100000, 0, 3.14 * 10, 0, 20, 1}, {5, 2, 7, 20000, 0, 0, 0, 20, 0},
        {6, 0, 11, 100000, 50, 200, 0, 20, 3},     {7, 0, 12, 500, 50, 200, 0, 20, 4},
        {8, 0, 13, 100000, 20, 80, 0, 600, 1},     {8, 1, 13, 100000, 20, 80, 0, 600, 1},
        {9, 0, 0, 100, -0.1, 1, 0, 20, 0},         {12, 0, 12, 100000, 50, 200, 0, 20, 0},
        {12, 1, 12, 100000, 20, 80, 0, 20, 0},     {13, 0, 14, 10000, 0, 3.5, 0, 20, 1},
        {14, 0, 29, 500, -5, 5, 0, 2, 17},         {15, 0, 29, 50, -5, 5, 0, 2, 19},
        {16, 0, 29, 500, -5, 5, 0, 2, 16},         {18, 0, 7, 20000, 0, 0, 0, 20, 0},
        {22, 0, 12, 20000, 50, 200, 0, 30, 1},     {24, 1, 25, 1000, 0, 80, 0, 20, 1},
        {25, 0, 26, 1000, 50, 200, 0, 20, 1},      {26, 0, 26, 100000, 0, 70, 0, 20, 0},
        {26, 1, 16, 500, 0, 1200, 0, 20, 1},       {100, 0, 1, 100, -0.1, 1.1, 0, 20, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.work << "/" << row.entry);
        // at() throws instead of reading past the end when the work has fewer entries than the row
        // names.
        const tMySensor &sensor = catalogue.Find(row.work)->Sensors.at(std::size_t(row.entry));
        EXPECT_EQ(sensor.ID, row.id);
        EXPECT_EQ(sensor.Freq, row.freq);
        EXPECT_EQ(sensor.Min, row.min);
        EXPECT_EQ(sensor.Max, row.max);
        EXPECT_EQ(sensor.MinX, row.minX);
        EXPECT_EQ(sensor.MaxX, row.maxX);
        EXPECT_EQ(sensor.Params.Count(), row.params);
    }
    // Compared exactly: the double product 3.14 * 10 rounds to 31.400000000000002, not to the
    // double nearest 31.4. That is why the row for work 4 also writes it as a product.
    EXPECT_EQ(catalogue.Find(4)->Sensors[0].Max, 31.400000000000002);
    // Params keep their file order and are compared whole, line for line.
    EXPECT_EQ(catalogue.Find(11)->Sensors[0].Params.Lines(),
              QStringList({"T_MIN=-55", "T_MAX=120", "Average=1", "Page=1"}));
    EXPECT_EQ(catalogue.Find(15)->Sensors[0].Params.Lines(),
              QStringList({"Mode=1", "TimePerCell=5", "StartChannel=0", "StartLevel=0.1", "StartDirection=0",
                           "StartPosition=1", "Channel0=1", "DrawChannel0=1", "DrawZero0=1", "Gain0=2",
                           "ZeroPosition0=5", "SignalType0=0", "Channel1=1", "DrawChannel1=1", "DrawZero1=1",
                           "Gain1=2", "ZeroPosition1=5", "SignalType1=0", "Checked1=0"}));
    EXPECT_EQ(catalogue.Find(5)->Measure.Lines(),
              QStringList({"Sensor_E747_Window=Minimize", "Sensor_V841_Window=Minimize",
                           "Sensor_CAMERA_AutoOpen=True"}));
    EXPECT_EQ(catalogue.Find(8)->Measure.Lines(), QStringList({"UsePreProcess=True"}));
}

// The templates given in full, read from a file of the expected lines of each section.
TEST(BuiltinCatalogue, FullyKnownTemplatesLineForLine)
{
    QFile file(VELTRIN_TEST_DATA_DIR "/data/listed_templates.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<std::pair<int, QString>, QStringList> expected;
    std::pair<int, QString> current;
    // A header such as "[14 Table]" holds a key, one space and a section name. Every other
    // non-blank line not starting with '#' is appended to the current section, so an expected
    // section cannot contain an empty line.
    static const QRegularExpression header(QStringLiteral("^\\[(\\d+) (\\w+)\\]$"));
    // The Text open mode turns CRLF into '\n' on reading, so splitting on '\n' alone leaves no
    // stray '\r'.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QRegularExpressionMatch match = header.match(line);
        if (match.hasMatch())
            current = {match.captured(1).toInt(), match.captured(2)};
        else
            expected[current].append(line);
    }
    // 31 key-and-section pairs with at least one line. A header with no lines under it adds no
    // entry.
    ASSERT_EQ(expected.size(), 31u);

    const tExperimentCatalogue catalogue = builtin();
    for (int key : {0, 1, 7, 13, 14, 15, 19, 22, 24}) {
        const tMyExperiment &work = *catalogue.Find(key);
        // mid(1) skips Measure, so only Process through TempData are compared.
        for (const QString &name : kSections.mid(1)) {
            SCOPED_TRACE(testing::Message() << key << " " << name.toStdString());
            // operator[] yields an empty list for a pair the file does not name, so such a section
            // must be empty in the work.
            const QStringList want = expected[{key, name}];
            const QStringList &got = section(work, name).Lines();
            // A size mismatch ends the test before the indexed loop could read past the shorter
            // list.
            ASSERT_EQ(got.size(), want.size());
            for (int i = 0; i < got.size(); ++i)
                EXPECT_EQ(got[i], want[i]) << "line " << i;
        }
    }
}

// When a name occurs more than once in a section, Value answers with the first line carrying it.
// The expected values here are those first lines.
TEST(BuiltinCatalogue, RepeatedNamesAnswerWithTheirFirstLine)
{
    const tExperimentCatalogue catalogue = builtin();
    const tMyExperiment &work22 = *catalogue.Find(22);
    EXPECT_EQ(work22.Process.Value("Chart1_Function5"), "Y=A/X");
    EXPECT_EQ(work22.Process.Value("Chart1_Function5_InvX"), "1/:X");
    EXPECT_EQ(work22.Table.Value("_Linearization0_2_Caption"), "Z = 1/V^2");
    EXPECT_EQ(work22.Table.Value("_Linearization0_Count"), "3");
    EXPECT_EQ(catalogue.Find(24)->Process.Value("Chart0_Function5"), "Y=A/X");
    EXPECT_EQ(catalogue.Find(14)->Table.Value("CheckValuesCount"), "0");
    EXPECT_EQ(catalogue.Find(14)->Table.Value("CheckValues0_Caption"), " I =");
    EXPECT_EQ(catalogue.Find(15)->Process.Value("Chart0_FunctionCount"), "0");
    // The single blank is kept as the value, not trimmed away.
    EXPECT_EQ(catalogue.Find(7)->Table.Value("Field0_DisplayLabel"), " ");
    EXPECT_EQ(catalogue.Find(7)->SourceData.Lines(), QStringList{"V1, мл="});
}

// The works whose template lines were written for this program follow the rules of the
// ones known in full: every chart, column and footer block is complete and counted.
TEST(BuiltinCatalogue, EveryTemplateIsConsistent)
{
    const tExperimentCatalogue catalogue = builtin();
    for (const auto &[key, work] : catalogue) {
        SCOPED_TRACE(key);
        // A missing ChartCount counts as 0. Every index below the count must have all nine chart
        // keys.
        const int charts = work.Process.IntValue("ChartCount", 0);
        for (int i = 0; i < charts; ++i) {
            for (const char *suffix : {"_Name", "_X_Caption", "_X_Min", "_X_Max", "_Y_Caption", "_Y_Min",
                                       "_Y_Max", "_Points_X", "_Points_Y"})
                EXPECT_TRUE(work.Process.HasName(QStringLiteral("Chart%1").arg(i) + suffix)) << i << suffix;
        }
        // No name may exist at the count itself, so a chart block beyond the count fails the test.
        EXPECT_FALSE(work.Process.HasName(QStringLiteral("Chart%1_Name").arg(charts)));
        // Table and Statistic share one layout: FieldCount, the FieldN_ keys, and a footer count
        // per field.
        for (const tNameValueList *list : {&work.Table, &work.Statistic}) {
            const int fields = list->IntValue("FieldCount", 0);
            for (int i = 0; i < fields; ++i) {
                const QString prefix = QStringLiteral("Field%1_").arg(i);
                for (const char *suffix : {"Name", "Type", "ReadOnly", "Visible", "DisplayLabel"})
                    EXPECT_TRUE(list->HasName(prefix + suffix)) << prefix.toStdString() << suffix;
                const int footers = list->IntValue(prefix + "FooterCount", 0);
                for (int j = 0; j < footers; ++j)
                    EXPECT_TRUE(list->HasName(prefix + QStringLiteral("Footer%1_Type").arg(j)));
            }
            // A field block just past FieldCount would mean the count is too small.
            EXPECT_FALSE(list->HasName(QStringLiteral("Field%1_Name").arg(fields)));
        }
        for (const tNameValueList *list : {&work.Process, &work.Table, &work.Statistic}) {
            for (int i = 0; i < list->Count(); ++i) {
                // The name is compared with exact case here. The mode value is accepted in any
                // letter case.
                if (list->Name(i) == "tsTable.Mode") {
                    EXPECT_TRUE(QStringList({"APPEND", "EDIT", "REWRITE", "REWRITE_APPEND", "REWRITE_MULTI"})
                                    .contains(list->ValueAt(i).toUpper()));
                }
            }
        }
    }
}
