// The voltage oscilloscope's marker readouts and text export: every value that leaves the
// plot is turned into volts on its channel.
#include "sensors/scopes/R541FM.h"

#include "measure/ChosenPoints.h"
#include "platform/AppMessage.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "sensors/scopes/ScopeConversions.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

double TfmR541::Volts(int channel, double height) const
{
    const LineMarker *zero = channel == 1 ? ZeroLine0 : ZeroLine1;
    const QComboBox *gain = channel == 1 ? Params->cbGain0 : Params->cbGain1;
    return PlotHeightToVolts(gain->currentIndex(), zero->Position(), height);
}

void TfmR541::Plot0MouseUp(Qt::MouseButton button, int px, int py)
{
    if (sbMarker->isChecked()) {
        LevelMarkerClick(button, PlotY(py), QStringLiteral("U, B"),
                         [this](double height) { return Volts(1, height); });
        return;
    }
    TimeMarkerClick(button, px);
}

void TfmR541::GetDataAsText(QStringList &lines)
{
    lines.append(QStringLiteral("t, мс\tU1, В\tU2, В"));
    const int count = std::max(Line0->Count(), Line1->Count());
    auto row = [&](int i) { lines.append(SweepRow(i)); };
    if (count == 0)
        return;
    if (!ChosenPoints.empty()) {
        for (int i : ChosenPointsInOrder(ChosenPoints, count))
            row(i);
        return;
    }
    // Marker tags left over from a longer sweep are clamped to this one.
    int a = StaticMarker0->Visible() ? StaticMarker0->Tag() : 0;
    int b = LineMarker0->Visible() ? LineMarker0->Tag() : count - 1;
    a = std::clamp(a, 0, count - 1);
    b = std::clamp(b, 0, count - 1);
    if (a > b)
        std::swap(a, b);
    for (int i = a; i <= b; ++i)
        row(i);
}
