#pragma once
// The line-choice dialog of the motion windows: a check list of the plot's lines; the
// owner ticks the shown ones, shows it modally and applies the ticks after OK.
#include <QDialog>

class QListWidget;
class QPushButton;

class TfmChooseCoords : public QDialog
{
    Q_OBJECT
public:
    explicit TfmChooseCoords(QWidget *owner);

    QListWidget *List = nullptr;
    QPushButton *bbOk = nullptr;
    QPushButton *bbCancel = nullptr;

    // Replaces the items by these texts, unticked.
    void SetItems(const QStringList &texts);
    bool Checked(int index) const;
    void SetChecked(int index, bool on);

protected:
    void showEvent(QShowEvent *event) override;
};
