// The chosen laboratory work: the binding of its sensors to the measurement windows, its
// processing window, and what Start and Stop do to the processing table.
#include "shell/MainFM.h"

#include "catalogue/MainDM.h"
#include "measure/MDIFM.h"
#include "measure/MeasureMDIFM.h"
#include "platform/ProgramPath.h"
#include "platform/widgets/MessageBox.h"
#include "processing/DataGrid.h"
#include "processing/ProcessExtFM.h"
#include "processing/ProcessFM.h"
#include "processing/ProcessSpringFM.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace
{

// With no data module or a negative id, this returns a default-constructed work, and callers read
// their options from that empty work.
tMyExperiment currentWork(int id)
{
    return dmMain && id >= 0 ? dmMain->Experiments.Get(id) : tMyExperiment();
}

// A row that holds nothing the user or a sensor wrote (numbering aside).
bool emptyRow(const RecordTable &table)
{
    // Auto-increment and calculated fields are skipped. Any other field that is not null makes the
    // row count as filled.
    for (int f = 0; f < table.FieldCount(); ++f) {
        const FieldDef &def = table.Field(f);
        if (def.Type != FieldType::AutoInc && !def.Calculated && !table.IsNull(f))
            return false;
    }
    return true;
}

} // namespace

// Null when no window exists or the window held is not a TfmProcess.
TfmProcess *TfmMain::ProcessWindow() const
{
    return qobject_cast<TfmProcess *>(m_processWindow.data());
}

// The window is made on first use and then reused. Its size is two thirds of the central widget,
// for example 900×600 gives 600×400. The completer lambda looks up the presentation window on each
// call, so it follows later changes of that window.
TfmProcess *TfmMain::GetProcessForm()
{
    if (TfmProcess *window = ProcessWindow())
        return window;
    // Works 9 and 13 keep a second table.
    TfmProcess *window = m_experimentID == 9    ? new TfmProcessExt(this)
                         : m_experimentID == 13 ? new TfmProcessSpring(this)
                                                : new TfmProcess(this);
    m_processWindow = window;
    window->SetTableCompleter([this] { return dynamic_cast<TableCompleter *>(m_presentationWindow.data()); });
    window->Setup(currentWork(m_experimentID));
    const QSize area = centralWidget() ? centralWidget()->size() : size();
    window->resize(area.width() * 2 / 3, area.height() * 2 / 3);
    return window;
}

bool TfmMain::PumpRunning() const
{
    const QTimer *timer = Timer(QStringLiteral("tmStartTime"));
    return timer && timer->isActive();
}

// Enabled only with a work chosen and a process window that shows at least one page. Before
// GetProcessForm has run, the action stays off.
void TfmMain::updateProcessActions()
{
    const TfmProcess *window = ProcessWindow();
    Action(QStringLiteral("acDataProcess"))
        ->setEnabled(m_experimentID >= 0 && window && window->GetVisiblePageCount() > 0);
}

// The enabled state is recomputed first, so the trigger depends on the current window and work.
void TfmMain::ExecuteProcessAction()
{
    updateProcessActions();
    QAction *process = Action(QStringLiteral("acDataProcess"));
    if (process->isEnabled())
        process->trigger();
}

void TfmMain::acDataProcessExecute()
{
    TfmProcess *window = GetProcessForm();
    window->showNormal();
    window->raise();
}

// ExternalApp names a file relative to the program folder. An empty value does nothing.
void TfmMain::acServiceRunExtExecute()
{
    const QString value = currentWork(m_experimentID).Process.Value(QStringLiteral("ExternalApp")).trimmed();
    if (value.isEmpty())
        return;
    // Only files of the program's own folder run: a work file cannot start anything else.
    const QString folder = QDir(ProgramFolder()).canonicalPath();
    const QFileInfo file(QDir(folder).absoluteFilePath(value));
    // canonicalFilePath is empty for a file that does not exist. It also resolves "..", so a value
    // such as "../x" fails the prefix test.
    const QString path = file.canonicalFilePath();
    // The added '/' stops a folder "/opt/app" from matching "/opt/app2/x".
    if (path.isEmpty() || !path.startsWith(folder + u'/')) {
        ShowError(this, QStringLiteral("Внешняя программа \"%1\" не найдена в папке программы.").arg(value));
        return;
    }
    // An executable file that is not a folder is started detached, with the program folder as
    // working directory. Anything else is handed to the desktop's default handler.
    const bool started = file.isExecutable() && !file.isDir()
                             ? QProcess::startDetached(path, {}, folder)
                             : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!started)
        ShowError(this, QStringLiteral("Невозможно запустить внешнюю программу \"%1\".").arg(value));
}

// Unbinds every window and ticks every checkable line. Each sensor record that is not a
// placeholder then goes to the lowest list index whose window accepts it. Afterwards every window
// is told binding ended. Unless HideUnusedSensors is 0 (default 1), lines without a bound window
// are unticked.
void TfmMain::ApplyExperiment()
{
    if (m_experimentID < 0 || !dmMain)
        return;
    const tMyExperiment work = dmMain->Experiments.Get(m_experimentID);
    const int lines = lvSensors->topLevelItemCount();
    for (int i = 0; i < lines; ++i) {
        if (TfmMeasureMDI *window = FindMeasureWindow(i))
            window->UnbindSensor();
        // A port where no sensor answers has no window to open and nothing to ask.
        QTreeWidgetItem *line = lvSensors->topLevelItem(i);
        if (line->flags().testFlag(Qt::ItemIsUserCheckable))
            line->setCheckState(0, Qt::Checked);
    }
    acWindowTileHorizontalExecute();

    QList<TfmMeasureMDI *> bound;
    for (const tMySensor &sensor : work.Sensors) {
        if (sensor.Name == QLatin1String("_FAKE_"))
            continue;
        for (int i = 0; i < lines; ++i) {
            TfmMeasureMDI *window = FindMeasureWindow(i);
            if (!window || !window->AcceptsSensor(sensor))
                continue;
            QTreeWidgetItem *line = lvSensors->topLevelItem(i);
            if (line->checkState(0) != Qt::Checked)
                line->setCheckState(0, Qt::Checked);
            // A hub window takes every record it accepts; any other window one record.
            const bool hub = window->inherits("TfmMultiSensor");
            // Example: two records are accepted by an ordinary window at index 2. The first binds
            // there, and the second moves on to the next accepting index.
            if (bound.contains(window) && !hub)
                continue;
            if (!bound.contains(window))
                bound.append(window);
            window->InitExperiment(window->BindSensor(sensor));
            window->FillTableChooser();
            // The key is "Sensor_" plus the model code plus "_Window". The value "MINIMIZE" is
            // matched in any letter case.
            const QString option = work.Measure.Value(QStringLiteral("Sensor_") + window->GetModelCode() +
                                                      QStringLiteral("_Window"));
            if (option.toUpper() == QLatin1String("MINIMIZE")) {
                if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                    frame->showMinimized();
            }
            // A record binds to one window only.
            break;
        }
    }
    for (TfmMeasureMDI *window : MeasureWindows())
        window->ExperimentBound();

    if (work.Process.IntValue(QStringLiteral("HideUnusedSensors"), 1) != 0)
        for (int i = 0; i < lines; ++i) {
            TfmMeasureMDI *window = FindMeasureWindow(i);
            if (!window || !bound.contains(window))
                lvSensors->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        }
}

// True without asking when no work is chosen or every record has a window. Example: 3 records with
// 2 served asks the user, and "Yes" gives true.
bool TfmMain::CheckSetupComplete()
{
    if (m_experimentID < 0 || !dmMain)
        return true;
    const tMyExperiment work = dmMain->Experiments.Get(m_experimentID);
    const int lines = lvSensors->topLevelItemCount();
    int records = 0;
    int served = 0;
    QList<TfmMeasureMDI *> taken;
    for (const tMySensor &sensor : work.Sensors) {
        // A placeholder record is never bound to a window, so it needs none here either.
        if (sensor.Name == QLatin1String("_FAKE_"))
            continue;
        ++records;
        if (sensor.Name == QLatin1String("CAMERA")) {
            const QList<QMdiSubWindow *> frames = m_mdi ? m_mdi->subWindowList() : QList<QMdiSubWindow *>();
            for (QMdiSubWindow *frame : frames) {
                // A camera record counts as served by any MDI child whose Tag is -1.
                if (auto *child = qobject_cast<TfmMDI *>(frame->widget()); child && child->Tag == -1) {
                    ++served;
                    break;
                }
            }
            continue;
        }
        // The same walk as the binding: the lowest list index whose window accepts the
        // record and is still free; a hub window serves every record it accepts.
        for (int i = 0; i < lines; ++i) {
            TfmMeasureMDI *window = FindMeasureWindow(i);
            if (!window || !window->AcceptsSensor(sensor))
                continue;
            if (taken.contains(window) && !window->inherits("TfmMultiSensor"))
                continue;
            if (!taken.contains(window))
                taken.append(window);
            ++served;
            break;
        }
    }
    if (served >= records)
        return true;
    return ShowMessage(this,
                       QStringLiteral("Внимание! Установка собрана не полностью.\r\nЗапустить измерения?"),
                       Caption::Confirmation, QMessageBox::Warning,
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Returns true on every path. Works 16 and 17 keep their rows without asking. Clearing needs "Yes"
// to both questions.
bool TfmMain::startProcessTable()
{
    TfmProcess *window = ProcessWindow();
    updateProcessActions();
    if (!window || !Action(QStringLiteral("acDataProcess"))->isEnabled())
        return true;
    RecordTable &table = *window->jvmdTable;
    if (table.Active() && !table.IsEmpty() && m_experimentID != 16 && m_experimentID != 17) {
        const auto ask = [this](const QString &text) {
            return ShowMessage(this, text, Caption::Confirmation, QMessageBox::Question,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        };
        if (ask(QStringLiteral("Очистить таблицу накопленных данных?")) &&
            ask(QStringLiteral("Данные будут безвозвратно утеряны. Вы действительно хотите очистить таблицу "
                               "накопленных данных?"))) {
            window->ClearTableData();
            // Two-table windows also clear their first table.
            if (auto *twoTables = qobject_cast<TfmProcessTwoTables *>(window))
                twoTables->acTableClearTable1Execute();
        }
    }
    if (currentWork(m_experimentID).Process.IsTrue(QStringLiteral("UseAutoAdd"))) {
        // Each automatic point would recalculate everything; Stop does it once instead.
        m_savedTableHandler = table.AfterPost;
        table.AfterPost = {};
        table.AfterDelete = {};
    } else {
        // Without automatic points, the processing window is hidden during the measurement.
        window->hide();
    }
    return true;
}

// Restores the saved handler to both AfterPost and AfterDelete and calls it once, which replaces
// the recalculations skipped during the run.
void TfmMain::stopAutoAdd()
{
    TfmProcess *window = ProcessWindow();
    if (!window)
        return;
    const tMyExperiment work = currentWork(m_experimentID);
    RecordTable &table = *window->jvmdTable;
    if (work.Process.IsTrue(QStringLiteral("UseAutoAdd")) && table.Active()) {
        if (m_savedTableHandler) {
            table.AfterPost = table.AfterDelete = m_savedTableHandler;
            m_savedTableHandler(table);
            m_savedTableHandler = {};
        }
        // The table keeps an empty row open for the next point; Stop removes that row
        // only. A row that holds a measured point stays.
        table.CheckBrowseMode();
        if (!table.IsEmpty()) {
            table.Last();
            if (emptyRow(table))
                table.Delete();
        }
    }
    // With AutoNext, the table moves on past a row whose field 1 holds a value. The view's current
    // cell follows to field 1's column, and a negative column leaves the view's current cell as it
    // was.
    if (work.Process.IsTrue(QStringLiteral("AutoNext")) && table.Active() && table.FieldCount() > 1 &&
        table.CurrentRow() >= 0 && !table.IsNull(1)) {
        table.Next();
        const int column = window->dbgeTable->Model()->ColumnOfField(1);
        if (column >= 0)
            window->dbgeTable->View()->setCurrentIndex(
                window->dbgeTable->Model()->index(table.CurrentRow(), column));
    }
    // Action states are refreshed because the table may have changed rows.
    updateProcessActions();
    window->UpdateActions();
}
