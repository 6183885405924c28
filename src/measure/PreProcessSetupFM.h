#pragma once
// The abscissa chooser: which sensor plot gives x in the Y-versus-X modes (and which
// sub-sensor gives a hub window its abscissa). The caller fills cbX, sets its index, may
// disable it, shows the dialog modally and reads the index when the result is OK.
#include <QDialog>

class QComboBox;
class QPushButton;

class TfmPreProcessSetup : public QDialog
{
    Q_OBJECT
public:
    explicit TfmPreProcessSetup(QWidget *owner);

    QComboBox *cbX = nullptr;
    QPushButton *bbOK = nullptr;
    QPushButton *bbCancel = nullptr;
};
