#pragma once
// The one-electrode ion-selective window (R881 chloride, R861 nitrate): the electrode
// potential or the activity exponent as the sensor gives them, and the activity and mass
// concentration the window derives from the exponent; the sensor's table is rewritten in
// the table editor, and the standard-addition panel finds a sample's concentration from
// the potentials before and after two equal additions of a standard solution.
#include "sensors/ion/IonSelectiveWindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TfmR8X1 : public TfmIonSelective
{
    Q_OBJECT
public:
    explicit TfmR8X1(QWidget *parent = nullptr);
    ~TfmR8X1() override;

    QChar TableLetter = QLatin1Char('B');
    int AdditionStep = 2;      // 0 expects Ex, 1 E1, 2 E2; 0 after every start
    bool AdditionTest = false; // the potentials are typed in rather than measured

    QCheckBox *chAddition = nullptr;
    QWidget *pnAddition = nullptr;
    QLineEdit *lbeCo = nullptr;
    QLineEdit *lbeVo = nullptr;
    QLineEdit *lbeVx = nullptr;
    QPushButton *bbSet = nullptr;
    QLineEdit *lbeDeltaC = nullptr;
    QLineEdit *lbeEx = nullptr;
    QLineEdit *lbeE1 = nullptr;
    QLineEdit *lbeE2 = nullptr;
    QLineEdit *lbeZ = nullptr;
    QLineEdit *lbeCx = nullptr;
    QPushButton *bbSave = nullptr;

    // A sample as the chosen quantity shows it.
    double ConvertValue(double v) const;

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void GetDataAsText(QStringList &lines) override;

    void OnGetMinValue0(const QString &command, const QString &reply, bool &handled);
    void OnGetMaxValue0(const QString &command, const QString &reply, bool &handled);
    void OnGetTable0(const QString &command, const QString &reply, bool &handled);
    void OnGetSensor0(const QString &command, const QString &reply, bool &handled);
    void OnGetCaption0(const QString &command, const QString &reply, bool &handled);
    void OnGetUnits0(const QString &command, const QString &reply, bool &handled);

    void acToolsCalibrateExecute();
    void chAdditionClick();
    void bbSetClick();
    void bbSaveClick();
    void pnAdditionDblClick();

protected:
    void QuantityChanged(int n) override;
    void TableClicked(int n, QChar letter) override;
    double ConvertSample(int, double v) const override { return ConvertValue(v); }
    void ShowStatus() override;
    void ShowLineReadout(int n, int index) override;
    void TableRangeWritten(double min, double max) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildAdditionPanel();
    void setInputsEnabled(bool on);
    void computeAddition();
    QString LeftCaption() const;
};
