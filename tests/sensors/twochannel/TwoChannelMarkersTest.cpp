// Markers of the two-channel windows after a run: one point index for the three plots, the
// nearest point on the F(X) plot in both coordinates, the readout, the point button, zoom
// undo and the layout of the time page.
#include "sensors/RelayedSensor.h"
#include "sensors/ShownMainWindow.h"

#include "emulator/sensors/twochannel/TwoChannelModels2.h"
#include "measure/LimitsFM.h"
#include "measure/MeasureWindowFixture.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/twochannel/K347FM.h"
#include "sensors/twochannel/V627FM.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

namespace
{

struct MarkedK347 {
    MarkedK347()
        : model(emu::MakeK347()), sensor("K347", nullptr, {}, "EMUHUB", [this](emu::SensorEmulator &engine) {
              engine.SetSensorModel(0, model->Model());
          })
    {
        window = sensor.Get<TfmK347>();
        if (!window)
            return;
        window->edAVG->setText(QStringLiteral("1"));
        window->Period = 500000;
        window->StartMeasure();
        // Points 0 and 2 share their temperature: a loop on the P(T) plot.
        window->AddData({100, 101, 102, 103}, 0);
        window->AddData({20, 21, 20, 22}, 1);
        window->StopMeasure();
        window->SetXRange(0, 2);
        window->XMin = 19;
        window->XMax = 23;
        window->SetYRange(99, 104);
        ShowMainWindow(sensor);
        QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
        frame->resize(900, 640);
    }
    // Shows a page and lets it lay out, so that its plots' pixels mean something.
    void Show(int page)
    {
        window->cbView->setCurrentIndex(page);
        window->cbViewChange();
        WaitUntil([] { return false; }, 150);
        for (XYPlot *plot : {window->PlotPT, window->PlotP, window->PlotT})
            plot->ReplotNow();
    }
    static int Px(XYPlot *plot, double x) { return int(std::lround(plot->BottomAxis()->ValueToPixel(x))); }
    static int Py(XYPlot *plot, double y) { return int(std::lround(plot->LeftAxis()->ValueToPixel(y))); }

    std::shared_ptr<emu::ResolutionSensor> model;
    RelayedSensor sensor;
    TfmK347 *window = nullptr;
};

// Runs `answer` on the modal limits dialog once it is shown.
void AnswerLimits(const std::function<void(TfmLimits *)> &answer)
{
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<TfmLimits *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

QString Dec(QString text)
{
    return text.replace(u'.', DecimalSeparator());
}

TEST(TwoChannelMarkers, OneIndexForTheThreePlots)
{
    MarkedK347 rig;
    TfmK347 *w = rig.window;
    ASSERT_NE(w, nullptr);
    NoticeCollector notices;
    rig.Show(0);
    w->PlotPT->BottomAxis()->SetMinMax(19, 23);
    w->PlotPT->LeftAxis()->SetMinMax(99, 104);
    w->PlotPT->ReplotNow();
    // Near (20, 101.9): point 2, although point 0 has the same temperature and comes first.
    w->PlotMouseUp(w->PlotPT, Qt::LeftButton, MarkedK347::Px(w->PlotPT, 20.05),
                   MarkedK347::Py(w->PlotPT, 101.9));
    for (LineMarker *marker : {w->LineMarkerFX, w->LineMarkerF, w->LineMarkerX}) {
        EXPECT_TRUE(marker->Visible());
        EXPECT_EQ(marker->Tag(), 2);
    }
    EXPECT_DOUBLE_EQ(w->LineMarkerFX->Position(), 20); // the temperature on the P(T) plot
    EXPECT_DOUBLE_EQ(w->LineMarkerF->Position(), 1);   // the time on the time plots
    EXPECT_EQ(w->lbData->text(), Dec(QStringLiteral("P, кПа = 102\r\nt, °C = 20\r\nt, с = 1.0")));

    // A right click on the temperature plot: the static markers go to point 3.
    rig.Show(1);
    w->PlotMouseUp(w->PlotT, Qt::RightButton, MarkedK347::Px(w->PlotT, 1.4), 20);
    for (LineMarker *marker : {w->StaticMarkerFX, w->StaticMarkerF, w->StaticMarkerX})
        EXPECT_EQ(marker->Tag(), 3);
    EXPECT_EQ(w->lbData->text(), Dec(QStringLiteral("P, кПа = 103\r\nt, °C = 22\r\nt, с = -0.5")));
    EXPECT_EQ(w->StatusText(), Dec(QStringLiteral("P, кПа = 103\tt, °C = 22\tt, с = -0.5")));
    // Left click on the pressure plot by time alone.
    w->PlotMouseUp(w->PlotP, Qt::LeftButton, MarkedK347::Px(w->PlotP, 0.6), 5);
    EXPECT_EQ(w->LineMarkerX->Tag(), 1);
    EXPECT_EQ(w->lbData->text(), Dec(QStringLiteral("P, кПа = 101\r\nt, °C = 21\r\nt, с = -1.0")));

    // The point button sends the marked point; the reference goes back where it was.
    w->bb1->click();
    EXPECT_EQ(w->ChosenPoints, std::vector<int>{1});
    EXPECT_DOUBLE_EQ(w->StaticMarkerFX->Position(), 22);
    // This window tells the others nothing: no marker moves, no stored point.
    for (int message : {AppMsg::MarkerMoved, AppMsg::MarkerMoved2, AppMsg::SyncPointStore})
        EXPECT_TRUE(notices.Of(message).empty()) << message;

    // While measuring the plots do not react.
    w->StartMeasure();
    w->PlotMouseUp(w->PlotP, Qt::LeftButton, MarkedK347::Px(w->PlotP, 1.5), 5);
    EXPECT_FALSE(w->LineMarkerF->Visible());
    w->StopMeasure();
}

TEST(TwoChannelMarkers, DoubleClickUndoesOneZoomStepAndTheTimePageSplitsInHalves)
{
    MarkedK347 rig;
    TfmK347 *w = rig.window;
    ASSERT_NE(w, nullptr);
    rig.Show(1);
    for (int step : {1, 2}) {
        Q_EMIT w->PlotP->ZoomAboutToHappen(w->PlotP->LeftAxis());
        w->PlotP->LeftAxis()->SetMinMax(100 + step, 103);
    }
    Q_EMIT w->PlotP->DoubleClicked();
    EXPECT_DOUBLE_EQ(w->PlotP->LeftAxis()->Min(), 101);
    Q_EMIT w->PlotP->DoubleClicked();
    EXPECT_DOUBLE_EQ(w->PlotP->LeftAxis()->Min(), 99);

    EXPECT_LE(std::abs(w->PlotP->height() - w->PlotT->height()), 1);
    EXPECT_EQ(w->bb1->x(), w->PlotP->width() - w->bb1->width() - 5);
    EXPECT_EQ(w->bb1->y(), 5);
}

TEST(TwoChannelMarkers, XLimitsDialogEditsTheTemperatureOnTheFxPage)
{
    MarkedK347 rig;
    TfmK347 *w = rig.window;
    ASSERT_NE(w, nullptr);
    w->XMin = -5.25;
    w->XMax = 60;
    const double minX = w->MinX, maxX = w->MaxX;
    const QString formatX = w->FormatX;
    rig.Show(0);
    QString low;
    AnswerLimits([&](TfmLimits *dialog) {
        low = dialog->lbeLow->text();
        dialog->lbeLow->setText(Dec(QStringLiteral("10.5")));
        dialog->lbeHigh->setText(QStringLiteral("30"));
        dialog->bbOKClick();
    });
    w->acChangeXLimits->trigger();
    EXPECT_EQ(low, Dec(QStringLiteral("-5.25"))); // in the temperature's format "0.###"
    EXPECT_DOUBLE_EQ(w->XMin, 10.5);
    EXPECT_DOUBLE_EQ(w->XMax, 30);
    EXPECT_DOUBLE_EQ(w->PlotPT->BottomAxis()->Min(), 10.5);
    EXPECT_DOUBLE_EQ(w->PlotT->LeftAxis()->Max(), 30);
    EXPECT_DOUBLE_EQ(w->MinX, minX);
    EXPECT_DOUBLE_EQ(w->MaxX, maxX);
    EXPECT_EQ(w->FormatX, formatX);

    // On the time page the same action sets the time range.
    rig.Show(1);
    AnswerLimits([](TfmLimits *dialog) {
        dialog->lbeLow->setText(QStringLiteral("1"));
        dialog->lbeHigh->setText(QStringLiteral("4"));
        dialog->bbOKClick();
    });
    w->acChangeXLimits->trigger();
    EXPECT_DOUBLE_EQ(w->MaxX, 4);
    EXPECT_DOUBLE_EQ(w->PlotP->BottomAxis()->Max(), 4);
    EXPECT_DOUBLE_EQ(w->XMax, 30);
}

TEST(TwoChannelMarkers, VolumeWindowFollowsMarkersOfOtherWindows)
{
    auto model = emu::MakeTwoChannelSensor("V667");
    RelayedSensor sensor("V667", nullptr, {}, "EMUHUB",
                         [&](emu::SensorEmulator &engine) { engine.SetSensorModel(0, model->Model()); });
    auto *w = sensor.Get<TfmV627>();
    ASSERT_NE(w, nullptr);
    w->edAVG->setText(QStringLiteral("1"));
    w->Period = 500000;
    w->StartMeasure();
    w->AddData({10, 11, 12, 13}, 0);
    w->AddData({20, 21, 22, 23}, 1);
    w->StopMeasure();
    NoticeCollector notices;
    XYPlot other;
    LineMarker moved(&other);
    moved.SetPosition(0.9); // nearest in time: point 2 at 1.0 s
    w->SyncLineMarker(&moved);
    EXPECT_EQ(w->LineMarkerFX->Tag(), 2);
    EXPECT_DOUBLE_EQ(w->LineMarkerFX->Position(), 22);
    moved.SetPosition(0.2);
    w->SyncStaticMarker(&moved);
    EXPECT_EQ(w->StaticMarkerX->Tag(), 0);
    EXPECT_EQ(w->lbData->text(), Dec(QStringLiteral("V, мл = 10\r\nT,  °C = 20.0\r\nt, с = 1.0")));
    // The point stored on another window's request is the F(X) line marker's.
    w->SendPointOnSync();
    EXPECT_EQ(w->ChosenPoints, std::vector<int>{2});
    // Following another window is not announced, and that window asked for the point.
    for (int message : {AppMsg::MarkerMoved, AppMsg::MarkerMoved2, AppMsg::SyncPointStore})
        EXPECT_TRUE(notices.Of(message).empty()) << message;
    // Its own point button asks the other windows for theirs.
    w->bb0->click();
    EXPECT_EQ(notices.Of(AppMsg::SyncPointStore).size(), 1u);
    w->StartMeasure();
    w->SendPointOnSync(); // not while measuring
    EXPECT_TRUE(w->ChosenPoints.empty());
    w->StopMeasure();
}

} // namespace
