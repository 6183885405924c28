/*
 * Sets up the gyroscope window on its four line rows and keeps its two vertical markers in step. A
 * right click, or a move of the static marker, snaps the static marker to the nearest point and
 * reveals the line marker at time 0. A move of the line marker snaps it to the nearest point and
 * shows the readout with its time difference from the static marker. Markers placed by a right
 * click are broadcast. The filter box is shrunk to zero width, and the coordinates button loses
 * its menu.
 */
#include "sensors/motion/N348FM.h"

#include "platform/plot/XYPlot.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

TfmN348::TfmN348(QWidget *parent)
    : TfmThreeAxisWindow(std::span<const MotionLineRow, 4>(GyroscopeLines), false, QStringLiteral("TfmN348"),
                         parent)
{
    // Neither the filter nor the relative readings are offered.
    chIIR->setFixedWidth(0);
    tbToolsChooseCoords->setMenu(nullptr);
    tbToolsChooseCoords->setPopupMode(QToolButton::DelayedPopup);
}

void TfmN348::InitExperiment(const tMySensor &sensor)
{
    // Each of the four lines is shown unless the work's "LineN_Active" parameter is 0; a missing
    // key counts as 1.
    for (int line = 0; line < 4; ++line)
        Lines[size_t(line)]->SetActive(sensor.Params.IntValue(QStringLiteral("Line%1_Active").arg(line), 1) !=
                                       0);
    // This calls TfmDatMeasureMDI's version directly, not the three-axis window's.
    TfmDatMeasureMDI::InitExperiment(sensor);
}

void TfmN348::ShowLineMarkerAtStart()
{
    // A line marker that is already visible keeps its place and tag.
    if (LineMarker0->Visible())
        return;
    LineMarker0->SetPosition(0);
    LineMarker0->SetTag(0);
    LineMarker0->SetVisible(true);
    BroadcastMarker(LineMarker0);
}

void TfmN348::RightClickOnPoint(int index)
{
    StaticMarker0->SetPosition(Lines[0]->X(index));
    StaticMarker0->SetTag(index);
    StaticMarker0->SetVisible(true);
    BroadcastMarker(StaticMarker0);
    ShowLineMarkerAtStart();
    lbData->show();
}

void TfmN348::SyncStaticMarker(LineMarker *marker)
{
    if (!marker || Lines[0]->Count() == 0)
        return;
    const int index = NearestIndex(marker->Position());
    StaticMarker0->SetPosition(Lines[0]->X(index));
    StaticMarker0->SetTag(index);
    StaticMarker0->SetVisible(true);
    ShowLineMarkerAtStart();
    lbData->show();
}

void TfmN348::SyncLineMarker(LineMarker *marker)
{
    if (!marker || Lines[0]->Count() == 0)
        return;
    const int index = NearestIndex(marker->Position());
    const double t = Lines[0]->X(index);
    LineMarker0->SetPosition(t);
    LineMarker0->SetTag(index);
    LineMarker0->SetVisible(true);
    const QString readout = ReadoutLines(index);
    const QString caption = BottomCaption();
    // The label shows the readout, then "caption = t", then "dcaption = t - static position". For
    // example, t = 2.5 with the static marker at 1.0 gives d = 1.5.
    ShowLabel(readout + caption + QStringLiteral(" = ") + Format(FormatX, t) + QStringLiteral("\r\nd") +
              caption + QStringLiteral(" = ") + Format(FormatX, t - StaticMarker0->Position()));
    // A copy is needed because replace changes the string in place; the status gets the readout
    // with its line breaks turned into tabs.
    QString status = readout;
    SetStatusText(status.replace(QStringLiteral("\r\n"), QStringLiteral("\t")));
}
