// The MDI child base: the close notice, the destroy hooks, and the two services that find
// processing-table columns by prefix and enter values into a grid's current row.
#include "MeasureWindowFixture.h"
#include "ProcessTableFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace
{

class MDIFMTest : public MeasureWindowTest
{
};

// Records the order of its destroy hooks.
class HookedWindow : public TfmMeasureMDI
{
public:
    explicit HookedWindow(QStringList *events) : m_events(events) {}
    void BeforeDestroy() override { m_events->append("BeforeDestroy"); }
    void SaveSettings() override { m_events->append("SaveSettings"); }

private:
    QStringList *m_events;
};

TEST_F(MDIFMTest, ClosingPostsTheTagUnlessTheMainWindowClosesItself)
{
    for (const bool notify : {true, false}) {
        notices.notices.clear();
        QStringList events;
        QMdiArea area;
        auto *window = new HookedWindow(&events);
        window->Tag = 7;
        QPointer<QMdiSubWindow> frame = area.addSubWindow(window);
        QPointer<QWidget> alive = window;
        window->NotifyOnClose = notify;
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const std::vector<PostedNotice> expected =
            notify ? std::vector<PostedNotice>{{AppMsg::MeasureWindowClosed, 7, 0}}
                   : std::vector<PostedNotice>{};
        EXPECT_EQ(notices.Of(AppMsg::MeasureWindowClosed), expected);
        EXPECT_EQ(events, QStringList({"BeforeDestroy", "SaveSettings"}));
        EXPECT_TRUE(alive.isNull());
        EXPECT_TRUE(frame.isNull());
    }
}

TEST_F(MDIFMTest, AWindowClosingItselfTakesItsFrameAlong)
{
    QMdiArea area;
    auto *window = new TfmMeasureMDI;
    QPointer<QMdiSubWindow> frame = area.addSubWindow(window);
    window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(notices.Of(AppMsg::MeasureWindowClosed).size(), 1u);
}

TEST_F(MDIFMTest, CollectTableFieldsTakesTheColumnsThatBeginWithThePrefix)
{
    FixtureTable table({"_T_D377", "_D377", "x", "_D377_1", "_D3770", "_d377", "_AMP_D377"});
    TableWindow window(&table);
    struct Case {
        const char *prefix;
        QStringList fields;
    };
    const Case cases[] = {
        {"_D377", {"_D377", "_D377_1", "_D3770"}},
        {"-_D-377-", {"_D377", "_D377_1", "_D3770"}},
        {"_T_D377", {"_T_D377"}},
        {"_", {"_T_D377", "_D377", "_D377_1", "_D3770", "_d377", "_AMP_D377"}},
        {"_Z", {}},
    };
    for (const Case &c : cases) {
        QStringList fields = {"kept"};
        window.CollectTableFields(&fields, c.prefix, false);
        EXPECT_EQ(fields, QStringList{"kept"} + c.fields) << c.prefix;
    }
    window.CollectTableFields(nullptr, "_D377", false); // no list: nothing to do

    TableWindow noTable(nullptr);
    QStringList fields;
    noTable.CollectTableFields(&fields, "_D377", false);
    EXPECT_TRUE(fields.isEmpty());
}

TEST_F(MDIFMTest, EnterGridValueFillsTheListedCellsInTurn)
{
    const QStringList list = {"a", "b", "c"};
    FixtureTable grid({"x", "a", "b", "c"});
    grid.selected = "x";
    for (double v : {1.0, 2.0, 3.0})
        TfmMDI::EnterGridValue(&grid, list, v);
    EXPECT_EQ(grid.row, (QMap<QString, double>{{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(grid.selected, "a"); // after the last, the first

    // Selection outside the list with every listed cell filled: the last one is overwritten.
    grid.selected = "x";
    TfmMDI::EnterGridValue(&grid, list, 9);
    EXPECT_EQ(grid.row["c"], 9);
    EXPECT_EQ(grid.selected, "a");

    // Selection outside the list: the first empty listed cell.
    FixtureTable partly({"a", "b", "c"});
    partly.row = {{"a", 5}};
    partly.selected = "x";
    TfmMDI::EnterGridValue(&partly, list, 6);
    EXPECT_EQ(partly.row["b"], 6);
    EXPECT_EQ(partly.selected, "c");

    // Not editing, or an empty list: nothing written or selected.
    FixtureTable idle({"a"});
    idle.editing = false;
    TfmMDI::EnterGridValue(&idle, list, 1);
    TfmMDI::EnterGridValue(&grid, {}, 1);
    EXPECT_TRUE(idle.row.isEmpty());
    EXPECT_EQ(grid.selected, "a");
}

} // namespace
