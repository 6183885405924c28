/*
 * Shows the distribution of grouped counts in a dialog with a table tab and a chart tab.
 * ShowDistribution fills the table and, in turn, one of two histograms, hist0 on the bottom axis
 * and hist1 on the top, each with its mean marker, so two successive distributions can be
 * compared. scaleAxes puts both axes on one scale in single-period units using each series' tag,
 * bar widths follow the chart's size, and the legend is painted after each redraw. Both exports
 * throw on failure, and the guarded handlers show the message.
 */
#include "sensors/gates/G187ProcessFM.h"

#include "platform/XlsWorkbook.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/ExportDialog.h"
#include "platform/widgets/MessageBox.h"
#include "sensors/gates/GateWindowParts.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QPainter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
// Column titles shared by the table header and the first row of the Excel export, in the order n,
// count, percent.
const QStringList kTitles = {QStringLiteral("Число отсчетов"), QStringLiteral("Количество измерений"),
                             QStringLiteral("Доля измерений, %")};

void setupAxis(PlotAxis *axis, const QString &caption, double max)
{
    axis->SetCaption(caption);
    axis->SetTicks(11);
    axis->SetMinMax(0, max);
    axis->SetLabelFormat(QStringLiteral("###0.##"));
}
} // namespace

TfmG187Process::TfmG187Process(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmG187Process"));
    setWindowTitle(QStringLiteral("Обработка"));
    resize(560, 420);
    auto *layout = new QVBoxLayout(this);
    pcProcess = new QTabWidget(this);
    pcProcess->setObjectName(QStringLiteral("pcProcess"));
    layout->addWidget(pcProcess);

    // Made without a parent; addTab reparents the page to the tab widget.
    tsTable = new QWidget;
    tsTable->setObjectName(QStringLiteral("tsTable"));
    auto *tableLayout = new QVBoxLayout(tsTable);
    tlbTable = new QToolBar(tsTable);
    tlbTable->setObjectName(QStringLiteral("tlbTable"));
    acTableExportPicture = tlbTable->addAction(QStringLiteral("Экспорт &изображения"));
    acTableExportPicture->setObjectName(QStringLiteral("acTableExportPicture"));
    acTableExportPicture->setToolTip(QStringLiteral("Экспортировать данные как изображение"));
    acTableExportTable = tlbTable->addAction(QStringLiteral("Экспорт &таблицы"));
    acTableExportTable->setObjectName(QStringLiteral("acTableExportTable"));
    acTableExportTable->setToolTip(QStringLiteral("Экспортировать данные в Excel"));
    tableLayout->addWidget(tlbTable);
    // No rows yet; fillTable sets them for each distribution.
    dbgeTable = new QTableWidget(0, 3, tsTable);
    dbgeTable->setObjectName(QStringLiteral("dbgeTable"));
    dbgeTable->setHorizontalHeaderLabels(kTitles);
    dbgeTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgeTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    dbgeTable->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    dbgeTable->setStyleSheet(QStringLiteral("QHeaderView::section { color: navy; }"));
    tableLayout->addWidget(dbgeTable);
    pcProcess->addTab(tsTable, QStringLiteral("Таблица"));

    tsChart = new QWidget;
    tsChart->setObjectName(QStringLiteral("tsChart"));
    auto *chartLayout = new QVBoxLayout(tsChart);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    Plot0 = new XYPlot(tsChart);
    Plot0->setObjectName(QStringLiteral("Plot0"));
    Plot0->SetPanEnabled(false);
    Plot0->SetFieldColor(Qt::white);
    setupAxis(Plot0->LeftAxis(), QStringLiteral("Доля измерений, %"), 100);
    setupAxis(Plot0->BottomAxis(), QStringLiteral("Число отсчетов"), 10);
    setupAxis(Plot0->TopAxis(), QStringLiteral("Число отсчетов"), 10);
    // The top axis is shown because hist1 is plotted against it.
    Plot0->TopAxis()->SetVisible(true);
    chartLayout->addWidget(Plot0);
    pcProcess->addTab(tsChart, QStringLiteral("График"));

    lm0 = new LineMarker(Plot0, LineMarker::Vertical);
    lm0->setObjectName(QStringLiteral("lm0"));
    lm1 = new LineMarker(Plot0, LineMarker::Vertical);
    lm1->setObjectName(QStringLiteral("lm1"));
    // lm1 follows the top axis, as hist1 does; both markers stay hidden until a distribution is
    // shown.
    lm1->SetAxis(PlotAxis::Top);
    for (auto [marker, color] : {std::pair{lm0, PlotColors::Maroon}, std::pair{lm1, PlotColors::Navy}}) {
        marker->SetPenColor(color);
        marker->SetPenWidth(3);
        marker->SetDrawnAfterSeries(false);
        marker->SetVisible(false);
    }
    hist0 = new SpectrLines(Plot0);
    hist0->setObjectName(QStringLiteral("hist0"));
    hist0->SetColor(PlotColors::Red);
    // The tag is the group size that scaleAxes divides by; a zero tag makes a series' reach 0
    // there.
    hist0->SetTag(1);
    hist1 = new SpectrLines(Plot0);
    hist1->setObjectName(QStringLiteral("hist1"));
    hist1->SetColor(PlotColors::Blue);
    hist1->SetXAxis(PlotAxis::Top);
    for (SpectrLines *hist : {hist0, hist1}) {
        // 20 px is only the starting bar width; tsChartResize replaces it.
        hist->SetBarWidth(20);
        hist->SetBaseValue(0);
        hist->SetBaseLineVisible(false);
    }
    // The first distribution goes into hist0.
    m_next = hist0;

    sdData = NewExportDialog(this, "sdData", QStringLiteral("Файлы Microsoft Excel (*.xls)"),
                             QStringLiteral("xls"));
    sdPicture = NewExportDialog(this, "sdPicture", QStringLiteral("Графические файлы (*.bmp)"),
                                QStringLiteral("bmp"));

    tsChart->installEventFilter(this);
    connect(Plot0, &XYPlot::DrawEnd, this, [this](QPainter *painter) {
        if (painter)
            drawLegend(*painter);
    });
    // Exceptions from the export handlers end as an error message instead of leaving the slot.
    auto guarded = [this](void (TfmG187Process::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception &e) {
                ShowError(this, QString::fromUtf8(e.what()));
            }
        };
    };
    connect(acTableExportTable, &QAction::triggered, this,
            guarded(&TfmG187Process::acTableExportTableExecute));
    connect(acTableExportPicture, &QAction::triggered, this,
            guarded(&TfmG187Process::acTableExportPictureExecute));
}

void TfmG187Process::ShowDistribution(const QStringList &lines)
{
    // Fewer than two lines leave the previous table and chart in place.
    if (lines.size() < 2)
        return;
    m_distribution = CountDistribution::FromLines(lines);
    fillTable();
    SpectrLines *series = m_next;
    series->Clear();
    for (const CountDistribution::Row &row : m_distribution.rows)
        series->AddXY(row.n + 0.5, row.percent);
    scaleAxes();
    LineMarker *marker = series == hist0 ? lm0 : lm1;
    marker->SetPosition(m_distribution.mean + 0.5);
    marker->SetVisible(true);
    series->SetCaption(QStringLiteral("Среднее = ") +
                       gate::Format(QStringLiteral("0.0"), marker->Position() - 0.5));
    // Bar widths depend on the axis ranges that scaleAxes just set.
    tsChartResize();
    m_next = series == hist0 ? hist1 : hist0;
}

void TfmG187Process::fillTable()
{
    // Dropping all rows first discards the previous distribution's items.
    dbgeTable->setRowCount(0);
    dbgeTable->setRowCount(int(m_distribution.rows.size()));
    for (int r = 0; r < int(m_distribution.rows.size()); ++r) {
        const CountDistribution::Row &row = m_distribution.rows[std::size_t(r)];
        const QString texts[] = {QString::number(row.n), QString::number(row.count),
                                 gate::Format(QStringLiteral("0.00"), row.percent)};
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgeTable->setItem(r, c, item);
        }
    }
}

void TfmG187Process::scaleAxes()
{
    // The largest bar in single-period units, rounded up so that every bar lies inside.
    auto reach = [](const SpectrLines *hist) {
        if (hist->Count() == 0 || hist->Tag() == 0)
            return 0.0;
        const std::vector<double> &x = hist->XValues();
        return *std::max_element(x.begin(), x.end()) / hist->Tag();
    };
    // With hist0 tagged 3 and bars up to 25.5, and hist1 tagged 1 with bars up to 9.5, the reaches
    // are 8.5 and 9.5, so g = 10: the bottom axis ends at 30 with 31 ticks, the top at 10 with 11
    // ticks.
    const int g = std::max(1, int(std::ceil(std::max(reach(hist0), reach(hist1)))));
    Plot0->BottomAxis()->SetMax(double(g) * hist0->Tag());
    Plot0->BottomAxis()->SetTicks(g * hist0->Tag() + 1);
    Plot0->TopAxis()->SetMax(double(g) * hist1->Tag());
    Plot0->TopAxis()->SetTicks(g * hist1->Tag() + 1);
}

void TfmG187Process::tsChartResize()
{
    for (SpectrLines *hist : {hist0, hist1}) {
        const PlotAxis *axis = hist->XAxis();
        const double span = axis->Max() - axis->Min();
        const double pixels = std::abs(axis->PixelAtMax() - axis->PixelAtMin());
        // One bar per axis unit: 400 px over a span of 10 gives 40 px; a zero span, or fewer
        // pixels than units, gives 1 px.
        hist->SetBarWidth(std::max(1, span > 0 ? int(pixels / span) : 1));
    }
}

bool TfmG187Process::eventFilter(QObject *watched, QEvent *event)
{
    // The widths are recomputed from a queued call, after the resize event has been handled; the
    // event is always passed on.
    if (watched == tsChart && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(
            this, [this] { tsChartResize(); }, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

void TfmG187Process::drawLegend(QPainter &painter)
{
    QList<SpectrLines *> shown;
    // Only active series with points get a legend row.
    for (SpectrLines *hist : Plot0->Spectra())
        if (hist->Active() && hist->Count() > 0)
            shown.append(hist);
    if (shown.isEmpty())
        return;
    painter.save();
    painter.setFont(Plot0->font());
    const QFontMetrics metrics(painter.font());
    int widest = 0;
    for (const SpectrLines *hist : shown)
        widest = std::max(widest, metrics.horizontalAdvance(hist->Caption()));
    const int h = metrics.height();
    // Each row is a text line plus 2 px, and the swatch is 1.5 rows wide: with h = 14, a = 16 and
    // s = 24, and two rows make the box 32 px high.
    const int a = h + 2;
    const int s = a + a / 2;
    const QRect field = Plot0->FieldRect();
    const QRect box(QPoint(field.left() + 6, field.top() + 6),
                    QPoint(field.left() + 6 + widest + s + 8, field.top() + 6 + int(shown.size()) * a));
    // The legend is skipped when its box would reach within 2 px of the field's bottom.
    if (box.bottom() <= field.bottom() - 2) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
        painter.drawRect(box);
        QRect swatch(QPoint(box.left() + 1, box.top() + 1), QPoint(box.left() + s + 2, box.top() + 1 + h));
        for (const SpectrLines *hist : shown) {
            const QColor color = ToQColor(hist->Color());
            painter.setPen(color);
            painter.setBrush(color);
            painter.drawRect(swatch);
            painter.setPen(Qt::black);
            painter.drawText(QRect(swatch.right() + 2, swatch.top(), widest + 4, h),
                             Qt::AlignLeft | Qt::AlignTop, hist->Caption());
            swatch.translate(0, a);
        }
    }
    painter.restore();
}

void TfmG187Process::acTableExportTableExecute()
{
    // Cancelling or choosing no file does nothing.
    if (sdData->exec() != QDialog::Accepted || sdData->selectedFiles().isEmpty())
        return;
    ExportTable(sdData->selectedFiles().first());
}

void TfmG187Process::acTableExportPictureExecute()
{
    if (sdPicture->exec() != QDialog::Accepted || sdPicture->selectedFiles().isEmpty())
        return;
    ExportPicture(sdPicture->selectedFiles().first());
}

void TfmG187Process::ExportTable(const QString &fileName) const
{
    XlsWorkbook book(windowTitle());
    for (int column = 0; column < 3; ++column)
        book.SetText(0, column, kTitles[column]);
    int line = 1;
    for (const CountDistribution::Row &row : m_distribution.rows) {
        // Titles fill row 0 and rows follow from 1; any refused cell throws before SaveToFile, so
        // no file is written.
        if (!book.SetNumber(line, 0, row.n) || !book.SetNumber(line, 1, row.count) ||
            !book.SetNumber(line, 2, row.percent, XlsWorkbook::NumberFormat::TwoDecimals))
            throw std::runtime_error(
                QStringLiteral("Распределение не помещается в файл Excel. Файл не записан.").toStdString());
        ++line;
    }
    QString error;
    if (!book.SaveToFile(fileName, &error))
        throw std::runtime_error(error.toStdString());
}

void TfmG187Process::ExportPicture(const QString &fileName)
{
    // The chart is rendered at its current widget size and saved as BMP, whatever the file name's
    // extension.
    const QImage picture = Plot0->ToImage(Plot0->size());
    if (!picture.save(fileName, "BMP"))
        throw std::runtime_error(
            QStringLiteral("Невозможно записать файл \"%1\".").arg(fileName).toStdString());
}
