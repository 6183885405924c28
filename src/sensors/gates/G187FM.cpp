/*
 * Runs the G187 count window: period, number of periods and multiplier sit in read-only edits that
 * their "..." buttons change through askNumber. AddData counts rising edges in consecutive periods
 * of lbePeriod seconds, adds one Line1 point at each period's end and, once lbeCount points exist,
 * queues a stop of the whole measurement. GetDataAsText sums the points in groups of lbeInterval,
 * and the footed table and the TfmG187Process dialog are both built from those lines.
 */
#include "sensors/gates/G187FM.h"

#include "catalogue/NameValueList.h"
#include "measure/TableFM.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/InputQuery.h"
#include "platform/widgets/MessageBox.h"
#include "sensors/gates/G187ProcessFM.h"
#include "sensors/gates/GateWindowParts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// A read-only labelled number with its "..." button.
QWidget *settingPanel(QWidget *parent, const char *name, const QString &label, const QString &value,
                      QLineEdit *&edit, QToolButton *&button, const char *editName, const char *buttonName)
{
    // The new edit and button come back through the reference parameters, which is how the
    // constructor fills its fields before connecting to them.
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(new QLabel(label, panel));
    edit = new QLineEdit(value, panel);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setReadOnly(true);
    edit->setMaximumWidth(50);
    layout->addWidget(edit);
    button = new QToolButton(panel);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(QStringLiteral("..."));
    layout->addWidget(button);
    return panel;
}
} // namespace

TfmG187::TfmG187(QWidget *parent)
    : TfmCountWindow(parent, QStringLiteral("fmG187"), 60, 11, 10, QStringLiteral("Отсчетов за период"))
{
    // The period starts at 10 s, matching the period passed to the base constructor, with 400
    // periods and a multiplier of 1.
    AddToControlBar(settingPanel(cbMDI, "pnPeriod", QStringLiteral("Период, c :"), QStringLiteral("10"),
                                 lbePeriod, sbEditPeriod, "lbePeriod", "sbEditPeriod"));
    AddToControlBar(settingPanel(cbMDI, "pnCount", QStringLiteral("Кол-во измерений :"),
                                 QStringLiteral("400"), lbeCount, sbCount, "lbeCount", "sbCount"));
    AddToControlBar(settingPanel(cbMDI, "pnInterval", QStringLiteral("Множитель :"), QStringLiteral("1"),
                                 lbeInterval, sbInterval, "lbeInterval", "sbInterval"));

    acToolsProcess = new QAction(QStringLiteral("Обработать"), this);
    acToolsProcess->setObjectName(QStringLiteral("acToolsProcess"));
    acToolsProcess->setToolTip(QStringLiteral("Обработка полученных результатов"));
    addAction(acToolsProcess);
    tbMDI->addAction(acToolsProcess);
    tbXAxis->hide();
    acFixMinX->setChecked(true);
    // The flags are copied from the actions by hand, since setChecked emits no triggered signal.
    AutoXMin = acFixMinX->isChecked();
    AutoXMax = acFixMaxX->isChecked();

    Process = new TfmG187Process(this);

    // The table of this window has its own footers.
    disconnect(acToolsTable, &QAction::triggered, this, nullptr);
    connect(acToolsTable, &QAction::triggered, this, [this] { Guarded([this] { acToolsTableExecute(); }); });
    connect(acToolsProcess, &QAction::triggered, this,
            [this] { Guarded([this] { acToolsProcessExecute(); }); });
    connect(sbEditPeriod, &QToolButton::clicked, this, [this] { Guarded([this] { sbEditPeriodClick(); }); });
    connect(sbCount, &QToolButton::clicked, this, [this] { Guarded([this] { sbCountClick(); }); });
    connect(sbInterval, &QToolButton::clicked, this, [this] { Guarded([this] { sbIntervalClick(); }); });
}

void TfmG187::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel != 0)
        return;
    const double t = Period * 0.001 * 0.001;
    const int p = lbePeriod->text().toInt();
    const int limit = lbeCount->text().toInt();
    for (double v : values) {
        // Samples after the last requested period belong to no period.
        if (m_stopQueued)
            break;
        if (m_steps.Add(v, t) == StepSeries::Change::Rise) {
            ++Count;
            SetStatusText(QStringLiteral("Импульсов за период :") + QString::number(Count));
        }
        const int n = Line1->Count();
        // With p = 10 and no points yet, the first step past 10 s adds the point (10, Count),
        // restarts Count and moves the signal plot to 10..20 s.
        if (m_steps.LastX() > double(n + 1) * p) {
            Line1->AddXY(double(n + 1) * p, Count);
            Count = 0;
            Plot0->BottomAxis()->SetMinMax(double(n + 1) * p, double(n + 2) * p);
            // At least, not exactly: one block may finish more than one period.
            if (Line1->Count() >= limit)
                queueStop();
        }
    }
    m_steps.SyncTo(*Line0);
    if (Line1->Count() == 0)
        return;
    FitXAxis(Line1, Line1->X(Line1->Count() - 1));
    // After a queued stop, the signal plot shows the last p seconds up to the last step.
    if (m_stopQueued && m_steps.Count() > 0)
        Plot0->BottomAxis()->SetMinMax(m_steps.LastX() - p, m_steps.LastX());
}

void TfmG187::queueStop()
{
    m_stopQueued = true;
    // The stop frees the devices' queues; it runs after the data pump has finished with them.
    QPointer<QWidget> top = window();
    QMetaObject::invokeMethod(
        this,
        [top] {
            if (!top)
                return;
            if (auto *stop =
                    top->findChild<QAction *>(QStringLiteral("acMeasureStop"), Qt::FindDirectChildrenOnly))
                stop->trigger();
        },
        Qt::QueuedConnection);
}

void TfmG187::StartMeasure()
{
    TfmBinMeasureMDI::StartMeasure();
    sbEditPeriod->setEnabled(false);
    sbCount->setEnabled(false);
    sbInterval->setEnabled(false);
    const int p = lbePeriod->text().toInt();
    Plot0->LeftAxis()->SetMinMax(0, 1);
    Plot0->BottomAxis()->SetMinMax(0, p);
    Plot1->LeftAxis()->SetMinMax(0, 100);
    // The count plot spans six periods, 0..60 s for p = 10, the same range the constructor starts
    // with.
    Plot1->BottomAxis()->SetMinMax(0, 6.0 * p);
    BeginCounting();
    // Cleared only here, after BeginCounting, so a stop queued in the previous run keeps AddData
    // idle until the next start.
    m_stopQueued = false;
}

void TfmG187::StopMeasure()
{
    TfmBinMeasureMDI::StopMeasure();
    EndCounting();
    sbEditPeriod->setEnabled(true);
    sbCount->setEnabled(true);
    sbInterval->setEnabled(true);
    // Each stop empties both histograms of the processing dialog.
    Process->hist0->Clear();
    Process->hist1->Clear();
}

bool TfmG187::askNumber(const QString &prompt, QLineEdit *edit, int least)
{
    QString text = edit->text();
    // The loop keeps the last typed text, so an invalid or too small entry is shown again for
    // correction; "007" is stored as "7".
    for (;;) {
        if (!InputQuery(this, QStringLiteral("Ввод данных"), prompt, text))
            return false;
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok && value >= least) {
            edit->setText(QString::number(value));
            return true;
        }
    }
}

void TfmG187::sbEditPeriodClick()
{
    if (!askNumber(QStringLiteral("Введите период измерений, с:"), lbePeriod, 1))
        return;
    const int p = lbePeriod->text().toInt();
    // A new period rescales the signal plot to one period, and the count plot and the base X range
    // to six.
    Plot0->BottomAxis()->SetMinMax(0, p);
    Plot1->BottomAxis()->SetMinMax(0, 6.0 * p);
    TfmBinMeasureMDI::SetXRange(0, 6.0 * p);
}

void TfmG187::sbCountClick()
{
    askNumber(QStringLiteral("Введите количество измерений: "), lbeCount, 1);
}

void TfmG187::sbIntervalClick()
{
    askNumber(QStringLiteral("Введите множитель: "), lbeInterval, 1);
}

void TfmG187::GetDataAsText(QStringList &lines)
{
    const int m = lbeInterval->text().toInt();
    lines.append(QStringLiteral("Номер\t") + Plot1->LeftAxis()->Caption());
    // A multiplier below 1 yields the header alone, which CountDistribution treats as empty.
    if (m < 1)
        return;
    // With m = 3 and 10 points, k runs 1..3 and sums points 0-2, 3-5 and 6-8; point 9, in an
    // incomplete group, is left out.
    for (int k = 1; k * m <= Line1->Count(); ++k) {
        double sum = 0;
        for (int i = (k - 1) * m; i < k * m; ++i)
            sum += Line1->Y(i);
        lines.append(QString::number(k) + QLatin1Char('\t') + gate::Format(FormatY, sum));
    }
}

void TfmG187::acToolsTableExecute()
{
    QStringList lines;
    GetDataAsText(lines);
    tNameValueList footers;
    // Two footer rows per column are given as name=value settings; column 1 also gets display
    // formats with one and three decimals.
    for (const char *setting : {"FooterRowCount=2", "Field0_FooterCount=2", "Field0_Footer0_Type=Среднее",
                                "Field0_Footer1_Type=СКО", "Field1_FooterCount=2", "Field1_Footer0_Type=AVG",
                                "Field1_Footer0_DisplayFormat=0.0", "Field1_Footer1_Type=ERR_SQR",
                                "Field1_Footer1_DisplayFormat=0.000"})
        footers.Add(QString::fromUtf8(setting));
    TfmTable::ShowTable(this, lines, QStringLiteral("G187 - Таблица"), footers);
}

void TfmG187::acToolsProcessExecute()
{
    QStringList lines;
    GetDataAsText(lines);
    // The series about to be filled carries the multiplier as its tag, which scaleAxes divides bar
    // positions by.
    Process->NextSeries()->SetTag(lbeInterval->text().toInt());
    Process->ShowDistribution(lines);
    Process->exec();
}
