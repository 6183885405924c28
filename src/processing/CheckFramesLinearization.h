#pragma once
// The choice of a linearization column's formula: a list of captions and the formulas
// behind them, filled from the template's named values, with the entry the user chose.
#include <QString>
#include <QStringList>

class tLinearizationChoice
{
public:
    // From lines "name=value": <prefix>_Count entries, each <prefix>_<i>_Function and
    // <prefix>_<i>_Caption (empty when missing), then <prefix>_Def selected (-1, none,
    // when missing, no number or not an entry).
    void LoadFunctions(const QStringList &lines, const QString &prefix);

    QStringList Captions() const { return m_captions; }
    QStringList Functions() const { return m_functions; }
    int ItemIndex() const { return m_index; }
    void SetItemIndex(int index);

    // The selected entry's formula; "" with no entry selected.
    QString GetFunction() const;

private:
    QStringList m_captions, m_functions;
    int m_index = -1;
};

// The value of the first line "name=value" whose name equals `name` in any letter case;
// empty when there is none.
QString NamedValue(const QStringList &lines, const QString &name);
