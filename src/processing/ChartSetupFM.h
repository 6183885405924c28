#pragma once
// Name, point formulas and display switches of one set-up chart, kept in its chart list
// ("Name", "Points_X", "Points_Y", "UseMarker", "ShowAxis", "CalcSum", "UseInterval",
// "Points_Connect").
#include "catalogue/NameValueList.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

class TfmChartSetup : public QDialog
{
    Q_OBJECT
public:
    explicit TfmChartSetup(QWidget *owner);

    // `name`: the chart page's caption.
    void Load(const tNameValueList &chart, const QString &name);
    // Writes the name, the formulas and the five switches ("1" or "0") into the list.
    void Store(tNameValueList &chart) const;
    QString ChartName() const;

    QLineEdit *edName = nullptr;
    QLineEdit *edPointsX = nullptr;
    QLineEdit *edPointsY = nullptr;
    QListWidget *clbParams = nullptr;
};
