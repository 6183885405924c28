/*
 * Builds the processing window's fixed skeleton: the two data sets, the actions, the five tab
 * pages with their tool bars, grids, value editors and check panel, and a picture delegate on the
 * table grid. The constructor creates the data sets first, then the actions, then the pages,
 * because the pages place the actions' buttons and hand the data sets to the grids. The destructor
 * undoes the wiring before the children go. The rest are small queries and the adapter through
 * which a presentation window reads and sets the table and its mode.
 */
#include "processing/ProcessFM.h"

#include "core/Exceptions.h"
#include "platform/ChildSignals.h"
#include "platform/widgets/MessageBox.h"
#include "processing/DataGrid.h"
#include "processing/PictureCellDelegate.h"
#include "processing/ProcessCheckPanel.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"
#include "processing/ValueListEditor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Makes a tab page with a margin-less vertical layout; toolBar and the page code below rely on
// that layout being there.
QWidget *page(QTabWidget *pages, const char *name, const QString &caption)
{
    auto *widget = new QWidget(pages);
    widget->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pages->addTab(widget, caption);
    return widget;
}

QToolBar *toolBar(QWidget *page, const char *name)
{
    auto *bar = new QToolBar(page);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    page->layout()->addWidget(bar);
    return bar;
}

// The button of an action on a tool bar carries the button's own name, so that the
// template's button names find it.
void addButton(QToolBar *bar, QAction *action, const char *name)
{
    bar->addAction(action);
    bar->widgetForAction(action)->setObjectName(QString::fromLatin1(name));
}

// Separators are named like buttons so that a subclass can find one among the tool bar's actions
// by its name.
QAction *addSeparator(QToolBar *bar, const char *name)
{
    QAction *separator = bar->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

// The processing window's table and mode as a presentation window sees them.
class ProcessPresentationTable : public PresentationTable
{
public:
    // Holds a reference to the window, which owns the adapter through m_presentationTable, so the
    // adapter never outlives the window.
    explicit ProcessPresentationTable(TfmProcess &window) : m_window(window) {}
    // The mode reaches the presentation side as a plain number, through TableMode's int
    // conversion.
    int TableMode() const override { return m_window.Mode(); }
    void SetTableMode(int mode) override { m_window.SetMode(::TableMode::Value(mode)); }
    RecordTable &Table() override { return *m_window.jvmdTable; }

private:
    TfmProcess &m_window;
};

} // namespace

TfmProcess::TfmProcess(QWidget *owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fmProcess"));
    setWindowTitle(QStringLiteral("Обработка"));
    m_presentationTable = std::make_unique<ProcessPresentationTable>(*this);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    // The window takes half the primary screen in each direction; without a primary screen, Qt's
    // default size stays.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->size().width() / 2, screen->size().height() / 2);

    // The data sets are created before createPages, which hands both to the grids through
    // SetDataSet.
    jvmdTable = new RecordTable(this);
    jvmdTable->setObjectName(QStringLiteral("jvmdTable"));
    jvmdStat = new RecordTable(this);
    jvmdStat->setObjectName(QStringLiteral("jvmdStat"));

    // Actions come first because createPages places their buttons on the tool bars.
    createActions();
    createPages();
}

TfmProcess::~TfmProcess()
{
    // The pages and grids signal while the base destructor hides them (a page change, a
    // header resized): nothing of that may reach a half-destroyed window.
    DisconnectChildSignals(this);
    // Feeds are stopped only when this window started them, and only if a camera side still
    // exists.
    if (m_feeding)
        if (tProcessCameraSide *side = tProcessCameraSide::Current())
            side->StopImageFeeds();
    // The grids' models watch the data sets; no event of the tables (nor a focus change of
    // its grids) may reach the window while it goes.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(jvmdStat, nullptr, this, nullptr);
    // The tables are child objects and are deleted only after this body, by the QObject
    // destructor. Emptying their event handlers keeps them from calling into the window in
    // between.
    for (RecordTable *table : {jvmdTable, jvmdStat}) {
        table->BeforeInsert = {};
        table->AfterInsert = table->BeforeEdit = table->BeforePost = table->AfterPost = {};
        table->AfterDelete = table->BeforeScroll = {};
    }
}

QAction *TfmProcess::action(const char *name, const QString &caption, const QString &hint,
                            void (TfmProcess::*handler)())
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    // With no hint, the tooltip is the caption without its accelerator mark; acTableRunExternal
    // gets "Внешняя программа".
    a->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    a->setStatusTip(a->toolTip());
    // The action is added to the window so that its shortcut works while this window is active.
    addAction(a);
    // A null handler leaves the action unconnected, as with the hidden acTableRunExternal.
    if (handler)
        connect(a, &QAction::triggered, this, [this, handler] { guarded(handler); });
    return a;
}

void TfmProcess::createActions()
{
    acTableFillIncNew = action("acTableFillIncNew", QStringLiteral("Заполнить таблицу..."),
                               QStringLiteral("Заполнить поле таблицы с постоянным инкрементом"),
                               &TfmProcess::acTableFillIncNewExecute);
    acTableDropRecord =
        action("acTableDropRecord", QStringLiteral("&Удалить запись..."),
               QStringLiteral("Удалить текущую запись"), &TfmProcess::acTableDropRecordExecute);
    acTableClearTable =
        action("acTableClearTable", QStringLiteral("&Очистить..."), QStringLiteral("Очистить таблицу данных"),
               &TfmProcess::acTableClearTableExecute);
    // The two export actions also sit on the source page's tool bar, so enabling or hiding them
    // affects both pages.
    acTableExportTable =
        action("acTableExportTable", QStringLiteral("&Экспорт данных..."),
               QStringLiteral("Экспорт таблицы в текстовый файл"), &TfmProcess::acTableExportTableExecute);
    acTableExportPicture =
        action("acTableExportPicture", QStringLiteral("Экспорт &рисунка..."),
               QStringLiteral("Экспорт рисунка в файл"), &TfmProcess::acTableExportPictureExecute);
    acTableAddStat =
        action("acTableAddStat", QStringLiteral("&Добавить в статистику"),
               QStringLiteral("Добавить данные в статистику"), &TfmProcess::acTableAddStatExecute);
    acTableSavePoint =
        action("acTableSavePoint", QStringLiteral("&Сохранить точку"),
               QStringLiteral("Сохранить текущую точку в таблицу"), &TfmProcess::acTableSavePointExecute);
    acTableRunExternal =
        action("acTableRunExternal", QStringLiteral("Внешняя программа"), QString(), nullptr);
    acTableRunExternal->setVisible(false);

    acStatClearTable =
        action("acStatClearTable", QStringLiteral("&Очистить..."),
               QStringLiteral("Очистить таблицу статистики"), &TfmProcess::acStatClearTableExecute);
    acStatDropRecord = action("acStatDropRecord", QStringLiteral("&Удалить запись"),
                              QStringLiteral("Удалить текущую запись"), &TfmProcess::acStatDropRecordExecute);
    acStatExportTable =
        action("acStatExportTable", QStringLiteral("&Экспорт данных..."),
               QStringLiteral("Экспорт таблицы в текстовый файл"), &TfmProcess::acStatExportTableExecute);
    acStatExportPicture =
        action("acStatExportPicture", QStringLiteral("Экспорт &рисунка..."),
               QStringLiteral("Экспорт рисунка в файл"), &TfmProcess::acStatExportPictureExecute);
}

void TfmProcess::createPages()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcProcess = new QTabWidget(this);
    pcProcess->setObjectName(QStringLiteral("pcProcess"));
    pcProcess->setDocumentMode(true);
    layout->addWidget(pcProcess);

    // Tabs are added in the order source, intermediate, table, chart, statistics, which fixes
    // their indexes at 0 to 4.
    tsSourceData = page(pcProcess, "tsSourceData", QStringLiteral("Исх. данные"));
    tlbSource = toolBar(tsSourceData, "tlbSource");
    addButton(tlbSource, acTableExportTable, "tbSourceExportTable");
    addButton(tlbSource, acTableExportPicture, "tbSourceExportPicture");
    vleSource = new ValueListEditor(tsSourceData);
    vleSource->setObjectName(QStringLiteral("vleSource"));
    tsSourceData->layout()->addWidget(vleSource);

    tsTempData = page(pcProcess, "tsTempData", QStringLiteral("Промеж. данные"));
    vleTemp = new ValueListEditor(tsTempData);
    vleTemp->setObjectName(QStringLiteral("vleTemp"));
    tsTempData->layout()->addWidget(vleTemp);

    tsTable = page(pcProcess, "tsTable", QStringLiteral("Таблица"));
    tlbTable = toolBar(tsTable, "tlbTable");
    addButton(tlbTable, acTableFillIncNew, "tbTableFillIncNew");
    // Subclasses look up these separator names; TfmProcessExt hides tbTableSeparator4 together
    // with the fill button before it.
    addSeparator(tlbTable, "tbTableSeparator4");
    addButton(tlbTable, acTableDropRecord, "tbTableDropRecord");
    addButton(tlbTable, acTableClearTable, "tbTableClearTable");
    addSeparator(tlbTable, "tbTableSeparator0");
    addButton(tlbTable, acTableExportTable, "tbTableExportTable");
    addButton(tlbTable, acTableExportPicture, "tbTableExportPicture");
    addSeparator(tlbTable, "tbTableSeparator1");
    addButton(tlbTable, acTableAddStat, "tbTableAddStat");
    addSeparator(tlbTable, "tbTableSeparator2");
    addButton(tlbTable, acTableSavePoint, "tbTableSavePoint");
    addSeparator(tlbTable, "tbTableSeparator3");
    addButton(tlbTable, acTableRunExternal, "tbTableRunExternal");
    dbgeTable = new DataGrid(tsTable);
    dbgeTable->setObjectName(QStringLiteral("dbgeTable"));
    dbgeTable->SetDataSet(jvmdTable);
    tsTable->layout()->addWidget(dbgeTable);
    // The check panel sits below the table grid, and a subclass may move it to another page.
    pnCheck = new ProcessCheckPanel(tsTable);
    tsTable->layout()->addWidget(pnCheck);
    // A right answer changes what the formulas read, so it triggers the same recalculation as a
    // source edit.
    connect(pnCheck, &ProcessCheckPanel::RightAnswer, this, &TfmProcess::vleSourceStringsChange);

    tsChart = page(pcProcess, "tsChart", QStringLiteral("График"));

    tsStat = page(pcProcess, "tsStat", QStringLiteral("Статистика"));
    tlbStat = toolBar(tsStat, "tlbStat");
    addButton(tlbStat, acStatClearTable, "tbStatClearTable");
    addButton(tlbStat, acStatDropRecord, "tbStatDropRecord");
    addSeparator(tlbStat, "tbStatSeparator0");
    addButton(tlbStat, acStatExportTable, "tbStatExportTable");
    addButton(tlbStat, acStatExportPicture, "tbStatExportPicture");
    dbgeStat = new DataGrid(tsStat);
    dbgeStat->setObjectName(QStringLiteral("dbgeStat"));
    dbgeStat->SetDataSet(jvmdStat);
    tsStat->layout()->addWidget(dbgeStat);

    // This is connected after every tab is added, so the first addTab, which makes page 0 current,
    // does not run pageChanged on a half-built window.
    connect(pcProcess, &QTabWidget::currentChanged, this, &TfmProcess::pageChanged);

    imPhoto = new QLabel(this);
    imPhoto->setObjectName(QStringLiteral("imPhoto"));
    imPhoto->hide();

    // The delegate draws picture columns, and a cell counts as holding a picture when its stored
    // bytes are not empty.
    dbgeTable->View()->setItemDelegate(new PictureCellDelegate(
        [this](int column) { return IsPictureField(dbgeTable->Model()->FieldOfColumn(column)); },
        [this](int row, int column) {
            return !jvmdTable->ValueAt(row, dbgeTable->Model()->FieldOfColumn(column))
                        .toByteArray()
                        .isEmpty();
        },
        dbgeTable->View()));
    // A double-click opens the picture only in a picture column. An Exception from opening it
    // becomes a message box, while other exceptions pass on.
    connect(dbgeTable->View(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const int field = dbgeTable->Model()->FieldOfColumn(index.column());
        if (!IsPictureField(field))
            return;
        try {
            OpenPictureCell(index.row(), field);
        } catch (const Exception &error) {
            ShowError(this, error.message());
        }
    });
}

int TfmProcess::GetVisiblePageCount() const
{
    int count = 0;
    // Only tabs left visible are counted, so hidden pages do not count even though they exist.
    for (int i = 0; i < pcProcess->count(); ++i)
        count += pcProcess->isTabVisible(i) ? 1 : 0;
    return count;
}

void TfmProcess::ShowTablePage()
{
    // showNormal also brings the window back from a minimized or maximized state before it is
    // raised.
    showNormal();
    raise();
    pcProcess->setCurrentWidget(tsTable);
}

QList<tProcessCheck *> TfmProcess::CheckFrames() const
{
    return pnCheck->Checks();
}

TfmLinearization *TfmProcess::Linearization(const QString &fieldName) const
{
    // The dialog is looked up by the upper-cased name, and a name with no dialog gives null.
    return m_linearization.value(fieldName.toUpper());
}
