// The check frames under the processing table and the linearization dialog, offscreen:
// frames built from the template, the answer's colours as the student types, the lock and
// the recalculation a right answer asks for, the columns waiting for a frame, what the
// frames tell the statistics, and the choice of a linearization formula.
#include "processing/ProcessCheckPanel.h"
#include "catalogue/NameValueList.h"
#include "platform/NumberFormat.h"
#include "platform/widgets/MessageBox.h"
#include "processing/LinearizationFM.h"
#include "processing/ProcessCheckFR.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

const QColor Silver(0xC0, 0xC0, 0xC0), Yellow(0xFF, 0xFF, 0), Lime(0, 0xFF, 0), Red(0xFF, 0, 0);

TEST(ProcessCheckPanel, FramesFollowTheTemplate)
{
    const tNameValueList table{"FieldCount=4",
                               "CheckValuesCount=4",
                               "CheckValues0_Caption= k = ",
                               "CheckValues0_Precision=0,01",
                               "CheckValues0_Func=:Source_m*2",
                               "CheckValues0_Required=True",
                               "CheckValues0_LinkedColumn=2",
                               "CheckValues1_Precision=abc",
                               "CheckValues1_LinkedColumn=0",
                               "CheckValues2_LinkedColumn=4",
                               "CheckValues3_LinkedColumn=3"};
    ProcessCheckPanel panel;
    panel.Setup(table, 4);
    EXPECT_FALSE(panel.isHidden());
    ASSERT_EQ(panel.Tag(), 4);
    const TfrProcessCheck *first = panel.Frame(0);
    EXPECT_EQ(first->objectName(), "frProcessCheck_0");
    EXPECT_EQ(first->lbCheck->text(), " k = ");
    EXPECT_DOUBLE_EQ(first->Check.Precision, 0.01);
    EXPECT_EQ(first->Check.Formula, ":Source_m*2");
    EXPECT_TRUE(first->Check.Required);
    EXPECT_DOUBLE_EQ(panel.Frame(1)->Check.Precision, 0.001); // no number: unchanged
    EXPECT_FALSE(panel.Frame(1)->Check.Required);
    // Linked only for 0 < L < FieldCount.
    const int tags[] = {2, -1, -1, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(panel.Frame(i)->Tag, tags[i]) << i;
        EXPECT_EQ(panel.Frame(i)->Check.LinkedColumn, tags[i] > 0) << i;
    }
    EXPECT_TRUE(panel.ColumnWaits(2));
    EXPECT_FALSE(panel.ColumnWaits(1));

    panel.Setup(tNameValueList{"CheckValuesCount=0"}, 4);
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(panel.Tag(), 0);
}

TEST(ProcessCheckPanel, AnswerColoursLockAndRecalculation)
{
    ProcessCheckPanel panel;
    panel.Setup(tNameValueList{"CheckValuesCount=1", "CheckValues0_Func=:Source_a/2",
                               "CheckValues0_LinkedColumn=1", "CheckValues0_Required=True"},
                3);
    TfrProcessCheck *frame = panel.Frame(0);
    QSignalSpy right(&panel, &ProcessCheckPanel::RightAnswer);

    // An answer typed before the expected value is known stays silver.
    frame->SetAnswer("2.49");
    EXPECT_EQ(frame->ValueColour(), Silver);
    // The expected value arrives: the frame compares at once.
    panel.UpdateCheckValues("Source_a=5;");
    EXPECT_EQ(frame->edCheck->text(), "2.5");
    const struct {
        const char *answer;
        QColor colour;
    } cases[] = {{"2.49", Red}, {"", Yellow}, {"2.502", Red}, {"abc", Red}, {"2.5004", Lime}};
    for (const auto &c : cases) {
        frame->SetAnswer(c.answer);
        EXPECT_EQ(frame->ValueColour(), c.colour) << c.answer;
    }
    EXPECT_EQ(right.count(), 1);
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_FALSE(panel.ColumnWaits(1));
    EXPECT_EQ(panel.StatFrames().constFirst().Right, true);
    // A right frame keeps its expected value and its answer.
    panel.UpdateCheckValues("Source_a=8;");
    EXPECT_EQ(frame->edCheck->text(), "2.5");
    frame->SetAnswer("7");
    EXPECT_EQ(frame->edValue->text(), "2.5004");
    EXPECT_EQ(right.count(), 1);
}

TEST(ProcessCheckPanel, CommaAnswerAndTypedSeparator)
{
    TfrProcessCheck frame;
    frame.SetExpected("2.5");
    frame.SetAnswer("2,5");
    EXPECT_EQ(frame.ValueColour(), Lime);
    // A double-click on the caption shows the expected value.
    static QStringList shown;
    SetMessageBoxHook(
        [](const QString &text, const QString &, QMessageBox::Icon, QMessageBox::StandardButtons) {
            shown << text;
            return QMessageBox::Ok;
        });
    QTest::mouseDClick(frame.lbCheck, Qt::LeftButton);
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(shown, QStringList{" Y = 2.5"});

    // Either key types the program's decimal separator.
    TfrProcessCheck typed;
    typed.show();
    const QChar previous = DecimalSeparator();
    SetDecimalSeparator(QLatin1Char(','));
    QTest::keyClicks(typed.edValue, "1.5");
    SetDecimalSeparator(previous);
    EXPECT_EQ(typed.edValue->text(), "1,5");
}

TEST(Linearization, ChoiceOfFormula)
{
    const QStringList lines = {"_Linearization0_Count=2",
                               "_Linearization0_0_Caption=ln U",
                               "_Linearization0_0_Function=Ln(:_U)",
                               "_Linearization0_1_Caption=1/U",
                               "_Linearization0_1_Function=1/:_U",
                               "_Linearization1_Count=2",
                               "_Linearization1_Def=5"};
    TfmLinearization dialog;
    EXPECT_EQ(dialog.windowTitle(), "Тип линеаризации ");
    dialog.LoadFunctions(lines, "_Linearization0");
    EXPECT_EQ(dialog.cbLin->count(), 2);
    EXPECT_EQ(dialog.cbLin->currentIndex(), -1); // no "_Def"
    EXPECT_EQ(dialog.GetFunction(), "");
    dialog.cbLin->setCurrentIndex(1);
    EXPECT_EQ(dialog.GetFunction(), "1/:_U");

    dialog.LoadFunctions(lines, "_Linearization1"); // "_Def" beyond the entries
    EXPECT_EQ(dialog.cbLin->currentIndex(), -1);
    EXPECT_EQ(dialog.GetFunction(), "");
}

} // namespace
