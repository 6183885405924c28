#pragma once
// The character map of the report editor: a table of letters and signs that a keyboard
// seldom has (Greek, Cyrillic, arrows, mathematical signs, units); a double click or
// "Вставить" hands the chosen character to the editor.
#include <QDialog>

class QTableWidget;

class TfmCharMap : public QDialog
{
    Q_OBJECT
public:
    explicit TfmCharMap(QWidget *parent = nullptr);

    QTableWidget *Table = nullptr;
    // The characters of the table, in reading order.
    static QString Characters();

Q_SIGNALS:
    void characterChosen(const QString &text);

private:
    void choose();
};
