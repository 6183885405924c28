// The voltage oscilloscope's table button: a captured sweep in volts reaching a real
// processing window's table one point per click, as the series between the time markers,
// or as the time alone.
#include "catalogue/MyExperiment.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"
#include "processing/WorkFixture.h"
#include "sensors/scopes/R541FM.h"
#include "sensors/scopes/ScopeConversions.h"
#include "sensors/scopes/ScopeWindowFixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>
#include <stdexcept>

namespace
{

// Relays the window's commands to the scripted sensor and holds the processing window of
// the current work.
class ProcessLink : public MeasureHost
{
public:
    explicit ProcessLink(ScriptedHost &relay) : m_relay(relay) { MeasureHost::Set(this); }
    ~ProcessLink() override { MeasureHost::Set(&m_relay); }
    bool RelayCommand(TfmMeasureMDI &sender, const QString &command, int replySize) override
    {
        return m_relay.RelayCommand(sender, command, replySize);
    }
    QString SensorModelCode(int index) const override { return m_relay.SensorModelCode(index); }
    TfmProcess *ProcessWindow() const override { return process.get(); }
    void ExecuteProcessAction() override { ++actions; }

    std::unique_ptr<TfmProcess> process;
    int actions = 0;

private:
    ScriptedHost &m_relay;
};

const QStringList kColumns = {"N", "_T_R541", "_R541", "_AMP_R541", "_D347"};

// Sweep point i in ms: two channels are sampled 10 us apart, 150 samples before the
// trigger (1.5 ms).
double Ms(int i)
{
    return i * 0.01;
}
// Channel 1 reads code 1000 + i and channel 2 code 1100 + i at point i (i > 0), both on
// +-5 V around the middle of the plot.
double Volts1(int i)
{
    return CodeToVolts(5, 1000 + i);
}
double Volts2(int i)
{
    return CodeToVolts(5, 1100 + i);
}

class R541TransferTest : public ScopeWindowTest
{
protected:
    R541TransferTest() : link(host) {}

    // A window after a single shot on both channels, bound to the work's sensor R541.
    std::unique_ptr<TfmR541> Captured()
    {
        auto window = Make<TfmR541>("TfmR541", "R541");
        window->Params->cbFreq->setCurrentIndex(2);
        window->Params->cbMode->setCurrentIndex(1);
        window->Params->cbStartupPos->setCurrentIndex(3);
        window->SetupDevice();
        window->StartMeasure();
        const int n = window->PacketSize;
        window->ParseData(DecimalBlock(0, CodeSweep(0, 0, n)) + DecimalBlock(1, CodeSweep(0, 1, n)));
        window->StopMeasure();
        window->SensorCode = QStringLiteral("R541");
        EXPECT_EQ(window->Line1->Count(), n);
        EXPECT_EQ(window->Period, 10);
        EXPECT_EQ(window->HistorySize, 150);
        return window;
    }
    RecordTable &Open(const tMyExperiment &work)
    {
        link.process = std::make_unique<TfmProcess>();
        link.process->Setup(work);
        return *link.process->jvmdTable;
    }
    // Time markers as the user sets them: the right button the reference, the left one the
    // point.
    void Markers(TfmR541 &w, int reference, int point)
    {
        auto pixel = [&](int i) { return int(std::lround(w.Plot0->BottomAxis()->ValueToPixel(Ms(i)))); };
        w.Plot0MouseUp(Qt::RightButton, pixel(reference), 100);
        w.Plot0MouseUp(Qt::LeftButton, pixel(point), 100);
        ASSERT_EQ(w.StaticMarker0->Tag(), reference);
        ASSERT_EQ(w.LineMarker0->Tag(), point);
    }
    // Level markers 1 V apart on channel 1 (409.5 codes on +-5 V).
    static void Levels(TfmR541 &w)
    {
        w.hStaticMarker0->SetPosition(2048);
        w.hStaticMarker0->SetVisible(true);
        w.hLineMarker0->SetPosition(2457.5);
        w.hLineMarker0->SetVisible(true);
    }
    static void Tick(TfmR541 &w, QRadioButton *radio)
    {
        for (QRadioButton *r : {w.chTime, w.chChannel0, w.chChannel1}) {
            r->setAutoExclusive(false);
            r->setChecked(r == radio);
        }
    }
    static QVariant Cell(const RecordTable &t, int row, const QString &field)
    {
        return t.ValueAt(row, t.FieldByName(field));
    }
    bool ShowsTable() const
    {
        return link.process->isVisible() && link.process->pcProcess->currentWidget() == link.process->tsTable;
    }

    ProcessLink link;
};

// One point per click: a record with an empty cell of the sensor is filled, else a record is
// appended; time from the reference marker, value and amplitude in volts of the channel.
TEST_F(R541TransferTest, OnePointPerClickFillsAnOpenRecordOrAppends)
{
    auto window = Captured();
    RecordTable &t = Open(Work("Append", kColumns, 1));
    Markers(*window, 80, 100);
    Levels(*window);
    window->bb0->click();
    EXPECT_EQ(link.actions, 1);
    EXPECT_TRUE(ShowsTable());
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(Cell(t, 0, "N").toString(), "1");
    EXPECT_NEAR(Cell(t, 0, "_T_R541").toDouble(), Ms(100) - Ms(80), 1e-9);
    EXPECT_DOUBLE_EQ(Cell(t, 0, "_R541").toDouble(), Volts1(100));
    EXPECT_NEAR(Cell(t, 0, "_AMP_R541").toDouble(), 1, 1e-12);
    EXPECT_FALSE(Cell(t, 0, "_D347").isValid());

    // The blue marker hidden: the amplitude is the fuchsia marker's level alone.
    window->hStaticMarker0->SetVisible(false);
    window->bb0->click();
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_NEAR(Cell(t, 1, "_AMP_R541").toDouble(), CodeToVolts(5, 2457.5), 1e-12);

    // Channel 2 without level markers: no amplitude is made up, and the next click still
    // appends rather than writing over the record whose amplitude cell stayed empty.
    Tick(*window, window->chChannel1);
    window->hLineMarker0->SetVisible(false);
    window->bb0->click();
    Markers(*window, 80, 120);
    window->bb0->click();
    ASSERT_EQ(t.RecordCount(), 4);
    EXPECT_DOUBLE_EQ(Cell(t, 2, "_R541").toDouble(), Volts2(100));
    EXPECT_FALSE(Cell(t, 2, "_AMP_R541").isValid());
    EXPECT_DOUBLE_EQ(Cell(t, 3, "_R541").toDouble(), Volts2(120));
    EXPECT_NEAR(Cell(t, 3, "_T_R541").toDouble(), Ms(120) - Ms(80), 1e-9);

    // A value column chosen by hand takes the value, but no time beside it.
    window->FillTableChooser();
    ASSERT_FALSE(window->cbChoose->isHidden());
    window->cbChoose->setCurrentIndex(window->cbChoose->findData("_R541"));
    window->bb0->click();
    ASSERT_EQ(t.RecordCount(), 5);
    EXPECT_FALSE(Cell(t, 4, "_T_R541").isValid());
    EXPECT_DOUBLE_EQ(Cell(t, 4, "_R541").toDouble(), Volts2(120));
    EXPECT_TRUE(RecordedBoxes().empty());
}

// Only the time ticked: the marker distance goes into the time column alone, in the table
// mode of one point per click only; with nothing ticked nothing is written.
TEST_F(R541TransferTest, TimeOnlyTransfer)
{
    auto window = Captured();
    RecordTable &t = Open(Work("Append", kColumns));
    Tick(*window, window->chTime);
    Markers(*window, 80, 130);
    window->bb0->click();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_NEAR(Cell(t, 0, "_T_R541").toDouble(), Ms(130) - Ms(80), 1e-9);
    EXPECT_FALSE(Cell(t, 0, "_R541").isValid());
    EXPECT_FALSE(Cell(t, 0, "_AMP_R541").isValid());

    // The reference hidden: the time counts from the trigger. The record's time cell is
    // filled, so a new record takes it.
    window->StaticMarker0->SetVisible(false);
    window->bb0->click();
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_NEAR(Cell(t, 1, "_T_R541").toDouble(), Ms(130) - 1.5, 1e-9);

    // A value column chosen by hand does not stop the time from reaching its column.
    window->cbChoose->addItem("_R541", "_R541");
    window->cbChoose->setCurrentIndex(0);
    window->cbChoose->show();
    window->bb0->click();
    ASSERT_EQ(t.RecordCount(), 3);
    EXPECT_NEAR(Cell(t, 2, "_T_R541").toDouble(), Ms(130) - 1.5, 1e-9);
    // The chooser shown with nothing chosen: a warning, and the table is not asked for.
    window->cbChoose->setCurrentIndex(-1);
    window->bb0->click();
    EXPECT_EQ(t.RecordCount(), 3);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].text, "Выберите ячейку таблицы для датчика.");
    EXPECT_EQ(link.actions, 3);
    window->cbChoose->hide();

    Tick(*window, nullptr);
    link.process->pcProcess->setCurrentIndex(0);
    window->bb0->click();
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_TRUE(ShowsTable());

    // The series modes take no time alone.
    Tick(*window, window->chTime);
    for (const char *mode : {"Rewrite", "Rewrite_Append"}) {
        RecordTable &series = Open(Work(mode, kColumns, 2));
        window->bb0->click();
        EXPECT_EQ(series.RecordCount(), 2) << mode;
        EXPECT_FALSE(Cell(series, 0, "_T_R541").isValid()) << mode;
    }
}

// The series between the markers: |difference| records from the earlier marker, whichever
// marker it is. Mode 2 empties the table and appends; mode 3 writes from the current record
// on and goes on in new records past the last one. The table's handlers are back afterwards
// and the after-post handler has run once.
TEST_F(R541TransferTest, SeriesBetweenTheMarkers)
{
    struct Case {
        const char *mode;
        int reference, point;
        int presetRows, currentRecord;
        int records;      // afterwards
        int firstWritten; // record of the first point
    } cases[] = {
        {"Rewrite", 10, 30, 0, 0, 20, 0},
        {"Rewrite", 30, 10, 0, 0, 20, 0},
        {"Rewrite_Append", 20, 24, 5, 3, 6, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        auto window = Captured();
        RecordTable &t = Open(Work(c.mode, kColumns, c.presetRows));
        if (c.currentRecord)
            t.SetRecNo(c.currentRecord);
        else {
            // A record written before: mode 2 must not keep it.
            t.Append();
            t.SetValue(t.FieldByName("_D347"), 7.0);
            t.Post();
        }
        int posts = 0, deletes = 0;
        t.AfterPost = [&posts](RecordTable &) { ++posts; };
        t.AfterDelete = [&deletes](RecordTable &) { ++deletes; };
        Markers(*window, c.reference, c.point);
        Levels(*window);
        window->bb0->click();

        ASSERT_EQ(t.RecordCount(), c.records);
        const int from = std::min(c.reference, c.point), count = std::abs(c.point - c.reference);
        for (int j = 0; j < count; ++j) {
            const int row = c.firstWritten + j, i = from + j;
            EXPECT_NEAR(Cell(t, row, "_T_R541").toDouble(), Ms(i) - Ms(c.reference), 1e-9) << j;
            EXPECT_DOUBLE_EQ(Cell(t, row, "_R541").toDouble(), Volts1(i)) << j;
            EXPECT_NEAR(Cell(t, row, "_AMP_R541").toDouble(), 1, 1e-12) << j;
            EXPECT_FALSE(Cell(t, row, "_D347").isValid()) << j;
        }
        for (int row = 0; row < c.firstWritten; ++row)
            EXPECT_FALSE(Cell(t, row, "_R541").isValid()) << row;
        for (int row = 0; row < c.presetRows; ++row)
            EXPECT_EQ(Cell(t, row, "N").toString(), QString::number(row + 1)) << row;
        EXPECT_EQ(posts, 1);
        EXPECT_EQ(deletes, 0);
        t.AfterDelete(t);
        EXPECT_EQ(deletes, 1);
        EXPECT_FALSE(t.ControlsDisabled());
        EXPECT_TRUE(ShowsTable());
    }
}

// Mode 2 on channel 2 empties the table too, and writes channel 2's volts.
TEST_F(R541TransferTest, SecondChannelSeriesEmptiesTheTable)
{
    auto window = Captured();
    RecordTable &t = Open(Work("Rewrite", {"_T_R541", "_R541", "_R541_2"}));
    t.Append();
    t.SetValue(t.FieldByName("_R541_2"), 3.0);
    t.Post();
    Tick(*window, window->chChannel1);
    Markers(*window, 40, 43);
    window->bb0->click();
    ASSERT_EQ(t.RecordCount(), 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_DOUBLE_EQ(Cell(t, j, "_R541").toDouble(), Volts2(40 + j));
        EXPECT_FALSE(Cell(t, j, "_R541_2").isValid());
    }
}

// A record refused in the middle of a series: the records before it stay, the table is
// left browsing with its handlers back, the after-post handler has run once, and the error
// is shown.
TEST_F(R541TransferTest, FailingSeriesKeepsWhatWasWritten)
{
    auto window = Captured();
    RecordTable &t = Open(Work("Rewrite", kColumns));
    int posts = 0, tries = 0;
    t.AfterPost = [&posts](RecordTable &) { ++posts; };
    const RecordTable::Event beforePost = t.BeforePost;
    t.BeforePost = [&](RecordTable &table) {
        if (++tries == 3)
            throw std::runtime_error("refused");
        if (beforePost)
            beforePost(table);
    };
    Markers(*window, 10, 20);
    window->bb0->click();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.State(), DataSetState::Browse);
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(t.ControlsDisabled());
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].text, "refused");
    EXPECT_TRUE(ShowsTable());
}

} // namespace
