// The presentation-window base through the Y-versus-X window: zoom history, start and stop,
// marker picking with its read-out, the text export, and the window's look.
#include "PresentationFixture.h"
#include "measure/PreProcessSetupFM.h"
#include "measure/PreProcessTplFM.h"
#include "measure/RangeLabel.h"
#include "platform/NumberFormat.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

namespace
{

class PreProcessTplTest : public MeasureWindowTest
{
protected:
    // presentationHost is declared before window, so it is constructed first and can be handed to
    // the window's constructor.
    PreProcessTplTest() : window(nullptr, &presentationHost) {}

    // The window as the main window sets it up for two ordinate plots.
    void SetUpTwoCurves()
    {
        // Leaves only Line0, then ties Line0 to label tag 3 with range 0..10 and a new curve to
        // tag 4 with range -5..5, which switches the window to normalised mode.
        window.RemoveCurvesAndLabels();
        window.Plot0->BottomAxis()->SetCaption("t, с");
        window.AddRangeLabel(window.Line0, 3, "U, В", 0, 10);
        window.AddRangeLabel(window.AddCurve(), 4, "F, Н", -5, 5);
    }
    // Shows the window and lays the plot out, so that pixels map to values.
    void Lay()
    {
        // A fixed size, then a pass of the event loop for layout and an immediate replot, make the
        // axis's value-to-pixel mapping settled before PixelOf is used.
        window.resize(600, 400);
        window.show();
        QApplication::processEvents();
        window.Plot0->ReplotNow();
    }
    // Rounds the axis pixel to the nearest whole pixel, which PickMarker takes.
    int PixelOf(double x) const { return int(std::lround(window.Plot0->BottomAxis()->ValueToPixel(x))); }

    DotDecimalSeparator dot;
    FixturePresentationHost presentationHost;
    TfmPreProcessTpl window;
};

} // namespace

TEST_F(PreProcessTplTest, ZoomStepsGoBackOneAtATimeAndAllAtStart)
{
    PlotAxis *left = window.Plot0->LeftAxis();
    PlotAxis *bottom = window.Plot0->BottomAxis();
    left->SetMinMax(0, 100);
    bottom->SetMinMax(0, 50);
    window.Plot0DblClick(); // nothing saved: nothing changes
    EXPECT_EQ(left->Range(), (AxisRange{0, 100}));
    EXPECT_EQ(bottom->Range(), (AxisRange{0, 50}));

    // Each AxisZoom call saves that axis's current range: left now holds 0..100 and bottom 0..50;
    // the call at 176 adds 10..20 for left.
    window.Plot0AxisZoom(left);
    window.Plot0AxisZoom(bottom);
    left->SetMinMax(10, 20);
    bottom->SetMinMax(5, 10);
    window.Plot0AxisZoom(left);
    left->SetMinMax(12, 14);
    // A double-click undoes one step on every axis: left pops 10..20 and bottom pops its only
    // saved 0..50, whatever the ranges were set to since.
    window.Plot0DblClick();
    EXPECT_EQ(left->Range(), (AxisRange{10, 20}));
    EXPECT_EQ(bottom->Range(), (AxisRange{0, 50}));

    window.Plot0AxisZoom(left);
    window.Plot0AxisZoom(bottom);
    left->SetMinMax(1, 2);
    bottom->SetMinMax(3, 4);
    // Start restores the oldest saved range (left 0..100, not the newer 10..20), clears the
    // history, turns zoom and pan off and disables both exports while measuring.
    window.StartMeasure();
    EXPECT_EQ(left->Range(), (AxisRange{0, 100}));
    EXPECT_EQ(bottom->Range(), (AxisRange{0, 50}));
    EXPECT_EQ(window.ZoomHistory.Count(left), 0);
    EXPECT_EQ(window.Plot0->ZoomDirections(), Qt::Orientations());
    EXPECT_EQ(window.Plot0->PanDirections(), Qt::Orientations());
    EXPECT_FALSE(window.tbExportTable->isEnabled());
    EXPECT_FALSE(window.tbExportPicture->isEnabled());

    // Stop gives zoom back in both directions and re-enables the table export.
    window.StopMeasure();
    EXPECT_EQ(window.Plot0->ZoomDirections(), Qt::Horizontal | Qt::Vertical);
    EXPECT_TRUE(window.tbExportTable->isEnabled());
}

TEST_F(PreProcessTplTest, StartClearsOrContinuesTheCurvesAndResetsLegendsAndMarkers)
{
    SetUpTwoCurves();
    ASSERT_EQ(window.Curves().size(), 2);
    EXPECT_TRUE(window.IsNormalised());
    // The label's object name is built from the tag 3 given in SetUpTwoCurves.
    EXPECT_EQ(window.Labels().first()->objectName(), "JvLabel3");
    for (bool continueCurve : {true, false}) {
        // KeepCurvesAtStart decides whether Start keeps Line0's points; the captions and markers
        // are reset either way.
        presentationHost.continueCurve = continueCurve;
        window.Line0->AddXY(1, 50);
        window.Curves()[1]->AddXY(1, 50);
        window.LineMarker0->SetVisible(true);
        window.LineMarker0->SetTag(1);
        window.StartMeasure();
        EXPECT_EQ(window.Line0->Count() > 0, continueCurve);
        // The start legend is built from the label's quantity name and the axis caption's name:
        // "U" and "t".
        EXPECT_EQ(window.Line0->Caption(), "Зависимость U(t)");
        EXPECT_EQ(window.Curves()[1]->Caption(), "Зависимость F(t)");
        EXPECT_FALSE(window.LineMarker0->Visible());
        EXPECT_EQ(window.LineMarker0->Tag(), 0);
    }
}

TEST_F(PreProcessTplTest, PickedMarkersRewriteTheReadout)
{
    SetUpTwoCurves();
    XYLine *f = window.Curves()[1];
    // Percent values: Line0 holds 10i % of 0..10, which reads as U = i; f holds (100 - 10i) % of
    // -5..5, which reads as F = 5 - i.
    for (int i = 0; i <= 4; ++i) {
        window.Line0->AddXY(i, i * 10);
        f->AddXY(i, 100 - i * 10);
    }
    window.Plot0->BottomAxis()->SetMinMax(0, 4);
    Lay();

    // A right click places the static marker on the nearest point: 1.1 goes to x = 1.
    window.PickMarker(Qt::RightButton, PixelOf(1.1));
    EXPECT_TRUE(window.StaticMarker0->Visible());
    EXPECT_TRUE(window.LineMarker0->Visible());
    EXPECT_DOUBLE_EQ(window.StaticMarker0->Position(), 1);
    // A left click moves the line marker to the nearest point: 2.9 goes to point 3; the read-out
    // then shows U = 3, F = 5 - 3 = 2 and t = 3 - 1 = 2, measured from the static marker.
    window.PickMarker(Qt::LeftButton, PixelOf(2.9));
    EXPECT_EQ(window.LineMarker0->Tag(), 3);
    EXPECT_DOUBLE_EQ(window.LineMarker0->Position(), 3);
    EXPECT_EQ(window.Line0->Caption(), QString("U,") + QChar(0xA0) + "В=3.000    t, с=2.000");
    EXPECT_EQ(f->Caption(), QString("F,") + QChar(0xA0) + "Н=2.000    t, с=2.000");
    // A middle click moves no marker.
    window.PickMarker(Qt::MiddleButton, PixelOf(0));
    EXPECT_EQ(window.LineMarker0->Tag(), 3);

    // The status line shows the last point: t = 4, U = 4, F = 5 - 4 = 1.
    window.UpdateStatus();
    EXPECT_EQ(window.StatusText(),
              QString("t, с=4.000 U,") + QChar(0xA0) + "В=4.000 F," + QChar(0xA0) + "Н=1.000");
    window.Plot0->ReplotNow();
    SaveScreenshot(window, "presentation-y-versus-x");

    // A click on an empty curve moves nothing.
    window.StartMeasure();
    // Start cleared the curves, since continueCurve is false by default, so there is no point to
    // snap to.
    window.PickMarker(Qt::LeftButton, PixelOf(2));
    EXPECT_FALSE(window.LineMarker0->Visible());
}

TEST_F(PreProcessTplTest, ExportWritesTheCurvesInRealUnits)
{
    SetUpTwoCurves();
    // Rows stop at the shortest curve, here F's single point, so one data row: U 25 % of 0..10 =
    // 2.5, F 0 % of -5..5 = -5, with CRLF line ends.
    window.Line0->AddXY(0.5, 25);
    window.Line0->AddXY(1.5, 75);
    window.Curves()[1]->AddXY(0.5, 0);
    const QString file = m_dir.filePath("curves.txt");
    AnswerFileDialog(file);
    window.tbExportTable->trigger();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(),
              QByteArray("t, \xF1\t0:U,\xA0\xC2\t1:F,\xA0\xCD\r\n0.500\t2.500\t-5.000\r\n"));

    const QString picture = m_dir.filePath("window.bmp");
    AnswerFileDialog(picture);
    window.tbExportPicture->trigger();
    QFile bmp(picture);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // A BMP file starts with the bytes "BM".
    EXPECT_TRUE(bmp.readAll().startsWith("BM"));

    // An empty answer rejects the dialog; removing the earlier file first lets the existence check
    // show that nothing was written.
    AnswerFileDialog(QString()); // cancelled: nothing written
    QFile::remove(file);
    window.tbExportTable->trigger();
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PreProcessTplTest, AbscissaChooserReturnsTheChosenPlot)
{
    TfmPreProcessSetup setup(nullptr);
    EXPECT_EQ(setup.windowTitle(), "Настройка");
    setup.cbX->addItems({"0 : D377 - t, с", "1 : R541 - U, В", "2 : V547 - x, мм"});
    setup.cbX->setCurrentIndex(1);
    setup.show();
    QApplication::processEvents();
    SaveScreenshot(setup, "presentation-abscissa-chooser");
    // The zero-delay timer clicks OK once exec's own event loop is running; exec returns Accepted
    // and keeps the chosen index.
    QTimer::singleShot(0, [&] { setup.bbOK->click(); });
    EXPECT_EQ(setup.exec(), QDialog::Accepted);
    EXPECT_EQ(setup.cbX->currentIndex(), 1);
    QTimer::singleShot(0, [&] { setup.bbCancel->click(); });
    EXPECT_EQ(setup.exec(), QDialog::Rejected);

    // Removing the labels ends normalised mode.
    SetUpTwoCurves();
    window.RemoveCurvesAndLabels();
    EXPECT_FALSE(window.IsNormalised());
    EXPECT_EQ(window.Curves(), QList<XYLine *>{window.Line0});
}
