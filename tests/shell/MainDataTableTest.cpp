// The main data table: the export lines of every measurement window merged side by side,
// saved as text or shown in the table dialog, and the Y-versus-X presentation window's
// curves in their modes.
#include "ShellFixture.h"

#include "common/FileDialogAnswer.h"
#include "measure/MeasureMDIFM.h"
#include "measure/PreProcessTplFM.h"
#include "measure/TableFM.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "processing/RecordTable.h"
#include "shell/MainFM.h"
#include "shell/MergeWindowData.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{

// Export lines: a header, then "x<TAB>y" per point.
QStringList Lines(const QString &header, const QList<double> &xs, double offset = 0)
{
    // Builds the header, then one line per abscissa with the value x*10+offset. For example, x=0.5
    // with offset 1 gives "0.5\t6".
    QStringList lines{header};
    for (double x : xs)
        lines.append(QString::number(x) + "\t" + QString::number(x * 10 + offset));
    return lines;
}

// Builds count abscissas from "from" in even steps; Steps(0, 0.1, 100) runs from 0 to 9.9.
QList<double> Steps(double from, double step, int count)
{
    QList<double> xs;
    for (int i = 0; i < count; ++i)
        xs.append(from + i * step);
    return xs;
}

// A measurement window whose export lines are fixed when it is made and appended unchanged by
// GetDataAsText.
class DataWindow : public TfmMeasureMDI
{
public:
    explicit DataWindow(QStringList lines) : m_lines(std::move(lines)) {}
    void GetDataAsText(QStringList &lines) override { lines.append(m_lines); }

private:
    QStringList m_lines;
};

class MainDataTable : public ::testing::Test
{
protected:
    MainDataTable() : folder({"UseFTDI=0"}) {}

    void Open(const QStringList &lines)
    {
        auto *window = new DataWindow(lines);
        // Tag gets the number of sub-windows open before this one, so the windows are numbered 0,
        // 1, ... in the order they were opened.
        window->Tag = main.MdiArea()->subWindowList().size();
        main.MdiArea()->addSubWindow(window);
    }

    DotDecimalSeparator dot;
    BoxRecorder boxes;
    TestProgramFolder folder;
    // Members are built in the order they are declared, so the settings folder exists before the
    // main window reads it.
    TfmMain main;
};

} // namespace

TEST(MergeWindowLines, JoinsTheWindowsSideBySideOnTheirAbscissas)
{
    struct Case {
        const char *name;
        QList<QStringList> lists;
        QStringList expected;
    };
    // a101 has 101 lines: the header and 100 points.
    const QStringList a101 = Lines("t\tU", Steps(0, 0.1, 100));
    const QStringList b101 = Lines("t\tI", Steps(0, 0.1, 100), 1);
    QStringList joined101;
    for (int i = 0; i < 101; ++i)
        joined101.append(a101[i] + "\t" + b101[i].section('\t', 1));
    // With halves against whole numbers, only the common abscissas 0 to 4 make rows. In "a missing
    // point", 1 has no partner at 1.5 and is dropped, yet 2 and 3 still pair. 1.0000005 pairs with
    // 1 because they differ by less than a millionth, but 2.1 does not pair with 2. The line "x"
    // stops the second list, so its 5 is never reached.
    const Case cases[] = {
        {"same length", {a101, b101}, joined101},
        {"every second point",
         {Lines("t\tU", Steps(0, 0.5, 10)), Lines("t\tI", Steps(0, 1, 5), 1)},
         {"t\tU\tI", "0\t0\t1", "1\t10\t11", "2\t20\t21", "3\t30\t31", "4\t40\t41"}},
        // Rows pair only lines of one abscissa, also after a point that one window lacks.
        {"a missing point",
         {Lines("t\tU", {0, 1, 2, 3}), Lines("t\tI", {0, 1.5, 2, 3, 4}, 1)},
         {"t\tU\tI", "0\t0\t1", "2\t20\t21", "3\t30\t31"}},
        {"within a millionth",
         {Lines("t\tU", {1, 2}), QStringList{"t\tI", "1.0000005\t7", "2.1\t8", "3\t9"}},
         {"t\tU\tI", "1\t10\t7"}},
        {"a header only", {Lines("t\tU", {1, 2}), Lines("t\tI", {})}, {"t\tU\tI"}},
        {"no number ends the search",
         {Lines("t\tU", {0, 5}), QStringList{"t\tI", "0\t1", "x\t2", "5\t3"}},
         {"t\tU\tI", "0\t0\t1"}},
        {"no lists", {}, {}},
    };
    for (const Case &c : cases) {
        // The result starts out as "old", which shows the merge clears it before writing.
        QStringList result{"old"};
        MergeWindowLines(result, c.lists);
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

TEST_F(MainDataTable, NothingToExportWithoutWindowsOrData)
{
    EXPECT_FALSE(main.acMeasureTableExportUpdate());
    EXPECT_FALSE(main.acMeasureTableUpdate());
    main.acMeasureTableExportExecute();
    Open({});
    Open({"t\tU"});
    EXPECT_TRUE(main.acMeasureTableExportUpdate());
    main.acMeasureTableExecute();
    // The first box comes from the export with no window at all, and the second from the table
    // when the only window has nothing but a header.
    ASSERT_EQ(boxes.boxes().size(), 2);
    for (const ShownBox &box : boxes.boxes()) {
        EXPECT_EQ(box.text, "Нет данных для экспорта.");
        EXPECT_EQ(box.caption, "Информация");
        EXPECT_EQ(box.icon, QMessageBox::Information);
    }
    // Not while a measurement runs.
    main.Action("acMeasureStop")->setEnabled(true);
    EXPECT_FALSE(main.acMeasureTableExportUpdate());
}

TEST_F(MainDataTable, ExportWritesTheMergedTable)
{
    Open(Lines("t, с\tU, В", {0, 0.5, 1}));
    Open(Lines("t, с\tI, мА", {0, 1}, 2));
    const QString file = folder.path("all.txt");
    OnNextModal([file](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Экспорт данных");
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(ProgramFolder()).absolutePath());
        TypeAndAccept(dialog, file);
    });
    main.acMeasureTableExportExecute();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Only abscissas 0 and 1 are in both windows, so 0.5 is dropped. The second column holds 10x
    // and the third 10x+2. The file uses the single-byte encoding and CRLF line ends.
    EXPECT_EQ(written.readAll(), QByteArray("t, \xF1\tU, \xC2\tI, \xEC\xC0\r\n0\t0\t2\r\n1\t10\t12\r\n"));
}

TEST_F(MainDataTable, TableDialogShowsTheMergedTable)
{
    Open(Lines("t\tU", {0, 1, 2}));
    Open(Lines("t\tI", {0, 1, 2}, 1));
    int rows = -1, columns = -1;
    QString caption;
    OnNextModal([&](QWidget *modal) {
        auto *table = qobject_cast<TfmTable *>(modal);
        ASSERT_NE(table, nullptr);
        caption = table->windowTitle();
        rows = table->mteData->RecordCount();
        columns = table->mteData->FieldCount();
        table->accept();
    });
    main.acMeasureTableExecute();
    EXPECT_EQ(caption, "Данные");
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 3);
}

TEST_F(MainDataTable, YVersusXModesExportThePresentationCurves)
{
    Open(Lines("t\tU", {0, 1}));
    auto *presentation = new TfmPreProcessTpl(&main, &main);
    main.SetPresentationWindow(presentation);
    // SetPresentationWindow tags the presentation window -2.
    EXPECT_EQ(presentation->Tag, -2);
    presentation->RemoveCurvesAndLabels();
    presentation->Plot0->BottomAxis()->SetCaption("x, мм");
    presentation->AddRangeLabel(presentation->Line0, 1, "U, В", 0, 10);
    XYLine *second = presentation->AddCurve();
    presentation->AddRangeLabel(second, 2, "F, Н", 0, 2);
    // Line0 gets 50 points and the second curve only the first 40, both spaced 0.25 apart.
    for (int j = 0; j < 50; ++j) {
        presentation->Line0->AddXY(j * 0.25, 50);
        if (j < 40)
            second->AddXY(j * 0.25, 25);
    }
    auto *mode = main.findChild<QComboBox *>("cbMode");
    ASSERT_NE(mode, nullptr);

    const QList<QStringList> lists{Lines("t\tU", {0, 1})};
    QStringList result;
    mode->setCurrentIndex(0);
    main.MergeWindowData(result, lists);
    // In mode 0, a single list comes back unchanged.
    EXPECT_EQ(result, lists.first()) << "other modes merge the windows";
    for (int m : {4, 5}) {
        mode->setCurrentIndex(m);
        main.MergeWindowData(result, lists);
        // Modes 4 and 5 export the presentation curves, not the window lists: a header and 40
        // rows, one for each point of the shorter curve. The units are joined by a no-break space
        // (0xA0). In row 2 (x=0.25), the stored 50 and 25 come out as 5.000 and 0.500 against the
        // label ranges 0..10 and 0..2, written with three decimals.
        ASSERT_EQ(result.size(), 41) << m;
        EXPECT_EQ(result[0], QString("x, мм\tU,") + QChar(0xA0) + "В\tF," + QChar(0xA0) + "Н");
        EXPECT_EQ(result[2], "0.250\t5.000\t0.500");
    }
    main.MergeWindowData(result, {});
    // An empty list of windows clears the result.
    EXPECT_TRUE(result.isEmpty());
}
