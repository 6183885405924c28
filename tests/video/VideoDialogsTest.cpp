// The video dialogs: the step dialog's limits and its frames-seconds link, the file
// information rows, and the compressor dialog's Cancel keeping the selection.
#include "video/VideoCompressFM.h"
#include "video/VideoFileInfoFM.h"
#include "video/VideoStepFM.h"

#include "shell/QtPrinters.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

TEST(VideoStepDialog, LimitsAndTheLinkOfFramesAndSeconds)
{
    struct Case {
        int length, fps, maxFrames;
        double maxSeconds;
    };
    // The step is bounded by the video's length and by the seconds limit. At 25 fps, 7500 frames
    // allow 1500 frames, which is 60 s. Three frames at 30 fps still allow 1 s.
    for (const Case &c :
         {Case{250, 25, 250, 10}, Case{7500, 25, 1500, 60}, Case{5, 1, 5, 5}, Case{3, 30, 3, 1}}) {
        SCOPED_TRACE(testing::Message() << c.length << " frames at " << c.fps);
        TfmVideoStep dialog(nullptr, c.length, c.fps);
        EXPECT_EQ(dialog.windowTitle(), "Длительность шага");
        EXPECT_TRUE(dialog.rbFrames->isChecked());
        EXPECT_EQ(dialog.udFrames->maximum(), c.maxFrames);
        EXPECT_EQ(dialog.edTime->maximum(), c.maxSeconds);
    }
    TfmVideoStep dialog(nullptr, 250, 25);
    // 0.5 s at 25 fps is 12.5 frames, which shows as 12.
    dialog.edTime->setValue(0.5);
    EXPECT_EQ(dialog.udFrames->value(), 12);
    EXPECT_DOUBLE_EQ(dialog.edTime->value(), 0.5); // the entry stays as typed
    // The frames go to 13 first, because setting the value it already holds (12) would not change
    // it, and the seconds would not follow. 12/25 = 0.48.
    dialog.udFrames->setValue(13);
    dialog.udFrames->setValue(12);
    EXPECT_DOUBLE_EQ(dialog.edTime->value(), 0.48);
    dialog.udFrames->setValue(25);
    EXPECT_DOUBLE_EQ(dialog.edTime->value(), 1.0);
    // Only the checked way of entering is editable.
    dialog.show();
    EXPECT_TRUE(dialog.edTime->isReadOnly());
    EXPECT_FALSE(dialog.udFrames->isReadOnly());
    dialog.rbTime->click();
    EXPECT_FALSE(dialog.edTime->isReadOnly());
    EXPECT_TRUE(dialog.udFrames->isReadOnly());
}

TEST(VideoFileInfoDialog, Rows)
{
    // 250 frames at 25/1 fps last 10 s, which shows as 00:10.000.
    tVideoFileInfo info;
    info.dwWidth = 640;
    info.dwHeight = 480;
    info.dwScale = 1;
    info.dwRate = 25;
    info.dwLength = 250;
    TfmVideoFileInfo dialog(nullptr, info, "/no/such/file.avi");
    EXPECT_EQ(dialog.windowTitle(), "Информация о файле ");
    QStringList cells;
    // Each row is joined as "name=value" so that the whole table compares at once.
    for (int r = 0; r < dialog.vleData->rowCount(); ++r)
        cells << dialog.vleData->item(r, 0)->text() + "=" + dialog.vleData->item(r, 1)->text();
    EXPECT_EQ(cells,
              (QStringList{"Имя файла=/no/such/file.avi", "Разрешение=640x480", "Длительность, сек=00:10.000",
                           "Количество кадров=250", "Кадров в секунду=25"}));
}

TEST(VideoCompressDialog, CancelKeepsTheSelectionItHad)
{
    TfmVideoCompress dialog(nullptr);
    dialog.lbVideoCompress->addItems({"Отсутствует", "mjpeg", "mpeg4"});
    dialog.lbVideoCompress->setCurrentRow(0);
    QString asked;
    dialog.SetCompressor = [&](const QString &name) { asked = name; };
    // Schedules the choice of row and the button press to run inside exec()'s own loop. With ok
    // false, bbParams passes the chosen row's name to SetCompressor before the dialog rejects.
    const auto answer = [&dialog](int row, bool ok) {
        QTimer::singleShot(0, [&dialog, row, ok] {
            dialog.lbVideoCompress->setCurrentRow(row);
            if (ok) {
                dialog.accept();
            } else {
                dialog.bbParams->click();
                dialog.reject();
            }
        });
        return dialog.exec();
    };
    EXPECT_EQ(answer(2, false), QDialog::Rejected);
    EXPECT_EQ(asked, "mpeg4");
    EXPECT_EQ(dialog.GetSelectedCompressor(), "Отсутствует");
    EXPECT_EQ(answer(1, true), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedCompressor(), "mjpeg");
}

} // namespace
