// The measurement window as the user sees it, with a plot: grabbed to a picture for a look,
// and placement kept and given back for a window in an MDI frame.
#include "MeasureWindowFixture.h"
#include "platform/plot/XYPlot.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace
{

class LookWindow : public TfmMeasureMDI
{
public:
    LookWindow()
    {
        Plot0 = new XYPlot(this);
        ClientLayout()->addWidget(Plot0);
        Line0 = new XYLine(Plot0);
        for (int i = 0; i < 200; ++i)
            Line0->AddXY(i * 0.1, 20 + 5 * std::sin(i * 0.1));
        Plot0->BottomAxis()->SetMinMax(0, 20);
        Plot0->LeftAxis()->SetMinMax(0, 40);
        auto *marker = new LineMarker(Plot0);
        marker->SetPenColor(PlotColors::Yellow);
        marker->SetPosition(7);
    }
    XYPlot *Plot0;
    XYLine *Line0;
};

class MeasureLookTest : public MeasureWindowTest
{
};

TEST_F(MeasureLookTest, WindowWithPlotToolBarAndStatusLine)
{
    host.replies = {{"CAPTION=?", "Температура"}, {"UNITS=?", "°C"}};
    LookWindow window;
    window.setWindowTitle("1 : D377");
    window.Tag = 1;
    host.models[1] = "D377";
    window.Init();
    window.SetStatusText("t = 7.0 с\tT = 23.3 °C");
    window.resize(426, 293);
    window.show();
    QCoreApplication::processEvents(); // the plot redraws in the next event-loop turn
    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.size(), QSize(426, 293));
    // For a look by hand: VELTRIN_SCREENSHOT_DIR=/some/folder.
    const QString folder = qEnvironmentVariable("VELTRIN_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath("measure-window.png"));
    EXPECT_EQ(window.Plot0->LeftAxis()->Caption(), "Температура, °C");
}

TEST_F(MeasureLookTest, PlacementOfTheFrameIsKeptAndGivenBack)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto *window = new TfmMeasureMDI;
    QMdiSubWindow *frame = area.addSubWindow(window);
    frame->show();
    const tWindowConfig placed{30, 40, 250, 300, Qt::WindowNoState};
    SetFormPlacement(window, placed);
    EXPECT_EQ(GetFormPlacement(window), placed);
    EXPECT_EQ(frame->geometry(), QRect(30, 40, 300, 250));
    SetFormPlacement(window, {30, 40, 250, 300, Qt::WindowMinimized});
    EXPECT_TRUE(frame->isMinimized());
}

} // namespace
