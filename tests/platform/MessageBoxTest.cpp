/*
 * Tests the message box helpers. With a hook set through SetMessageBoxHook, the hook replaces the
 * dialog and receives the text, the caption string for a Caption value, the icon and the buttons.
 * Without a hook, a real application-modal box stays on top and returns the button clicked.
 */
#include "platform/widgets/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

struct Shown {
    QString text, caption;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};
QList<Shown> g_shown;

QMessageBox::StandardButton recordBox(const QString &text, const QString &caption, QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons)
{
    g_shown.append({text, caption, icon, buttons});
    // Returns No so the test can check that ShowMessage passes the hook's answer through.
    return QMessageBox::No;
}

} // namespace

TEST(MessageBox, HookSeesCaptionFromTheStringTable)
{
    g_shown.clear();
    SetMessageBoxHook(recordBox);
    ShowError(nullptr, QStringLiteral("bad"));
    EXPECT_EQ(ShowMessage(nullptr, QStringLiteral("sure?"), Caption::Confirmation, QMessageBox::Question,
                          QMessageBox::Yes | QMessageBox::No),
              QMessageBox::No);
    // Clearing the hook lets the second test show a real box.
    SetMessageBoxHook(nullptr);
    ASSERT_EQ(g_shown.size(), 2);
    EXPECT_EQ(g_shown[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(g_shown[0].text, QStringLiteral("bad"));
    EXPECT_EQ(g_shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(g_shown[1].caption, QStringLiteral("Подтверждение"));
    EXPECT_EQ(g_shown[1].buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST(MessageBox, RealBoxIsModalOnTopAndAnswersWithTheClickedButton)
{
    bool checked = false;
    // Runs once ShowMessage's box is up, because ShowMessage blocks until a button is clicked.
    QTimer::singleShot(0, [&checked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Внимание"));
        EXPECT_EQ(box->text(), QStringLiteral("careful"));
        EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        checked = true;
        // Clicking Cancel rather than the default Ok proves the result is the clicked button.
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(ShowMessage(nullptr, QStringLiteral("careful"), Caption::Warning, QMessageBox::Warning,
                          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok),
              QMessageBox::Cancel);
    EXPECT_TRUE(checked);
}
