#pragma once
// The footers under the columns of the processing window's table and statistics grids:
// set up from the template list and computed over the data set. One footer list per field
// of the data set, in field order (a hidden field keeps its footers); the window copies
// the values into the grid's columns of the same field names.
//
// Kinds, over the non-empty values x of the field in all rows (n of them, sum S):
//   AVG        S / n
//   AVG_1      S / (n - 1) when n > 1, else 0
//   ERR_SQR    the square root of the sum of (x - S/n)^2, divided by n
//   TOTAL_AVG<name>  the mean of all non-empty values, in all rows, of every field whose
//              name begins with <name> (compared as written, the kind being in capitals)
//   TEXT       the template's text, set once
// Any other kind is left alone.
#include <QList>
#include <QString>

class RecordTable;
class tNameValueList;

struct ProcessFooter {
    QString Kind;          // in capitals
    QString DisplayFormat; // number pattern of a computed value
    QString Value;         // the text shown
};

class ProcessFooters
{
public:
    // FooterRowCount, and Field<i>_FooterCount footers for each field i of the table with
    // Field<i>_Footer<j>_Type, _DisplayFormat and (for TEXT) _Value.
    void Setup(const RecordTable &table, const tNameValueList &list);

    // Computes every footer from the table's rows without moving its cursor. While the
    // table has no rows AVG, AVG_1 and ERR_SQR are empty; a field without values gives
    // them the formatted 0; a TOTAL_AVG that no value matches keeps its text.
    // EConvertError when a value of an averaged field is no number (nothing is changed).
    void Calc(const RecordTable &table);

    int RowCount() const { return m_rowCount; }
    int FieldCount() const { return int(m_fields.size()); }
    const QList<ProcessFooter> &Footers(int field) const { return m_fields.at(field); }
    QList<ProcessFooter> &Footers(int field) { return m_fields[field]; }

private:
    int m_rowCount = 0;
    QList<QList<ProcessFooter>> m_fields;
};
