// The lesson a new user starts from the README: the program against the classroom hub that
// `run.sh --emulate` starts, the real sensor-emulator with the arguments of
// scripts/emulated-hub.args. Both windows measure without an error box and export believable
// values; each laboratory work the README names is chosen, measured and stopped, its points
// reach the processing table, and no window or command goes to the hub's empty ports.
// Pictures of the runs go to screenshots/ in the test build folder.
#include "ShellFixture.h"

#include "catalogue/ExperimentFM.h"
#include "catalogue/MainDM.h"
#include "measure/MeasureMDIFM.h"
#include "platform/plot/PlotAxis.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"
#include "sensors/scopes/R541FM.h"
#include "shell/MainFM.h"
#include "shell/WindowFactory.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cmath>
#include <memory>

namespace
{

const QString kSourceDir = QStringLiteral(VELTRIN_TEST_DATA_DIR "/../..");
const QString kBinDir = QStringLiteral(VELTRIN_BIN_DIR);

// The works the README names, by their ids in the shipped catalogue.
const int kWorks[] = {15, 17};

// The emulator's arguments as run.sh reads them: one a line, blank and # lines skipped.
QStringList EmulatedHubArguments()
{
    QFile file(kSourceDir + QStringLiteral("/scripts/emulated-hub.args"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            arguments.append(QString::fromUtf8(line));
    }
    return arguments;
}

// The settings run.sh gives the program: those of build/bin without UseCDC and SerialPorts,
// then the serial search on and the emulator's port. The FTDI search stays off so that the
// test never touches an adapter of the machine.
QStringList DemoSettings(const QString &port)
{
    QFile file(kBinDir + QStringLiteral("/Veltrin.cfg"));
    QStringList settings;
    if (file.open(QIODevice::ReadOnly)) {
        static const QRegularExpression replaced(QStringLiteral("^(UseCDC|SerialPorts|UseFTDI)="),
                                                 QRegularExpression::CaseInsensitiveOption);
        for (const QString &line : QString::fromLatin1(file.readAll()).split(QRegularExpression("\r?\n"))) {
            if (!line.isEmpty() && !replaced.match(line).hasMatch())
                settings.append(line);
        }
    }
    settings << QStringLiteral("UseFTDI=0") << QStringLiteral("UseCDC=1")
             << QStringLiteral("SerialPorts=") + port;
    return settings;
}

void CopyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), to + QLatin1Char('/') + name);
}

// Rows of numbers of a window's export (tab-separated; header lines skipped), by column.
QList<QList<double>> ExportColumns(TfmMeasureMDI &window)
{
    QStringList lines;
    window.GetDataAsText(lines);
    QList<QList<double>> columns;
    for (const QString &line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        QList<double> row;
        for (QString cell : cells) {
            bool ok = false;
            const double value = cell.replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
            if (!ok)
                break;
            row.append(value);
        }
        if (row.size() != cells.size())
            continue;
        if (columns.size() < row.size())
            columns.resize(row.size());
        for (int c = 0; c < row.size(); ++c)
            columns[c].append(row[c]);
    }
    return columns;
}

// The main window as it stands, with its top-level windows (the processing window) painted
// where they are on the screen.
void SavePicture(TfmMain &main, const QList<QWidget *> &overWindows, const QString &name)
{
    QImage picture = main.grab().toImage();
    {
        QPainter painter(&picture);
        for (QWidget *window : overWindows) {
            if (!window || !window->isVisible())
                continue;
            const QPoint at = window->mapToGlobal(QPoint(0, 0)) - main.mapToGlobal(QPoint(0, 0));
            painter.drawPixmap(at, window->grab());
            painter.setPen(Qt::darkGray);
            painter.drawRect(QRect(at, window->size()).adjusted(-1, -1, 0, 0));
        }
    }
    const QString folder = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name;
    EXPECT_TRUE(picture.save(file));
    std::printf("screenshot: %s\n", qPrintable(file));
}

// The sensor-list indexes of the measurement windows shown in the MDI area.
class ShownWindows : public QObject
{
public:
    QSet<int> tags;
    QStringList titles;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            auto *child = static_cast<QChildEvent *>(event)->child();
            auto *window = qobject_cast<QMdiSubWindow *>(child);
            if (auto *measure = window ? qobject_cast<TfmMeasureMDI *>(window->widget()) : nullptr) {
                tags.insert(measure->Tag);
                titles.append(window->windowTitle());
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

class DemoLessonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QStringList arguments = EmulatedHubArguments();
        ASSERT_FALSE(arguments.isEmpty());
        emulator.start(kBinDir + QStringLiteral("/sensor-emulator"), arguments);
        ASSERT_TRUE(emulator.waitForReadyRead(10000)) << qPrintable(emulator.readAllStandardError());
        const QString port = QString::fromLocal8Bit(emulator.readLine()).trimmed();
        ASSERT_FALSE(port.isEmpty());

        folder = std::make_unique<TestProgramFolder>(DemoSettings(port));
        QFile::copy(kBinDir + QStringLiteral("/experiments.txt"),
                    folder->path(QStringLiteral("experiments.txt")));
        QFile::copy(kBinDir + QStringLiteral("/Template.rtf"), folder->path(QStringLiteral("Template.rtf")));
        CopyFolder(kBinDir + QStringLiteral("/scenario"), folder->path(QStringLiteral("scenario")));

        dmMain = new TdmMain;
        main = std::make_unique<TfmMain>();
        main->SetSensorWindows(std::make_unique<WindowFactory>());
        main->resize(1400, 900);
        main->show();
        // Every window the program ever shows for a line is recorded, also one closed again
        // at once: none may be for an empty port.
        main->MdiArea()->viewport()->installEventFilter(&watch);
        main->acMeasureConnectExecute();
    }
    void TearDown() override
    {
        main.reset();
        delete dmMain;
        dmMain = nullptr;
        // The emulator reports at its end every command that went to an empty port.
        emulator.terminate();
        EXPECT_TRUE(emulator.waitForFinished(5000));
        const QString report = QString::fromLocal8Bit(emulator.readAllStandardError());
        EXPECT_FALSE(report.contains(QStringLiteral("empty port"))) << report.toStdString();
    }

    TfmMeasureMDI *Window(int port) const { return main->FindMeasureWindow(port); }
    XYLine *Curve(int port) const
    {
        TfmMeasureMDI *window = Window(port);
        return window ? window->findChild<XYLine *>(QStringLiteral("Line0")) : nullptr;
    }

    // Every box the program showed, as a failure of the test.
    void ExpectNoBox(const char *when)
    {
        for (const ShownBox &box : BoxRecorder::boxes())
            ADD_FAILURE() << when << ": " << box.caption.toStdString() << ": " << box.text.toStdString();
        BoxRecorder::boxes().clear();
    }
    void ExpectNoWindowForEmptyPorts()
    {
        for (int port : {1, 3}) {
            EXPECT_EQ(Window(port), nullptr) << "port " << port;
            EXPECT_FALSE(watch.tags.contains(port)) << "port " << port;
            watch.tags.remove(port);
        }
    }

    void ChooseWork(int id)
    {
        bool found = false;
        OnNextModal([id, &found](QWidget *modal) {
            auto *chooser = qobject_cast<TfmExperiment *>(modal);
            ASSERT_NE(chooser, nullptr);
            for (QTreeWidgetItemIterator it(chooser->tvExperiments); *it; ++it) {
                chooser->tvExperiments->setCurrentItem(*it);
                if (chooser->SelectedID() == id) {
                    found = true;
                    break;
                }
            }
            chooser->accept();
        });
        main->Action(QStringLiteral("acMeasureChooseExperiment"))->trigger();
        ASSERT_TRUE(found) << "work " << id;
        ASSERT_EQ(main->GetExperimentID(), id);
    }

    // Starts, waits until the windows on `ports` have drawn `points` points, and stops.
    void Measure(const QList<int> &ports, int points)
    {
        main->Action(QStringLiteral("acMeasureStart"))->trigger();
        ASSERT_TRUE(main->Action(QStringLiteral("acMeasureStop"))->isEnabled());
        const bool drawn = WaitUntil(
            [&] {
                for (int port : ports) {
                    XYLine *curve = Curve(port);
                    if (!curve || curve->Count() < points)
                        return false;
                }
                return true;
            },
            30000);
        for (int port : ports)
            EXPECT_TRUE(drawn && Curve(port))
                << "port " << port << ": " << (Curve(port) ? Curve(port)->Count() : -1);
    }
    void Stop() { main->Action(QStringLiteral("acMeasureStop"))->trigger(); }

    // The thermometer's export: times rising, temperatures of a room.
    void ExpectRoomTemperatures()
    {
        TfmMeasureMDI *thermometer = Window(0);
        ASSERT_NE(thermometer, nullptr);
        const QList<QList<double>> columns = ExportColumns(*thermometer);
        ASSERT_EQ(columns.size(), 2);
        ASSERT_GE(columns[1].size(), 20);
        for (int i = 0; i < columns[1].size(); ++i) {
            EXPECT_GE(columns[1][i], 15.0) << "row " << i;
            EXPECT_LE(columns[1][i], 35.0) << "row " << i;
            if (i > 0) {
                EXPECT_GT(columns[0][i], columns[0][i - 1]) << "row " << i;
            }
        }
    }
    // The oscilloscope's export: the sweep's time and each channel in volts, within the
    // input range and not all zero.
    void ExpectSweepsInVolts()
    {
        TfmMeasureMDI *scope = Window(2);
        ASSERT_NE(scope, nullptr);
        const QList<QList<double>> columns = ExportColumns(*scope);
        ASSERT_GE(columns.size(), 2);
        ASSERT_GE(columns[1].size(), 50);
        for (int c = 1; c < columns.size(); ++c) {
            double largest = 0;
            for (double volts : columns[c]) {
                EXPECT_LE(std::abs(volts), 50.0) << "column " << c;
                largest = std::max(largest, std::abs(volts));
            }
            EXPECT_GT(largest, 0.05) << "column " << c;
        }
    }

    BoxRecorder boxes;
    QProcess emulator;
    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<TfmMain> main;
    ShownWindows watch;
};

} // namespace

TEST_F(DemoLessonTest, BothWindowsMeasureAndTheNamedWorksRunEndToEnd)
{
    // The search lists the hub's four ports and opens the windows of its two sensors.
    ASSERT_EQ(main->SensorList()->topLevelItemCount(), 4);
    ASSERT_NE(Window(0), nullptr);
    ASSERT_NE(Window(2), nullptr);
    EXPECT_EQ(Window(0)->ModelCode, QStringLiteral("D377"));
    EXPECT_EQ(Window(2)->ModelCode, QStringLiteral("R541"));
    ExpectNoWindowForEmptyPorts();
    ExpectNoBox("search");
    // The sensors name what they measure in Russian.
    for (const auto &[port, caption] : {std::pair{0, "Температура, °C"}, std::pair{2, "Напряжение"}}) {
        auto *plot = Window(port)->findChild<XYPlot *>();
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->LeftAxis()->Caption(), QString::fromUtf8(caption)) << "port " << port;
    }

    main->Action(QStringLiteral("acWindowTileVertical"))->trigger();
    Measure({0, 2}, 40);
    SavePicture(*main, {}, QStringLiteral("demo-lesson-free.png"));
    Stop();
    ExpectNoBox("free measurement");
    ExpectRoomTemperatures();
    ExpectSweepsInVolts();

    for (int work : kWorks) {
        SCOPED_TRACE("work " + std::to_string(work));
        ChooseWork(work);
        ExpectNoBox("choosing the work");
        ExpectNoWindowForEmptyPorts();
        auto *scope = qobject_cast<TfmR541 *>(Window(2));
        ASSERT_NE(scope, nullptr);
        EXPECT_EQ(scope->SensorCode, QStringLiteral("R541"));

        Measure({2}, 50);
        ExpectNoBox("measuring");
        Stop();
        ExpectNoBox("stopping");
        ExpectSweepsInVolts();
        // Points of the sweep on the screen into the work's table, as the user sends them
        // with the channel buttons shown after Stop.
        ASSERT_TRUE(scope->bb1->isVisible());
        // A click on the sweep places the time marker whose values the buttons send.
        scope->Plot0MouseUp(Qt::LeftButton, scope->Plot0->width() / 5, scope->Plot0->height() / 2);
        for (int channel : {1, 2}) {
            // Where the window offers the table's columns, the user picks the channel's one.
            const int column = scope->cbChoose->findData(QStringLiteral("_R541_%1").arg(channel));
            if (!scope->cbChoose->isHidden() && column >= 0)
                scope->cbChoose->setCurrentIndex(column);
            (channel == 1 ? scope->bb1 : scope->bb2)->click();
        }
        ExpectNoBox("sending points");

        TfmProcess *process = main->ProcessWindow();
        ASSERT_NE(process, nullptr);
        RecordTable &table = *process->jvmdTable;
        ASSERT_GE(table.RecordCount(), 1);
        // The oscilloscope's columns hold volts of the sweeps, and every column of a channel
        // got one.
        int filled = 0;
        for (const QString &name :
             {QStringLiteral("_R541"), QStringLiteral("_R541_1"), QStringLiteral("_R541_2")}) {
            const int field = table.FieldIndex(name);
            if (field < 0)
                continue;
            bool any = false;
            for (int row = 0; row < table.RecordCount(); ++row) {
                if (!table.ValueAt(row, field).isValid())
                    continue;
                any = true;
                EXPECT_LE(std::abs(table.AsFloatAt(row, field)), 5.0) << qPrintable(name) << " row " << row;
            }
            EXPECT_TRUE(any) << qPrintable(name);
            filled += any;
        }
        EXPECT_GE(filled, 1);
        // The processing window at the lower right of the main window, as a user moves it
        // to see the oscilloscope beside it.
        const QRect area = main->geometry();
        process->move(area.right() - process->frameGeometry().width() - 20,
                      area.bottom() - process->frameGeometry().height() - 40);
        WaitUntil([] { return false; }, 300);
        SavePicture(*main, {process}, QStringLiteral("demo-lesson-work-%1.png").arg(work));
        ExpectNoWindowForEmptyPorts();
    }
    ExpectNoBox("the end");
}
