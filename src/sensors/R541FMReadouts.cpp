// The voltage oscilloscope's marker readouts, text export and point transfers: every value
// that leaves the plot is turned into volts on its channel.
#include "sensors/R541FM.h"

#include "platform/AppMessage.h"
#include "platform/StringTable.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "sensors/ScopeConversions.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <memory>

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
        std::sort(ChosenPoints.begin(), ChosenPoints.end());
        for (int i : ChosenPoints)
            if (i >= 0 && i < count)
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

void TfmR541::ChannelPoint(int channel)
{
    XYLine *trace = channel == 1 ? Line0 : Line1;
    if (trace->Count() == 0)
        return;
    // Copies in volts, freed at the end also when the transfer fails.
    auto copy = [&](LineMarker *from, bool inVolts) {
        auto marker = std::make_unique<LineMarker>(nullptr, from->GetOrientation());
        marker->SetPenColor(from->PenColor());
        marker->SetVisible(from->Visible());
        marker->SetTag(from->Tag());
        marker->SetPosition(inVolts ? Volts(channel, from->Position()) : from->Position());
        return marker;
    };
    auto line = copy(LineMarker0, false);
    auto reference = copy(StaticMarker0, false);
    auto hLine = copy(hLineMarker0, true);
    auto hStatic = copy(hStaticMarker0, true);
    XYLine series(nullptr);
    // Marker tags beyond this sweep are clamped, so no point past the trace is read.
    line->SetTag(std::clamp(line->Tag(), 0, trace->Count() - 1));
    reference->SetTag(std::clamp(reference->Tag(), 0, trace->Count() - 1));
    std::vector<double> volts(size_t(trace->Count()));
    for (int i = 0; i < trace->Count(); ++i)
        volts[size_t(i)] = Volts(channel, trace->Y(i));
    series.Assign(trace->XValues(), volts);
    series.SetTag(channel);
    SendPointToTable(this, line.get(), reference.get(), &series, true,
                     hLineMarker0->Visible() ? hLine.get() : nullptr,
                     hStaticMarker0->Visible() ? hStatic.get() : nullptr);
}

void TfmR541::bb0Click()
{
    if (!cbChoose->isHidden() && cbChoose->currentIndex() < 0) {
        ShowMessage(this, QStringLiteral("Выберите ячейку таблицы для датчика."), Caption::Warning,
                    QMessageBox::Warning);
        cbChoose->setFocus();
        return;
    }
    if (!chTime->isChecked() || chChannel0->isChecked() || chChannel1->isChecked()) {
        if (chChannel0->isChecked())
            ChannelPoint(1);
        if (chChannel1->isChecked())
            ChannelPoint(2);
        return;
    }
    // Only the time is ticked: the point transfer writes a channel's value beside its
    // time, which this choice must not do; the time alone is not sent.
}
