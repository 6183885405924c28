// The field-map window: the height asked at each start, a curve per pass from its own
// colour sequence, dropping and clearing curves, the cross-hair, and the export.
#include "PresentationFixture.h"
#include "core/Exceptions.h"
#include "measure/BXFM.h"
#include "platform/NumberFormat.h"

#include <QAction>
#include <QDir>
#include <QStatusBar>

namespace
{

// Fixture with one field-map window whose height question is answered from a script, so a test can
// drive starts and passes without a real dialog.
class BXTest : public MeasureWindowTest
{
protected:
    // Passing nullptr gives the window no parent; the fixture owns it as a member.
    BXTest() : window(nullptr)
    {
        // Each question records the text it was offered, then takes the next scripted answer. If
        // no answers are left it returns false, the same as a cancel; "<cancel>" also returns
        // false, but only after it has been written into text.
        window.HeightQuery = [this](QString &text) {
            offered.append(text);
            if (answers.isEmpty())
                return false;
            text = answers.takeFirst();
            return text != "<cancel>";
        };
    }
    // A start at height z with a pass of n points.
    void Pass(const QString &z, int n)
    {
        // Exactly one answer, so the single start consumes it.
        answers = {z};
        window.StartMeasure();
        for (int i = 0; i < n; ++i) {
            window.SetR(i * 20);
            // SetR comes before SetB, so each point pairs r with B. For Pass("5", 6) at i=4 this
            // gives r=80 and B = 2 - 1 + 0.5 = 1.5, the "5.0\t80.0\t1.50" cell checked in the
            // export test.
            window.SetB(i * 0.5 - 1 + z.toDouble() / 10);
        }
        window.StopMeasure();
    }

    DotDecimalSeparator dot;
    TfmBX window;
    QStringList answers;
    QStringList offered;
};

} // namespace

TEST_F(BXTest, EachStartAsksForTheHeightOfANewPass)
{
    // "abc" is refused with a warning box and offered back on the next question, and "12,5" is
    // then accepted with a comma. With the fixture's dot separator its caption reads "Z=12.5".
    answers = {"abc", "12,5"};
    window.StartMeasure();
    EXPECT_EQ(offered, QStringList({"0", "abc"}));
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].text, "Введите вещественное число.");
    EXPECT_EQ(RecordedBoxes()[0].caption, "Внимание");
    EXPECT_EQ(window.CurrentCurve(), window.Line0) << "the first pass takes the form's red curve";
    EXPECT_EQ(window.Line0->Caption(), "Z=12.5");
    EXPECT_EQ(window.Plot0->LeftAxis()->Range(), (AxisRange{-5, 5}));
    EXPECT_EQ(window.Plot0->BottomAxis()->Range(), (AxisRange{0, 200}));
    EXPECT_FALSE(window.tbDropLine->isEnabled());
    EXPECT_FALSE(window.tbExportTable->isEnabled());

    // Four calls give exactly two points, (10,1) and (20,2).
    window.SetR(10);
    window.SetB(1);
    window.SetB(2);
    window.SetR(20);
    EXPECT_EQ(window.Line0->XValues(), (std::vector<double>{10, 20}));
    EXPECT_EQ(window.Line0->YValues(), (std::vector<double>{1, 2}));
    window.StopMeasure();
    EXPECT_TRUE(window.tbDropLine->isEnabled());
    EXPECT_TRUE(window.tbExportPicture->isEnabled());

    // The second pass gets a lime curve; the height is offered rounded.
    answers = {"20"};
    window.StartMeasure();
    EXPECT_EQ(offered.last(), "13");
    ASSERT_EQ(window.Plot0->Lines().size(), 2);
    EXPECT_EQ(window.CurrentCurve()->PenColor(), PlotColors::Lime);
    EXPECT_EQ(window.CurrentCurve()->Caption(), "Z=20.0");

    // A cancelled question keeps the pass and its height; the empty curve is used again.
    window.SetB(3); // no r since the start: no point, and the start forgets it
    answers = {"<cancel>"};
    // The cancel leaves Z at 20 and adds no curve.
    window.StartMeasure();
    EXPECT_EQ(window.Z(), 20);
    EXPECT_EQ(window.Plot0->Lines().size(), 2);
    window.SetR(1);
    EXPECT_EQ(window.CurrentCurve()->Count(), 0);
    answers = {"30"};
    // The second curve is still empty, so it is reused and only its caption changes.
    window.StartMeasure();
    EXPECT_EQ(window.Plot0->Lines().size(), 2);
    EXPECT_EQ(window.CurrentCurve()->Caption(), "Z=30.0");
}

TEST_F(BXTest, TenCurvesAtMostAndDroppedColoursComeBackLast)
{
    // Ten passes of two points each use up every colour.
    for (int pass = 0; pass < 10; ++pass)
        Pass(QString::number(pass), 2);
    ASSERT_EQ(window.Plot0->Lines().size(), 10);
    EXPECT_TRUE(window.FreeColors().isEmpty());
    answers = {"11"};
    try {
        window.StartMeasure();
        FAIL() << "a start without a free colour must fail";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "Слишком много кривых на графике.\r\nДля запуска измерений удалите одну или "
                               "несколько кривых.");
    }

    // Each curve takes two drops: the first empties it and clears its caption, the second removes
    // it and appends its colour to the free list. These four drops remove two curves, freeing
    // Olive and then Maroon.
    window.tbDropLineClick(); // empties the last curve
    EXPECT_EQ(window.Plot0->Lines().size(), 10);
    EXPECT_EQ(window.Plot0->Lines().last()->Count(), 0);
    EXPECT_EQ(window.Plot0->Lines().last()->Caption(), "");
    window.tbDropLineClick(); // removes it
    window.tbDropLineClick();
    window.tbDropLineClick();
    EXPECT_EQ(window.FreeColors(), (QList<PlotColor>{PlotColors::Olive, PlotColors::Maroon}));
    EXPECT_EQ(window.CurrentCurve(), window.Plot0->Lines().last());
    // This start takes the first free colour, Olive, not the most recently freed one.
    Pass("12", 1);
    EXPECT_EQ(window.CurrentCurve()->PenColor(), PlotColors::Olive);

    // Clearing keeps only Line0, emptied, with the other nine colours free.
    window.tbClearLinesClick();
    ASSERT_EQ(window.Plot0->Lines().size(), 1);
    EXPECT_EQ(window.Line0->Count(), 0);
    EXPECT_EQ(window.FreeColors().size(), 9);
    window.tbDropLineClick(); // a single empty curve stays
    EXPECT_EQ(window.Plot0->Lines().size(), 1);
}

TEST_F(BXTest, CrossHairExportAndLook)
{
    Pass("5", 6);
    Pass("10", 4);
    Pass("15", 7);
    // One header line plus seven rows, the longest pass; shorter passes leave their cells empty,
    // as row 5 shows for the four-point pass.
    EXPECT_EQ(window.ExportLines().size(), 8);
    EXPECT_EQ(window.ExportLines()[5], "5.0\t80.0\t1.50\t\t\t\t15.0\t80.0\t2.50");

    window.resize(611, 451);
    window.show();
    // The window must be shown and replotted before ValueToPixel matches the layout the click
    // uses.
    QApplication::processEvents();
    window.Plot0->ReplotNow();
    PlotAxis *bottom = window.Plot0->BottomAxis();
    PlotAxis *left = window.Plot0->LeftAxis();
    const int x = int(std::lround(bottom->ValueToPixel(60)));
    const int y = int(std::lround(left->ValueToPixel(1.25)));
    // A right click never shows the cross-hair.
    window.Plot0MouseUp(Qt::RightButton, x, y);
    EXPECT_FALSE(window.pV->Visible());
    window.Plot0MouseUp(Qt::LeftButton, x, y);
    EXPECT_TRUE(window.pV->Visible());
    EXPECT_TRUE(window.pH->Visible());
    // The tolerances absorb the rounding of the click to whole pixels.
    EXPECT_NEAR(window.pV->Position(), 60, 1);
    EXPECT_NEAR(window.pH->Position(), 1.25, 0.05);
    EXPECT_TRUE(window.StatusText().startsWith("r, мм = 6")) << window.StatusText().toStdString();
    EXPECT_TRUE(window.StatusText().contains("\tВ, мТл = 1.2")) << window.StatusText().toStdString();
    window.Plot0->ReplotNow();
    SaveScreenshot(window, "presentation-field-map");
}
