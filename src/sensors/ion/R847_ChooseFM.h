#pragma once
// The choice of what to calibrate in a two-channel ion-selective sensor: the channel, the
// table (base or user) and the electrode whose table is rewritten.
#include <QDialog>
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

// A framed group of radio buttons laid out in columns; one item is chosen.
class tRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    tRadioGroup(const QString &caption, QWidget *parent = nullptr);
    void SetItems(const QStringList &items, int columns = 1);
    QStringList Items() const { return m_items; }
    int Columns() const { return m_columns; }
    int ItemIndex() const;
    void SetItemIndex(int index);

private:
    QButtonGroup *m_group = nullptr;
    QGridLayout *m_grid = nullptr;
    QStringList m_items;
    int m_columns = 1;
};

class TfmR847_Choose : public QDialog
{
    Q_OBJECT
public:
    explicit TfmR847_Choose(QWidget *owner);

    tRadioGroup *rgbChannel = nullptr; // "Канал 1", "Канал 2"
    tRadioGroup *rgbTable = nullptr;   // "Базовая", "Пользовательская"
    tRadioGroup *rgbSensor = nullptr;  // the electrode types, five columns
};
