#pragma once
// The source chooser of the report's camera picture: a list of capture sources headed by
// "Отсутствует" (none), with OK and "Отмена".
#include <QDialog>

class QComboBox;
class QPushButton;

class TfmVideoSelect : public QDialog
{
    Q_OBJECT
public:
    explicit TfmVideoSelect(QWidget *owner);

    QComboBox *cbSource = nullptr;
    QPushButton *bbOK = nullptr;
    QPushButton *bbCancel = nullptr;
};
