// The processing window's camera side, picture cells and page pictures, with a stand-in for
// the video windows that answers the still-picture window with known lists.
#include "platform/widgets/MessageBox.h"
#include "processing/DataGrid.h"
#include "processing/PictureCellDelegate.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"
#include "processing/WorkFixture.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

class StandInCamera : public tProcessCameraSide
{
public:
    void StartImageFeed(QLabel *photo) override { Fed = photo; }
    void StopImageFeeds() override { ++Stops; }
    bool MeasurePicture(QWidget *, const QImage &picture, QVector<tCameraMarkList> &lists) override
    {
        Shown << picture;
        lists = Answer;
        return Accept;
    }
    QPointer<QLabel> Fed;
    int Stops = 0;
    QList<QImage> Shown;
    QVector<tCameraMarkList> Answer;
    bool Accept = true;
};

QImage KnownFrame()
{
    QImage frame(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            frame.setPixel(x, y, qRgb(x * 30, y * 40, 100));
    return frame;
}

// A camera work: the point columns, their row copies, a photo column and "Inc".
tMyExperiment CameraWork(const char *mode)
{
    tMyExperiment work;
    work.ID = 60;
    tMySensor camera;
    camera.Name = QStringLiteral("CAMERA");
    work.Sensors.push_back(camera);
    work.Process = Lines({"tsTable.TabVisible=true", "tsChart.TabVisible=true", "UseAutoAdd=True"});
    work.Process.Add(QStringLiteral("tsTable.Mode=") + QString::fromLatin1(mode));
    work.Table =
        Lines({"FieldCount=6", "Field0_Name=_Camera_Point_X", "Field0_Type=Float", "Field0_Visible=True",
               "Field1_Name=_Camera_Point_X_0", "Field1_Type=Float", "Field1_Visible=True",
               "Field2_Name=_Camera_Point_X_1", "Field2_Type=Float", "Field2_Visible=True",
               "Field3_Name=_Camera_Point_Y", "Field3_Type=Float", "Field3_Visible=True",
               "Field4_Name=_Camera_Photo", "Field4_Type=Blob", "Field4_Visible=True", "Field5_Name=Inc",
               "Field5_Type=Float", "Field5_Visible=True"});
    return work;
}

tCameraRow Row(QStringList cells, bool selected = false, bool focused = false)
{
    return {std::move(cells), selected, focused};
}

const QStringList kPointColumns = {"N", "Frame", "Time", "X", "Y", "Radius", "Angle"};

class ProcessCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tProcessCameraSide::Install(&camera);
        SetMessageBoxHook(
            [](const QString &text, const QString &, QMessageBox::Icon, QMessageBox::StandardButtons) {
                boxes() << text;
                return QMessageBox::Yes;
            });
        boxes().clear();
    }
    void TearDown() override
    {
        tProcessCameraSide::Install(nullptr);
        SetMessageBoxHook(nullptr);
    }
    static QStringList &boxes()
    {
        static QStringList list;
        return list;
    }
    static int field(const TfmProcess &w, const char *name)
    {
        return w.jvmdTable->FieldIndex(QString::fromLatin1(name));
    }
    StandInCamera camera;
};

} // namespace

// Plain columns keep the last stored row, the row columns every row; in the Edit mode only
// the selected or focused rows are stored; a cell that is no number stops the storing.
TEST_F(ProcessCameraTest, MarkRowsGoIntoPlainAndRowColumns)
{
    TfmProcess w;
    w.Setup(CameraWork("Append"));
    RecordTable &t = *w.jvmdTable;
    ASSERT_TRUE(t.Append());
    t.Post();
    const QVector<tCameraRow> rows = {Row({"1", "0", "0", "10,5", "3", "1", "2"}),
                                      Row({"2", "0", "0", "20.25", "4", "1", "2"})};
    w.StoreCameraValues(rows, QStringLiteral("_Camera_Point_"), false, kPointColumns);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(t.AsFloat(field(w, "_Camera_Point_X")), 20.25);
    EXPECT_DOUBLE_EQ(t.AsFloat(field(w, "_Camera_Point_X_0")), 10.5);
    EXPECT_DOUBLE_EQ(t.AsFloat(field(w, "_Camera_Point_X_1")), 20.25);
    EXPECT_DOUBLE_EQ(t.AsFloat(field(w, "_Camera_Point_Y")), 4);

    // Appending: each row in a record of its own.
    w.StoreCameraValues(rows, QStringLiteral("_Camera_Point_"), true, kPointColumns);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(t.AsFloatAt(1, field(w, "_Camera_Point_X")), 10.5);
    EXPECT_DOUBLE_EQ(t.AsFloatAt(2, field(w, "_Camera_Point_X")), 20.25);

    TfmProcess edit;
    edit.Setup(CameraWork("Edit"));
    RecordTable &e = *edit.jvmdTable;
    ASSERT_TRUE(e.Append());
    e.Post();
    edit.StoreCameraValues({Row({"1", "0", "0", "1", "1", "0", "0"}),
                            Row({"2", "0", "0", "2", "2", "0", "0"}, false, true),
                            Row({"3", "0", "0", "3", "3", "0", "0"})},
                           QStringLiteral("_Camera_Point_"), false, kPointColumns);
    EXPECT_DOUBLE_EQ(e.AsFloat(field(edit, "_Camera_Point_X")), 2);
    EXPECT_TRUE(e.IsNull(field(edit, "_Camera_Point_X_0")));
    EXPECT_DOUBLE_EQ(e.AsFloat(field(edit, "_Camera_Point_X_1")), 2);

    // "N" and "Frame" have no column here (skipped); "x" is no number and ends the storing.
    EXPECT_ANY_THROW(edit.StoreCameraValues({Row({"1", "0", "0", "x", "9", "0", "0"}, true)},
                                            QStringLiteral("_Camera_Point_"), false, kPointColumns));
    EXPECT_DOUBLE_EQ(e.AsFloat(field(edit, "_Camera_Point_Y")), 2);
}

// The camera point keeps the fed frame in the photo column; an empty photo cell opens
// nothing, a filled one is measured and its lists stored in the record.
TEST_F(ProcessCameraTest, SavedPointCarriesThePhotoWhichOpensForMeasuring)
{
    TfmProcess w;
    w.Setup(CameraWork("Append"));
    ASSERT_EQ(camera.Fed, w.imPhoto);
    RecordTable &t = *w.jvmdTable;
    const int photo = field(w, "_Camera_Photo");

    // No frame yet: the cell stays empty and shows image 0; opening it does nothing.
    w.updateGeometry();
    ASSERT_TRUE(w.acTableSavePoint->isEnabled());
    w.acTableSavePoint->trigger();
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_TRUE(t.ValueAt(0, photo).toByteArray().isEmpty());
    w.OpenPictureCell(0, photo);
    EXPECT_TRUE(camera.Shown.isEmpty());

    w.imPhoto->setPixmap(QPixmap::fromImage(KnownFrame()));
    t.SetRecNo(2);
    w.acTableSavePoint->trigger();
    ASSERT_EQ(t.RecordCount(), 3);
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(t.ValueAt(1, photo).toByteArray()));
    EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32), KnownFrame());

    // The grid draws image 1 for the filled cell, image 0 for the empty one.
    w.resize(600, 300);
    w.show();
    w.pcProcess->setCurrentWidget(w.tsTable);
    QTableView *view = w.dbgeTable->View();
    const int column = w.dbgeTable->Model()->ColumnOfField(photo);
    const QImage grid = view->viewport()->grab().toImage();
    for (int row : {0, 1}) {
        const QRect cell = view->visualRect(w.dbgeTable->Model()->index(row, column));
        const QImage icon = PictureCellDelegate::Icon(row == 1 ? 1 : 0).convertToFormat(QImage::Format_RGB32);
        const QPoint at(cell.left() + (cell.width() - 16) / 2 + 8, cell.top() + 8);
        EXPECT_EQ(grid.pixel(at), icon.pixel(8, 8)) << row;
    }

    camera.Answer = {{QStringLiteral("_Camera_Point_"),
                      kPointColumns,
                      {Row({"1", "0", "0", "7,5", "8", "0", "0"}, true, true)}}};
    w.OpenPictureCell(1, photo);
    ASSERT_EQ(camera.Shown.size(), 1);
    EXPECT_EQ(camera.Shown[0].convertToFormat(QImage::Format_RGB32), KnownFrame());
    EXPECT_EQ(t.RecordCount(), 3); // stored without appending, into the opened record
    EXPECT_DOUBLE_EQ(t.AsFloatAt(1, field(w, "_Camera_Point_X")), 7.5);
    EXPECT_FALSE(w.isMinimized());

    camera.Accept = false;
    camera.Answer[0].Rows[0].Cells[3] = QStringLiteral("99");
    w.OpenPictureCell(1, photo);
    EXPECT_DOUBLE_EQ(t.AsFloatAt(1, field(w, "_Camera_Point_X")), 7.5);
}

// One page picture per caption, each the latest of its page; none with every tab hidden.
TEST_F(ProcessCameraTest, PagePicturesKeepOneEntryPerCaption)
{
    TfmProcess w;
    w.Setup(CameraWork("Append"));
    w.resize(500, 300);
    w.show();
    for (int i = 0; i < 3; ++i) {
        w.pcProcess->setCurrentWidget(w.tsTable);
        w.pcProcess->setCurrentWidget(w.tsChart);
    }
    QStringList captions;
    for (int i = 0; i < w.ReportPictureCount(); ++i)
        captions << w.ReportPictureCaption(i);
    // The page shown first is captured too; each caption once.
    EXPECT_EQ(captions.count(QStringLiteral("График")), 1);
    EXPECT_EQ(captions.count(QStringLiteral("Таблица")), 1);
    EXPECT_EQ(captions.removeDuplicates(), 0);

    // A value posted on the table page shows in the table's picture taken on leaving it.
    w.pcProcess->setCurrentWidget(w.tsTable);
    const QImage before = [&] {
        for (int i = 0; i < w.ReportPictureCount(); ++i)
            if (w.ReportPictureCaption(i) == QStringLiteral("Таблица"))
                return w.ReportPicture(i);
        return QImage();
    }();
    w.jvmdTable->Append();
    w.jvmdTable->SetValue(field(w, "_Camera_Point_X"), 123.0);
    w.jvmdTable->Post();
    w.pcProcess->setCurrentWidget(w.tsChart);
    for (int i = 0; i < w.ReportPictureCount(); ++i) {
        if (w.ReportPictureCaption(i) == QStringLiteral("Таблица")) {
            EXPECT_NE(w.ReportPicture(i), before);
        }
    }
    EXPECT_EQ(w.ReportPictureCount(), captions.size());

    for (int i = 0; i < w.pcProcess->count(); ++i)
        w.pcProcess->setTabVisible(i, false);
    EXPECT_EQ(w.GetVisiblePageCount(), 0);
}

// Fill by increment: "0,5" on four records; a text that is no number is asked again.
TEST_F(ProcessCameraTest, FillByIncrementAsksUntilANumber)
{
    TfmProcess w;
    w.Setup(CameraWork("Append"));
    for (int i = 0; i < 4; ++i) {
        w.jvmdTable->Append();
        w.jvmdTable->Post();
    }
    ASSERT_TRUE(w.acTableFillIncNew->isEnabled());
    QStringList answers = {QStringLiteral("abc"), QStringLiteral("0,5")};
    std::function<void()> answer = [&] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(5, answer);
            return;
        }
        box->setTextValue(answers.takeFirst());
        box->accept();
        if (!answers.isEmpty())
            QTimer::singleShot(0, answer);
    };
    QTimer::singleShot(0, answer);
    w.acTableFillIncNew->trigger();
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Введите вещественное число.")});
    const int inc = field(w, "Inc");
    for (int r = 0; r < 4; ++r)
        EXPECT_DOUBLE_EQ(w.jvmdTable->AsFloatAt(r, inc), 0.5 * (r + 1));
}

// Without a chosen work the window goes on closing and the camera feed stops; a work's
// window is only hidden. Both take the page's picture.
TEST_F(ProcessCameraTest, ClosingFreesOnlyAWindowWithoutAWork)
{
    auto *kept = new TfmProcess;
    kept->Setup(CameraWork("Append"));
    kept->show();
    QPointer<TfmProcess> keptGuard(kept);
    kept->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(keptGuard);
    EXPECT_GE(kept->ReportPictureCount(), 1);
    EXPECT_EQ(camera.Stops, 0);
    delete kept;
    EXPECT_EQ(camera.Stops, 1); // the destroyed window stops its feed

    auto *none = new TfmProcess;
    none->Setup(tMyExperiment());
    none->show();
    QPointer<TfmProcess> guard(none);
    none->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
    EXPECT_EQ(camera.Stops, 2);
}
