// The axis limits dialog: what OK accepts, and for what it warns, focusing the edit to
// correct and staying open.
#include "measure/LimitsFM.h"
#include "platform/NumberFormat.h"
#include "platform/widgets/MessageBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

// Each warning the dialog raises, recorded as "caption: text".
QStringList g_messages;

// Stands in for the message box; returning Ok lets the dialog carry on as after a real click.
QMessageBox::StandardButton recordMessage(const QString &text, const QString &caption, QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons)
{
    // Every message this dialog raises is expected to be a warning.
    EXPECT_EQ(icon, QMessageBox::Warning);
    g_messages << caption + ": " + text;
    return QMessageBox::Ok;
}

class LimitsFMTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_messages.clear();
        // The hook is installed for each test and removed in TearDown, so other tests see real
        // boxes.
        SetMessageBoxHook(recordMessage);
    }
    void TearDown() override
    {
        SetMessageBoxHook(nullptr);
        // Each case sets its own separator, so the system one is restored afterwards.
        SetDecimalSeparator(SystemDecimalSeparator());
    }
};

struct LimitsCase {
    char separator;
    QString low, high;
    QString message; // empty: accepted
    // objectName of the edit expected to hold focus after a refusal.
    const char *focused;
};

TEST_F(LimitsFMTest, OkAcceptsTwoNumbersLowBelowHigh)
{
    const QString notANumber = "Внимание: Введите вещественное число.";
    const QString notBelow = "Внимание: Нижний предел должен быть меньше верхнего.";
    // Spaces around a number and exponent form are accepted. Low is checked before high, and both
    // number checks come before the order check, so only the first fault is reported. Equal limits
    // are refused like a reversed pair, with focus on the lower edit.
    const QList<LimitsCase> cases = {
        {'.', "0", "20", "", nullptr},
        {'.', " -1.5 ", "2e3", "", nullptr},
        {',', "0,5", "1,25", "", nullptr},
        {'.', "", "20", notANumber, "lbeLow"},
        {'.', "abc", "20", notANumber, "lbeLow"},
        {'.', "0", "2x", notANumber, "lbeHigh"},
        {'.', "0,5", "1", notANumber, "lbeLow"},
        // With "," as the system's separator a point is refused, though the axis code
        // would read it.
        {',', "0.5", "1", notANumber, "lbeLow"},
        {',', "0", "1.5", notANumber, "lbeHigh"},
        {'.', "5", "5", notBelow, "lbeLow"},
        {'.', "6", "5", notBelow, "lbeLow"},
        {'.', "x", "y", notANumber, "lbeLow"}, // the first fault is the one reported
    };
    for (const LimitsCase &c : cases) {
        SCOPED_TRACE(QString("%1 [%2] [%3]").arg(c.separator).arg(c.low, c.high).toStdString());
        SetDecimalSeparator(QChar::fromLatin1(c.separator));
        g_messages.clear();
        // A fresh dialog for each case, so no text or result carries over.
        TfmLimits form(nullptr);
        form.lbeLow->setText(c.low);
        form.lbeHigh->setText(c.high);
        // Shown so that staying visible and holding focus can be checked after the click.
        form.show();
        form.bbOK->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(g_messages.isEmpty());
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_LT(form.Low(), form.High());
        } else {
            EXPECT_EQ(g_messages, QStringList{c.message});
            EXPECT_TRUE(form.isVisible()); // stays open
            // A refusal leaves the result as Rejected, not Accepted.
            EXPECT_EQ(form.result(), QDialog::Rejected);
            ASSERT_NE(form.focusWidget(), nullptr);
            EXPECT_EQ(form.focusWidget()->objectName(), c.focused);
        }
    }
}

TEST_F(LimitsFMTest, TextsAndCaption)
{
    TfmLimits form(nullptr);
    // The caption ends with a space, so the suffix reads as "Ось X".
    EXPECT_EQ(form.windowTitle(), "Ось ");
    form.SetCaptionSuffix("X");
    EXPECT_EQ(form.windowTitle(), "Ось X");
    EXPECT_EQ(form.GroupBox1->title(), "Пределы вдоль оси");
    EXPECT_EQ(form.lbLow->text(), "&Нижний предел :");
    EXPECT_EQ(form.lbHigh->text(), "&Верхний предел :");
    EXPECT_EQ(form.bbCancel->text(), "Отмена");
    form.bbCancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

} // namespace
