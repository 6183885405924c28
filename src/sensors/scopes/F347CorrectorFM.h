#pragma once
// The configurator of the voltage oscilloscope F347: the sensor's zero, range limits and
// converter values as KEY=value lines that the user edits before they are sent back.
#include <QDialog>
#include <QStringList>

class QPushButton;
class QTableWidget;

class TfmF347Corrector : public QDialog
{
    Q_OBJECT
public:
    explicit TfmF347Corrector(QWidget *owner);

    QTableWidget *vleData = nullptr;
    QPushButton *bbOK = nullptr, *bbCancel = nullptr;

    void Clear();
    // Adds or changes a key's value; an empty value removes the key's line.
    void SetValue(const QString &key, const QString &value);
    bool HasKey(const QString &key) const;
    QString Value(const QString &key) const;
    QStringList Keys() const;
    // "KEY=value", top to bottom.
    QStringList Lines() const;

private:
    int rowOf(const QString &key) const;
};
