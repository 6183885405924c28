/*
 * Builds and runs the experiment chooser dialog. The constructor loads the catalogue file into a
 * temporary catalogue, swaps it into dmMain's catalogue and fills the tree from
 * BuildExperimentTree, recursing through addNodes. Each tree item carries its record id in
 * Qt::UserRole, which SelectedID and the editor read back. The OK action is enabled only for a
 * selected item without children, and the OK button and a double click both go through it to
 * accept the dialog. ReadScenario refreshes one work of dmMain's catalogue from a scenario file.
 */
#include "catalogue/ExperimentFM.h"

#include "catalogue/CatalogueFile.h"
#include "catalogue/ExperimentTree.h"
#include "catalogue/MainDM.h"
#include "catalogue/ScenarioReader.h"
#include "catalogue/TreeIcons.h"
#include "core/Exceptions.h"
#include "platform/ProgramPath.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfmExperiment::TfmExperiment(QWidget *owner, const QString &fileName, const QString &folder)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint)
{
    // The catalogue swapped in below lives in dmMain, so the dialog cannot be built without it.
    if (!dmMain)
        throw Exception(QStringLiteral("The data module does not exist."));
    // An empty folder argument falls back to the program's folder, and the catalogue path is kept
    // for the editor's reads and writes.
    const QString programFolder = folder.isEmpty() ? ProgramFolder() : folder;
    m_cataloguePath = programFolder + u'/' + fileName;
    createControls();
    setWindowIcon(QApplication::windowIcon());
    // The scenario editor behind these buttons is not offered.
    sbAdd->hide();
    sbDelete->hide();
    sbEdit->hide();

    // Updates stay off while the tree fills; the catch turns them back on before rethrowing, so a
    // failed load does not leave the widget frozen.
    tvExperiments->setUpdatesEnabled(false);
    try {
        // Loading into a local catalogue and swapping only after Load returns leaves dmMain's
        // works as they were when Load throws.
        tExperimentCatalogue loaded = CatalogueFile::Load(
            programFolder, fileName, [this](const QString &message) { ShowError(this, message); });
        dmMain->Experiments.Swap(loaded);
        buildTree();
    } catch (...) {
        tvExperiments->setUpdatesEnabled(true);
        throw;
    }
    // Sorting is switched on only after all items exist and then orders the built tree by its
    // single text column.
    tvExperiments->setSortingEnabled(true);
    tvExperiments->sortByColumn(0, Qt::AscendingOrder);
    tvExperiments->setUpdatesEnabled(true);
    // Sets the OK state for the freshly built tree before the dialog is shown.
    acOKUpdate();
}

void TfmExperiment::createControls()
{
    setObjectName(QStringLiteral("fmExperiment"));
    setWindowTitle(QStringLiteral("Выбор эксперимента"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    resize(568, 360);

    tvExperiments = new QTreeWidget(this);
    tvExperiments->setObjectName(QStringLiteral("tvExperiments"));
    tvExperiments->setHeaderHidden(true);
    tvExperiments->setColumnCount(1);
    tvExperiments->setIndentation(19);
    tvExperiments->setIconSize(QSize(16, 16));
    tvExperiments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvExperiments->setSelectionMode(QAbstractItemView::SingleSelection);

    acOK = new QAction(QStringLiteral("OK"), this);
    acOK->setObjectName(QStringLiteral("acOK"));
    connect(acOK, &QAction::triggered, this, &TfmExperiment::acOKExecute);

    const auto speedButton = [this](const char *name) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(23, 22);
        return button;
    };
    sbAdd = speedButton("sbAdd");
    sbDelete = speedButton("sbDelete");
    sbEdit = speedButton("sbEdit");

    bbOk = new QPushButton(acOK->text(), this);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setDefault(true);
    bbOk->setFixedSize(75, 25);
    connect(bbOk, &QPushButton::clicked, acOK, &QAction::trigger);
    // The button follows the action's enabled state whenever the action reports a change.
    connect(acOK, &QAction::changed, bbOk, [this] { bbOk->setEnabled(acOK->isEnabled()); });

    bbCancel = new QPushButton(QStringLiteral("Отмена"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    bbCancel->setFixedSize(75, 25);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(sbAdd);
    buttons->addWidget(sbDelete);
    buttons->addWidget(sbEdit);
    buttons->addStretch();
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 15);
    layout->setSpacing(15);
    layout->addWidget(tvExperiments);
    layout->addLayout(buttons);

    connect(sbAdd, &QToolButton::clicked, this, &TfmExperiment::sbAddClick);
    connect(sbDelete, &QToolButton::clicked, this, &TfmExperiment::sbDeleteClick);
    connect(sbEdit, &QToolButton::clicked, this, &TfmExperiment::sbEditClick);
    connect(tvExperiments, &QTreeWidget::itemSelectionChanged, this, &TfmExperiment::acOKUpdate);
    connect(tvExperiments, &QTreeWidget::itemDoubleClicked, this, &TfmExperiment::tvExperimentsDblClick);
}

void TfmExperiment::buildTree()
{
    tvExperiments->clear();
    addNodes(nullptr, BuildExperimentTree(dmMain->Experiments));
}

void TfmExperiment::addNodes(QTreeWidgetItem *parent, const std::vector<tExperimentTreeNode> &nodes)
{
    // The icons are fetched once per call and shared by every item at this level of the recursion.
    const QIcon group = GroupIcon();
    const QIcon work = WorkIcon();
    for (const tExperimentTreeNode &node : nodes) {
        // Top-level nodes attach to the tree widget itself and the others to their parent item;
        // the recursive call then adds each node's children beneath it.
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvExperiments);
        item->setText(0, node.Text);
        // The record id stored here is what SelectedID, deleteWork and editWork read back.
        item->setData(0, Qt::UserRole, node.ID);
        item->setIcon(0, node.Group ? group : work);
        addNodes(item, node.Children);
    }
}

int TfmExperiment::SelectedID() const
{
    const QList<QTreeWidgetItem *> selected = tvExperiments->selectedItems();
    // With single selection, at most one item is selected; its stored id is returned, so a group
    // node answers its group's id.
    return selected.isEmpty() ? -1 : selected.front()->data(0, Qt::UserRole).toInt();
}

void TfmExperiment::ReadScenario(int number, const QString &path)
{
    // An empty string from the reader means the scenario was read without error.
    const QString error = ScenarioReader::ReadScenario(dmMain->Experiments, number, path);
    if (!error.isEmpty())
        ShowError(this, error);
}

void TfmExperiment::acOKUpdate()
{
    const QList<QTreeWidgetItem *> selected = tvExperiments->selectedItems();
    // Any item with no children enables OK, whatever its kind; an item with children keeps it
    // disabled.
    acOK->setEnabled(!selected.isEmpty() && selected.front()->childCount() == 0);
    bbOk->setEnabled(acOK->isEnabled());
}

void TfmExperiment::acOKExecute()
{
    accept();
}

void TfmExperiment::tvExperimentsDblClick()
{
    // The OK state is recomputed for the current selection before deciding, so a double click on
    // an item with children does not accept the dialog.
    acOKUpdate();
    if (acOK->isEnabled())
        acOK->trigger();
}
