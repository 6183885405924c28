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
class tScenarioEditorHost;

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

    // The scenario editor (buttons not offered to the user): Add makes a work from the
    // main window's open sensor and camera windows, Delete removes the selected work and
    // its scenario file, Edit renames it and edits its processing set-up. Scenario files
    // live in the "scenario" folder beside the catalogue file. An error of a file ends the
    // command with a message box.
    void sbAddClick();
    void sbDeleteClick();
    void sbEditClick();
    // The main window's side of the editor; without one, Add counts no windows and the
    // set-up dialog is not shown.
    static void SetEditorHost(tScenarioEditorHost *host);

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

    void addWork();
    void deleteWork();
    void editWork();
    QString folder() const;
    QStringList readCatalogueLines() const;
    void writeCatalogueLines(const QStringList &lines) const;

    QString m_cataloguePath;
};
