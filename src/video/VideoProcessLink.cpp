/*
 * Connects the processing window to the camera windows and to the picture-measuring dialog.
 * cameras() collects every TfmCamera among the top-level windows and their descendants.
 * FirstCamera picks the first of them to feed the photo label, while StopImageFeeds stops every
 * camera found. MeasurePicture runs a modal TfmImgProcess on the picture and, only when it is
 * accepted, copies its four mark lists into tCameraMarkList records, each with its own prefix and
 * column names.
 */
#include "video/VideoProcessLink.h"

#include "video/CameraFM.h"
#include "video/Graphicobjects.h"
#include "video/ImgProcessFM.h"

#include <QApplication>

namespace
{

// Each top-level widget is tested itself and then searched through its descendants, so a camera
// shown as its own window and one embedded in another window are both found. The order follows
// topLevelWidgets.
QList<TfmCamera *> cameras()
{
    QList<TfmCamera *> found;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *camera = qobject_cast<TfmCamera *>(top))
            found.append(camera);
        found.append(top->findChildren<TfmCamera *>());
    }
    return found;
}

// Each top-level item gives one row: its cell texts column by column, whether it is selected, and
// whether it is the list's current item. Child items are not read.
tCameraMarkList rowsOf(const MarkListView *list, const QString &prefix, const QStringList &columns)
{
    tCameraMarkList result{prefix, columns, {}};
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        tCameraRow row;
        for (int c = 0; c < list->columnCount(); ++c)
            row.Cells << item->text(c);
        row.Selected = item->isSelected();
        row.Focused = item == list->currentItem();
        result.Rows << row;
    }
    return result;
}

} // namespace

TfmCamera *tVideoProcessLink::FirstCamera()
{
    const QList<TfmCamera *> found = cameras();
    return found.isEmpty() ? nullptr : found.first();
}

void tVideoProcessLink::StartImageFeed(QLabel *photo)
{
    if (TfmCamera *camera = FirstCamera())
        camera->StartImageFeed(photo);
}

void tVideoProcessLink::StopImageFeeds()
{
    for (TfmCamera *camera : cameras())
        camera->StopImageFeed();
}

bool tVideoProcessLink::MeasurePicture(QWidget *owner, const QImage &picture, QVector<tCameraMarkList> &lists)
{
    TfmImgProcess window(owner);
    window.LoadPicture(picture);
    // On cancel the caller's lists are left untouched.
    if (window.exec() != QDialog::Accepted)
        return false;
    // The result holds four lists in a fixed order: points, lines, angles, circles.
    lists = {rowsOf(window.lvPoints, QStringLiteral("_Camera_Point_"), PointFields),
             rowsOf(window.lvLines, QStringLiteral("_Camera_Line_"), LineFields),
             rowsOf(window.lvAngles, QStringLiteral("_Camera_Angle_"), AngleFields),
             rowsOf(window.lvCircle, QStringLiteral("_Camera_Circle_"), CircleFields)};
    return true;
}
