#pragma once
// Caption, limits and automatic limits of one axis of a set-up chart. On OK the axis takes
// them and the chart list gets "<X|Y>_Min", "_Max" (as typed), "_Caption", "_AutoMin" and
// "_AutoMax"; a limit that is no number shows the conversion error and stores nothing.
#include "catalogue/NameValueList.h"

#include <QDialog>

class PlotAxis;
class QCheckBox;
class QLineEdit;

class TfmAxisSetup : public QDialog
{
    Q_OBJECT
public:
    TfmAxisSetup(QWidget *owner, PlotAxis *axis);

    // Applies the dialog to the axis and to the chart list under `prefix` ("X" or "Y").
    // False when a limit is not a number (the error was shown, the list is unchanged).
    bool Apply(tNameValueList &chart, const QString &prefix);
    // Shows the dialog; on OK applies it. True when something was stored.
    static bool Execute(QWidget *owner, PlotAxis *axis, tNameValueList &chart, const QString &prefix);

    QLineEdit *edCaption = nullptr;
    QLineEdit *edMin = nullptr;
    QLineEdit *edMax = nullptr;
    QCheckBox *chAutoMin = nullptr;
    QCheckBox *chAutoMax = nullptr;

private:
    PlotAxis *m_axis;
};
