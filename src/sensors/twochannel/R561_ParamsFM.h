#pragma once
// The range dialog of R561: five measuring ranges for the current and five for the voltage.
// It only holds the choice; the window sends it to the sensor.
#include <QDialog>
#include <QGroupBox>

class QButtonGroup;
class QPushButton;

// A framed group of radio buttons with one chosen item.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    RadioGroup(const QString &caption, const QStringList &items, QWidget *parent);
    int ItemIndex() const;
    void SetItemIndex(int index); // -1 chooses none
    int Count() const;

private:
    QButtonGroup *m_buttons = nullptr;
};

class TfmR561_Params : public QDialog
{
    Q_OBJECT
public:
    explicit TfmR561_Params(QWidget *owner);

    RadioGroup *rgbCh0 = nullptr; // current range
    RadioGroup *rgbCh1 = nullptr; // voltage range
    QPushButton *bbOk = nullptr;
    QPushButton *bbCancel = nullptr;
};
