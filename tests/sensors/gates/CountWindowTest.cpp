// The dose-rate and pulse-counter windows count the edges of their signal per interval;
// the distribution window tabulates, draws and saves the counts.
#include "measure/MeasureWindowFixture.h"
#include "measure/TableFM.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/InputQuery.h"
#include "processing/DataGrid.h"
#include "processing/RecordTable.h"
#include "sensors/SensorWindowClasses.h"
#include "sensors/gates/G147FM.h"
#include "sensors/gates/G187FM.h"
#include "sensors/gates/G187ProcessFM.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace
{

// One sample per byte (bit 4), for periods other than 100 and 200 us.
QByteArray samples(const std::vector<int> &states)
{
    // Each state becomes one byte on a fixed base, with bit 4 set only for a nonzero state, so {0,
    // 1} gives two bytes that differ in bit 4 alone.
    QByteArray bytes;
    for (int s : states)
        bytes += char(0x0C | (s ? 0x10 : 0));
    return bytes;
}

// `count` samples of a signal with one-sample pulses every `every` samples, from `first`.
std::vector<int> pulses(int count, int every, int first = 1)
{
    // Highs fall at first, first + every, and so on while below count; for example pulses(10, 4)
    // is high at samples 1, 5 and 9 and low elsewhere.
    std::vector<int> states(std::size_t(count), 0);
    for (int i = first; i < count; i += every)
        states[std::size_t(i)] = 1;
    return states;
}

// Fixture that builds a count window by class name and runs Init against the scripted host, with
// one frequency script for every test.
class CountWindowTest : public MeasureWindowTest
{
protected:
    // FREQ=? answers with the sample period in microseconds, so 12500 gives T = 12.5 ms. The model
    // goes into host slot 1 and Tag is set to 1 before Init, so the window and the scripted slot
    // agree. release hands ownership from the factory's pointer to the returned one.
    template <class T> std::unique_ptr<T> Make(const QString &className, const QString &model, int period)
    {
        host.replies = {{"MIN_FREQ=?", "100"}, {"MAX_FREQ=?", "100000"}, {"FREQ=?", QString::number(period)}};
        host.models[1] = model;
        std::unique_ptr<T> window(dynamic_cast<T *>(CreateSensorWindow(className).release()));
        EXPECT_NE(window, nullptr);
        window->Tag = 1;
        window->Init();
        window->resize(700, 500);
        return window;
    }
    // Held for the fixture's life so that exported numbers such as "20.0" are written with a dot.
    DotDecimalSeparator dot;
};

} // namespace

TEST_F(CountWindowTest, G147CountsRisesAndLongHighLevelsPerFortySeconds)
{
    // 3200 samples of 12.5 ms make the 40 s interval that one point stands for.
    auto w = Make<TfmG147>("TfmG147", "G147", 12500); // T = 12.5 ms, 3200 samples per interval
    w->StartMeasure();
    // Ten one-sample pulses (each shorter than 25 ms adds nothing at its fall), then a high
    // level held 11 samples = 0.1375 s: 1 at its rise and 5 at its fall.
    std::vector<int> states = pulses(100, 10);
    // Pads with lows up to sample 3000, after the ten pulses at 1, 11, ..., 91.
    states.resize(3000, 0);
    // Samples 2000 to 2010 inclusive make the 11-sample high level: 11 × 12.5 ms = 0.1375 s.
    for (int i = 2000; i < 2011; ++i)
        states[std::size_t(i)] = 1;
    // 3202 samples run just past the 3200 of the first interval, so that interval is closed and
    // its point is added.
    states.resize(3202, 0);
    // The first block stops at sample 1500, inside the interval, so no point exists yet; counts
    // must carry over into the next block.
    w->ParseData(samples(std::vector<int>(states.begin(), states.begin() + 1500)));
    EXPECT_EQ(w->Line1->Count(), 0);
    w->ParseData(samples(std::vector<int>(states.begin() + 1500, states.end())));
    ASSERT_EQ(w->Line1->Count(), 1);
    // The point stands at 20 s, half of the 40 s interval.
    EXPECT_EQ(w->Line1->X(0), 20);
    // 10 rises from the short pulses, plus 1 and 5 from the held level, make 16.
    EXPECT_EQ(w->Line1->Y(0), 16);
    // After the first point the time axis has already moved on to the next 40 s span.
    EXPECT_EQ(w->Plot0->BottomAxis()->Min(), 40);
    EXPECT_EQ(w->Plot0->BottomAxis()->Max(), 80);
    w->StopMeasure();
    QStringList lines;
    w->GetDataAsText(lines);
    // The export holds the heading and one row, with time written to one decimal.
    EXPECT_EQ(lines, (QStringList{"t, с\tD, мкР/ч", "20.0\t16"}));
}

TEST_F(CountWindowTest, G147DoseAxisFollowsTheNewPoint)
{
    // 4000 samples of 10 ms again make a 40 s interval.
    auto w = Make<TfmG147>("TfmG147", "G147", 10000); // T = 10 ms, 4000 samples per interval
    w->StartMeasure();
    // 134 rises in the first interval: more than a quarter span above 0..100, so the axis
    // centres on the point.
    w->ParseData(samples(pulses(4002, 30)));
    ASSERT_EQ(w->Line1->Count(), 1);
    EXPECT_EQ(w->Line1->Y(0), 134);
    // The axis keeps a span of 100 but centres it on 134, giving 84..184.
    EXPECT_EQ(w->Plot1->LeftAxis()->Min(), 134 - 50);
    EXPECT_EQ(w->Plot1->LeftAxis()->Max(), 134 + 50);
}

TEST_F(CountWindowTest, G187CountsPeriodsAndStopsTheProgramAfterTheChosenNumber)
{
    // The stop action lives on a main window under the name acMeasureStop, and stops counts how
    // often it is triggered.
    QMainWindow main;
    auto *stop = new QAction(&main);
    stop->setObjectName(QStringLiteral("acMeasureStop"));
    int stops = 0;
    QObject::connect(stop, &QAction::triggered, [&] { ++stops; });
    // With 100 samples per period, each period lasts 10 s, which is why the points stand at 10, 20
    // and 30.
    auto w = Make<TfmG187>("TfmG187", "G187", 100000); // T = 0.1 s, 100 samples per period
    w->setParent(&main);
    // The hook answers 3 to the prompt that starts with the count question and 2 to every other
    // prompt, so one hook serves both buttons.
    SetInputQueryHook([](const QString &, const QString &prompt, QString &value) {
        value = prompt.startsWith(QStringLiteral("Введите количество")) ? QStringLiteral("3")
                                                                        : QStringLiteral("2");
        return true;
    });
    w->sbCount->click();
    w->sbInterval->click();
    // Clears the hook so later prompts in other tests are not answered by this lambda.
    SetInputQueryHook(nullptr);
    EXPECT_EQ(w->lbeCount->text(), QStringLiteral("3"));

    w->StartMeasure();
    EXPECT_FALSE(w->sbCount->isEnabled());
    // One block that completes all periods at once: the run ends after the third.
    w->ParseData(samples(pulses(450, 20, 5)));
    EXPECT_EQ(w->Line1->XValues(), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(w->Line1->YValues(), (std::vector<double>{5, 5, 5}));
    // The stop is triggered through the event loop, so while ParseData is running no trigger has
    // happened yet.
    EXPECT_EQ(stops, 0); // not inside the data pump's call
    // Processing events delivers the queued stop, which triggers the action once.
    QCoreApplication::processEvents();
    EXPECT_EQ(stops, 1);
    EXPECT_NEAR(w->Plot0->BottomAxis()->Min(), 20, 1e-9);
    EXPECT_NEAR(w->Plot0->BottomAxis()->Max(), 30, 1e-9);
    w->StopMeasure();

    QStringList lines;
    w->GetDataAsText(lines);
    // With the interval of 2, periods 1 and 2 sum to 5 + 5 = 10; the third period alone makes no
    // row.
    EXPECT_EQ(lines, (QStringList{"Номер\tОтсчетов за период", "1\t10"}));
    // Detaches w from main so that only the unique_ptr deletes it.
    w->setParent(nullptr);
}

TEST_F(CountWindowTest, G187PeriodEntryRepeatsUntilAWholeNumber)
{
    auto w = Make<TfmG187>("TfmG187", "G187", 100000);
    // Zero and a non-number are refused and asked again, so the prompt appears three times before
    // "5" is accepted.
    QStringList answers = {"0", "abc", "5"};
    int asked = 0;
    SetInputQueryHook([&](const QString &caption, const QString &prompt, QString &value) {
        EXPECT_EQ(caption, QStringLiteral("Ввод данных"));
        EXPECT_EQ(prompt, QStringLiteral("Введите период измерений, с:"));
        ++asked;
        value = answers.takeFirst();
        return true;
    });
    w->sbEditPeriod->click();
    SetInputQueryHook(nullptr);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(w->lbePeriod->text(), QStringLiteral("5"));
    // With a 5 s period the time axis ends at 30, six periods.
    EXPECT_EQ(w->Plot1->BottomAxis()->Max(), 30);
    EXPECT_EQ(w->MaxX, 30);
}

TEST_F(CountWindowTest, DistributionTableBarsMeanAndAxis)
{
    TfmG187Process process(nullptr);
    // Counts 3, 5, 3, 3: the value 3 occurs three times (75.00 %) and 5 once (25 %); the first
    // line is a heading and is skipped.
    process.ShowDistribution({"Номер\tОтсчетов", "1\t3", "2\t5", "3\t3", "4\t3"});
    ASSERT_EQ(process.dbgeTable->rowCount(), 2);
    EXPECT_EQ(process.dbgeTable->item(0, 0)->text(), QStringLiteral("3"));
    EXPECT_EQ(process.dbgeTable->item(0, 2)->text(), QStringLiteral("75.00"));
    EXPECT_EQ(process.dbgeTable->item(1, 1)->text(), QStringLiteral("1"));
    // Each bar stands half a unit right of its count: 3 → 3.5 and 5 → 5.5.
    EXPECT_EQ(process.hist0->XValues(), (std::vector<double>{3.5, 5.5}));
    EXPECT_EQ(process.hist0->YValues(), (std::vector<double>{75, 25}));
    // The mean (3 + 5 + 3 + 3) / 4 = 3.5 is drawn half a unit right as well, at 4.0.
    EXPECT_EQ(process.lm0->Position(), 4.0);
    EXPECT_EQ(process.hist0->Caption(), QStringLiteral("Среднее = 3.5"));
    // The largest bar (5.5) lies inside the axis.
    EXPECT_EQ(process.Plot0->BottomAxis()->Max(), 6);
    EXPECT_EQ(process.Plot0->BottomAxis()->Ticks(), 7);
    // Once the bottom histogram is filled, the next processing goes to the top one.
    EXPECT_EQ(process.NextSeries(), process.hist1);

    // The next processing fills the top histogram; a header alone changes nothing.
    process.hist1->SetTag(2);
    // Counts 8 and 10 give bars at 8.5 and 10.5, and a mean of 9 gives the marker at 9.5.
    process.ShowDistribution({"Номер\tОтсчетов", "1\t8", "2\t10"});
    EXPECT_EQ(process.hist1->XValues(), (std::vector<double>{8.5, 10.5}));
    EXPECT_EQ(process.Plot0->TopAxis()->Max(), 12); // g = 6 periods of 2
    EXPECT_EQ(process.lm1->Position(), 9.5);
    process.ShowDistribution({"Номер\tОтсчетов"});
    // After the top histogram, the next series goes back to the bottom one.
    EXPECT_EQ(process.NextSeries(), process.hist0);
    EXPECT_GE(process.hist0->BarWidth(), 1);
}

TEST_F(CountWindowTest, DistributionSavesASpreadsheetAndAPictureOthersCanRead)
{
    TfmG187Process process(nullptr);
    process.resize(500, 400);
    process.show();
    // Shows the second page before drawing, so the plot is laid out when the picture is taken.
    process.pcProcess->setCurrentIndex(1);
    process.ShowDistribution({"Номер\tОтсчетов", "1\t3", "2\t5", "3\t3", "4\t3"});
    QCoreApplication::processEvents();
    EXPECT_EQ(process.sdData->defaultSuffix(), QStringLiteral("xls"));
    const QString xls = m_dir.filePath(QStringLiteral("d.xls"));
    const QString bmp = m_dir.filePath(QStringLiteral("d.bmp"));
    process.ExportTable(xls);
    process.ExportPicture(bmp);

    // An outside reader checks the files: xlrd reads the spreadsheet and PIL the picture, and each
    // prints what it finds.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xlrd\n"
                                 "from PIL import Image\n"
                                 "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                 "for r in range(s.nrows): print(s.row_values(r))\n"
                                 "print(s.cell(1, 0).ctype, s.cell(1, 2).ctype)\n"
                                 "i = Image.open(sys.argv[2]); print(i.format, i.size[0], i.size[1])\n"),
                  xls, bmp});
    // Waits up to 30 s; a hang or a missing interpreter or module fails here or at the exit code,
    // with stderr in the message.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList out =
        QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // xlrd's cell type 2 is a number, so the count and percentage cells are stored as numbers, not
    // text, and the BMP has exactly the plot's size.
    EXPECT_EQ(
        out,
        (QStringList{"['Число отсчетов', 'Количество измерений', 'Доля измерений, %']", "[3.0, 3.0, 75.0]",
                     "[5.0, 1.0, 25.0]", "2 2",
                     QStringLiteral("BMP %1 %2").arg(process.Plot0->width()).arg(process.Plot0->height())}));
}

TEST_F(CountWindowTest, G187TableShowsGroupSumsWithMeanAndSpread)
{
    auto w = Make<TfmG187>("TfmG187", "G187", 100000);
    // An interval of 3 sums the counts of every three periods into one table row.
    w->lbeInterval->setText(QStringLiteral("3"));
    w->StartMeasure();
    // Seven periods of 3, 5, 3, 5, 3, 5, 3 pulses: groups of three give 11 and 13; the
    // seventh period makes no group.
    QByteArray bytes;
    for (int count : {3, 5, 3, 5, 3, 5, 3})
        bytes += samples(pulses(100, 100 / count - 1, 5)).left(100);
    // Three more low samples run past the seventh period's end so that its point is added too.
    bytes += samples(std::vector<int>(3, 0));
    w->ParseData(bytes);
    w->StopMeasure();
    ASSERT_EQ(w->Line1->Count(), 7);
    QStringList lines;
    w->GetDataAsText(lines);
    // 3 + 5 + 3 = 11 and 5 + 3 + 5 = 13; the seventh period is left over.
    EXPECT_EQ(lines, (QStringList{"Номер\tОтсчетов за период", "1\t11", "2\t13"}));

    QString caption, footer0, footer1;
    int rows = -1;
    // The table opens modally, so the check runs from a zero timer inside its event loop and then
    // rejects it, which lets trigger return.
    QTimer::singleShot(0, [&] {
        auto *table = qobject_cast<TfmTable *>(QApplication::activeModalWidget());
        ASSERT_NE(table, nullptr);
        caption = table->windowTitle();
        rows = table->mteData->RecordCount();
        for (const GridFooter &f : table->DBGridEh1->Column(0).Footers)
            footer0 += f.Value + QLatin1Char('|');
        for (const GridFooter &f : table->DBGridEh1->Column(1).Footers)
            footer1 += f.Value + QLatin1Char('|');
        table->reject();
    });
    w->acToolsTable->trigger();
    EXPECT_EQ(caption, QStringLiteral("G187 - Таблица"));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(footer0, QStringLiteral("Среднее|СКО|"));
    // The mean of 11 and 13 is 12.0, written to one decimal.
    EXPECT_EQ(footer1, QStringLiteral("12.0|0.707|"));
}
