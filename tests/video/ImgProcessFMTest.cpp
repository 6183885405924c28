// Still-picture window: marks placed by scripted clicks and drags give the expected rows;
// tools, pin, axes, scale length, deleting, loading, resizing, OK and a screenshot.
#include "video/ImgProcessFM.h"

#include "VideoTestSupport.h"
#include "platform/NumberFormat.h"
#include "platform/widgets/MessageBox.h"
#include "shell/QtPrinters.h"
#include "video/MarkPicture.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Records every message-box text in order and returns `answer` to the window. Both members are
// static so that the plain function given to SetMessageBoxHook can reach them. SetUp resets both
// before each test.
struct Boxes {
    static inline std::vector<QString> texts;
    static inline QMessageBox::StandardButton answer = QMessageBox::Yes;
    static QMessageBox::StandardButton record(const QString &text, const QString &, QMessageBox::Icon,
                                              QMessageBox::StandardButtons)
    {
        texts.push_back(text);
        return answer;
    }
};

// Builds the event at a point local to the box. A release reports no buttons held; a press or move
// reports `button`. The event is sent synchronously, so its effects can be checked on the next
// line.
void sendMouse(QWidget *box, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local(x, y);
    QMouseEvent event(type, local, box->mapToGlobal(local), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QApplication::sendEvent(box, &event);
}

// Answers the next modal input box with `text` (OK).
void answerInput(const QString &text)
{
    // Scheduled at zero delay, so it runs inside the modal loop that the following trigger()
    // opens. Until an input dialog is the active modal widget, it reschedules itself.
    QTimer::singleShot(0, [text] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerInput(text);
            return;
        }
        dialog->setTextValue(text);
        dialog->accept();
    });
}

class ImgProcessTest : public ::testing::Test
{
protected:
    // The hook is installed before the window is shown and loaded, so any message box is recorded.
    // processEvents lets the pending show and layout events run before the first click.
    void SetUp() override
    {
        SetMessageBoxHook(&Boxes::record);
        Boxes::texts.clear();
        Boxes::answer = QMessageBox::Yes;
        m_window.show();
        m_window.LoadPicture(picture());
        QApplication::processEvents();
    }
    // Removes the hook so that it does not outlive the fixture.
    void TearDown() override { SetMessageBoxHook(nullptr); }

    static QImage picture()
    {
        // A plain 400×200 picture; each test loads a fresh one.
        QImage image(400, 200, QImage::Format_RGB888);
        image.fill(QColor(40, 60, 90));
        return image;
    }
    QWidget *box() { return m_window.imImage->Box(); }
    // The move comes before the press, so the window sees the pointer at the spot first, as it
    // would from a real mouse.
    void click(int x, int y)
    {
        sendMouse(box(), QEvent::MouseMove, x, y, Qt::NoButton);
        sendMouse(box(), QEvent::MouseButtonPress, x, y);
        sendMouse(box(), QEvent::MouseButtonRelease, x, y);
    }
    // Press, a single move to the end point, then release; there are no intermediate points.
    void drag(int x0, int y0, int x1, int y1)
    {
        sendMouse(box(), QEvent::MouseButtonPress, x0, y0);
        sendMouse(box(), QEvent::MouseMove, x1, y1, Qt::NoButton);
        sendMouse(box(), QEvent::MouseButtonRelease, x1, y1);
    }
    // The text of every column of top-level row `i`.
    static QStringList row(const MarkListView *list, int i)
    {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        return cells;
    }

    // Declared before m_window, so it is constructed first and destroyed last; the expected rows
    // use '.' as the separator.
    DotDecimalSeparator m_dot;
    TfmImgProcess m_window;
};

TEST_F(ImgProcessTest, MarksTakeTheirClicksAndFillTheirRows)
{
    // Axes at (50, 50), scale segment of 20 pixels for 1 unit.
    m_window.acActionsPin->trigger();
    // The pin keeps the chosen tool after each mark, as checked after the rows below.
    m_window.acFiguresPoint->trigger();
    EXPECT_EQ(m_window.pcFile->currentWidget(), m_window.lvPoints);
    click(70, 30);
    click(50, 90);
    m_window.acFiguresLine->trigger();
    EXPECT_EQ(m_window.pcFile->currentWidget(), m_window.lvLines);
    click(50, 50);
    sendMouse(box(), QEvent::MouseMove, 90, 50, Qt::NoButton); // the second end follows the mouse
    EXPECT_EQ(static_cast<tLine *>(m_window.Editor().UnderConstruction())->P2.X, 90);
    click(90, 50);
    m_window.acFiguresAngle->trigger();
    click(100, 100);
    click(120, 100);
    // An angle takes three clicks; no row appears before the third.
    EXPECT_EQ(m_window.lvAngles->topLevelItemCount(), 0);
    click(100, 80);
    m_window.acFiguresCircle->trigger();
    click(70, 70);
    click(70, 90);

    using Rows = std::vector<QStringList>;
    const auto rows = [this](const MarkListView *list) {
        Rows out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.push_back(row(list, i));
        return out;
    };
    // At 20 px per unit from (50, 50), the click at (70, 30) gives (1, 1), distance √2 = 1.4142,
    // at 45°. The click at (50, 90) is 40 px down, which gives (0, −2) at 270°. The line runs from
    // (0, 0) to (2, 0), and its 0° shows as 360.0. The circle's centre at (70, 70) is (1, −1), and
    // its radius is 20 px = 1.
    EXPECT_EQ(rows(m_window.lvPoints), (Rows{{"1", "0", "00.000", "1.0", "1.0", "1.4142", "45.0"},
                                             {"2", "0", "00.000", "0.0", "-2.0", "2.0", "270.0"}}));
    EXPECT_EQ(rows(m_window.lvLines),
              (Rows{{"1", "0", "00.000", "0.0", "0.0", "2.0", "0.0", "2.0", "360.0"}}));
    EXPECT_EQ(rows(m_window.lvAngles), (Rows{{"1", "0", "00.000", "90.0"}}));
    EXPECT_EQ(rows(m_window.lvCircle), (Rows{{"1", "0", "00.000", "1.0", "-1.0", "1.0"}}));
    EXPECT_TRUE(m_window.acFiguresCircle->isChecked()); // pinned

    // The scale segment stands for 2.5 units: every length follows; the angles do not.
    answerInput("2,5");
    // "2,5" is entered with a comma. Now 20 px stand for 2.5 units, so the first point becomes
    // (2.5, 2.5) at distance 3.5355.
    m_window.acFiguresRuler->trigger();
    EXPECT_EQ(row(m_window.lvPoints, 0), (QStringList{"1", "0", "00.000", "2.5", "2.5", "3.5355", "45.0"}));
    EXPECT_EQ(row(m_window.lvAngles, 0), (QStringList{"1", "0", "00.000", "90.0"}));
    // A length of 0 is refused with a message; nothing changes.
    answerInput("0");
    m_window.acFiguresRuler->trigger();
    // Exactly one message: the accepted length before it showed none.
    ASSERT_EQ(Boxes::texts.size(), 1u);
    EXPECT_EQ(Boxes::texts[0], "Длина масштабного отрезка должна быть больше нуля.");
    EXPECT_EQ(m_window.Editor().Axes()->ScaleLength, 2.5);
    EXPECT_EQ(row(m_window.lvPoints, 0)[3], "2.5");

    // New axes replace the old ones with their scale length; every row is recomputed.
    m_window.acFiguresAxis->trigger();
    // One click puts the new origin at (70, 70). The first point, at (70, 30), is then 40 px
    // straight up, which gives (0, 2) at 90°. The count of 6 is two points, the line, the angle,
    // the circle and one axes, so the replaced axes leave no extra mark.
    click(70, 70);
    EXPECT_EQ(m_window.Editor().Axes()->ScaleLength, 1.0);
    EXPECT_EQ(row(m_window.lvPoints, 0), (QStringList{"1", "0", "00.000", "0.0", "2.0", "2.0", "90.0"}));
    EXPECT_EQ(m_window.Editor().Marks().size(), 6u);
}

TEST_F(ImgProcessTest, WithoutThePinTheSelectionToolComesBack)
{
    for (QAction *tool : {m_window.acFiguresPoint, m_window.acFiguresAxis}) {
        // Without the pin, one click places the mark and the selection tool is checked again. The
        // tool's name tells which iteration failed.
        tool->trigger();
        click(150, 60);
        EXPECT_TRUE(m_window.acActionsMove->isChecked()) << tool->objectName().toStdString();
    }
    // Another tool discards a half-placed mark.
    m_window.acFiguresLine->trigger();
    // The first click of a line leaves it under construction.
    click(10, 10);
    ASSERT_NE(m_window.Editor().UnderConstruction(), nullptr);
    m_window.acFiguresCircle->trigger();
    EXPECT_EQ(m_window.Editor().UnderConstruction(), nullptr);
    EXPECT_EQ(m_window.lvLines->topLevelItemCount(), 0);
}

TEST_F(ImgProcessTest, DraggingAnAxisEndTurnsTheAxesAndTheListsFollow)
{
    m_window.acFiguresPoint->trigger();
    // 20 px right of the origin at (50, 50).
    click(70, 50); // one unit along X
    EXPECT_EQ(row(m_window.lvPoints, 0)[3], "1.0");
    // Drag the X axis' second end (100, 50) down to (100, 150): the axes turn 63.4 degrees clockwise.
    drag(100, 50, 100, 150);
    // Only the dragged end moves. The Y axis turns with the X axis: its ends move to x = 150 and x
    // = −50.
    const tAxis &axes = *m_window.Editor().Axes();
    EXPECT_EQ(axes.AxisX.P2.X, 100);
    EXPECT_EQ(axes.AxisX.P2.Y, 150);
    EXPECT_EQ(axes.AxisY.P1.X, 150);
    EXPECT_EQ(axes.AxisY.P2.X, -50);
    // The lists are refreshed through the tmUpdate timer, so the test waits until it stops.
    ASSERT_TRUE(WaitFor([&] { return !m_window.tmUpdate.isActive(); }));
    // The point lay one unit along the old X axis, so its new coordinates are the cosine and sine
    // of the turn: 50/√12500 = 0.4472 and 100/√12500 = 0.8944.
    EXPECT_EQ(row(m_window.lvPoints, 0)[3], "0.4472");
    EXPECT_EQ(row(m_window.lvPoints, 0)[4], "0.8944");
}

TEST_F(ImgProcessTest, DeletingLoadingAndResizing)
{
    m_window.acActionsPin->trigger();
    m_window.acFiguresPoint->trigger();
    click(60, 60);
    click(70, 70);
    click(80, 80);
    m_window.lvPoints->setCurrentItem(m_window.lvPoints->topLevelItem(1));
    EXPECT_TRUE(m_window.acActionsDelete->isEnabled());
    // With No, the deletion is refused and all three rows stay.
    Boxes::answer = QMessageBox::No;
    m_window.acActionsDelete->trigger();
    EXPECT_EQ(m_window.lvPoints->topLevelItemCount(), 3);
    Boxes::answer = QMessageBox::Yes;
    m_window.acActionsDelete->trigger();
    EXPECT_EQ(Boxes::texts,
              (std::vector<QString>{"Удалить выделенный объект?", "Удалить выделенный объект?"}));
    ASSERT_EQ(m_window.lvPoints->topLevelItemCount(), 2);
    EXPECT_EQ(m_window.lvPoints->topLevelItem(1)->text(0), "3"); // a gap until the next refresh
    // The axes and the two remaining points.
    EXPECT_EQ(m_window.Editor().Marks().size(), 3u);

    // Resizing rescales every mark from the old picture rectangle to the new one.
    const QRect before = m_window.imImage->PictureRect();
    // Halves the first pane of the splitter, so the picture's rectangle gets narrower.
    m_window.slMain->setSizes({before.width() / 2, 800});
    QApplication::processEvents();
    const QRect after = m_window.imImage->PictureRect();
    ASSERT_LT(after.width(), before.width());
    // Index 0 holds the axes; index 1 is the point clicked at x = 60. Both scale by the integer
    // ratio after/before.
    const auto *point = static_cast<const tPoint *>(m_window.Editor().Marks()[1].get());
    EXPECT_EQ(point->X, 60 * after.width() / before.width());
    EXPECT_EQ(m_window.Editor().Axes()->Origin.X, 50 * after.width() / before.width());

    // Another picture keeps the axes and their scale length, and nothing else.
    m_window.Editor().Axes()->ScaleLength = 3;
    m_window.LoadPicture(picture());
    // Only the axes remain.
    EXPECT_EQ(m_window.Editor().Marks().size(), 1u);
    EXPECT_EQ(m_window.Editor().Axes()->ScaleLength, 3);
    EXPECT_EQ(m_window.lvPoints->topLevelItemCount(), 0);
    m_window.LoadPicture(QImage()); // nothing
    // An empty image keeps the previous picture.
    EXPECT_FALSE(m_window.imImage->Picture().isNull());
}

TEST_F(ImgProcessTest, OkSelectsTheLastRowsAndOtherClosingsCancel)
{
    m_window.acActionsPin->trigger();
    m_window.acFiguresPoint->trigger();
    click(60, 60);
    click(70, 70);
    // OK accepts the dialog and selects the last row of each list that has rows. lvLines has none,
    // so nothing is selected in it.
    m_window.btnOK->click();
    EXPECT_EQ(m_window.result(), QDialog::Accepted);
    EXPECT_EQ(m_window.lvPoints->selectedItems(),
              QList<QTreeWidgetItem *>{m_window.lvPoints->topLevelItem(1)});
    EXPECT_TRUE(m_window.lvLines->selectedItems().isEmpty());
    // Closing a shown window by any other way than OK gives Rejected.
    m_window.show();
    m_window.close();
    EXPECT_EQ(m_window.result(), QDialog::Rejected);
}

TEST_F(ImgProcessTest, Screenshot)
{
    m_window.acActionsPin->trigger();
    m_window.acFiguresPoint->trigger();
    click(120, 40);
    m_window.acFiguresLine->trigger();
    click(150, 120);
    click(300, 60);
    m_window.acFiguresCircle->trigger();
    click(250, 140);
    click(270, 160);
    m_window.acFiguresAngle->trigger();
    click(200, 180);
    click(260, 180);
    click(220, 130);
    m_window.pcFile->setCurrentWidget(m_window.lvLines);
    const QImage shot = m_window.grab().toImage();
    // The whole window is saved next to the test binaries.
    EXPECT_TRUE(shot.save(QString(VELTRIN_TEST_BIN_DIR) + "/still-picture-window.png"));
    // The segment is drawn in the marks' colour over the picture.
    EXPECT_EQ(m_window.imImage->Box()->grab().toImage().pixelColor(225, 90), QColor(Qt::yellow));
}

} // namespace
