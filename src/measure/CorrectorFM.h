#pragma once
// The configurator dialog: a key/value list of sensor parameters ("Ключ", "Значение") with
// OK and Cancel, and the gain-calculator button, shown only when the list holds one of the
// gain keys. It opens at its owner's centre. Dialogs with their own lists derive from it.
#include <QDialog>
#include <QStringList>
#include <functional>

class QPushButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

class TfmCorrector : public QDialog
{
    Q_OBJECT
public:
    explicit TfmCorrector(QWidget *owner);

    QTableWidget *vleData = nullptr;
    QPushButton *BitBtn1 = nullptr; // OK
    QPushButton *BitBtn2 = nullptr; // Cancel
    QToolButton *sbCalc = nullptr;

    // The list as "key=value" lines, in order.
    QStringList Lines() const;
    void ClearLines();
    bool HasKey(const QString &key) const;
    QString Value(const QString &key) const;
    // Replaces the value of an existing key, or adds the line at the end.
    void SetValue(const QString &key, const QString &value);
    void RemoveKey(const QString &key);
    // Opens the gain calculator on the values of "GAIN_ST1", "GAIN_ST2" and "OUT_OFFSET";
    // after OK the keys the list holds take the chosen stages and offset.
    void sbCalcClick();

protected:
    void showEvent(QShowEvent *event) override;
    // Room above the list for the controls of a derived dialog.
    QVBoxLayout *TopLayout() const { return m_top; }

private:
    int RowOf(const QString &key) const;
    QVBoxLayout *m_top = nullptr;
};

// Shows the configurator or its calculator modally and returns the dialog's result. Tests
// put a hook in place that fills the dialog and answers it; an empty hook goes back to exec.
using ConfiguratorDialogHook = std::function<int(QDialog *dialog)>;
int RunConfiguratorDialog(QDialog *dialog);
void SetConfiguratorDialogHook(ConfiguratorDialogHook hook);
