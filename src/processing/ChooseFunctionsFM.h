#pragma once
// The fit functions a set-up chart offers: "Function0" ... "Function<n-1>" and
// "FunctionCount" of its chart list. The first entry (the user's own function) is neither
// read nor written; a listed function the dialog does not know is dropped on OK, while
// other keys under the old numbers stay.
#include "catalogue/NameValueList.h"

#include <QDialog>
#include <QStringList>

class QListWidget;

class TfmChooseFunctions : public QDialog
{
    Q_OBJECT
public:
    explicit TfmChooseFunctions(QWidget *owner);

    static QStringList FunctionNames();
    void Load(const tNameValueList &chart);
    void Store(tNameValueList &chart) const;

    QListWidget *clbFunctions = nullptr;
};
