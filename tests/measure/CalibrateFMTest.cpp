// The calibration table editor on its own: the buttons that follow the point list, a point
// added at the live reading, the table file out and in (a broken file refused whole), OK
// without a writer, and a picture of the dialog.
#include "measure/CalibrateFM.h"
#include "measure/MeasureWindowFixture.h"
#include "platform/widgets/InputQuery.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace
{

class CalibrateFMTest : public MeasureWindowTest
{
protected:
    ~CalibrateFMTest() override { SetInputQueryHook(nullptr); }
    QString FilePath(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
};

QStringList Lines(int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines.append(QStringLiteral("%1=%2").arg(i).arg(i * 10));
    return lines;
}

} // namespace

TEST_F(CalibrateFMTest, ButtonsFollowThePointList)
{
    const struct {
        QChar letter;
        int lines;
        bool add, drop, ok;
    } cases[] = {
        {'B', 0, true, false, false}, // an empty base table cannot be written
        {'U', 0, true, false, true},  // an emptied user table can
        {'B', 1, true, true, true},   {'U', 62, true, true, true}, {'U', 63, false, true, true},
        {'B', 80, false, true, true}, // a longer table read or loaded can still be written
    };
    for (const auto &c : cases) {
        TfmCalibrate editor(nullptr, c.letter);
        editor.SetLines(Lines(c.lines));
        EXPECT_EQ(editor.sbAddPoint->isEnabled(), c.add) << c.lines;
        EXPECT_EQ(editor.sbDropPoint->isEnabled(), c.drop) << c.lines;
        EXPECT_EQ(editor.sbDropAll->isEnabled(), c.drop) << c.lines;
        EXPECT_EQ(editor.sbSave->isEnabled(), c.drop) << c.lines;
        EXPECT_EQ(editor.bbOk->isEnabled(), c.ok) << c.letter.toLatin1() << c.lines;
        EXPECT_EQ(editor.lbeCount->text(), QString::number(c.lines));
        EXPECT_GE(editor.vleData->rowCount(), 1); // always one row to type into
    }
    TfmCalibrate editor(nullptr, 'U');
    editor.SetLines(Lines(63));
    editor.vleData->setCurrentCell(5, 0);
    editor.sbDropPointClick();
    EXPECT_EQ(editor.Lines().size(), 62);
    EXPECT_FALSE(editor.Lines().contains(QStringLiteral("5=50")));
    EXPECT_TRUE(editor.sbAddPoint->isEnabled());
    // A value typed into the grid is part of the list at once.
    editor.vleData->item(0, 1)->setText(QStringLiteral("7"));
    EXPECT_EQ(editor.Lines().first(), QStringLiteral("0=7"));
    editor.sbDropAllClick();
    EXPECT_TRUE(editor.Lines().isEmpty());
    EXPECT_EQ(editor.lbeCount->text(), QStringLiteral("0"));
}

TEST_F(CalibrateFMTest, APointIsAddedAtTheLiveReadingWithADotAsSeparator)
{
    TfmCalibrate editor(nullptr, 'U');
    // Without a live reading there is nothing to add a point at.
    editor.sbAddPointClick();
    EXPECT_TRUE(editor.Lines().isEmpty());
    EXPECT_EQ(RecordedBoxes().size(), 1u);
    editor.lbeCurrent->setText(QStringLiteral(" 1.234 "));
    QString asked;
    SetInputQueryHook([&](const QString &caption, const QString &prompt, QString &value) {
        EXPECT_EQ(caption, QStringLiteral("Ввод данных"));
        asked = prompt;
        value = QStringLiteral("2,5");
        return true;
    });
    editor.sbAddPointClick();
    EXPECT_EQ(asked, QStringLiteral("Введите значение величины в точке 1.234 :"));
    EXPECT_EQ(editor.Lines(), QStringList{QStringLiteral("1.234=2.5")});
    SetInputQueryHook([](const QString &, const QString &, QString &) { return false; });
    editor.sbAddPointClick();
    EXPECT_EQ(editor.Lines().size(), 1);
}

TEST_F(CalibrateFMTest, TheTableFileKeepsPointsAndRangeAndABrokenFileChangesNothing)
{
    TfmCalibrate editor(nullptr, 'B');
    editor.SetTable({{{"0.1", "0"}, {"1.2", "50"}}, "0", "100"});
    ASSERT_TRUE(editor.SaveToFile(FilePath("table.txt")));
    QFile file(FilePath("table.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("0.1=0\r\n1.2=50\r\nMin=0\r\nMax=100\r\n"));
    EXPECT_EQ(editor.Lines(), (QStringList{"0.1=0", "1.2=50"})); // no range lines in the list

    TfmCalibrate other(nullptr, 'B');
    ASSERT_TRUE(other.LoadFromFile(FilePath("table.txt")));
    EXPECT_EQ(other.Table(), editor.Table());

    QFile broken(FilePath("broken.txt"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("0.5=1\r\n0.5=2\r\n");
    broken.close();
    RecordedBoxes().clear();
    EXPECT_FALSE(other.LoadFromFile(FilePath("broken.txt")));
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(other.Table(), editor.Table());
    EXPECT_FALSE(other.LoadFromFile(FilePath("missing.txt")));
}

TEST_F(CalibrateFMTest, OkWithoutAWriterClosesTheDialog)
{
    TfmCalibrate editor(nullptr, 'U');
    editor.show();
    editor.ShowButtons();
    editor.SetTable({{{"0.10", "0"}, {"0.55", "25"}, {"1.00", "50"}, {"2.00", "100"}}, "0", "100"});
    editor.lbeCurrent->setText(QStringLiteral("1.234"));
    editor.grab().save(QStringLiteral("calibration-editor.png"));
    editor.bbOk->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}
