// The four-input, two-input and single gate windows driven as the program drives them: made
// by class name, Init through a scripted sensor, the user's controls, stream blocks, and
// what they send, show and export.
#include "core/CapturedLog.h"
#include "measure/MeasureWindowFixture.h"
#include "platform/NumberFormat.h"
#include "platform/StringTable.h"
#include "platform/plot/XYPlot.h"
#include "sensors/SensorWindowClasses.h"
#include "sensors/gates/G341FM.h"
#include "sensors/gates/G347FM.h"
#include "sensors/gates/G348FM.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

namespace
{

// Fixture for the gate windows, with the window at host slot 2 and the sensor's default replies.
class GateWindowTest : public MeasureWindowTest
{
protected:
    // Default replies for every query these windows send; tests change single entries before
    // calling Make.
    GateWindowTest()
    {
        host.replies = {{"MIN_FREQ=?", "500"}, {"MAX_FREQ=?", "100000"}, {"FREQ=?", "500"},
                        {"SENSORS=?", "\x0F"}, {"POWER=?", "0"},         {"COOPERATIVE=?", "B"},
                        {"VIEW=?", "N"},       {"SENSOR_TYPE=?", "0"}};
    }
    // Makes the window, gives it Tag 2 to match the model's slot, runs Init, then shows it and
    // processes events so that hidden and shown states have settled.
    template <class T> std::unique_ptr<T> Make(const QString &className, const QString &model)
    {
        host.models[2] = model;
        std::unique_ptr<TfmMeasureMDI> made = CreateSensorWindow(className);
        std::unique_ptr<T> window(dynamic_cast<T *>(made.release()));
        EXPECT_NE(window, nullptr);
        window->setWindowTitle(QStringLiteral("2 : ") + model);
        window->Tag = 2;
        window->Init();
        window->resize(640, 600);
        window->show();
        QCoreApplication::processEvents();
        return window;
    }
    // The commands sent since the given count of sent commands, so one test step can be checked
    // alone.
    QStringList SentAfter(qsizetype from) const { return host.Commands().mid(from); }
    // One flag per plot, in plot order, true when the plot is not hidden.
    static std::vector<bool> Shown(const TfmG348 &w)
    {
        std::vector<bool> shown;
        for (const XYPlot *plot : w.Plot)
            shown.push_back(!plot->isHidden());
        return shown;
    }
    DotDecimalSeparator dot;
};

} // namespace

TEST_F(GateWindowTest, G348InitQueriesTheSensorAndShowsItsState)
{
    // Mask 5 turns on the first and third inputs, which the Shown check below expects.
    host.replies["SENSORS=?"] = QStringLiteral("\x05");
    host.replies["POWER=?"] = QStringLiteral("1");
    host.replies["VIEW=?"] = QStringLiteral("P");
    host.replies["SENSOR_TYPE=?"] = QStringLiteral("1");
    auto w = Make<TfmG348>("TfmG348", "G348");
    // Init asks for the frequency limits twice: once for the common set and again while reading
    // the sensor's own state.
    EXPECT_EQ(host.Commands(),
              (QStringList{"MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?", "MIN_VALUE=?", "MAX_VALUE=?", "CAPTION=?",
                           "UNITS=?", "SENSORS=?", "POWER=?", "COOPERATIVE=?", "MIN_FREQ=?", "MAX_FREQ=?",
                           "SENSORS=?", "VIEW=?", "SENSOR_TYPE=?"}));
    // Entry 7 is SENSORS=?, which expects a reply of one character.
    EXPECT_EQ(host.sent[7].replySize, 1);
    // The period goes to the device through the main window, not as "FREQ=".
    EXPECT_EQ(notices.Of(AppMsg::SetDeviceFrequency),
              (std::vector<PostedNotice>{{AppMsg::SetDeviceFrequency, 2, 500}}));
    EXPECT_EQ(Shown(*w), (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(w->acPower->isChecked());
    EXPECT_EQ(w->sbSignal->text(), QStringLiteral("P"));
    // View "P" leaves the signal button unchecked.
    EXPECT_FALSE(w->sbSignal->isChecked());
    EXPECT_EQ(w->cbSensorType->currentIndex(), 1);
    EXPECT_FALSE(w->cbAutoPower->isHidden());

    // A sensor-type digit without an item changes nothing.
    bool handled = false;
    // Digit 7 has no item in the list, so the current index stays at 1.
    w->OnGetSensorType(QStringLiteral("SENSOR_TYPE=?"), QStringLiteral("7"), handled);
    EXPECT_EQ(w->cbSensorType->currentIndex(), 1);
}

TEST_F(GateWindowTest, G341ShowsItsTwoInputsWhateverTheMask)
{
    // The default mask 0x0F would turn on all four inputs, yet only the first two show.
    auto w = Make<TfmG341>("TfmG341", "G341");
    EXPECT_EQ(Shown(*w), (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(w->tb[2]->isHidden());
    w->tb[2]->click(); // a hidden button does nothing
    EXPECT_TRUE(w->Plot[2]->isHidden());
    // Hiding every plot leaves only the control bar.
    w->tb[0]->click();
    w->tb[1]->click();
    EXPECT_EQ(Shown(*w), (std::vector<bool>{false, false, false, false}));
}

TEST_F(GateWindowTest, G348CooperativeModeOnAndOff)
{
    auto w = Make<TfmG348>("TfmG348", "G348");
    const qsizetype before = host.sent.size();
    w->tbCooperative->click();
    // Turning cooperative mode on sends A and reads the frequency limits again; it leaves one plot
    // and hides the chart button.
    EXPECT_EQ(SentAfter(before), (QStringList{"COOPERATIVE=A", "MIN_FREQ=?", "MAX_FREQ=?"}));
    EXPECT_TRUE(w->tbCharts->isHidden());
    EXPECT_EQ(Shown(*w), (std::vector<bool>{true, false, false, false}));
    // One state per byte, in bit 4.
    w->StartMeasure();
    // In this mode bit 7 picks no pair: 0x9C and 0x0C give states 1 and 0 on input 0.
    w->ParseData(QByteArray("\x9C\x0C", 2));
    EXPECT_EQ(w->Line[0]->YValues(), (std::vector<double>{1, 0}));
    w->StopMeasure();
    QStringList lines;
    w->GetDataAsText(lines);
    // The times step by T = 0.5 ms, from FREQ=500.
    EXPECT_EQ(lines, (QStringList{"t, с\tСостояние", "0.0\t1", "0.0005\t0"}));

    const qsizetype middle = host.sent.size();
    w->tbCooperative->click();
    // Turning it off also reads the mask again, and 0x0F shows all four plots.
    EXPECT_EQ(SentAfter(middle), (QStringList{"COOPERATIVE=B", "MIN_FREQ=?", "MAX_FREQ=?", "SENSORS=?"}));
    EXPECT_FALSE(w->tbCharts->isHidden());
    EXPECT_EQ(Shown(*w), (std::vector<bool>{true, true, true, true}));
    // A refusal changes nothing.
    host.replies["COOPERATIVE=A"] = QStringLiteral("ERROR");
    w->tbCooperative->click();
    EXPECT_FALSE(w->tbCharts->isHidden());
}

TEST_F(GateWindowTest, G348MagnetViewAndSensorType)
{
    auto w = Make<TfmG348>("TfmG348", "G348");
    qsizetype from = host.sent.size();
    w->acPower->trigger();
    EXPECT_EQ(SentAfter(from), QStringList{"POWER=1"});
    // An acknowledged power command shows no message box.
    EXPECT_TRUE(RecordedBoxes().empty());

    // A refused magnet command warns and reads the magnet's real state back.
    host.replies["POWER=0"] = QStringLiteral("ERROR");
    from = host.sent.size();
    w->acPower->trigger();
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].text, LoadStr(1012));
    EXPECT_EQ(RecordedBoxes()[0].caption, LoadStr(Caption::Warning));
    EXPECT_EQ(SentAfter(from), (QStringList{"POWER=0", "POWER=?"}));
    host.replies["POWER=?"] = QStringLiteral("1");
    host.replies["POWER=0"] = QStringLiteral("ERROR");
    w->acPower->setChecked(true);
    // The click unchecks the action, the command is refused, and POWER=? reporting 1 checks it
    // again.
    w->acPower->trigger(); // unchecks, refused, the sensor says it is on
    EXPECT_TRUE(w->acPower->isChecked());

    // The view: the acknowledged set command gives the caption; other replies change nothing.
    from = host.sent.size();
    w->sbSignal->click(); // up: "P"
    EXPECT_EQ(SentAfter(from), QStringList{"VIEW=P"});
    EXPECT_EQ(w->sbSignal->text(), QStringLiteral("P"));
    // A reply other than an acknowledgement leaves the caption at "P".
    host.replies["VIEW=N"] = QStringLiteral("garbage");
    w->sbSignal->click();
    EXPECT_EQ(w->sbSignal->text(), QStringLiteral("P"));
    bool handled = false;
    // A view reply that is empty is not handled and leaves the caption unchanged.
    w->OnView(QStringLiteral("VIEW=?"), QString(), handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(w->sbSignal->text(), QStringLiteral("P"));

    from = host.sent.size();
    w->cbSensorType->setCurrentIndex(1);
    Q_EMIT w->cbSensorType->activated(1);
    EXPECT_EQ(SentAfter(from), QStringList{"SENSOR_TYPE=1"});
}

TEST_F(GateWindowTest, G348StartSendsTheMagnetChoiceAndStopReadsTheMagnet)
{
    auto w = Make<TfmG348>("TfmG348", "G348");
    // Items 0 to 3 of the auto-power list map to these commands in order.
    const char *expected[] = {"AUTO_POWER=0", "AUTO_POWER=1", "AUTO_POWER=I", "AUTO_POWER=N"};
    for (int item = 0; item < 4; ++item) {
        w->cbAutoPower->setCurrentIndex(item);
        const qsizetype from = host.sent.size();
        w->StartMeasure();
        EXPECT_FALSE(w->tbCooperative->isEnabled());
        EXPECT_FALSE(w->acPower->isEnabled());
        EXPECT_TRUE(w->bb[0]->isHidden());
        w->StopMeasure();
        // Start sends only the auto-power choice, Stop only reads the magnet state back.
        EXPECT_EQ(SentAfter(from), (QStringList{expected[item], "POWER=?"}));
        // The auto-power command expects no reply.
        EXPECT_EQ(host.sent[std::size_t(from)].replySize, 0);
        EXPECT_FALSE(w->bb[0]->isHidden());
    }
}

TEST_F(GateWindowTest, G348ExportKeepsColumnsForSimultaneousChangesAndAnEmptyInput)
{
    auto w = Make<TfmG348>("TfmG348", "G348");
    CapturedLog log;
    w->StartMeasure();
    // Inputs 0 and 1 only (bit 7 clear): both rise at sample 2, input 0 falls at sample 4.
    w->ParseData(QByteArray("\x0C\x0C\x3C", 3));
    // The 0x01 in the middle is logged and skipped, so the samples go on across it.
    w->ParseData(QByteArray("\x3C\x01\x2C", 3));
    w->StopMeasure();
    EXPECT_EQ(log.Texts(), QStringList{"Binary parser error: Unknown data symbol (0x01)."});
    QStringList lines;
    w->GetDataAsText(lines);
    // Each row keeps all four columns, with empty fields for inputs 2 and 3, which got no samples.
    EXPECT_EQ(lines,
              (QStringList{"t, с\tДатчик №1\tДатчик №2\tДатчик №3\tДатчик №4", "0.0\t0\t0\t\t",
                           "0.0005\t0\t0\t\t", "0.0005\t0\t0\t\t", "0.0015\t1\t1\t\t", "0.002\t0\t1\t\t"}));

    // Markers on input 0: the difference of the two points, and the point goes to the table.
    w->Plot[0]->BottomAxis()->SetMinMax(0, 0.002);
    w->Plot[0]->ReplotNow();
    const PlotAxis *axis = w->Plot[0]->BottomAxis();
    // The right click sets the fixed marker at 0.0005 s, the left click the moving one at 0.0015
    // s; the label shows their difference.
    w->Plot0MouseUp(0, Qt::RightButton, int(axis->ValueToPixel(0.0005)));
    w->Plot0MouseUp(0, Qt::LeftButton, int(axis->ValueToPixel(0.0015)));
    EXPECT_EQ(w->lbX[0]->text(), QStringLiteral(" 0 : t, с = 0.001"));
    // The moving marker's tag is the index of the point it stands on.
    EXPECT_EQ(w->LineMarker_[0]->Tag(), 3);
    w->bb[0]->click();
    EXPECT_EQ(w->ChosenPoints, std::vector<int>{3});
}

TEST_F(GateWindowTest, G348ParsesTheFourInputsAndTellsAnUnpluggedSensor)
{
    auto w = Make<TfmG348>("TfmG348", "G348");
    w->StartMeasure();
    // 0x9C gives inputs 2 and 3 the values 1 and 0 and 0x1C gives inputs 0 and 1 the values 1 and
    // 0; 0xF6 reports an unplugged sensor, 0xAC gives inputs 2 and 3 the values 0 and 1, and 0xF7
    // ends the block, so 0xBC is never read.
    w->ParseData(QByteArray("\x9C\x1C\xF6\xAC\xF7\xBC", 6));
    EXPECT_EQ(w->Line[0]->YValues(), std::vector<double>{1});
    EXPECT_EQ(w->Line[1]->YValues(), std::vector<double>{0});
    EXPECT_EQ(w->Line[2]->YValues(), (std::vector<double>{1, 0}));
    EXPECT_EQ(w->Line[3]->YValues(), (std::vector<double>{0, 1}));
    // The notice carries the window's tag 2.
    EXPECT_EQ(notices.Of(AppMsg::SensorUnplugged),
              (std::vector<PostedNotice>{{AppMsg::SensorUnplugged, 2, 0}}));
}

TEST_F(GateWindowTest, G347ReadsItsViewAndExportsTheMarkedRangeOfChanges)
{
    host.replies = {{"MIN_FREQ=?", "100"},
                    {"MAX_FREQ=?", "100000"},
                    {"FREQ=?", "100"},
                    {"VIEW=?", "P"},
                    {"CAPTION=?", "Состояние"}};
    auto w = Make<TfmG347>("TfmG347", "G347");
    // After the seven common queries, this window asks only for its view.
    EXPECT_EQ(host.Commands().mid(7), QStringList{"VIEW=?"});
    EXPECT_EQ(w->sbSignal->text(), QStringLiteral("P"));
    EXPECT_FALSE(w->sbSignal->isChecked());

    w->StartMeasure();
    // At 100 us a byte packs three samples: 1 0 1 | 1 0 1 | 0 0 0 | 1 1 1.
    w->ParseData(QByteArray("\x5C\x5C\x0C\x7C", 4));
    w->StopMeasure();
    // Twelve samples give 14 points, because the step curve adds corners where the state changes.
    ASSERT_EQ(w->Line0->Count(), 14);
    // The fixed marker at point 8 and the moving marker at point 2 mark the range to export.
    w->StaticMarker0->SetVisible(true);
    w->StaticMarker0->SetTag(8);
    w->LineMarker0->SetVisible(true);
    w->LineMarker0->SetTag(2);
    QStringList lines;
    w->GetDataAsText(lines);
    // Point 2, the first point of each new state from 3 to 8, then point 8.
    EXPECT_EQ(lines,
              (QStringList{"t, с\tСостояние", "0.0\t0", "0.0001\t1", "0.0003\t0", "0.0004\t1", "0.0004\t1"}));
    // Chosen points instead: in order, a point stored twice once.
    w->ChosenPoints = {4, 1, 4};
    lines.clear();
    w->GetDataAsText(lines);
    EXPECT_EQ(lines.size(), 3);
    w->ChosenPoints.clear();

    // A left click left of the axis hides both markers and the label.
    w->Plot0->ReplotNow();
    w->Plot0->BottomAxis()->SetMinMax(0.0002, 0.001);
    w->Plot0->ReplotNow();
    w->Plot0MouseUp(Qt::LeftButton, int(w->Plot0->BottomAxis()->ValueToPixel(0.0004)));
    EXPECT_TRUE(w->LineMarker0->Visible());
    EXPECT_FALSE(w->lbX0->isHidden());
    // A pixel three to the left of the axis start lies outside the plot's data area.
    w->Plot0MouseUp(Qt::LeftButton, int(w->Plot0->BottomAxis()->PixelAtMin()) - 3);
    EXPECT_FALSE(w->LineMarker0->Visible());
    EXPECT_FALSE(w->StaticMarker0->Visible());
    EXPECT_TRUE(w->lbX0->isHidden());
}

TEST_F(GateWindowTest, HidingEveryPlotShrinksTheWindowAndShowingOneGivesItHalfTheMainWindow)
{
    // The window is placed as an MDI child of a 1000 × 800 main window so that its height follows
    // the main window.
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1000, 800);
    main.show();
    auto w = Make<TfmG341>("TfmG341", "G341");
    QMdiSubWindow *frame = area->addSubWindow(w.get());
    frame->show();
    QCoreApplication::processEvents();
    w->tb[0]->click();
    w->tb[1]->click();
    QCoreApplication::processEvents();
    // With no plot shown, the window shrinks to little more than its control bar.
    EXPECT_LT(w->height(), 150);
    w->tb[1]->click();
    QCoreApplication::processEvents();
    // Showing one plot again sets the height to half of the main window's 800, which is 400.
    EXPECT_EQ(w->height(), main.height() / 2);
    EXPECT_EQ(Shown(*w), (std::vector<bool>{false, true, false, false}));
    // Takes w out of the frame and off its parent, so that only the unique_ptr deletes it.
    frame->setWidget(nullptr);
    w->setParent(nullptr);
}
