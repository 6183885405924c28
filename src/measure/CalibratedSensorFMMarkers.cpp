// The calibrated-sensor window after a run: markers and their readout, markers moved by
// other windows, the table button, the export lines and the zoom tools.
#include "measure/CalibratedSensorFM.h"

#include "platform/AppMessage.h"
#include "platform/plot/XYPlot.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

void TfmCalibratedSensor::Plot0MouseUp(Qt::MouseButton button, int x, int y)
{
    // Clicks count only while idle: StartMeasure hides bb0, and StopMeasure shows it unless the
    // two-temperature view is active.
    if (bb0->isHidden())
        return;
    const double xc = Plot0->BottomAxis()->PixelToValue(x);
    const double yc = Plot0->LeftAxis()->PixelToValue(y);

    // With sbMarker down, the left button places the fuchsia marker and the right the blue
    // reference; when the other marker is visible the readout shows line minus reference, so a
    // line at 25 and a reference at 20 give " d" plus YText(5).
    if (sbMarker->isChecked()) {
        if (button == Qt::LeftButton) {
            hLineMarker0->SetPosition(yc);
            hLineMarker0->SetVisible(true);
            lbData->setText(hStaticMarker0->Visible()
                                ? QStringLiteral(" d") + Marks->YText(yc - hStaticMarker0->Position())
                                : QStringLiteral(" ") + Marks->YText(yc));
        } else if (button == Qt::RightButton) {
            hStaticMarker0->SetPosition(yc);
            hStaticMarker0->SetVisible(true);
            lbData->setText(hLineMarker0->Visible()
                                ? QStringLiteral(" d") + Marks->YText(hLineMarker0->Position() - yc)
                                : QStringLiteral(" ") + Marks->YText(yc));
        }
        lbData->show();
        SetStatusText(Marks->YText(yc));
        return;
    }

    // Markers sit on points; an empty line has none.
    if (Line0->Count() == 0)
        return;
    const int lineIndex = LineMarker0->Tag();
    // A right click left of the bottom axis minimum, with LineMarker0 on a valid point, resets the
    // reference and shows the marked point's y and x.
    if (button == Qt::RightButton && xc < Plot0->BottomAxis()->Min() && lineIndex >= 0 &&
        lineIndex < Line0->Count()) {
        // On the vertical axis: the reference goes back to 0.
        Marks->ResetStaticMarker();
        const double px = LineMarker0->Position();
        const double py = Line0->Y(lineIndex);
        lbData->setText(Marks->YText(py) + QStringLiteral("\r\n") + Marks->XText(px, px));
        // Other windows move their reference marker to match.
        BroadcastMarker(StaticMarker0);
        lbData->show();
        SetStatusText(Marks->YText(py));
        return;
    }
    // Any other click goes to Marks with the point nearest in x.
    Marks->Click(button, Line0->NearestByX(xc));
}

void TfmCalibratedSensor::SyncStaticMarker(LineMarker *marker)
{
    Marks->SyncStaticMarker(marker);
}

void TfmCalibratedSensor::SyncLineMarker(LineMarker *marker)
{
    Marks->SyncLineMarker(marker);
}

void TfmCalibratedSensor::bb0Click()
{
    // Horizontal markers go along only while visible; the message with this window's Tag then
    // makes the other windows store their points through SendPointOnSync.
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true,
                     hLineMarker0->Visible() ? hLineMarker0 : nullptr,
                     hStaticMarker0->Visible() ? hStaticMarker0 : nullptr);
    PostAppMessage(AppMsg::SyncPointStore, Tag, 0);
}

void TfmCalibratedSensor::SendPointOnSync()
{
    // Windows whose table button is hidden (running, or in the two-temperature view) send nothing.
    if (bb0->isVisible())
        SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true,
                         hLineMarker0->Visible() ? hLineMarker0 : nullptr,
                         hStaticMarker0->Visible() ? hStaticMarker0 : nullptr);
}

void TfmCalibratedSensor::GetDataAsText(QStringList &lines)
{
    lines.append(Marks->BottomCaption() + QLatin1Char('\t') + Marks->LeftCaption());
    // A caption row, then one row per point that ExportedPoints picks from ChosenPoints and the
    // two markers.
    for (int i : ExportedPoints(ChosenPoints, Line0->Count(), LineMarker0, StaticMarker0))
        lines.append(Marks->Fx(Line0->X(i)) + QLatin1Char('\t') + Marks->Fy(Line0->Y(i)));
}

void TfmCalibratedSensor::sbAutoMinMaxClick()
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // When GetMinMax fails the axes stay as they are; each old range is pushed before the change,
    // so PopAxisRanges can restore it.
    if (!Line0->GetMinMax(minX, maxX, minY, maxY))
        return;
    PushAxisRange(Plot0->BottomAxis());
    Plot0->BottomAxis()->SetMinMax(minX, maxX);
    PushAxisRange(Plot0->LeftAxis());
    Plot0->LeftAxis()->SetMinMax(minY, maxY);
}
