/*
 * Builds on the preprocessing window. The constructor adds the drop and clear actions, the
 * cross-hair markers, the first red curve and a pool of nine free colours. SetR and SetB hand each
 * value to a FieldMapPoint, and any point it returns is appended to the current curve.
 * StartMeasure asks for the height, picks or creates the pass's curve and fixes the axes, locking
 * zoom, pan, curve actions and exports until StopMeasure. Deleting a curve returns its colour to
 * the pool.
 */
#include "measure/BXFM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "measure/PresentationIcons.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QInputDialog>
#include <QStatusBar>
#include <QToolBar>

TfmBX::TfmBX(QWidget *owner, PresentationHost *host) : TfmPreProcess(owner, host)
{
    setObjectName(QStringLiteral("fmBX"));
    setWindowTitle(QStringLiteral("Индукция магнитного поля"));
    resize(611, 451);
    stb->setObjectName(QStringLiteral("StatusBar1"));
    Corner = LegendCorner::BottomLeft;

    tbDropLine = new QAction(PresentationIcon(QStringLiteral("dropLine")), QString(), this);
    tbDropLine->setObjectName(QStringLiteral("tbDropLine"));
    tbDropLine->setToolTip(QStringLiteral("Удалить последнюю кривую"));
    tbClearLines = new QAction(PresentationIcon(QStringLiteral("clearLines")), QString(), this);
    tbClearLines->setObjectName(QStringLiteral("tbClearLines"));
    tbClearLines->setToolTip(QStringLiteral("Удалить все кривые"));
    connect(tbDropLine, &QAction::triggered, this, [this] { Guarded([this] { tbDropLineClick(); }); });
    connect(tbClearLines, &QAction::triggered, this, [this] { Guarded([this] { tbClearLinesClick(); }); });
    ToolBar1->addAction(tbDropLine);
    ToolBar1->addAction(tbClearLines);
    ToolBar1->addSeparator();
    ToolBar1->addAction(tbExportTable);
    ToolBar1->addAction(tbExportPicture);

    Plot0->LeftAxis()->SetCaption(QStringLiteral("B, мТл"));
    Plot0->BottomAxis()->SetCaption(QStringLiteral("r, мм"));
    pV = new LineMarker(Plot0, LineMarker::Vertical);
    pV->setObjectName(QStringLiteral("pV"));
    pH = new LineMarker(Plot0, LineMarker::Horizontal);
    pH->setObjectName(QStringLiteral("pH"));
    for (LineMarker *marker : {pV, pH}) {
        marker->SetPenWidth(2);
        marker->SetVisible(false);
    }
    Line0 = new XYLine(Plot0);
    Line0->setObjectName(QStringLiteral("Line0"));
    Line0->SetPenColor(PlotColors::Red);
    Line0->SetPointColor(PlotColors::Red);
    Line0->SetPenWidth(2);
    Line0->SetPointsVisible(false);
    // Values that arrive before any start go to Line0.
    m_current = Line0;
    // When the pool is empty, preparePass refuses to create another curve.
    m_freeColors = {PlotColors::Lime,  PlotColors::Blue,   PlotColors::Fuchsia,
                    PlotColors::Aqua,  PlotColors::Yellow, PlotColors::Purple,
                    PlotColors::Green, PlotColors::Maroon, PlotColors::Olive};
}

void TfmBX::SetR(double value)
{
    addPoint(m_point.SetR(value));
}

void TfmBX::SetB(double value)
{
    addPoint(m_point.SetB(value));
}

void TfmBX::addPoint(const std::optional<QPointF> &point)
{
    // Without a returned point or a current curve, nothing is drawn.
    if (point && m_current)
        m_current->AddXY(point->x(), point->y());
}

bool TfmBX::askHeight(QString &text)
{
    // A set HeightQuery replaces the dialog entirely.
    if (HeightQuery)
        return HeightQuery(text);
    bool ok = false;
    const QString entered =
        QInputDialog::getText(this, QStringLiteral("Ввод данных"),
                              QStringLiteral("Введите Z-коодинату датчика:"), QLineEdit::Normal, text, &ok);
    // On cancel, text keeps its old value and false ends the loop in StartMeasure.
    if (ok)
        text = entered;
    return ok;
}

void TfmBX::StartMeasure()
{
    // The question is prefilled with the last height, formatted without decimals.
    QString text = FormatFloat(QStringLiteral("0"), m_z, DecimalSeparator());
    // The question repeats until a number is entered or it is cancelled. On cancel, preparePass is
    // skipped, so m_z and the current curve stay as they were, but the resets below still run.
    while (askHeight(text)) {
        double z = 0;
        if (!TryStrToFloatLocal(text, z)) {
            ShowMessage(this, QStringLiteral("Введите вещественное число."), Caption::Warning,
                        QMessageBox::Warning);
            continue;
        }
        m_z = z;
        // If preparePass throws, the statements after it do not run, so axes and actions keep
        // their previous state.
        preparePass();
        break;
    }
    // Saved zoom steps are dropped because the axes are reset to fixed limits: -5..5 mT and 0..200
    // mm.
    ZoomHistory.Clear();
    Plot0->LeftAxis()->SetMinMax(-5, 5);
    Plot0->BottomAxis()->SetMinMax(0, 200);
    Plot0->SetZoomEnabled(false);
    Plot0->SetPanEnabled(false);
    tbDropLine->setEnabled(false);
    tbClearLines->setEnabled(false);
    SetExportsEnabled(false);
    m_point.Reset();
}

void TfmBX::preparePass()
{
    const QList<XYLine *> lines = Plot0->Lines();
    XYLine *last = lines.isEmpty() ? nullptr : lines.last();
    // An existing last curve is reused only while it is empty, so an abandoned pass leaves no
    // empty curves behind. A curve emptied by tbDropLineClick is likewise reused, keeping its
    // colour.
    if (!last || last->Count() > 0) {
        // The throw happens before anything is changed.
        if (m_freeColors.isEmpty())
            throw Exception(
                QStringLiteral("Слишком много кривых на графике.\r\nДля запуска измерений удалите "
                               "одну или несколько кривых."));
        const PlotColor color = m_freeColors.takeFirst();
        last = new XYLine(Plot0);
        last->SetPenColor(color);
        last->SetPointColor(color);
        last->SetLineVisible(true);
        last->SetPenWidth(2);
        last->SetPointsVisible(false);
    }
    m_current = last;
    // Example: m_z = 12.34 gives the caption "Z=12.3", using the local decimal separator.
    m_current->SetCaption(QStringLiteral("Z=") + FormatFloat(QStringLiteral("0.0"), m_z, DecimalSeparator()));
}

void TfmBX::StopMeasure()
{
    Plot0->SetZoomEnabled(true);
    Plot0->SetPanEnabled(true);
    tbDropLine->setEnabled(true);
    tbClearLines->setEnabled(true);
    SetExportsEnabled(true);
}

void TfmBX::Plot0MouseUp(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    // Pixel positions are converted to axis values; r is shown without decimals and B with two.
    const double r = Plot0->BottomAxis()->PixelToValue(x);
    const double b = Plot0->LeftAxis()->PixelToValue(y);
    const QChar separator = DecimalSeparator();
    SetStatusText(QStringLiteral("r, мм = ") + FormatFloat(QStringLiteral("0"), r, separator) +
                  QStringLiteral("\tВ, мТл = ") + FormatFloat(QStringLiteral("0.00"), b, separator));
    pV->SetPosition(r);
    pH->SetPosition(b);
    pV->SetVisible(true);
    pH->SetVisible(true);
}

void TfmBX::tbDropLineClick()
{
    const QList<XYDataSeries *> series = Plot0->Series();
    if (series.isEmpty())
        return;
    auto *last = qobject_cast<XYLine *>(series.last());
    if (!last)
        return;
    // A filled last curve is first only emptied and keeps its colour. Only an empty curve is
    // deleted, and never the sole series, so removing a filled curve takes two clicks.
    if (last->Count() > 0) {
        last->SetCaption(QString());
        last->Clear();
    } else if (series.size() >= 2) {
        m_freeColors.append(last->PenColor());
        delete last;
        // m_current moves to the new last series; it becomes null if that series is not an XYLine.
        m_current = qobject_cast<XYLine *>(Plot0->Series().last());
    }
    Plot0->ReplotLater();
}

void TfmBX::tbClearLinesClick()
{
    // Example with two filled curves: the first call empties the second curve, the second call
    // deletes it, and the loop stops at one series. The final call then empties the first curve,
    // which is kept.
    while (Plot0->Series().size() > 1)
        tbDropLineClick();
    tbDropLineClick();
}

QStringList TfmBX::ExportLines() const
{
    QList<const XYDataSeries *> curves;
    // Only the plot's lines are exported, in plot order.
    for (XYLine *line : Plot0->Lines())
        curves.append(line);
    return FieldMapExportLines(curves);
}
