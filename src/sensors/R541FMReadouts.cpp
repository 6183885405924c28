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
    const double y = PlotY(py);
    const QString u = QStringLiteral("U, B");
    if (sbMarker->isChecked()) {
        const double v = Volts(1, y);
        if (button == Qt::LeftButton) {
            hLineMarker0->SetPosition(y);
            hLineMarker0->SetVisible(true);
            const double w = Volts(1, hStaticMarker0->Position());
            lbData->setText(hStaticMarker0->Visible()
                                ? QStringLiteral(" d") + u + QStringLiteral(" = ") + Formatted(FormatY, v - w)
                                : QStringLiteral(" ") + u + QStringLiteral(" = ") + Formatted(FormatY, v));
        } else if (button == Qt::RightButton) {
            hStaticMarker0->SetPosition(y);
            hStaticMarker0->SetVisible(true);
            const double w = Volts(1, hLineMarker0->Position());
            lbData->setText(hLineMarker0->Visible()
                                ? QStringLiteral(" d") + u + QStringLiteral(" = ") + Formatted(FormatY, w - v)
                                : QStringLiteral(" ") + u + QStringLiteral(" = ") + Formatted(FormatY, v));
        }
        lbData->show();
        SetStatusText(u + QStringLiteral(" = ") + Formatted(FormatY, v));
        return;
    }
    XYLine *searched = Line0->Active() ? Line0 : Line1;
    const int i = NearestPoint(searched, px);
    // A trace without points has nothing to read out.
    if (i < 0)
        return;
    const double x = searched->X(i);
    const QString t = QStringLiteral("t, мс");
    if (button == Qt::RightButton) {
        StaticMarker0->SetPosition(x);
        StaticMarker0->SetVisible(true);
        StaticMarker0->SetTag(i);
        LineMarker0->SetVisible(true);
        lbData->setText(QStringLiteral(" ") + t + QStringLiteral(" = ") +
                        Formatted(FormatX, LineMarker0->Position() - StaticMarker0->Position()));
        lbData->show();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    LineMarker0->SetPosition(x);
    LineMarker0->SetVisible(true);
    LineMarker0->SetTag(i);
    const double time = x - (StaticMarker0->Visible() ? StaticMarker0->Position() : TriggerTime());
    QString text = t + QStringLiteral(" = ") + Formatted(FormatX, time);
    QString status;
    if (Line0->Active() && i < Line0->Count()) {
        const QString v1 = Formatted(FormatY, Volts(1, Line0->Y(i)));
        text += QStringLiteral("\r\nU1, B = ") + v1;
        status = QStringLiteral("U1, B = ") + v1;
    }
    if (Line1->Active() && i < Line1->Count()) {
        const QString v2 = Formatted(FormatY, Volts(2, Line1->Y(i)));
        text += QStringLiteral("\r\nU2, B = ") + v2;
        status += QStringLiteral("\tU2, B = ") + v2;
    }
    lbData->setText(text);
    lbData->show();
    SetStatusText(status);
}

void TfmR541::GetDataAsText(QStringList &lines)
{
    lines.append(QStringLiteral("t, мс\tU1, В\tU2, В"));
    const int count = std::max(Line0->Count(), Line1->Count());
    XYLine *timeLine = Line0->Active() ? Line0 : Line1;
    auto row = [&](int i) {
        QString text = i < timeLine->Count() ? Formatted(FormatX, timeLine->X(i) - TriggerTime()) : QString();
        for (int channel = 1; channel <= 2; ++channel) {
            XYLine *line = channel == 1 ? Line0 : Line1;
            text += QLatin1Char('\t');
            if (line->Active() && i < line->Count())
                text += Formatted(FormatY, Volts(channel, line->Y(i)));
        }
        lines.append(text);
    };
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
