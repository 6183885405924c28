/*
 * Runs the processing setup dialog, whose five pages mirror a work's processing template: source
 * and temporary parameter lists, the table with its preset rows and footers, up to five charts,
 * and the statistics table. A check list shows or hides each page. LoadFromExperiment fills the
 * widgets and the backing state: m_table and m_stat as name=value lists, m_rows as the table's
 * preset rows, and one m_charts list per chart page, kept index for index with the chart tabs.
 * Column and chart dialogs edit these lists, and RebuildTable then redraws a grid from them;
 * SaveToFile writes widgets and lists back to an INI file. m_rebuilding keeps signal handlers from
 * treating changes made by code as user edits.
 */
#include "processing/ProcessSetupFM.h"

#include "catalogue/ScenarioWriter.h"
#include "catalogue/TemplateCounts.h"
#include "platform/IniFile.h"
#include "platform/plot/PlotAxis.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/InputQuery.h"
#include "platform/widgets/MessageBox.h"
#include "processing/AxisSetupFM.h"
#include "processing/CalcFieldsSettings.h"
#include "processing/ChartSetupFM.h"
#include "processing/ChooseFunctionsFM.h"
#include "processing/ColumnSelectFM.h"
#include "processing/ColumnSetupFM.h"
#include "processing/ProcessSetupLists.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

using ProcessSetupLists::SetValue;

namespace
{

// Page captions in tab order; the same order indexes m_pages, the check-list rows and
// kVisibleKeys.
const char *const kPageCaptions[] = {"Исх. данные", "Промеж. данные", "Таблица", "График", "Статистика"};
// Template key of each page's visibility flag, one per caption above.
const char *const kVisibleKeys[] = {"tsSourceData.TabVisible", "tsTempData.TabVisible", "tsTable.TabVisible",
                                    "tsChart.TabVisible", "tsStat.TabVisible"};

QString trueFalse(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// Chart index 0 is shown as number 1.
QString chartCaption(int n)
{
    return QStringLiteral("График %1").arg(n + 1);
}

// A limit as typed: either decimal separator; a text that is no number gives the default.
double limitValue(const QString &text, double defaultValue)
{
    bool ok = false;
    QString dotted = text.trimmed();
    dotted.replace(u',', u'.');
    // For example " 2,5 " becomes 2.5, and an empty text gives the default.
    const double value = dotted.toDouble(&ok);
    return ok ? value : defaultValue;
}

// Types whose preset values SaveToFile rewrites with a dot; the comparison ignores case.
bool isNumericType(const QString &type)
{
    const QString upper = type.toUpper();
    return upper == QLatin1String("FLOAT") || upper == QLatin1String("INTEGER") ||
           upper == QLatin1String("AUTOINC");
}

} // namespace

TfmProcessSetup::TfmProcessSetup(QWidget *owner) : QDialog(owner)
{
    // The table list starts with no footer rows, and one chart list exists to match the single
    // chart page that createControls adds.
    m_table.Add(QStringLiteral("FooterRowCount=0"));
    m_charts.push_back(tNameValueList{QStringLiteral("Name=") + chartCaption(0)});
    createControls();
    // Each item goes from unchecked to checked, so clbConfigClick runs for every row; each tab is
    // shown, and the statistics page, checked last, ends up current.
    for (int i = 0; i < clbConfig->count(); ++i)
        clbConfig->item(i)->setCheckState(Qt::Checked);
    // With no FieldCount yet, both edit actions start disabled and both drop actions enabled.
    updateColumnActions();
}

TfmProcessSetup::~TfmProcessSetup()
{
    Cleanup();
}

void TfmProcessSetup::Cleanup()
{
    m_table.Clear();
    m_stat.Clear();
    m_charts.clear();
    m_rows.clear();
}

void TfmProcessSetup::createControls()
{
    setObjectName(QStringLiteral("fmProcessSetup"));
    setWindowTitle(QStringLiteral("Настройка обработки"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    resize(760, 480);

    pcProcess = new QTabWidget(this);
    pcProcess->setObjectName(QStringLiteral("pcProcess"));
    // Source parameter names can be edited in the grid; temporary data names cannot.
    tsSource = createListPage(QStringLiteral("tsSource"), vleSource, true);
    tsTempData = createListPage(QStringLiteral("tsTempData"), vleTemp, false);

    // Table page.
    tsTable = new QWidget;
    tsTable->setObjectName(QStringLiteral("tsTable"));
    {
        auto *bar = new QToolBar(tsTable);
        bar->addAction(makeAction("acTableAddColumn", "&Добавить столбец", "Добавить столбец в таблицу",
                                  [this] { AddColumn(false); }));
        bar->addAction(makeAction("acTableDropColumn", "&Удалить столбец", "Удалить столбец из таблицы",
                                  [this] { DropColumnChosen(false); }));
        bar->addAction(makeAction("acTableClearTable", "&Очистить таблицу", "Очистить таблицу",
                                  [this] { ClearTable(false); }));
        bar->addAction(makeAction("acTableEditColumn", "&Редактировать столбец",
                                  "Редактировать столбец таблицы", [this] { EditColumn(false); }));
        dbgeTable = new QTableWidget(tsTable);
        dbgeTable->setObjectName(QStringLiteral("dbgeTable"));
        // While RebuildTable fills the grid, m_rows is both being read and would be cleared here,
        // so rows set by code must not be read back.
        connect(dbgeTable, &QTableWidget::itemChanged, this, [this] {
            if (!m_rebuilding)
                readPresetRows();
        });
        cbMode = new QComboBox(tsTable);
        cbMode->setObjectName(QStringLiteral("cbMode"));
        cbMode->addItems({QStringLiteral("Добавление"), QStringLiteral("Перезапись"),
                          QStringLiteral("Редактирование"), QStringLiteral("Перезапись и Добавление"),
                          QStringLiteral("Перезапись (Множественно)")});
        cbMode->setCurrentIndex(0);
        // Connected to activated, so only a choice by the user runs cbModeChange; setCurrentIndex
        // from code does not.
        connect(cbMode, &QComboBox::activated, this, &TfmProcessSetup::cbModeChange);
        chAutoAdd = new QCheckBox(QStringLiteral("Добавлять точки автоматически"), tsTable);
        chAutoAdd->setObjectName(QStringLiteral("chAutoAdd"));
        // Enabled only through cbModeChange once the rewrite mode is picked.
        chAutoAdd->setEnabled(false);
        upFooters = new QSpinBox(tsTable);
        upFooters->setObjectName(QStringLiteral("upFooters"));
        // The same 0 to 5 range that rebuildFooters clamps to.
        upFooters->setRange(0, 5);
        // Writes the new count into m_table and redraws the strip; skipped while RebuildTable sets
        // the spin box from the list.
        connect(upFooters, &QSpinBox::valueChanged, this, [this](int value) {
            if (m_rebuilding)
                return;
            SetValue(m_table, QStringLiteral("FooterRowCount"), QString::number(value));
            rebuildFooters(false);
        });
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Режим:")));
        row->addWidget(cbMode);
        row->addWidget(chAutoAdd);
        row->addStretch();
        row->addWidget(new QLabel(QStringLiteral("Нижних колонтитулов:")));
        row->addWidget(upFooters);
        auto *layout = new QVBoxLayout(tsTable);
        layout->addWidget(bar);
        layout->addWidget(dbgeTable);
        // Made after the grid so it can share the grid's parent and follow its scroll bar and
        // header.
        dbgeTableFooter = makeFooterGrid(dbgeTable, QStringLiteral("dbgeTableFooter"));
        layout->addWidget(dbgeTableFooter);
        layout->addLayout(row);
    }

    // Chart page.
    tsChart = new QWidget;
    tsChart->setObjectName(QStringLiteral("tsChart"));
    {
        udChartCount = new QSpinBox(tsChart);
        udChartCount->setObjectName(QStringLiteral("udChartCount"));
        // One to five charts; ChartCountUp and ChartCountDown keep the same limits.
        udChartCount->setRange(1, 5);
        udChartCount->setValue(1);
        // Steps one chart at a time, e.g. going from 2 to 4 adds charts 3 and 4; each step sets
        // the spin box again under m_rebuilding, so this handler is not re-entered.
        connect(udChartCount, &QSpinBox::valueChanged, this, [this](int value) {
            if (m_rebuilding)
                return;
            while (ChartCount() < value)
                ChartCountUp();
            while (ChartCount() > value)
                ChartCountDown();
        });
        // One set of chart actions serves every chart page: they act on the active one.
        acChart0X =
            makeAction("acChart0X", "Ось X", "Настроить параметры оси абсцисс", [this] { ChartAxis(true); });
        acChart0Y =
            makeAction("acChart0Y", "Ось Y", "Настроить параметры оси ординат", [this] { ChartAxis(false); });
        acChart0Func = makeAction("acChart0Func", "&Функции...", "Настроить список аппроксимирующих функций",
                                  [this] { ChartFunctions(); });
        acChart0Params = makeAction("acChart0Params", "&Параметры графика",
                                    "Настроить параметры отображения графика", [this] { ChartParams(); });
        pcChart = new QTabWidget(tsChart);
        pcChart->setObjectName(QStringLiteral("pcChart"));
        // Chart 0's page exists from the start, paired with the chart list made in the
        // constructor.
        addChartPage(0, chartCaption(0));
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Количество графиков:")));
        row->addWidget(udChartCount);
        row->addStretch();
        auto *layout = new QVBoxLayout(tsChart);
        layout->addLayout(row);
        layout->addWidget(pcChart);
    }

    // Statistics page.
    tsStat = new QWidget;
    tsStat->setObjectName(QStringLiteral("tsStat"));
    {
        auto *bar = new QToolBar(tsStat);
        bar->addAction(makeAction("acStatColumnAdd", "&Добавить столбец", "Добавить столбец в таблицу",
                                  [this] { AddColumn(true); }));
        bar->addAction(makeAction("acStatColumnDelete", "&Удалить столбец", "Удалить столбец из таблицы",
                                  [this] { DropColumnChosen(true); }));
        bar->addAction(makeAction("acStatClearTable", "&Очистить таблицу", "Очистить таблицу",
                                  [this] { ClearTable(true); }));
        bar->addAction(makeAction("acStatEditColumn", "&Редактировать столбец",
                                  "Редактировать столбец таблицы", [this] { EditColumn(true); }));
        dbgeStat = new QTableWidget(tsStat);
        dbgeStat->setObjectName(QStringLiteral("dbgeStat"));
        udStatFooters = new QSpinBox(tsStat);
        udStatFooters->setObjectName(QStringLiteral("udStatFooters"));
        udStatFooters->setRange(0, 5);
        connect(udStatFooters, &QSpinBox::valueChanged, this, [this](int value) {
            if (m_rebuilding)
                return;
            SetValue(m_stat, QStringLiteral("FooterRowCount"), QString::number(value));
            rebuildFooters(true);
        });
        chEditable = new QCheckBox(QStringLiteral("Разрешить редактирование"), tsStat);
        chEditable->setObjectName(QStringLiteral("chEditable"));
        auto *row = new QHBoxLayout;
        row->addWidget(chEditable);
        row->addStretch();
        row->addWidget(new QLabel(QStringLiteral("Нижних колонтитулов:")));
        row->addWidget(udStatFooters);
        auto *layout = new QVBoxLayout(tsStat);
        layout->addWidget(bar);
        layout->addWidget(dbgeStat);
        dbgeStatFooter = makeFooterGrid(dbgeStat, QStringLiteral("dbgeStatFooter"));
        layout->addWidget(dbgeStatFooter);
        layout->addLayout(row);
    }

    // Maps each check-list row to its page; clbConfigClick and LoadFromExperiment look pages up by
    // that row.
    m_pages = {tsSource, tsTempData, tsTable, tsChart, tsStat};
    for (int i = 0; i < 5; ++i)
        pcProcess->addTab(m_pages[std::size_t(i)], QString::fromUtf8(kPageCaptions[i]));
    pcProcess->setCurrentWidget(tsTable);

    clbConfig = new QListWidget(this);
    clbConfig->setObjectName(QStringLiteral("clbConfig"));
    for (const char *caption : kPageCaptions) {
        auto *item = new QListWidgetItem(QString::fromUtf8(caption), clbConfig);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    clbConfig->setFixedWidth(170);
    // Runs on any change to an item, including check states set by code unless signals are
    // blocked.
    connect(clbConfig, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { clbConfigClick(clbConfig->row(item)); });
    chSynch = new QCheckBox(QStringLiteral("&Синхронизировать маркеры датчиков"), this);
    chSynch->setObjectName(QStringLiteral("chSynch"));

    auto *bbOK = new QPushButton(QStringLiteral("OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *bbCancel = new QPushButton(QStringLiteral("Отмена"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *side = new QVBoxLayout;
    side->addWidget(clbConfig);
    side->addWidget(chSynch);
    side->addStretch();
    side->addWidget(bbOK);
    side->addWidget(bbCancel);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(pcProcess, 1);
    layout->addLayout(side);
}

// Builds a two-column name and value page with add, remove and clear actions bound to its grid,
// and hands the grid back through editor. The namesEditable property is read later by listAdd and
// setEditorLines to lock the name column.
QWidget *TfmProcessSetup::createListPage(const QString &name, QTableWidget *&editor, bool namesEditable)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *bar = new QToolBar(page);
    editor = new QTableWidget(0, 2, page);
    editor->setObjectName(name == QLatin1String("tsSource") ? QStringLiteral("vleSource")
                                                            : QStringLiteral("vleTemp"));
    editor->setHorizontalHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Значение")});
    editor->horizontalHeader()->setStretchLastSection(true);
    editor->verticalHeader()->hide();
    editor->setProperty("namesEditable", namesEditable);
    // The actions capture the grid pointer itself rather than the reference parameter, so each
    // page's actions keep acting on their own grid.
    QTableWidget *target = editor;
    QAction *add = bar->addAction(QStringLiteral("&Добавить..."), this, [this, target] { listAdd(target); });
    add->setToolTip(QStringLiteral("Добавить параметр в список"));
    add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    // Removes the current row without asking; nothing happens when no row is current.
    QAction *remove = bar->addAction(QStringLiteral("&Удалить"), this, [target] {
        if (target->currentRow() >= 0)
            target->removeRow(target->currentRow());
    });
    remove->setToolTip(QStringLiteral("Удалить параметр из списока"));
    remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    bar->addAction(QStringLiteral("&Очистить"), this, [this, target] { listClear(target); })
        ->setToolTip(QStringLiteral("Очистить список параметров"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(bar);
    layout->addWidget(editor);
    return page;
}

// Chart pages share one set of actions, which act on whichever page is current; each new plot's
// axes start with captions X and Y, 11 ticks and a grid.
void TfmProcessSetup::addChartPage(int n, const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsChart%1").arg(n));
    auto *bar = new QToolBar(page);
    bar->setObjectName(QStringLiteral("tbChart%1").arg(n));
    bar->addActions({acChart0X, acChart0Y, acChart0Func, acChart0Params});
    auto *plot = new XYPlot(page);
    plot->setObjectName(QStringLiteral("Plot%1").arg(n));
    plot->BottomAxis()->SetCaption(QStringLiteral("X"));
    plot->LeftAxis()->SetCaption(QStringLiteral("Y"));
    for (PlotAxis *axis : {plot->BottomAxis(), plot->LeftAxis()}) {
        axis->SetTicks(11);
        axis->SetGridVisible(true);
    }
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(bar);
    layout->addWidget(plot);
    // Inserted at index n so that tab i belongs to m_charts[i].
    pcChart->insertTab(n, page, caption);
}

void TfmProcessSetup::ChartCountUp()
{
    const int n = ChartCount();
    // Five charts at most, the same as the spin box maximum.
    if (n >= 5)
        return;
    const QString caption = chartCaption(n);
    // The list and the page are added together, keeping chart lists and tabs index for index.
    m_charts.push_back(tNameValueList{QStringLiteral("Name=") + caption});
    addChartPage(n, caption);
    pcChart->setCurrentIndex(n);
    // Setting the spin box would rerun its handler; m_rebuilding blocks that, and the previous
    // value is restored for a caller that had set it.
    const bool old = m_rebuilding;
    m_rebuilding = true;
    udChartCount->setValue(ChartCount());
    m_rebuilding = old;
}

void TfmProcessSetup::ChartCountDown()
{
    const int n = ChartCount();
    if (n <= 1)
        return;
    // Only the last chart is removed, together with its list, so its settings are dropped.
    pcChart->setCurrentIndex(0);
    QWidget *page = pcChart->widget(n - 1);
    pcChart->removeTab(n - 1);
    // removeTab does not delete the page widget, so it is deleted here.
    delete page;
    m_charts.pop_back();
    const bool old = m_rebuilding;
    m_rebuilding = true;
    udChartCount->setValue(ChartCount());
    m_rebuilding = old;
}

// item is a check-list row; a page that is shown also becomes the current tab.
void TfmProcessSetup::clbConfigClick(int item)
{
    if (item < 0 || item >= int(m_pages.size()))
        return;
    const bool shown = clbConfig->item(item)->checkState() == Qt::Checked;
    const int index = pcProcess->indexOf(m_pages[std::size_t(item)]);
    pcProcess->setTabVisible(index, shown);
    if (shown)
        pcProcess->setCurrentIndex(index);
}

void TfmProcessSetup::cbModeChange(int index)
{
    // Only the rewrite mode adds points on its own.
    chAutoAdd->setEnabled(index == 1);
    // Picking rewrite also checks auto-add, and any other mode unchecks and disables it.
    chAutoAdd->setChecked(chAutoAdd->isEnabled());
}

void TfmProcessSetup::SetSynchronize(bool enabled, bool checked)
{
    chSynch->setEnabled(enabled);
    chSynch->setChecked(checked);
}

bool TfmProcessSetup::Execute()
{
    return exec() == QDialog::Accepted;
}

void TfmProcessSetup::listAdd(QTableWidget *editor)
{
    QString name;
    // If the prompt is cancelled, no row is added.
    if (!InputQuery(this, QStringLiteral("Вводанных"), QStringLiteral("Введите название параметра:"), name))
        return;
    const int row = editor->rowCount();
    editor->insertRow(row);
    auto *nameItem = new QTableWidgetItem(name);
    if (!editor->property("namesEditable").toBool())
        nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
    editor->setItem(row, 0, nameItem);
    editor->setItem(row, 1, new QTableWidgetItem);
    // Focus moves to the value cell so the value can be typed at once.
    editor->setCurrentCell(row, 1);
}

void TfmProcessSetup::listClear(QTableWidget *editor)
{
    // The list is emptied only after the user confirms.
    if (ShowMessage(this, QStringLiteral("Вы действительно хотите очистить список?"), Caption::Confirmation,
                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        editor->setRowCount(0);
}

QStringList TfmProcessSetup::editorLines(const QTableWidget *editor)
{
    QStringList lines;
    for (int row = 0; row < editor->rowCount(); ++row) {
        const QTableWidgetItem *name = editor->item(row, 0);
        const QTableWidgetItem *value = editor->item(row, 1);
        // Each row becomes name=value, and a missing cell counts as empty.
        lines << (name ? name->text() : QString()) + u'=' + (value ? value->text() : QString());
    }
    return lines;
}

void TfmProcessSetup::setEditorLines(QTableWidget *editor, const QStringList &lines)
{
    // Existing rows are dropped first, so the grid holds only the given lines.
    editor->setRowCount(0);
    const bool namesEditable = editor->property("namesEditable").toBool();
    for (const QString &line : lines) {
        const int row = editor->rowCount();
        editor->insertRow(row);
        auto *name = new QTableWidgetItem(tNameValueList::NameOf(line));
        if (!namesEditable)
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        editor->setItem(row, 0, name);
        editor->setItem(row, 1, new QTableWidgetItem(tNameValueList::ValueOf(line)));
    }
}

void TfmProcessSetup::readPresetRows()
{
    // m_rows is rebuilt from the whole grid on each cell change, with every cell taken as text.
    m_rows.clear();
    for (int row = 0; row < dbgeTable->rowCount(); ++row) {
        QStringList items;
        for (int column = 0; column < dbgeTable->columnCount(); ++column) {
            const QTableWidgetItem *item = dbgeTable->item(row, column);
            items << (item ? item->text() : QString());
        }
        m_rows.push_back(items);
    }
}

// Redraws the table or statistics grid from its list: one column per field, titled and hidden as
// the list says. Preset rows are filled for the table only. Then the footer strip and the column
// actions are updated.
void TfmProcessSetup::RebuildTable(bool stat)
{
    const tNameValueList &list = stat ? m_stat : m_table;
    QTableWidget *grid = stat ? dbgeStat : dbgeTable;
    const int fieldCount = std::max(0, list.IntValue(QStringLiteral("FieldCount"), 0));
    // Keeps the cell and spin box handlers from writing back while the grid is refilled.
    m_rebuilding = true;
    grid->clear();
    grid->setColumnCount(fieldCount);
    QStringList titles;
    for (int i = 0; i < fieldCount; ++i) {
        const QString label = list.Value(QStringLiteral("Field%1_DisplayLabel").arg(i));
        // The column title is the display label, or the field name when the label is empty.
        titles << (label.isEmpty() ? list.Value(QStringLiteral("Field%1_Name").arg(i)) : label);
        const bool visible = list.IsTrue(QStringLiteral("Field%1_Visible").arg(i));
        grid->setColumnHidden(i, !visible);
    }
    grid->setHorizontalHeaderLabels(titles);
    if (stat) {
        // The statistics grid never gets preset rows.
        grid->setRowCount(0);
    } else {
        grid->setRowCount(int(m_rows.size()));
        for (int row = 0; row < int(m_rows.size()); ++row) {
            // A short preset row leaves the remaining cells empty, since QStringList::value gives
            // an empty string past the end.
            for (int i = 0; i < fieldCount; ++i)
                grid->setItem(row, i, new QTableWidgetItem(m_rows[std::size_t(row)].value(i)));
        }
    }
    (stat ? udStatFooters : upFooters)->setValue(list.IntValue(QStringLiteral("FooterRowCount"), 0));
    // Turned off only after the footer spin box is set, so its handler does not write the count
    // back into the list.
    m_rebuilding = false;
    // The footers and the actions follow the list's new field count.
    rebuildFooters(stat);
    updateColumnActions();
}

QTableWidget *TfmProcessSetup::makeFooterGrid(QTableWidget *grid, const QString &name)
{
    // Shares the grid's parent; it stays hidden until rebuildFooters has at least one footer row
    // to show.
    auto *footer = new QTableWidget(grid->parentWidget());
    footer->setObjectName(name);
    footer->horizontalHeader()->hide();
    footer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    footer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer->setFocusPolicy(Qt::NoFocus);
    // The footer strip follows the grid's columns as the user scrolls and sizes them.
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, footer->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, footer,
            [footer](int column, int, int size) { footer->setColumnWidth(column, size); });
    footer->hide();
    return footer;
}

void TfmProcessSetup::rebuildFooters(bool stat)
{
    const tNameValueList &list = stat ? m_stat : m_table;
    QTableWidget *grid = stat ? dbgeStat : dbgeTable;
    QTableWidget *footer = stat ? dbgeStatFooter : dbgeTableFooter;
    if (!footer)
        return;
    // Clamped to the spin box range, so a count of 7 in the template shows 5 rows.
    const int rows = std::clamp(list.IntValue(QStringLiteral("FooterRowCount"), 0), 0, 5);
    footer->clear();
    footer->setColumnCount(grid->columnCount());
    footer->setRowCount(rows);
    // Footers show no values here: each cell names the footer's kind and its format.
    for (int i = 0; i < grid->columnCount(); ++i) {
        footer->setColumnHidden(i, grid->isColumnHidden(i));
        footer->setColumnWidth(i, grid->columnWidth(i));
        const int count = list.IntValue(QStringLiteral("Field%1_FooterCount").arg(i), 0);
        // One footer per row at most: with 2 rows and 3 footers on a field, only the first 2
        // appear.
        for (int j = 0; j < std::min(count, rows); ++j) {
            const QString key = QStringLiteral("Field%1_Footer%2_").arg(i).arg(j);
            auto *cell = new QTableWidgetItem(list.Value(key + QStringLiteral("Type")).toUpper());
            cell->setToolTip(list.Value(key + QStringLiteral("DisplayFormat")));
            footer->setItem(j, i, cell);
        }
    }
    // A blank row header as wide as the grid's keeps the footer cells under their columns.
    footer->setVerticalHeaderLabels(QStringList(rows, QString()));
    footer->verticalHeader()->setFixedWidth(grid->verticalHeader()->isVisible()
                                                ? grid->verticalHeader()->width()
                                                : grid->verticalHeader()->sizeHint().width());
    // The height fits exactly the rows plus the frame, so the strip never scrolls vertically.
    footer->setFixedHeight(rows * footer->verticalHeader()->defaultSectionSize() + 2 * footer->frameWidth());
    footer->setVisible(rows > 0);
}

QAction *TfmProcessSetup::makeAction(const char *name, const char *caption, const char *hint,
                                     const std::function<void()> &handler)
{
    auto *action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(QString::fromUtf8(hint));
    // The handler is copied into the connection, so a temporary std::function passed in stays
    // usable.
    connect(action, &QAction::triggered, this, [handler] { handler(); });
    return action;
}

QAction *TfmProcessSetup::Action(const QString &name) const
{
    // Finds an action by object name; makeAction gives each action its name and makes the dialog
    // its parent.
    return findChild<QAction *>(name);
}

void TfmProcessSetup::updateColumnActions()
{
    for (const bool stat : {false, true}) {
        const tNameValueList &list = stat ? m_stat : m_table;
        int count = 0;
        const bool counted = ParseDecimalInt(list.Value(QStringLiteral("FieldCount")), &count);
        // Editing needs a column; dropping is refused only for a list that says it has none.
        Action(QLatin1String(stat ? "acStatEditColumn" : "acTableEditColumn"))
            ->setEnabled(counted && count != 0);
        Action(QLatin1String(stat ? "acStatColumnDelete" : "acTableDropColumn"))
            ->setEnabled(list.Value(QStringLiteral("FieldCount")) != QLatin1String("0"));
    }
}

void TfmProcessSetup::AddColumn(bool stat)
{
    TfmColumnSetup dialog(this, SensorEntries);
    if (!dialog.Execute())
        return;
    const tNameValueList &list = stat ? m_stat : m_table;
    // A new column takes the next index: with FieldCount 3 it is stored as Field3_* and FieldCount
    // becomes 4.
    StoreColumn(stat, std::max(0, list.IntValue(QStringLiteral("FieldCount"), 0)), dialog.Column());
}

void TfmProcessSetup::EditColumn(bool stat)
{
    // A negative index means no column was chosen.
    const int c = TfmColumnSelect::Execute(this, stat ? dbgeStat : dbgeTable);
    if (c < 0)
        return;
    TfmColumnSetup dialog(this, SensorEntries);
    // The dialog starts from the column's current keys and stores back under the same index.
    dialog.LoadColumn(stat ? m_stat : m_table, c);
    if (dialog.Execute())
        StoreColumn(stat, c, dialog.Column());
}

void TfmProcessSetup::DropColumnChosen(bool stat)
{
    const int c = TfmColumnSelect::Execute(this, stat ? dbgeStat : dbgeTable);
    if (c >= 0)
        DropColumn(stat, c);
}

XYPlot *TfmProcessSetup::ActivePlot() const
{
    QWidget *page = pcChart->currentWidget();
    // The plot on the current chart page; null when no tab is current.
    return page ? page->findChild<XYPlot *>() : nullptr;
}

void TfmProcessSetup::ChartAxis(bool x)
{
    const int i = pcChart->currentIndex();
    XYPlot *plot = ActivePlot();
    if (i < 0 || !plot)
        return;
    // Axis settings are kept in the active chart's list under the axis name.
    TfmAxisSetup::Execute(this, x ? plot->BottomAxis() : plot->LeftAxis(), m_charts[std::size_t(i)],
                          x ? QStringLiteral("X") : QStringLiteral("Y"));
}

void TfmProcessSetup::ChartFunctions()
{
    const int i = pcChart->currentIndex();
    if (i < 0)
        return;
    TfmChooseFunctions dialog(this);
    // The chart's list changes only when the dialog is accepted.
    dialog.Load(m_charts[std::size_t(i)]);
    if (dialog.exec() == QDialog::Accepted)
        dialog.Store(m_charts[std::size_t(i)]);
}

void TfmProcessSetup::ChartParams()
{
    const int i = pcChart->currentIndex();
    if (i < 0)
        return;
    TfmChartSetup dialog(this);
    dialog.Load(m_charts[std::size_t(i)], pcChart->tabText(i));
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.Store(m_charts[std::size_t(i)]);
    // The tab caption follows the chart name set in the dialog.
    pcChart->setTabText(i, dialog.ChartName());
}

void TfmProcessSetup::ClearTable(bool stat)
{
    tNameValueList &list = stat ? m_stat : m_table;
    // The whole list is replaced, so the footer row count and every field key go as well, not just
    // the columns.
    list = tNameValueList{QStringLiteral("FieldCount=0")};
    if (!stat)
        m_rows.clear();
    RebuildTable(stat);
}

void TfmProcessSetup::DropColumn(bool stat, int c)
{
    tNameValueList &list = stat ? m_stat : m_table;
    const int fieldCount = std::max(0, list.IntValue(QStringLiteral("FieldCount"), 0));
    if (c < 0 || c >= fieldCount)
        return;
    // The field's keys leave the list, and the same cell is removed from each preset row long
    // enough to have it.
    ProcessSetupLists::DropColumn(list, c, fieldCount);
    if (!stat)
        for (QStringList &row : m_rows)
            if (c < row.size())
                row.removeAt(c);
    RebuildTable(stat);
}

void TfmProcessSetup::StoreColumn(bool stat, int a, const tNameValueList &column)
{
    tNameValueList &list = stat ? m_stat : m_table;
    const int fieldCount = std::max(0, list.IntValue(QStringLiteral("FieldCount"), 0));
    // Only a column at or past the end raises FieldCount, and only by one.
    if (a >= fieldCount)
        SetValue(list, QStringLiteral("FieldCount"), QString::number(fieldCount + 1));
    // Each column key gets the field prefix, e.g. Name becomes Field3_Name for column 3.
    for (int i = 0; i < column.Count(); ++i)
        SetValue(list, QStringLiteral("Field%1_%2").arg(a).arg(column.Name(i)), column.ValueAt(i));
    RebuildTable(stat);
}

void TfmProcessSetup::LoadFromExperiment(const tMyExperiment &work)
{
    CheckTemplateCounts(work);
    const tNameValueList &p = work.Process;
    // Page flags, in the order of the pages and of the check list.
    for (int i = 0; i < 5; ++i) {
        const bool visible = p.IsTrue(QString::fromLatin1(kVisibleKeys[i]));
        pcProcess->setTabVisible(pcProcess->indexOf(m_pages[std::size_t(i)]), visible);
        // Blocks itemChanged, so setting a check does not run clbConfigClick and switch tabs.
        const QSignalBlocker block(clbConfig);
        clbConfig->item(i)->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
    }
    // The table page becomes current when it is shown; otherwise no tab is current.
    if (!pcProcess->isTabVisible(pcProcess->indexOf(tsTable)))
        pcProcess->setCurrentIndex(-1);
    else
        pcProcess->setCurrentWidget(tsTable);
    setEditorLines(vleSource, work.SourceData.Lines());
    setEditorLines(vleTemp, work.TempData.Lines());
    chSynch->setChecked(p.IntValue(QStringLiteral("Syncronized"), 0) > 0);
    // A mode name that ModeIndex gives a negative index for leaves the combo as it was.
    const int mode = ProcessSetupLists::ModeIndex(p.Value(QStringLiteral("tsTable.Mode")));
    if (mode >= 0)
        cbMode->setCurrentIndex(mode);
    chAutoAdd->setChecked(p.IsTrue(QStringLiteral("UseAutoAdd")));

    // m_table keeps every key of the work's table, including RecordCount and the Data<k> rows.
    m_table = work.Table;
    m_rows.clear();
    const int records = std::max(0, m_table.IntValue(QStringLiteral("RecordCount"), 0));
    // Each Data<k> value for k below RecordCount gives one preset row.
    for (int k = 0; k < records; ++k)
        m_rows.push_back(SplitPresetRow(m_table.Value(QStringLiteral("Data%1").arg(k))));
    RebuildTable(false);
    m_stat = work.Statistic;
    RebuildTable(true);
    chEditable->setChecked(p.IsTrue(QStringLiteral("Stat_Editable")));

    // Five charts at most; a count of zero or a missing count keeps the existing first chart and
    // its list unchanged.
    const int n = std::min(5, p.IntValue(QStringLiteral("ChartCount"), 0));
    if (n <= 0)
        return;
    // The spin box is set under m_rebuilding, so its handler adds no pages; ChartCountUp adds them
    // below, one for each chart after the first.
    m_rebuilding = true;
    udChartCount->setValue(n);
    m_rebuilding = false;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            ChartCountUp();
        // m_charts[i] exists because chart 0 is made in the constructor and each ChartCountUp
        // above adds the next one.
        tNameValueList &chart = m_charts[std::size_t(i)];
        chart.Clear();
        const QString prefix = QStringLiteral("Chart%1_").arg(i);
        for (int k = 0; k < p.Count(); ++k) {
            const QString name = p.Name(k);
            // Prefixes compare without case, and the part after the first underscore is kept, e.g.
            // Chart2_X_Min is stored as X_Min.
            if (name.startsWith(prefix, Qt::CaseInsensitive))
                chart.Add(name.mid(name.indexOf(u'_') + 1), p.ValueAt(k));
        }
        // The tab caption comes from the chart's Name key.
        pcChart->setTabText(i, chart.Value(QStringLiteral("Name")));
        auto *plot = pcChart->widget(i)->findChild<XYPlot *>();
        for (const char *axisName : {"X", "Y"}) {
            const QString a = QString::fromLatin1(axisName);
            PlotAxis *axis = a == QLatin1String("X") ? plot->BottomAxis() : plot->LeftAxis();
            axis->SetCaption(chart.Value(a + QStringLiteral("_Caption")));
            // Limits that are missing or are no number fall back to 0 and 10.
            axis->SetMinMax(limitValue(chart.Value(a + QStringLiteral("_Min")), 0),
                            limitValue(chart.Value(a + QStringLiteral("_Max")), 10));
            axis->SetAutoMin(chart.IsTrue(a + QStringLiteral("_AutoMin")));
            axis->SetAutoMax(chart.IsTrue(a + QStringLiteral("_AutoMax")));
        }
    }
    // The first chart page is left current after loading.
    pcChart->setCurrentIndex(0);
}

// Writes the Process flags, both parameter lists, the table and statistics lists and each chart's
// keys into the INI file at path. Each page's visibility flag comes from its check-list item.
void TfmProcessSetup::SaveToFile(const QString &path)
{
    IniFile ini(path);
    const QString process = QStringLiteral("Process");
    const auto visible = [this](int i) { return trueFalse(clbConfig->item(i)->checkState() == Qt::Checked); };
    // Written as 1 or 0; LoadFromExperiment reads any value above 0 as checked.
    ini.writeString(process, QStringLiteral("Syncronized"),
                    chSynch->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    ini.writeString(process, QString::fromLatin1(kVisibleKeys[0]), visible(0));
    ScenarioWriter::WriteSection(ini, QStringLiteral("SourceData"), tNameValueList(editorLines(vleSource)));
    ini.writeString(process, QString::fromLatin1(kVisibleKeys[1]), visible(1));
    ScenarioWriter::WriteSection(ini, QStringLiteral("TempData"), tNameValueList(editorLines(vleTemp)));
    ini.writeString(process, QString::fromLatin1(kVisibleKeys[2]), visible(2));

    const int mode = cbMode->currentIndex();
    // The third combo item is the editing mode; only then are the grid's preset rows written out.
    const bool edit = mode == 2;
    if (edit) {
        ini.writeString(QStringLiteral("Table"), QStringLiteral("RecordCount"),
                        QString::number(m_rows.size()));
        const int fieldCount = std::max(0, m_table.IntValue(QStringLiteral("FieldCount"), 0));
        for (std::size_t k = 0; k < m_rows.size(); ++k) {
            QStringList items;
            for (int i = 0; i < fieldCount; ++i) {
                QString item = m_rows[k].value(i);
                // Numbers go with "." whatever separator the user typed.
                if (isNumericType(m_table.Value(QStringLiteral("Field%1_Type").arg(i)))) {
                    QString dotted = item.trimmed();
                    dotted.replace(u',', u'.');
                    bool ok = false;
                    dotted.toDouble(&ok);
                    // For example "3,5" in a FLOAT column is stored as 3.5, while text that is no
                    // number stays as typed.
                    if (ok)
                        item = dotted;
                }
                items << item;
            }
            // Each preset row is stored as Data<k>, with k counting from 0, and joined by
            // PresetRowText.
            ini.writeString(QStringLiteral("Table"), QStringLiteral("Data%1").arg(k),
                            ProcessSetupLists::PresetRowText(items));
        }
    }
    ini.writeString(process, QStringLiteral("tsTable.Mode"), ProcessSetupLists::ModeName(mode));

    tNameValueList table;
    static const QRegularExpression dataKey(QStringLiteral("^Data\\d+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i < m_table.Count(); ++i) {
        const QString name = m_table.Name(i);
        // In edit mode the list's own RecordCount and Data<k> keys are left out, since those were
        // written above from the grid's rows; in other modes they are copied as loaded.
        if (edit && (name.compare(QLatin1String("RecordCount"), Qt::CaseInsensitive) == 0 ||
                     dataKey.match(name).hasMatch()))
            continue;
        table.Add(m_table.Line(i));
    }
    ScenarioWriter::WriteSection(ini, QStringLiteral("Table"), table);

    ini.writeString(process, QStringLiteral("UseAutoAdd"), trueFalse(chAutoAdd->isChecked()));
    ini.writeString(process, QString::fromLatin1(kVisibleKeys[3]), visible(3));
    ini.writeString(process, QStringLiteral("ChartCount"), QString::number(ChartCount()));
    tNameValueList charts;
    // Chart keys go back with their index prefix, e.g. the second chart's Name as Chart1_Name, the
    // reverse of the stripping done when loading.
    for (int i = 0; i < ChartCount(); ++i) {
        const tNameValueList &chart = m_charts[std::size_t(i)];
        for (int k = 0; k < chart.Count(); ++k)
            charts.Add(QStringLiteral("Chart%1_%2").arg(i).arg(chart.Name(k)), chart.ValueAt(k));
    }
    ScenarioWriter::WriteSection(ini, process, charts);
    ini.writeString(process, QString::fromLatin1(kVisibleKeys[4]), visible(4));
    ini.writeString(process, QStringLiteral("Stat_Editable"), trueFalse(chEditable->isChecked()));
    // The statistics list is written whole, as loaded and edited.
    ScenarioWriter::WriteSection(ini, QStringLiteral("Statistic"), m_stat);
}
