// The calibrated-sensor window after a run: markers and their readout, markers moved by
// other windows, the table button, the export lines and the zoom tools.
#include "measure/CalibratedSensorFM.h"

#include "platform/AppMessage.h"
#include "platform/plot/XYPlot.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

void TfmCalibratedSensor::ShowLineReadout(int index)
{
    const double x = Line0->X(index), y = Line0->Y(index);
    lbData->setText(LeftCaption() + QStringLiteral(" = ") + Fy(y) + QStringLiteral("\r\n") + BottomCaption() +
                    QStringLiteral(" = ") + Fx(x) + QStringLiteral("\r\nd") + BottomCaption() +
                    QStringLiteral(" = ") + Fx(x - StaticMarker0->Position()));
    lbData->show();
    SetStatusText(LeftCaption() + QStringLiteral(" = ") + Fy(y));
}

void TfmCalibratedSensor::PlaceLineMarker(int index)
{
    LineMarker0->SetPosition(Line0->X(index));
    LineMarker0->SetVisible(true);
    LineMarker0->SetTag(index);
    ShowLineReadout(index);
}

void TfmCalibratedSensor::PlaceStaticMarker(int index)
{
    StaticMarker0->SetPosition(Line0->X(index));
    StaticMarker0->SetVisible(true);
    StaticMarker0->SetTag(index);
    LineMarker0->SetVisible(true);
    lbData->setText(QStringLiteral(" ") + BottomCaption() + QStringLiteral(" = ") +
                    Fx(LineMarker0->Position() - StaticMarker0->Position()));
    lbData->show();
}

void TfmCalibratedSensor::Plot0MouseUp(Qt::MouseButton button, int x, int y)
{
    if (bb0->isHidden())
        return;
    const double xc = Plot0->BottomAxis()->PixelToValue(x);
    const double yc = Plot0->LeftAxis()->PixelToValue(y);
    const QString ycap = LeftCaption();

    if (sbMarker->isChecked()) {
        if (button == Qt::LeftButton) {
            hLineMarker0->SetPosition(yc);
            hLineMarker0->SetVisible(true);
            lbData->setText(hStaticMarker0->Visible()
                                ? QStringLiteral(" d") + ycap + QStringLiteral(" = ") +
                                      Fy(yc - hStaticMarker0->Position())
                                : QStringLiteral(" ") + ycap + QStringLiteral(" = ") + Fy(yc));
        } else if (button == Qt::RightButton) {
            hStaticMarker0->SetPosition(yc);
            hStaticMarker0->SetVisible(true);
            lbData->setText(hLineMarker0->Visible()
                                ? QStringLiteral(" d") + ycap + QStringLiteral(" = ") +
                                      Fy(hLineMarker0->Position() - yc)
                                : QStringLiteral(" ") + ycap + QStringLiteral(" = ") + Fy(yc));
        }
        lbData->show();
        SetStatusText(ycap + QStringLiteral(" = ") + Fy(yc));
        return;
    }

    // Markers sit on points; an empty line has none.
    if (Line0->Count() == 0)
        return;
    const int lineIndex = LineMarker0->Tag();
    if (button == Qt::RightButton && xc < Plot0->BottomAxis()->Min() && lineIndex >= 0 &&
        lineIndex < Line0->Count()) {
        // On the vertical axis: the reference goes back to 0.
        StaticMarker0->SetVisible(false);
        StaticMarker0->SetPosition(0);
        StaticMarker0->SetTag(0);
        const double px = LineMarker0->Position();
        const double py = Line0->Y(lineIndex);
        lbData->setText(ycap + QStringLiteral(" = ") + Fy(py) + QStringLiteral("\r\n") + BottomCaption() +
                        QStringLiteral(" = ") + Fx(px) + QStringLiteral("\r\nd") + BottomCaption() +
                        QStringLiteral(" = ") + Fx(px));
        BroadcastMarker(StaticMarker0);
        lbData->show();
        SetStatusText(ycap + QStringLiteral(" = ") + Fy(py));
        return;
    }
    const int index = Line0->NearestByX(xc);
    if (button == Qt::LeftButton) {
        PlaceLineMarker(index);
        BroadcastMarker(LineMarker0);
    } else if (button == Qt::RightButton) {
        PlaceStaticMarker(index);
        BroadcastMarker(StaticMarker0);
    }
}

void TfmCalibratedSensor::SyncStaticMarker(LineMarker *marker)
{
    if (marker && Line0->Count() > 0)
        PlaceStaticMarker(Line0->NearestByX(marker->Position()));
}

void TfmCalibratedSensor::SyncLineMarker(LineMarker *marker)
{
    if (marker && Line0->Count() > 0)
        PlaceLineMarker(Line0->NearestByX(marker->Position()));
}

void TfmCalibratedSensor::bb0Click()
{
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true,
                     hLineMarker0->Visible() ? hLineMarker0 : nullptr,
                     hStaticMarker0->Visible() ? hStaticMarker0 : nullptr);
    PostAppMessage(AppMsg::SyncPointStore, Tag, 0);
}

void TfmCalibratedSensor::SendPointOnSync()
{
    if (bb0->isVisible())
        SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true,
                         hLineMarker0->Visible() ? hLineMarker0 : nullptr,
                         hStaticMarker0->Visible() ? hStaticMarker0 : nullptr);
}

void TfmCalibratedSensor::GetDataAsText(QStringList &lines)
{
    lines.append(BottomCaption() + QLatin1Char('\t') + LeftCaption());
    auto line = [&](int i) { lines.append(Fx(Line0->X(i)) + QLatin1Char('\t') + Fy(Line0->Y(i))); };
    const int count = Line0->Count();
    if (count == 0)
        return;
    if (!ChosenPoints.empty()) {
        std::vector<int> chosen = ChosenPoints;
        std::sort(chosen.begin(), chosen.end());
        for (int i : chosen)
            if (i >= 0 && i < count)
                line(i);
        return;
    }
    int a = StaticMarker0->Visible() ? StaticMarker0->Tag() : 0;
    int b = LineMarker0->Visible() ? LineMarker0->Tag() : count - 1;
    if (a > b)
        std::swap(a, b);
    for (int i = std::max(0, a); i <= std::min(b, count - 1); ++i)
        line(i);
}

void TfmCalibratedSensor::sbAutoMinMaxClick()
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (!Line0->GetMinMax(minX, maxX, minY, maxY))
        return;
    PushAxisRange(Plot0->BottomAxis());
    Plot0->BottomAxis()->SetMinMax(minX, maxX);
    PushAxisRange(Plot0->LeftAxis());
    Plot0->LeftAxis()->SetMinMax(minY, maxY);
}

void TfmCalibratedSensor::Plot0DblClick()
{
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->BottomAxis(), Plot0->RightAxis(), Plot0->TopAxis()})
        PopAxisRange(axis);
}

void TfmCalibratedSensor::Plot0AxisZoom(PlotAxis *axis)
{
    PushAxisRange(axis);
}

void TfmCalibratedSensor::lbDataDblClick()
{
    QGuiApplication::clipboard()->setText(lbData->text());
}

void TfmCalibratedSensor::FormResize()
{
    bb0->move(Plot0->width() - bb0->width() - 5, 5);
    bb0->raise();
}

bool TfmCalibratedSensor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Plot0 && event->type() == QEvent::Resize)
        FormResize();
    if (watched == lbData && event->type() == QEvent::MouseButtonDblClick)
        lbDataDblClick();
    return TfmDatCMeasureMDI::eventFilter(watched, event);
}
