// The chooser's tree of works and groups, built from the catalogue without widgets.
#include "catalogue/ExperimentTree.h"
#include "CatalogueTestSupport.h"
#include "catalogue/BuiltinCatalogue.h"

namespace
{

// Put gives the record for the ID to fill in; a record left without sensors counts as a group.
void addGroup(tExperimentCatalogue &catalogue, int id, int parent, const QString &name, bool visible = true)
{
    tMyExperiment &record = catalogue.Put(id);
    record.ParentID = parent;
    record.Name = name;
    record.Visible = visible;
}

// One default sensor is enough to make the record a work instead of a group.
void addWork(tExperimentCatalogue &catalogue, int id, int parent, const QString &name)
{
    addGroup(catalogue, id, parent, name);
    catalogue.Find(id)->Sensors.resize(1);
}

// "text(child, child)" for a node list, so a whole tree compares as one string.
QString outline(const std::vector<tExperimentTreeNode> &nodes)
{
    // Groups get a leading "+", so a work and a group with the same title would not compare equal.
    QStringList parts;
    for (const tExperimentTreeNode &node : nodes) {
        QString part = QStringLiteral("%1%2").arg(node.Group ? "+" : "").arg(node.Text);
        if (!node.Children.empty())
            part += "(" + outline(node.Children) + ")";
        parts << part;
    }
    return parts.join(", ");
}

} // namespace

TEST(ExperimentTree, GroupsFollowTheOrderOfTheNumbers)
{
    tExperimentCatalogue catalogue;
    addGroup(catalogue, 1, -1, "G1");
    addGroup(catalogue, 2, 1, "G2");
    addGroup(catalogue, 3, -1, "G3"); // stands under G1: only one level up from G2
    EXPECT_EQ(outline(BuildExperimentTree(catalogue)), "+G1(+G2, +G3)");
}

// Works whose group is hidden, missing or not yet read stand at the top; under each parent the
// nodes follow their titles, not their IDs, so work 23 " 1." comes before work 11 " 2.".
TEST(ExperimentTree, WorksStandUnderTheirGroupOrAtTheTop)
{
    tExperimentCatalogue catalogue;
    addWork(catalogue, 5, 10, "11. Before its group"); // the group has no node yet
    addGroup(catalogue, 10, -1, "Механика");
    addWork(catalogue, 11, 10, " 2. Маятник");
    addWork(catalogue, 12, 10, "10. Блок");
    addGroup(catalogue, 20, -1, "Hidden", false);
    addWork(catalogue, 21, 20, " 3. Under a hidden group");
    addWork(catalogue, 22, 99, " 4. Under a missing group");
    addWork(catalogue, 23, 10, " 1. Back to a group above");
    EXPECT_EQ(outline(BuildExperimentTree(catalogue)),
              " 3. Under a hidden group,  4. Under a missing group, 11. Before its group,"
              " +Механика( 1. Back to a group above,  2. Маятник, 10. Блок)");
}

TEST(ExperimentTree, OnlyNumberedTitlesOfWorksAreShown)
{
    struct Case {
        const char *title;
        bool shown;
    };
    // In every case a shown title has a dot as its third character and a hidden one does not,
    // whether the first two are digits or not.
    const std::vector<Case> cases = {
        {" 8. Адиабата", true}, {"12. Резонанс", true},  {"8. Адиабата", false},
        {"Без номера", false},  {"123. Длинный", false}, {"ab.c", true},
    };
    for (const Case &c : cases) {
        tExperimentCatalogue catalogue;
        addWork(catalogue, 1, -1, QString::fromUtf8(c.title));
        // The size counts only the top-level nodes, which is the single work or nothing.
        EXPECT_EQ(BuildExperimentTree(catalogue).size(), c.shown ? 1u : 0u) << c.title;
    }
    // A record without sensors is a group whatever its title, and hidden records are left out.
    tExperimentCatalogue catalogue;
    addGroup(catalogue, 1, -1, "Без номера");
    addGroup(catalogue, 2, -1, "Скрытая", false);
    EXPECT_EQ(outline(BuildExperimentTree(catalogue)), "+Без номера");
}

// The built-in catalogue shows its sixteen numbered works, starting with ID 100; the loop checks
// that each neighbouring pair is in ExperimentNodeLess order.
TEST(ExperimentTree, BuiltInWorksShowTheNumberedOnesSorted)
{
    tExperimentCatalogue catalogue;
    FillBuiltinCatalogue(catalogue);
    const std::vector<tExperimentTreeNode> tree = BuildExperimentTree(catalogue);
    ASSERT_EQ(tree.size(), 16u);
    EXPECT_EQ(tree.front().Text, " 1. Измерение ускорения свободного падения тела");
    EXPECT_EQ(tree.front().ID, 100);
    EXPECT_EQ(tree[8].Text, " 9. Измерение электроемкости конденсатора по кривым его разрядки");
    EXPECT_EQ(tree.back().Text, "16. Изучение интерференции лазерного излучения на двух щелях");
    for (std::size_t i = 1; i < tree.size(); ++i)
        EXPECT_TRUE(ExperimentNodeLess(tree[i - 1], tree[i]));
}

TEST(ExperimentTree, EmptyCatalogue)
{
    // An empty catalogue gives no nodes at all.
    EXPECT_TRUE(BuildExperimentTree(tExperimentCatalogue()).empty());
}
