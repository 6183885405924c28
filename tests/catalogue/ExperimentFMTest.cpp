// The experiment chooser under the offscreen platform: the tree it shows, when OK is
// possible, how the dialog ends, and what a failed load leaves behind.
#include "catalogue/ExperimentFM.h"
#include "CatalogueTestSupport.h"
#include "catalogue/MainDM.h"
#include "core/Exceptions.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

namespace
{

// Collects every message box the form shows, as "caption: text"; SetUp clears it so each test sees
// only its own boxes.
QStringList g_messages;

// Installed through SetMessageBoxHook, so no box is shown: it records the message, expects a
// critical icon for every box and answers Ok as if the user pressed it.
QMessageBox::StandardButton recordMessage(const QString &text, const QString &caption, QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons)
{
    g_messages << caption + ": " + text;
    EXPECT_EQ(icon, QMessageBox::Critical);
    return QMessageBox::Ok;
}

class ExperimentFMTest : public testing::Test
{
protected:
    // The form fills the catalogue of the global dmMain, so it is pointed at this fixture's
    // module; TearDown clears the hook and the pointer so nothing later reaches a destroyed
    // module.
    void SetUp() override
    {
        dmMain = &module;
        g_messages.clear();
        SetMessageBoxHook(recordMessage);
    }
    void TearDown() override
    {
        SetMessageBoxHook(nullptr);
        dmMain = nullptr;
    }
    // Writes scenario/<id>.ini with a General section followed by the extra lines, and queues the
    // catalogue line for it; work(3, 1, " 2. Маятник", 1) gives ParentID=1, SensorCount=1 and the
    // line "3=scenario\3.ini".
    void work(int id, int parent, const QString &name, int sensors, const QStringList &more = {})
    {
        QStringList lines{"[General]", "Name=\"" + name + "\"", QStringLiteral("ParentID=%1").arg(parent),
                          QStringLiteral("SensorCount=%1").arg(sensors)};
        WriteCp1251Lines(dir.filePath(QStringLiteral("scenario/%1.ini").arg(id)), lines + more);
        catalogueLines << QStringLiteral("%1=scenario\\%1.ini").arg(id);
    }
    // The catalogue file is written only here, so every work() call must come before open(); the
    // form reads the catalogue and the scenarios while it is being constructed.
    std::unique_ptr<TfmExperiment> open()
    {
        WriteCp1251Lines(dir.filePath("experiments.txt"), catalogueLines);
        return std::make_unique<TfmExperiment>(nullptr, "experiments.txt", dir.path());
    }
    // Searches every level of the tree and returns the first item with exactly this text, or null
    // when there is none.
    static QTreeWidgetItem *find(TfmExperiment &form, const QString &text)
    {
        const auto items = form.tvExperiments->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.front();
    }
    // Builds "text(child, child)" from the widget items; unlike the tree test's outline it does
    // not mark groups.
    static QString outline(QTreeWidgetItem *parent)
    {
        QStringList parts;
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem *item = parent->child(i);
            QString part = item->text(0);
            if (item->childCount())
                part += "(" + outline(item) + ")";
            parts << part;
        }
        return parts.join(", ");
    }

    TdmMain module;
    QTemporaryDir dir;
    QStringList catalogueLines;
};

} // namespace

// The work without a number and the hidden one are left out, " 2." sorts before "12." by its
// leading blank, and the catalogue still counts all six records while built-in work 100 is gone.
TEST_F(ExperimentFMTest, ShowsTheSortedTreeAndAllowsOkOnlyOnAWork)
{
    work(1, -1, "Механика", 0);
    work(2, 1, "12. Резонанс", 1);
    work(3, 1, " 2. Маятник", 1);
    work(4, -1, "Пустая группа", 0);
    work(5, -1, "Без номера", 1);
    work(6, 1, " 3. Скрытая", 1, {"Visible=0"});
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Выбор эксперимента");
    EXPECT_FALSE(form->sbAdd->isVisibleTo(form.get()));
    EXPECT_FALSE(form->sbDelete->isVisibleTo(form.get()));
    EXPECT_FALSE(form->sbEdit->isVisibleTo(form.get()));
    EXPECT_EQ(outline(form->tvExperiments->invisibleRootItem()),
              "Механика( 2. Маятник, 12. Резонанс), Пустая группа");
    EXPECT_EQ(dmMain->Experiments.Count(), 6); // the catalogue now holds the files' works
    EXPECT_FALSE(dmMain->Experiments.Contains(100));

    // Only a leaf can be chosen, so OK stays off until a work or an empty group is current; with
    // nothing current SelectedID gives -1.
    EXPECT_FALSE(form->acOK->isEnabled()); // nothing selected
    EXPECT_EQ(form->SelectedID(), -1);
    form->tvExperiments->setCurrentItem(find(*form, "Механика"));
    EXPECT_FALSE(form->acOK->isEnabled()); // a group with works
    EXPECT_FALSE(form->bbOk->isEnabled());
    form->tvExperiments->setCurrentItem(find(*form, " 2. Маятник"));
    EXPECT_TRUE(form->acOK->isEnabled());
    EXPECT_TRUE(form->bbOk->isEnabled());
    EXPECT_EQ(form->SelectedID(), 3);
    form->tvExperiments->setCurrentItem(find(*form, "Пустая группа"));
    EXPECT_TRUE(form->acOK->isEnabled()); // a group without works is a leaf
    EXPECT_EQ(form->SelectedID(), 4);

    // A look at the dialog as the user sees it.
    form->tvExperiments->expandAll();
    form->tvExperiments->setCurrentItem(find(*form, "12. Резонанс"));
    form->show();
    // VELTRIN_TEST_BIN_DIR is set by the build, and the picture is kept for a person to look at.
    ASSERT_TRUE(form->grab().save(VELTRIN_TEST_BIN_DIR "/experiment_chooser.png"));
}

TEST_F(ExperimentFMTest, OkDoubleClickAndCancelEndTheDialog)
{
    work(1, -1, "Группа", 0);
    work(2, 1, " 1. Работа", 1);
    auto form = open();
    form->show();
    QTreeWidgetItem *group = find(*form, "Группа");
    QTreeWidgetItem *leaf = find(*form, " 1. Работа");

    // A double-click on a group only opens or closes it.
    form->tvExperiments->setCurrentItem(group);
    // The signal is emitted directly instead of clicking, so no mouse or event loop is needed.
    Q_EMIT form->tvExperiments->itemDoubleClicked(group, 0);
    EXPECT_TRUE(form->isVisible());

    form->tvExperiments->setCurrentItem(leaf);
    Q_EMIT form->tvExperiments->itemDoubleClicked(leaf, 0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->SelectedID(), 2);

    // The dialog is shown again after it ends, so the same form is reused for each way of closing
    // it.
    form->show();
    form->bbCancel->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);

    form->show();
    form->bbOk->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);

    // With a group selected, OK does nothing.
    form->show();
    // With a group current, both the button and the action are ignored and the dialog stays open.
    form->tvExperiments->setCurrentItem(group);
    form->bbOk->click();
    form->acOK->trigger();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ExperimentFMTest, EmptyCatalogueLeavesOnlyCancel)
{
    // A line without "=" names no work, so the catalogue ends up empty and only Cancel is left.
    catalogueLines << "Нет работ";
    auto form = open();
    EXPECT_EQ(form->tvExperiments->topLevelItemCount(), 0);
    EXPECT_FALSE(form->acOK->isEnabled());
    EXPECT_TRUE(dmMain->Experiments.IsEmpty());
}

TEST_F(ExperimentFMTest, UnreadableCatalogueKeepsTheWorksTheUserHad)
{
    // The module starts with 27 works; a catalogue that cannot be opened makes the constructor
    // throw EFOpenError before anything is replaced.
    const tExperimentCatalogue before = dmMain->Experiments;
    EXPECT_THROW(TfmExperiment(nullptr, "missing.txt", dir.path()), EFOpenError);
    EXPECT_EQ(dmMain->Experiments, before);
    EXPECT_EQ(dmMain->Experiments.Count(), 27);
}

TEST_F(ExperimentFMTest, ScenarioErrorsShowOneBoxPerFile)
{
    // Each sensor names itself as its alternative, so each file fails on its own; the load goes on
    // after the first failure and shows one box per file.
    work(1, -1, " 1. Круг", 1, {"[Sensor0]", "Name=M", "AltSensor=M"});
    work(2, -1, " 2. Круг", 1, {"[Sensor0]", "Name=M", "AltSensor=M"});
    auto form = open();
    EXPECT_EQ(g_messages, QStringList({"Ошибка: Experiment 1 error: Circular link detected!",
                                       "Ошибка: Experiment 2 error: Circular link detected!"}));
    // The works keep what was read before the error: no sensors, so they show as groups.
    EXPECT_EQ(form->tvExperiments->topLevelItemCount(), 2);
}

// The files placed beside the program give a fresh start the numbered built-in works.
TEST_F(ExperimentFMTest, ShippedCatalogueShowsTheBuiltInWorks)
{
    // Reads the catalogue shipped in the build folder: no boxes, sixteen numbered works at the
    // top, and the fifth one in title order has ID 8.
    TfmExperiment form(nullptr, "experiments.txt", VELTRIN_BIN_DIR);
    EXPECT_TRUE(g_messages.isEmpty());
    ASSERT_EQ(form.tvExperiments->topLevelItemCount(), 16);
    EXPECT_EQ(form.tvExperiments->topLevelItem(0)->text(0),
              " 1. Измерение ускорения свободного падения тела");
    EXPECT_EQ(form.tvExperiments->topLevelItem(15)->text(0),
              "16. Изучение интерференции лазерного излучения на двух щелях");
    form.tvExperiments->setCurrentItem(form.tvExperiments->topLevelItem(4));
    EXPECT_EQ(form.SelectedID(), 8);
    EXPECT_TRUE(form.acOK->isEnabled());
    form.show();
    ASSERT_TRUE(form.grab().save(VELTRIN_TEST_BIN_DIR "/experiment_chooser_builtin.png"));
}

TEST_F(ExperimentFMTest, CataloguePathIsTheFolderAndTheName)
{
    auto form = open();
    // The path is the folder and the file name joined by "/".
    EXPECT_EQ(form->CataloguePath(), dir.path() + "/experiments.txt");
}
