// The tool-bar actions of a measurement window, driven through their actions with the
// modal dialogs answered by the test.
#include "MeasureWindowFixture.h"
#include "common/FileDialogAnswer.h"
#include "measure/LimitsFM.h"
#include "measure/SetFreqFM.h"
#include "platform/NumberFormat.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

namespace
{

// Runs `answer` on the modal dialog of type T once it is shown.
template <typename T> void AnswerModal(const std::function<void(T *)> &answer)
{
    // QTimer::singleShot with a zero delay only queues the lambda. The action's trigger then opens
    // the modal dialog, and the dialog's own event loop runs the lambda while it is shown. So
    // AnswerModal has to be called before the trigger. The lambda keeps a copy of `answer` because
    // it runs after this function has returned.
    QTimer::singleShot(0, [answer] {
        // activeModalWidget is the topmost modal widget. qobject_cast gives null when that widget
        // is not a T, and the assertion then fails inside the queued lambda.
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

// A window with data to export.
class DataWindow : public TfmMeasureMDI
{
public:
    // Export and table read the window's text only through this override, so `data` decides what
    // they see. An empty list is the case where there is nothing to export.
    void GetDataAsText(QStringList &lines) override { lines.append(data); }
    QStringList data;
};

class MeasureToolsTest : public MeasureWindowTest
{
protected:
    // Chooses the period item "ms" in the period dialog, or cancels it when empty.
    void ChoosePeriod(const QString &ms)
    {
        // `ms` is captured by value because the lambda runs later, inside the dialog. When the
        // text is absent, findText returns -1, and setCurrentIndex(-1) leaves no item selected.
        AnswerModal<TfmSetFreq>([ms](TfmSetFreq *dialog) {
            if (ms.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->cbTimeout->setCurrentIndex(dialog->cbTimeout->findText(ms));
            dialog->accept();
        });
    }
};

// Traced cases: "5" with reply "CONNECT: Ok." sends FREQ=5000, expecting a reply size of 0, and
// Period becomes 5000. An error reply sends the same command but keeps 1000. Cancelling sends
// nothing. A G347 sends no command at all; it posts one SetDeviceFrequency notice and still takes
// 5000.
TEST_F(MeasureToolsTest, ThePeriodDialogsChoiceIsTakenWhenTheSensorAcknowledgesIt)
{
    struct Case {
        const char *model;
        const char *chosen; // "" cancels
        const char *reply;
        int period;
        std::vector<SentCommand> sent;
        bool posted;
    };
    const Case cases[] = {
        {"D377", "5", "CONNECT: Ok.", 5000, {{"FREQ=5000", 0}}, false},
        {"D377", "5", "CONNECT: Error #18(001)", 1000, {{"FREQ=5000", 0}}, false},
        {"D377", "", "CONNECT: Ok.", 1000, {}, false},
        {"G347", "5", "", 5000, {}, true},
    };
    // The fixture's host and collector live through every case, so each pass first clears what the
    // previous window sent and posted.
    for (const Case &c : cases) {
        host.sent.clear();
        notices.notices.clear();
        auto window = MakeWindow(c.model, 2);
        window->ModelCode = c.model;
        window->Period = 1000;
        // The script is keyed by the whole command text, so only an exact FREQ=5000 gets this
        // case's reply.
        host.replies = {{"FREQ=5000", c.reply}};
        ChoosePeriod(c.chosen);
        window->acToolsFreq->trigger();
        EXPECT_EQ(window->Period, c.period) << c.model << " " << c.chosen << " " << c.reply;
        EXPECT_EQ(host.sent, c.sent) << c.model << " " << c.chosen << " " << c.reply;
        // Of delivers the pending posted events before counting, so a notice still sitting in the
        // queue is counted too.
        EXPECT_EQ(notices.Of(AppMsg::SetDeviceFrequency).size(), c.posted ? 1u : 0u);
    }
}

TEST_F(MeasureToolsTest, ThePeriodDialogOffersThePeriodsWithinTheSensorsLimits)
{
    // With the limits 20000 to 1000000 and Period 20000, the list runs from "20" to "1000", and
    // the item matching the current period is preselected.
    auto window = MakeWindow("D377");
    window->MinPeriod = 20000;
    window->MaxPeriod = 1000000;
    window->Period = 20000;
    QStringList offered;
    QString selected;
    AnswerModal<TfmSetFreq>([&](TfmSetFreq *dialog) {
        for (int i = 0; i < dialog->cbTimeout->count(); ++i)
            offered.append(dialog->cbTimeout->itemText(i));
        selected = dialog->cbTimeout->currentText();
        dialog->reject();
    });
    window->acToolsFreq->trigger();
    EXPECT_EQ(offered, QStringList({"20", "50", "100", "200", "500", "1000"}));
    EXPECT_EQ(selected, "20");
}

TEST_F(MeasureToolsTest, OkWithoutAChosenPeriodIsReportedAndSendsNothing)
{
    auto window = MakeWindow("D377");
    // Accepting with no selection must show exactly one message box. It must leave Period at 333
    // and send no command.
    window->Period = 333; // in no list item: nothing selected
    AnswerModal<TfmSetFreq>([](TfmSetFreq *dialog) { dialog->accept(); });
    window->acToolsFreq->trigger();
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(window->Period, 333);
    EXPECT_EQ(RecordedBoxes().size(), 1u);
}

TEST_F(MeasureToolsTest, XLimitsDialogShowsAndSetsTheRange)
{
    DotDecimalSeparator dot;
    auto window = MakeWindow("D377");
    // The format "0.0" shows 1.25 as "1.3" and 20 as "20.0" in the edits, as the expectations
    // below check.
    window->FormatX = "0.0";
    window->SetXRange(1.25, 20);
    QString title, low, high;
    AnswerModal<TfmLimits>([&](TfmLimits *dialog) {
        title = dialog->windowTitle();
        low = dialog->lbeLow->text();
        high = dialog->lbeHigh->text();
        dialog->lbeLow->setText("-2.5");
        dialog->lbeHigh->setText("7");
        // bbOKClick is used rather than accept so that the dialog's own OK handling reads the two
        // edits. That is how -2.5 and 7 reach MinX and MaxX.
        dialog->bbOKClick();
    });
    window->acChangeXLimits->trigger();
    EXPECT_TRUE(title.endsWith(" X"));
    EXPECT_EQ(low, "1.3");
    EXPECT_EQ(high, "20.0");
    EXPECT_EQ(window->MinX, -2.5);
    EXPECT_EQ(window->MaxX, 7);

    // A rejected dialog must leave the range set by the first pass.
    AnswerModal<TfmLimits>([](TfmLimits *dialog) { dialog->reject(); });
    window->acChangeXLimits->trigger();
    EXPECT_EQ(window->MinX, -2.5);
}

TEST_F(MeasureToolsTest, ExportWritesTheLinesToTheChosenFile)
{
    DataWindow window;
    window.data = {"t\tU", "0\t1,5", "0,1\t2"};
    const QString path = m_dir.filePath("data.txt");
    AnswerModal<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Экспорт данных");
        EXPECT_EQ(dialog->defaultSuffix(), "txt");
        EXPECT_EQ(dialog->nameFilters(), QStringList({"Текстовые файлы (*.txt)", "Все файлы (*.*)"}));
        TypeAndAccept(dialog, path);
    });
    window.acToolsExport->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each of the three lines, the last included, ends with "\r\n". The comma decimals pass
    // through as plain text.
    EXPECT_EQ(file.readAll(), QByteArray("t\tU\r\n0\t1,5\r\n0,1\t2\r\n"));

    // Cancel writes nothing.
    QFile::remove(path);
    // The file was removed first, so its absence shows that cancelling wrote nothing.
    AnswerModal<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    window.acToolsExport->trigger();
    EXPECT_FALSE(QFile::exists(path));
}

// No dialog answer is queued here, because with empty data both actions only show a message box.
// The fixture's hook records the two boxes.
TEST_F(MeasureToolsTest, WithoutDataExportAndTableSayThereIsNothing)
{
    DataWindow window;
    window.acToolsExport->trigger();
    window.acToolsTable->trigger();
    ASSERT_EQ(RecordedBoxes().size(), 2u);
    for (const RecordedBox &box : RecordedBoxes()) {
        EXPECT_EQ(box.text, "Нет данных для экспорта.");
        EXPECT_EQ(box.caption, "Информация");
    }
}

// The table dialog's title is "Таблица " plus the window title. Rejecting it empties ChosenPoints,
// and accepting keeps them.
TEST_F(MeasureToolsTest, ClearingTheTableDialogForgetsTheChosenPoints)
{
    DataWindow window;
    window.setWindowTitle("1 : D377");
    window.data = {"t\tU", "0\t1"};
    for (const bool clear : {false, true}) {
        // The points are set again on each pass because the rejecting pass empties them.
        window.ChosenPoints = {3, 5};
        QString title;
        AnswerModal<QDialog>([&](QDialog *dialog) {
            title = dialog->windowTitle();
            if (clear)
                dialog->reject();
            else
                dialog->accept();
        });
        window.acToolsTable->trigger();
        EXPECT_EQ(title, "Таблица 1 : D377");
        EXPECT_EQ(window.ChosenPoints.empty(), clear);
    }
}

TEST_F(MeasureToolsTest, PictureIsSavedAsABitmapOfTheWindow)
{
    TfmMeasureMDI window;
    // The bitmap's size must match this 426 by 293 window.
    window.resize(426, 293);
    const QString path = m_dir.filePath("picture.bmp");
    AnswerModal<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->defaultSuffix(), "bmp");
        TypeAndAccept(dialog, path);
    });
    window.acToolsImage->trigger();
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), window.size());
}

} // namespace
