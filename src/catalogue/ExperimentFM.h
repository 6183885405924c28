#pragma once
// The experiment chooser: a modal dialog that reloads the catalogue of laboratory works
// from the catalogue file and the scenario files, shows the visible works in a sorted
// tree of groups and lets the user pick one. After OK the caller reads SelectedID().
#include <QDialog>
#include <QString>

class QAction;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
struct tExperimentTreeNode;

class TfmExperiment : public QDialog
{
    Q_OBJECT
public:
    // Reloads dmMain's catalogue from folder/fileName (folder: the program's folder when
    // empty) and builds the tree. Scenario files with errors are reported in a message
    // box each. Throws EFOpenError when the catalogue file cannot be read; the catalogue
    // then keeps the works it had.
    TfmExperiment(QWidget *owner, const QString &fileName, const QString &folder = QString());

    // The id of the selected node, -1 when none is selected.
    int SelectedID() const;
    QString CataloguePath() const { return m_cataloguePath; }

    // Replaces the record of the work number with what the scenario file describes and
    // shows an error of the reading in a message box.
    void ReadScenario(int number, const QString &path);

    QTreeWidget *tvExperiments = nullptr;
    QToolButton *sbAdd = nullptr;
    QToolButton *sbDelete = nullptr;
    QToolButton *sbEdit = nullptr;
    QPushButton *bbOk = nullptr;
    QPushButton *bbCancel = nullptr;
    QAction *acOK = nullptr;

private:
    void createControls();
    void buildTree();
    void addNodes(QTreeWidgetItem *parent, const std::vector<tExperimentTreeNode> &nodes);
    void acOKUpdate();
    void acOKExecute();
    void tvExperimentsDblClick();

    QString m_cataloguePath;
};
