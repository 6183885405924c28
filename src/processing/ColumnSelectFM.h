#pragma once
// Choice of one column of a grid by its title, for editing or dropping it.
#include <QDialog>

class QComboBox;
class QTableWidget;

class TfmColumnSelect : public QDialog
{
    Q_OBJECT
public:
    // `selected`: the column chosen at first (the first one when out of range).
    TfmColumnSelect(QWidget *owner, const QStringList &titles, int selected);

    // The chosen column; -1 when there are none.
    int Chosen() const;
    // Shows the titles of the grid's columns, the grid's current column chosen at first.
    // The chosen column index, or -1 when cancelled or when the grid has no columns.
    static int Execute(QWidget *owner, const QTableWidget *grid);

    QComboBox *cbColumn = nullptr;
};
