// The modes of one quantity against another: the abscissa chooser sets the Y-versus-X
// presentation window up, and the pump and the point actions give its curves their points.
// Every curve but a plain Line0 holds percent of its source's range; its range label gives
// the range back.
#include "shell/MainFM.h"

#include "measure/MeasureMDIFM.h"
#include "measure/PreProcessSetupFM.h"
#include "measure/PreProcessTplFM.h"
#include "measure/YXCurves.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"

#include <QComboBox>

namespace
{

// The curve source code of a plot: the window's list index, plus 256 for its second plot.
constexpr int SecondPlot = 256;
// Y index once the curves hold percent of their ranges.
constexpr int PercentCurves = -10;
constexpr int NoIndex = -100;

struct AbscissaEntry {
    TfmMeasureMDI *window = nullptr;
    XYPlot *plot = nullptr;
};

bool isR847(const TfmMeasureMDI *window)
{
    return window->inherits("TfmR847") || window->GetModelCode() == QLatin1String("R847");
}

int sourceCode(const AbscissaEntry &entry)
{
    return entry.window->Tag + (entry.plot->objectName() == QLatin1String("Plot1") ? SecondPlot : 0);
}

// "3 : R847" and Plot1 give "3.1 : R847": the plot's number goes before the blank that
// precedes the caption's first colon.
QString numberedCaption(const QString &caption, const QString &plotName)
{
    const int colon = caption.indexOf(QLatin1Char(':'));
    int at = colon > 0 ? caption.lastIndexOf(QLatin1Char(' '), colon - 1) : -1;
    if (at < 0)
        at = colon >= 0 ? colon : caption.size();
    QString text = caption;
    text.insert(at, QLatin1Char('.') + plotName.mid(4));
    return text;
}

// Colours of the curves after the first (Line0 is red), from the second curve on.
PlotColor curveColor(int j)
{
    static constexpr PlotColor colors[] = {PlotColors::Blue, PlotColors::Lime, PlotColors::Fuchsia,
                                           PlotColors::Aqua, PlotColors::Yellow};
    return j - 2 < int(std::size(colors)) ? colors[j - 2] : PlotColors::Purple;
}

} // namespace

bool TfmMain::setUpYXWindow(int mode)
{
    // A Y-versus-X window is made here when the modes need one; it takes the place of any
    // other presentation window.
    auto *yx = qobject_cast<TfmPreProcessTpl *>(m_presentationWindow.data());
    if (!yx) {
        yx = new TfmPreProcessTpl(this, this);
        SetPresentationWindow(yx);
    }
    yx->Line0->SetPointsVisible(mode == MeasureMode::OneOfOtherByPress);

    TfmPreProcessSetup chooser(this);
    QList<AbscissaEntry> entries;
    int chosen = 0;
    bool locked = false;
    for (TfmMeasureMDI *window : MeasureWindows()) {
        if (window->Tag < 0)
            continue;
        const QString caption = window->windowTitle();
        for (XYPlot *plot : window->findChildren<XYPlot *>()) {
            const bool r847 = isR847(window);
            if (!r847 && plot->objectName() != QLatin1String("Plot0"))
                continue;
            const QString left = plot->LeftAxis()->Caption();
            const QString text = (r847 ? numberedCaption(caption, plot->objectName()) : caption) +
                                 QStringLiteral(" (") + left + QLatin1Char(')');
            chooser.cbX->addItem(text);
            entries.append({window, plot});
        }
        // The abscissa of a G647 window is fixed: its last plot.
        if (window->GetModelCode() == QLatin1String("G647") && !entries.isEmpty()) {
            chosen = int(entries.size()) - 1;
            locked = true;
        }
    }
    if (entries.isEmpty()) {
        ShowMessage(this, QStringLiteral("Недостаточно датчиков для вывода данной зависимости."),
                    Caption::Warning, QMessageBox::Warning);
        return false;
    }
    chooser.cbX->setCurrentIndex(chosen);
    chooser.cbX->setEnabled(!locked);
    if (chooser.exec() != QDialog::Accepted)
        return false;
    chosen = chooser.cbX->currentIndex();

    yx->RemoveCurvesAndLabels();
    yx->show();
    // The curves of an earlier choice are gone; percent feeding starts with the first label.
    m_yIndex = NoIndex;
    int j = 0;
    for (int n = 0; n < entries.size(); ++n) {
        const AbscissaEntry &entry = entries[n];
        const PlotAxis *left = entry.plot->LeftAxis();
        if (n == chosen) {
            PlotAxis *bottom = yx->Plot0->BottomAxis();
            bottom->SetCaption(left->Caption());
            bottom->SetMinMax(left->Min(), left->Max());
            if (entry.plot->objectName() == QLatin1String("Plot0") ||
                entry.plot->objectName() == QLatin1String("Plot1"))
                m_xIndex = sourceCode(entry);
            continue;
        }
        m_yIndex = PercentCurves;
        ++j;
        XYLine *curve =
            j == 1 ? yx->Line0
                   : yx->AddCurveLikeLine0(QStringLiteral("Line") + QString::number(j), curveColor(j));
        yx->AddRangeLabel(curve, sourceCode(entry), left->Caption(), left->Min(), left->Max());
    }
    return true;
}

void TfmMain::FeedPresentation(TfmMeasureMDI *window)
{
    auto *yx = qobject_cast<TfmPreProcessTpl *>(m_presentationWindow.data());
    const int mode = MeasureMode();
    if (!yx || !window || m_xIndex < 0 ||
        (mode != MeasureMode::OneOfOther && mode != MeasureMode::OneOfOtherByPress))
        return;
    const int xWindowIndex = m_xIndex % SecondPlot;
    const int xChannel = m_xIndex / SecondPlot;
    const bool isXWindow = window->Tag == xWindowIndex;
    const bool replaceLast = mode == MeasureMode::OneOfOtherByPress;
    auto place = [&](XYLine *curve, double x, double y) {
        if (replaceLast && curve->Count() > 0)
            curve->SetXY(curve->Count() - 1, x, y);
        else
            curve->AddXY(x, y);
    };

    if (m_yIndex >= 0) {
        // One plain curve: the Y window's value against the X window's. Mode 4 adds a
        // point per block of the X window; mode 5 follows the last point from either window.
        const bool isYWindow = window->Tag == m_yIndex;
        if (!isXWindow && !(replaceLast && isYWindow))
            return;
        TfmMeasureMDI *xWindow = FindMeasureWindow(xWindowIndex);
        TfmMeasureMDI *yWindow = FindMeasureWindow(m_yIndex);
        double x = 0;
        double y = 0;
        if (!xWindow || !yWindow || !xWindow->GetCurrentValue(xChannel, x) || !yWindow->GetCurrentValue(0, y))
            return;
        const bool first = yx->Line0->Count() == 0;
        place(yx->Line0, x, y);
        if (!(replaceLast && first))
            yx->UpdateStatus();
        yx->Plot0->ReplotLater();
        return;
    }
    if (m_yIndex != PercentCurves || !isXWindow)
        return;
    double x = 0;
    if (!window->GetCurrentValue(xChannel, x))
        return;
    for (XYLine *curve : yx->Curves()) {
        double percent = 0;
        if (!curvePercent(*yx, *curve, percent))
            continue;
        const bool first = curve->Count() == 0;
        place(curve, x, percent);
        if (!(replaceLast && first))
            yx->UpdateStatus();
    }
    yx->Plot0->ReplotLater();
}

bool TfmMain::curvePercent(TfmPreProcessTpl &yx, const XYLine &curve, double &percent) const
{
    const int tag = curve.Tag();
    TfmMeasureMDI *source = FindMeasureWindow(tag % SecondPlot);
    double value = 0;
    if (!source || !source->GetCurrentValue((tag / SecondPlot) % 256, value))
        return false;
    // Each curve reads its own label; one that does not convert means 0..100.
    double min = 0;
    double max = 100;
    if (!yx.GetLabelRange(tag, min, max)) {
        min = 0;
        max = 100;
    }
    percent = ToPercent(value, min, max);
    return true;
}

void TfmMain::storeYXPoints()
{
    auto *yx = qobject_cast<TfmPreProcessTpl *>(m_presentationWindow.data());
    if (!yx || m_xIndex < 0 || m_yIndex != PercentCurves)
        return;
    TfmMeasureMDI *xWindow = FindMeasureWindow(m_xIndex % SecondPlot);
    double x = 0;
    if (!xWindow || !xWindow->GetCurrentValue(m_xIndex / SecondPlot, x))
        return;
    for (XYLine *curve : yx->Curves()) {
        double percent = 0;
        if (curvePercent(*yx, *curve, percent))
            curve->AddXY(x, percent);
    }
    yx->Plot0->ReplotLater();
}

void TfmMain::dropYXPoints()
{
    auto *yx = qobject_cast<TfmPreProcessTpl *>(m_presentationWindow.data());
    if (!yx)
        return;
    for (XYLine *curve : yx->Curves()) {
        if (curve->Count() > 1)
            curve->Delete(curve->Count() - 1);
    }
    yx->Plot0->ReplotLater();
}
