#pragma once
// The linearization dialog of a "_Linearization..." table column: the student picks which
// formula computes the column from a list of captions; the window evaluates the chosen
// formula on every recalculation.
#include "processing/CheckFramesLinearization.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TfmLinearization : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLinearization(QWidget *owner = nullptr);

    // From the [Table] lines with the column's field name as prefix.
    void LoadFunctions(const QStringList &lines, const QString &prefix);
    // The chosen entry's formula; "" when none is chosen.
    QString GetFunction() const;

    QLabel *lbLin = nullptr;
    QComboBox *cbLin = nullptr;
    QPushButton *bbOK = nullptr;
    QPushButton *bbCancel = nullptr;

private:
    tLinearizationChoice m_choice;
};
