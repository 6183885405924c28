// Counts of a work's processing template beyond what the set-up editor writes, what the
// section holds or what any work can use mark the template as damaged; the shipped and
// built-in works pass.
#include "catalogue/TemplateCounts.h"
#include "CatalogueTestSupport.h"
#include "catalogue/BuiltinCatalogue.h"
#include "catalogue/ExperimentCatalogue.h"
#include "core/Exceptions.h"

namespace
{

// Builds a work named "Работа" whose Process, Table and Statistic sections hold the given
// key=value lines. The last two default to empty, so most cases name only the section under test.
tMyExperiment work(const QStringList &process, const QStringList &table = {}, const QStringList &stat = {})
{
    tMyExperiment w;
    w.Name = QStringLiteral("Работа");
    w.Process = tNameValueList(process);
    w.Table = tNameValueList(table);
    w.Statistic = tNameValueList(stat);
    return w;
}

} // namespace

TEST(TemplateCounts, BoundsOfEveryCount)
{
    // Holds one work and its expected key text. That text is split at its first space into the
    // section, such as "[Table]", and the key=value pair that the message must contain.
    struct Case {
        tMyExperiment work;
        QString key; // named in the message; empty when the template is sound
    };
    // Two named fields, so that keys on field 0 and field 1 both stand within FieldCount.
    const QStringList fields = {"FieldCount=2", "Field0_Name=a", "Field1_Name=b"};
    // Strings of the fixed limit and of one past it: a count of most passes and a count of over is
    // damaged, for each of the keyless counts tested below.
    const QString most = QString::number(kMaxTemplateItems), over = QString::number(kMaxTemplateItems + 1);
    const std::vector<Case> cases = {
        {work({"tsChart.TabVisible=True", "ChartCount=5"}), ""},
        {work({"tsChart.TabVisible=True", "ChartCount=2000000000"}), "[Process] ChartCount=2000000000"},
        {work({"tsChart.TabVisible=true", "ChartCount=6"}), "[Process] ChartCount=6"},
        // A hidden chart page leaves the number of charts unread.
        {work({"ChartCount=6"}), ""},
        {work({"tsChart.TabVisible=False", "ChartCount=2000000000"}), ""},
        {work({"tsChart.TabVisible=True", "ChartCount=-3"}), ""},
        {work({"tsChart.TabVisible=True", "ChartCount=99999999999999"}), ""}, // no integer: the default
        {work({"Chart0_FunctionCount=1", "Chart0_Function0=Y=A*X"}), ""},
        {work({"Chart0_X_TickCount=11"}), ""},
        {work({"Chart0_X_TickCount=1000000000"}), "[Process] Chart0_X_TickCount=1000000000"},
        {work({"Chart0_SumIntervalCount=2147483647"}), "[Process] Chart0_SumIntervalCount=2147483647"},
        {work({}, fields), ""},
        {work({}, {"FieldCount=100000", "Field0_Name=a"}), "[Table] FieldCount=100000"},
        {work({}, {"FieldCount=1", "FooterRowCount=6"}), "[Table] FooterRowCount=6"},
        {work({}, fields + QStringList{"Field1_FooterCount=9"}), "[Table] Field1_FooterCount=9"},
        {work({}, {}, {"FieldCount=7"}), "[Statistic] FieldCount=7"},
        // Counts whose items stand without keys of their own: preset rows, check frames,
        // curve types and linearization formulas, up to the fixed limit.
        {work({}, {"FieldCount=1", "RecordCount=" + most}), ""},
        {work({}, {"FieldCount=1", "RecordCount=" + over, "Data0=1"}), "[Table] RecordCount=" + over},
        {work({}, {}, {"RecordCount=" + most}), ""},
        {work({}, {}, {"RecordCount=2000000000"}), "[Statistic] RecordCount=2000000000"},
        {work({}, {"CheckValuesCount=" + most}), ""},
        {work({}, {"CheckValuesCount=" + over}), "[Table] CheckValuesCount=" + over},
        {work({"Chart0_FunctionCount=" + most, "Chart0_Function0=Y=A*X"}), ""},
        {work({"Chart0_FunctionCount=" + over}), "[Process] Chart0_FunctionCount=" + over},
        {work({}, {"_Linearization0_Count=" + most, "_Linearization0_0_Caption=Z"}), ""},
        {work({}, {"_Linearization0_Count=" + over}), "[Table] _Linearization0_Count=" + over},
    };
    // For a sound work, both the message and the throwing check stay quiet. For a damaged work,
    // the message names the work, the section and the key with its value, and CheckTemplateCounts
    // throws.
    for (const Case &c : cases) {
        const QString message = DamagedTemplateCount(c.work);
        // Labels a failure with the Process and Table lines of the case.
        SCOPED_TRACE(c.work.Process.Lines().join(' ') + " | " + c.work.Table.Lines().join(' '));
        if (c.key.isEmpty()) {
            EXPECT_EQ(message, "");
            EXPECT_NO_THROW(CheckTemplateCounts(c.work));
            continue;
        }
        // For "[Table] FooterRowCount=6" the section is "[Table]" and the key is
        // "FooterRowCount=6". The checks below look only for these pieces, not for the full
        // wording.
        const QString section = c.key.section(' ', 0, 0), key = c.key.section(' ', 1);
        EXPECT_TRUE(message.contains("\"Работа\"")) << message;
        EXPECT_TRUE(message.contains(section)) << message;
        EXPECT_TRUE(message.contains(key)) << message;
        EXPECT_THROW(CheckTemplateCounts(c.work), Exception);
    }
}

TEST(TemplateCounts, TheMessageNamesTheLimit)
{
    // Compares the whole message, in which %1 is filled from kMaxTemplateItems, so only a change
    // of wording fails it.
    const tMyExperiment rows = work({}, {"FieldCount=1", "Field0_Type=Float", "RecordCount=2000000000"});
    EXPECT_EQ(
        DamagedTemplateCount(rows),
        QStringLiteral("Шаблон работы \"Работа\" повреждён: в разделе [Table] RecordCount=2000000000, а "
                       "допустимо не больше %1.")
            .arg(kMaxTemplateItems));
}

TEST(TemplateCounts, EveryBuiltInWorkIsSound)
{
    // Fills a catalogue with the built-in works and checks each one; a failure names the id of the
    // work.
    tExperimentCatalogue catalogue;
    FillBuiltinCatalogue(catalogue);
    for (const auto &[id, w] : catalogue)
        EXPECT_EQ(DamagedTemplateCount(w), "") << id;
}
