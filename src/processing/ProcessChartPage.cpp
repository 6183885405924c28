/*
 * Builds one chart page of the processing window: a tool bar of curve types and actions above an
 * XY plot with a points series, a fitted-curve series and six line markers. Setup reads the page's
 * Chart<n>_ keys from the template to fill the curve types, show or hide buttons, drop unneeded
 * markers and set up the axes; SetPoints then loads the data. The fit and area actions fill the
 * Line series and record values in m_coefficients, which the statistics action passes on. Hooks
 * lets the owner supply variables, dialogs and statistics handling; a missing hook falls back to
 * built-in behaviour or to nothing.
 */
#include "processing/ProcessChartPage.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "processing/ChartAddStat.h"
#include "processing/ChartFitArea.h"
#include "processing/ChartLimitsDialog.h"
#include "processing/FormatSignificant.h"
#include "processing/ProcessChartDrawing.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QSaveFile>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

QString ChartName(const char *stem, int chart)
{
    // Stem "Plot" and chart 2 give "Plot2".
    return QLatin1String(stem) + QString::number(chart);
}

// A real template value: "." or "," as the decimal point; the default for anything else.
double RealValue(const tNameValueList &list, const QString &name, double defaultValue)
{
    QString text = list.Value(name).trimmed();
    if (text.isEmpty())
        return defaultValue;
    // Commas become dots before the conversion, which runs while dot is alive, so "1,5" reads as
    // "1.5" does.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const DotDecimalSeparator dot;
    double value = defaultValue;
    return TryStrToFloatLocal(text, value) ? value : defaultValue;
}

void SetupAxis(PlotAxis *axis, const tNameValueList &process, const QString &key)
{
    // Missing limits give 0 to 10 and a missing tick count 11; an empty label format keeps the
    // axis's current one.
    axis->SetMinMax(RealValue(process, key + QLatin1String("Min"), 0.0),
                    RealValue(process, key + QLatin1String("Max"), 10.0));
    axis->SetCaption(process.Value(key + QLatin1String("Caption")));
    const QString format = process.Value(key + QLatin1String("LabelFormat"));
    if (!format.isEmpty())
        axis->SetLabelFormat(format);
    axis->SetTicks(process.IntValue(key + QLatin1String("TickCount"), 11));
    axis->SetAutoMin(process.IsTrue(key + QLatin1String("AutoMin")));
    axis->SetAutoMax(process.IsTrue(key + QLatin1String("AutoMax")));
}

void Detach(LineMarker *&marker)
{
    // Deleted and set to null, so every later use must test the pointer, as SetPoints, Interval,
    // acChartXExecute and PlotMouseUp do.
    delete marker;
    marker = nullptr;
}

std::optional<double> ShownPosition(const LineMarker *marker)
{
    // A hidden or deleted marker gives ChartFitInterval no bound on that side.
    if (marker && marker->Visible())
        return marker->Position();
    return std::nullopt;
}

void SaveBmp(const QImage &image, const QString &fileName)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an earlier file in place.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(
            QStringLiteral("Не удалось создать файл %1: %2").arg(fileName, file.errorString()));
    QImageWriter writer(&file, "bmp");
    // Converted to 24-bit RGB so the bitmap carries no alpha channel. On failure the writer's
    // message is preferred; when the writer reports no error the failure came from the commit and
    // the file's message is given.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)) || !file.commit())
        throw EFCreateError(QStringLiteral("Не удалось записать файл %1: %2")
                                .arg(fileName, writer.error() != QImageWriter::UnknownError
                                                   ? writer.errorString()
                                                   : file.errorString()));
}

} // namespace

ProcessChartPage::ProcessChartPage(int chart, QWidget *parent) : QWidget(parent), m_chart(chart)
{
    // The first page keeps the bare object name; later ones carry their number, such as
    // "tsChart1", while the parts inside use the number even for page 0.
    setObjectName(chart == 0 ? QStringLiteral("tsChart") : ChartName("tsChart", chart));
    m_caption = QStringLiteral("График");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Both builders run before the layout takes their widgets, and UpdateActions needs the actions
    // and series they create.
    BuildToolBar();
    BuildPlot();
    layout->addWidget(tlbChart);
    layout->addWidget(Plot, 1);
    UpdateActions();
}

ProcessChartPage::~ProcessChartPage() = default;

void ProcessChartPage::BuildToolBar()
{
    tlbChart = new QToolBar(this);
    tlbChart->setObjectName(ChartName("tlbChart", m_chart));
    tlbChart->setToolButtonStyle(Qt::ToolButtonTextOnly);

    FuncType = new QComboBox(tlbChart);
    FuncType->setObjectName(ChartName("FuncType", m_chart));
    FuncType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Kept so Setup can hide the whole combo box and UpdateActions can test whether curve types
    // are shown.
    m_funcTypeAction = tlbChart->addWidget(FuncType);
    // Every change of curve type discards the fitted curve.
    connect(FuncType, &QComboBox::currentIndexChanged, this, [this] { FuncTypeChange(); });

    auto separator = [this](int number) {
        QAction *action = tlbChart->addSeparator();
        action->setObjectName(QStringLiteral("tbChartSeparator%1").arg(number));
        // Separators are registered by name like the buttons so SetButtonVisible can hide them
        // too.
        m_buttons.insert(action->objectName(), action);
    };
    auto button = [this](QAction *&action, const char *name, const QString &text, const QString &hint,
                         void (ProcessChartPage::*handler)()) {
        action = new QAction(text, this);
        // The action takes the button's name with "tb" turned into "ac", so "tbChartX" gives
        // action "acChartX", while the tool button keeps the "tb" name.
        action->setObjectName(QString::fromLatin1(name).replace(QLatin1String("tb"), QLatin1String("ac")));
        // Without a hint the tooltip is the text with its '&' mnemonic marks removed.
        action->setToolTip(hint.isEmpty() ? QString(text).remove(QLatin1Char('&')) : hint);
        tlbChart->addAction(action);
        if (QWidget *widget = tlbChart->widgetForAction(action))
            widget->setObjectName(QLatin1String(name));
        m_buttons.insert(QLatin1String(name), action);
        // The handler is a member pointer, called on this page when the action fires.
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };

    separator(0);
    button(acChartCalcCoeff, "tbChartCalcCoeff", QStringLiteral("&Подбор функции"),
           QStringLiteral("Подбирает наилучшую кривую по методу наименьших квадратов"),
           &ProcessChartPage::acChartCalcCoeffExecute);
    button(acChartCalcSum, "tbChartCalcSum", QStringLiteral("&Площадь"),
           QStringLiteral("Вычислить площадь под кривой"), &ProcessChartPage::acChartCalcSumExecute);
    button(acChartExportPicture, "tbChartExportPicture", QStringLiteral("Экспорт &изображения"), QString(),
           &ProcessChartPage::acChartExportPictureExecute);
    separator(1);
    button(acChartAddStat, "tbChartAddStat", QStringLiteral("&Добавить в статистику"),
           QStringLiteral("Добавить данные в статистику"), &ProcessChartPage::acChartAddStatExecute);
    separator(2);
    // Built apart from the other buttons because it is checkable and has no handler; PlotMouseUp
    // reads its checked state to choose the click mode.
    acChartInterval = new QAction(QStringLiteral("&Интервал..."), this);
    acChartInterval->setObjectName(QStringLiteral("acChartInterval"));
    acChartInterval->setToolTip(QStringLiteral("Выбор интервала для аппроксимации"));
    acChartInterval->setCheckable(true);
    tlbChart->addAction(acChartInterval);
    if (QWidget *widget = tlbChart->widgetForAction(acChartInterval))
        widget->setObjectName(QStringLiteral("tbChartInterval"));
    m_buttons.insert(QStringLiteral("tbChartInterval"), acChartInterval);
    separator(3);
    button(acChartX, "tbChartX", QStringLiteral("Ось &X..."), QStringLiteral("Задать пределы по оси X"),
           &ProcessChartPage::acChartXExecute);
    button(acChartY, "tbChartY", QStringLiteral("Ось &Y..."), QStringLiteral("Задать пределы по оси Y"),
           &ProcessChartPage::acChartYExecute);

    lbDelta = new QLabel(tlbChart);
    lbDelta->setObjectName(ChartName("lbDelta", m_chart));
    m_deltaAction = tlbChart->addWidget(lbDelta);
    // Hidden until Setup finds the ShowDelta key set.
    m_deltaAction->setVisible(false);

    // As designed: the optional buttons show only when the template asks for them.
    for (const char *name : {"tbChartCalcSum", "tbChartSeparator1", "tbChartAddStat", "tbChartSeparator2",
                             "tbChartInterval", "tbChartSeparator3", "tbChartX", "tbChartY"})
        SetButtonVisible(name, false);
}

void ProcessChartPage::BuildPlot()
{
    Plot = new XYPlot(this);
    Plot->setObjectName(ChartName("Plot", m_chart));
    Plot->LeftAxis()->SetCaption(QStringLiteral("Y"));
    Plot->LeftAxis()->SetLabelFormat(QStringLiteral("###0.##"));
    Plot->LeftAxis()->SetTicks(11);
    Plot->LeftAxis()->SetMinMax(0, 10);
    Plot->BottomAxis()->SetCaption(QStringLiteral("X"));
    Plot->BottomAxis()->SetLabelFormat(QStringLiteral("###0.###"));
    Plot->BottomAxis()->SetTicks(11);
    Plot->BottomAxis()->SetMinMax(-10, 10);
    // Clicks read off values and place the interval markers; the axes are set by the dialogs.
    Plot->SetZoomEnabled(false);
    Plot->SetPanEnabled(false);

    // The data show as red circles with no connecting line; Setup may turn the line on.
    Points = new XYLine(Plot);
    Points->setObjectName(ChartName("Points", m_chart));
    Points->SetCaption(QStringLiteral("Данные"));
    Points->SetLineVisible(false);
    Points->SetPenColor(PlotColors::Red);
    Points->SetPointsVisible(true);
    Points->SetPointShape(XYLine::Circle);
    Points->SetPointSize(7);
    Points->SetPointColor(PlotColors::Red);
    Points->SetPointFillColor(PlotColors::Red);

    // Line holds either the fitted curve or the area hatching, whichever action ran last.
    Line = new XYLine(Plot);
    Line->setObjectName(ChartName("Line", m_chart));
    Line->SetCaption(QStringLiteral("График"));
    Line->SetPenColor(PlotColors::Green);
    Line->SetPointsVisible(true);
    Line->SetPointSize(3);
    Line->SetPointColor(PlotColors::Green);
    Line->SetPointFillColor(PlotColors::Green);

    // Every marker starts hidden; Setup may delete the cross-hair and interval markers, while the
    // axis markers are only ever shown.
    auto marker = [this](LineMarker *&target, const char *stem, LineMarker::Orientation orientation,
                         PlotColor color, Qt::PenStyle style) {
        target = new LineMarker(Plot, orientation);
        target->setObjectName(ChartName(stem, m_chart));
        target->SetPenColor(color);
        target->SetPenStyle(style);
        target->SetVisible(false);
    };
    marker(vMarker, "vMarker", LineMarker::Vertical, PlotColors::Blue, Qt::SolidLine);
    marker(hMarker, "hMarker", LineMarker::Horizontal, PlotColors::Blue, Qt::SolidLine);
    marker(XAxis, "XAxis", LineMarker::Horizontal, PlotColors::Black, Qt::SolidLine);
    marker(YAxis, "YAxis", LineMarker::Vertical, PlotColors::Black, Qt::SolidLine);
    marker(bMarker, "bMarker", LineMarker::Vertical, PlotColors::Fuchsia, Qt::DotLine);
    marker(eMarker, "eMarker", LineMarker::Vertical, PlotColors::Fuchsia, Qt::DotLine);

    // Only the button and the pixel position of a release are passed on; the modifiers are
    // dropped.
    connect(
        Plot, &XYPlot::MouseUp, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) { PlotMouseUp(button, x, y); });
    // DrawEnd hands over the painter after each redraw, so the bars and legend are painted over
    // the finished plot.
    connect(Plot, &XYPlot::DrawEnd, this, &ProcessChartPage::PlotDrawEnd);
}

void ProcessChartPage::SetButtonVisible(const char *name, bool visible)
{
    // Names that were never registered are ignored.
    if (QAction *action = m_buttons.value(QLatin1String(name)))
        action->setVisible(visible);
}

bool ProcessChartPage::ButtonVisible(const QString &name) const
{
    const QAction *action = m_buttons.value(name);
    return action && action->isVisible();
}

void ProcessChartPage::Setup(const tNameValueList &process, const ChartPointSource &points, int statChart,
                             int workId)
{
    // Setup may run again for another template; each setting below is applied afresh, but markers
    // deleted earlier stay deleted and shown axis markers stay shown.
    m_workId = workId;
    m_statChart = statChart;
    const QString key = QStringLiteral("Chart%1_").arg(m_chart);
    m_caption = process.Value(key + QLatin1String("Name"));
    m_sort = process.IntValue(key + QLatin1String("Sort"), 1);

    // Curve types.
    {
        // Blocked while refilling so that clearing and adding items do not run FuncTypeChange.
        const QSignalBlocker block(FuncType);
        FuncType->clear();
        // The whole template is kept so the fit can later read the Chart<n>_Function<j>_ keys of
        // the chosen type.
        FuncHolder = process;
        const int count = process.IntValue(key + QLatin1String("FunctionCount"), 0);
        for (int k = 0; k < count; ++k)
            FuncType->addItem(process.Value(key + QStringLiteral("Function%1").arg(k)));
        if (FuncType->count() > 0)
            FuncType->setCurrentIndex(process.IntValue(key + QLatin1String("DefFunction"), 0));
    }
    // Without curve types the combo box, the fit button and its separator are all hidden.
    const bool types = FuncType->count() > 0;
    m_funcTypeAction->setVisible(types);
    m_deltaAction->setVisible(process.IsTrue(key + QLatin1String("ShowDelta")));

    // Buttons.
    SetButtonVisible("tbChartSeparator0", types);
    SetButtonVisible("tbChartCalcCoeff", types);
    SetButtonVisible("tbChartCalcSum", process.IntValue(key + QLatin1String("CalcSum"), 0) > 0);
    m_sumIntervalCount = process.IntValue(key + QLatin1String("SumIntervalCount"), 0);
    // Page numbers count from 0 and the statistics chart number from 1: page 0 adds to statistics
    // when statChart is 1.
    const bool addsToStatistics = statChart == m_chart + 1;
    SetButtonVisible("tbChartAddStat", addsToStatistics);
    SetButtonVisible("tbChartSeparator1", addsToStatistics);
    // Only the value 1 turns the interval on; any other value hides its button and deletes its
    // markers below.
    const bool useInterval = process.IntValue(key + QLatin1String("UseInterval"), 0) == 1;
    SetButtonVisible("tbChartInterval", useInterval);
    SetButtonVisible("tbChartSeparator2", useInterval);
    const bool manualLimits = process.IntValue(key + QLatin1String("ManualLimits"), 0) == 1;
    SetButtonVisible("tbChartX", manualLimits);
    SetButtonVisible("tbChartSeparator3", manualLimits);
    SetButtonVisible("tbChartY", manualLimits);

    // Markers.
    if (process.IntValue(key + QLatin1String("UseMarker"), 0) == 0) {
        // Markers are deleted, not hidden, so clicks in that mode later find no marker and do
        // nothing.
        Detach(vMarker);
        Detach(hMarker);
    }
    if (!useInterval) {
        Detach(bMarker);
        Detach(eMarker);
    }
    // The axis lines are only switched on here, never off.
    if (process.IntValue(key + QLatin1String("ShowAxis"), 0) == 1) {
        XAxis->SetVisible(true);
        YAxis->SetVisible(true);
    }

    // Y_ keys set the left axis and X_ keys the bottom one, so Chart0_X_Min is the bottom minimum
    // of page 0.
    SetupAxis(Plot->LeftAxis(), process, key + QLatin1String("Y_"));
    SetupAxis(Plot->BottomAxis(), process, key + QLatin1String("X_"));

    // Points.
    Points->SetCaption(process.Value(key + QLatin1String("Points_Legend")));
    m_legendPos = process.IntValue(key + QLatin1String("LegendPos"), 0);
    Points->SetLineVisible(process.IntValue(key + QLatin1String("Points_Connect"), 0) > 0);
    // Error bars are drawn only when the point source names an x or y error.
    m_errorPoints = !points.XError.isEmpty() || !points.YError.isEmpty();
    // A binding of 0 or below is stored as tag 0, and only then do the top and right axes take the
    // source's X and Y as captions.
    Points->SetTag(points.Binding > 0 ? points.Binding : 0);
    if (points.Binding <= 0) {
        Plot->TopAxis()->SetCaption(points.X);
        Plot->RightAxis()->SetCaption(points.Y);
    }
    // A new template makes any fitted curve stale, so it is cleared.
    ClearLine();
    Plot->ReplotLater();
    UpdateActions();
}

void ProcessChartPage::SetPoints(const ChartPointList &points, bool fromTable)
{
    // New data hide the cross-hair read-off, whose values belong to the old points.
    if (vMarker)
        vMarker->SetVisible(false);
    if (hMarker)
        hMarker->SetVisible(false);
    // Invalidation of Points is held while both series change and released before a single
    // ReplotLater.
    Points->SetLockInvalidate(true);
    Line->Clear();
    Points->Assign(points.X, points.Y);
    m_errorBars = points.Errors;
    // Only data taken from the table move the interval markers, to the smallest and largest x of
    // the new points.
    if (fromTable && Points->Count() > 0 && bMarker && eMarker) {
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        if (Points->GetMinMax(minX, maxX, minY, maxY)) {
            bMarker->SetPosition(minX);
            eMarker->SetPosition(maxX);
        }
    }
    Points->SetLockInvalidate(false);
    Plot->ReplotLater();
    UpdateActions();
}

void ProcessChartPage::UpdateActions()
{
    const int points = Points->Count();
    // A fit is offered only while no curve is shown, curve types are visible and there are at
    // least two points; adding to statistics needs something in Line.
    acChartCalcCoeff->setEnabled(Line->Count() == 0 && m_funcTypeAction->isVisible() && points >= 2);
    acChartCalcSum->setEnabled(points >= 2);
    acChartAddStat->setEnabled(Line->Count() >= 1);
}

void ProcessChartPage::ActionsChanged()
{
    // The page's own actions are updated before the owner is told, so it sees their new states.
    UpdateActions();
    if (Hooks.ActionsChanged)
        Hooks.ActionsChanged();
}

QString ProcessChartPage::Variables(const std::function<QString()> &hook) const
{
    // The hook is called while the DotDecimalSeparator object is alive; without a hook the
    // variables are empty.
    const DotDecimalSeparator dot;
    return hook ? hook() : QString();
}

tChartInterval ProcessChartPage::Interval() const
{
    return ChartFitInterval(Points->XValues(), ShownPosition(bMarker), ShownPosition(eMarker));
}

void ProcessChartPage::ClearLine()
{
    Line->Clear();
    Line->SetCaption(QString());
}

void ProcessChartPage::FuncTypeChange()
{
    Line->Clear();
    lbDelta->clear();
    ActionsChanged();
}

void ProcessChartPage::acChartCalcCoeffExecute()
{
    const int j = FuncType->currentIndex();
    const QString type = FuncType->currentText();
    // Keys of the chosen type: page 0 with the second type selected reads
    // Chart0_Function1_LineType and so on.
    const QString prefix = QStringLiteral("Chart%1_Function%2_").arg(m_chart).arg(j);
    auto value = [&](const char *name) { return FuncHolder.Value(prefix + QLatin1String(name)); };
    const tChartFitKeys keys{value("LineType"), value("InvX"),    value("InvY"), value("Func"),
                             value("FormatA"),  value("FormatB"), value("InvA"), value("InvB")};
    const QString variables = Variables(Hooks.BaseVariables);

    tChartFit fit;
    QList<QPointF> curve;
    // The fit and its curve are both computed before Line is touched, so an exception leaves the
    // shown curve as it was.
    try {
        fit = ChartCalcCoeff(m_chart, type, keys, Points->XValues(), Points->YValues(), Interval(), variables,
                             m_coefficients);
        // The curve spans the bottom axis from its minimum to its maximum.
        if (fit.made)
            curve = ChartFitCurve(type, keys, fit, Plot->BottomAxis()->Min(), Plot->BottomAxis()->Max());
    } catch (const Exception &error) {
        ShowError(this, error.message());
        return;
    }
    // A fit that could not be made clears the curve and only warns.
    if (!fit.made) {
        ClearLine();
        ActionsChanged();
        ShowMessage(this, ChartFitFailedMessage(), Caption::Warning, QMessageBox::Warning);
        return;
    }
    // The deviation text is shown only when the template asked for the delta label.
    if (m_deltaAction->isVisible())
        lbDelta->setText(fit.delta);
    Line->SetLockInvalidate(true);
    Line->Clear();
    for (const QPointF &point : curve)
        Line->AddXY(point.x(), point.y());
    Line->SetCaption(fit.legend);
    Line->SetLockInvalidate(false);
    Plot->ReplotLater();
    ActionsChanged();
}

void ProcessChartPage::acChartCalcSumExecute()
{
    // Fewer than two points enclose no area.
    if (Points->Count() < 2) {
        ClearLine();
        ActionsChanged();
        ShowMessage(this, ChartAreaFailedMessage(), Caption::Warning, QMessageBox::Warning);
        return;
    }
    const tChartInterval interval = Interval();
    const double area = ChartArea(Points->XValues(), Points->YValues(), interval);
    // The hatching replaces whatever Line held, a fitted curve included.
    const QList<QPointF> hatching =
        ChartAreaHatching(Points->XValues(), Points->YValues(), interval, m_sumIntervalCount);
    Line->SetLockInvalidate(true);
    Line->Clear();
    for (const QPointF &point : hatching)
        Line->AddXY(point.x(), point.y());
    Line->SetCaption(ChartAreaLegend(area));
    // The area is kept as coefficient "Sum" with three significant digits, so the statistics
    // action can add it like a fit coefficient.
    SetCoefficient(QStringLiteral("Sum"), FormatSignificant(3, area));
    Line->SetLockInvalidate(false);
    Plot->ReplotLater();
    ActionsChanged();
}

void ProcessChartPage::SetCoefficient(const QString &name, const QString &value)
{
    for (tChartCoefficient &line : m_coefficients)
        if (line.name.compare(name, Qt::CaseInsensitive) == 0) {
            line.value = value;
            return;
        }
    m_coefficients.append({name, value});
}

void ProcessChartPage::acChartAddStatExecute()
{
    // An owner's hook replaces the built-in handling entirely.
    if (Hooks.AddToStatistics) {
        Hooks.AddToStatistics();
        return;
    }
    RecordTable *stat = Hooks.Statistics ? Hooks.Statistics() : nullptr;
    // Nothing is added until a fit or an area has stored coefficients.
    if (!stat || m_coefficients.isEmpty())
        return;
    try {
        AddChartToStatistics(*stat, m_chart, m_coefficients, Variables(Hooks.StatVariables));
    } catch (const Exception &error) {
        // The statistics are shown even on failure, before the error message.
        if (Hooks.ShowStatistics)
            Hooks.ShowStatistics();
        ShowError(this, error.message());
        return;
    }
    if (Hooks.ShowStatistics)
        Hooks.ShowStatistics();
}

QPixmap ProcessChartPage::Picture()
{
    return Plot->Grab();
}

void ProcessChartPage::acChartExportPictureExecute()
{
    QString fileName;
    // The owner may supply the file name; otherwise a save dialog asks, and a cancelled or empty
    // choice ends the export.
    if (Hooks.AskPictureFile) {
        fileName = Hooks.AskPictureFile();
    } else {
        QFileDialog dialog(this, QStringLiteral("Экспорт данных"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        dialog.setNameFilters(
            {QStringLiteral("Графические файлы (*.bmp)"), QStringLiteral("Все файлы (*.*)")});
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            fileName = dialog.selectedFiles().constFirst();
    }
    if (fileName.isEmpty())
        return;
    try {
        // Only errors derived from Exception are caught here and shown to the user.
        SaveBmp(Picture().toImage(), fileName);
    } catch (const Exception &error) {
        ShowError(this, error.message());
    }
}

bool ProcessChartPage::AskAxisLimits(const QString &axis, PlotAxis *plotAxis)
{
    // The current limits are the dialog's starting values, and the axis changes only when it is
    // accepted.
    double low = plotAxis->Min(), high = plotAxis->Max();
    bool accepted = false;
    if (Hooks.AskLimits)
        accepted = Hooks.AskLimits(axis, low, high);
    else
        accepted = ChartLimitsDialog::Ask(this, axis, low, high);
    if (!accepted)
        return false;
    plotAxis->SetMinMax(low, high);
    return true;
}

void ProcessChartPage::acChartXExecute()
{
    if (!AskAxisLimits(QStringLiteral("X"), Plot->BottomAxis()))
        return;
    // New x limits also reset the interval markers to the whole axis.
    if (bMarker && eMarker) {
        bMarker->SetPosition(Plot->BottomAxis()->Min());
        eMarker->SetPosition(Plot->BottomAxis()->Max());
    }
}

void ProcessChartPage::acChartYExecute()
{
    AskAxisLimits(QStringLiteral("Y"), Plot->LeftAxis());
}

void ProcessChartPage::PlotMouseUp(Qt::MouseButton button, int x, int y)
{
    // Each mode needs only its own markers: a template may keep the cross-hair without the
    // interval or the other way round.
    if (!Points || !Plot)
        return;
    // The checked interval button chooses the mode: then the left button moves the end marker and
    // the right the start; otherwise a left click places the cross-hair.
    const bool intervalMode = acChartInterval->isChecked();
    // A mode whose markers Setup deleted ignores clicks.
    if (intervalMode ? !bMarker || !eMarker : !vMarker || !hMarker)
        return;
    const double valueX = Plot->BottomAxis()->PixelToValue(x);
    const double valueY = Plot->LeftAxis()->PixelToValue(y);
    if (!intervalMode) {
        if (button != Qt::LeftButton)
            return;
        // The read-off uses the system's decimal separator, unlike template values, which accept
        // '.' or ','.
        const QChar separator = SystemDecimalSeparator();
        const QString textX = FloatToStrGeneral(valueX, separator);
        const QString textY = FloatToStrGeneral(valueY, separator);
        const QString gap = QStringLiteral("     ");
        // For m_workId 13 the caption uses the fixed labels k and T instead of the axis captions.
        if (m_workId == 13)
            Points->SetCaption(QStringLiteral("k=") + textX + gap + QStringLiteral("T=") + textY);
        else
            Points->SetCaption(Plot->BottomAxis()->Caption() + QLatin1Char('=') + textX + gap +
                               Plot->LeftAxis()->Caption() + QLatin1Char('=') + textY);
        vMarker->SetPosition(valueX);
        hMarker->SetPosition(valueY);
        vMarker->SetVisible(true);
        hMarker->SetVisible(true);
    } else {
        if (button == Qt::LeftButton)
            eMarker->SetPosition(valueX);
        else if (button == Qt::RightButton)
            bMarker->SetPosition(valueX);
        else
            return;
        // Both markers are shown once either is placed, so the first click also reveals the other
        // at its earlier position.
        bMarker->SetVisible(true);
        eMarker->SetVisible(true);
    }
    Plot->ReplotLater();
}

void ProcessChartPage::PlotDrawEnd(QPainter *painter)
{
    // Bars are painted first, so the legend box covers them where the two overlap.
    if (m_errorPoints)
        DrawErrorBars(*painter, *Points, m_errorBars);
    DrawChartLegend(*painter, *Plot, m_legendPos);
}
