#pragma once
// Calibrated-sensor windows that add one or two sensor settings to the base window: a
// measuring range, a unit, the kind of value, or a balance (zero) button. What differs
// between the models is data: the control's items, the key of its command, how an item is
// spelt in the command and read back from the reply, and the axis design values. Each
// window class is a thin subclass naming its row of CalibratedChoiceModels.
#include "measure/CalibratedSensorFM.h"

#include <vector>

class QComboBox;
class QToolButton;
class WindowTimer;

// One setting chosen in a combo box of the control bar and kept by the sensor.
struct SensorChoice {
    const char *name;          // object name of the combo box
    const char *items[2] = {}; // in index order
    int initial = 0;           // the design selection; -1 none
    const char *key = nullptr; // "KEY=?" asks, "KEY=x" sets; the replies come under the prefix KEY
    // One letter per item ("DA": item 0 is "D"); null: the item index in decimal.
    const char *letters = nullptr;
    // The one-character reply of a setting without letters: a digit, or read as a decimal
    // integer (0 when it is none).
    bool decimalReply = false;
    // Raised for a reply letter that names no item, and for an item without a letter;
    // null: such a letter leaves the selection.
    const char *badReply = nullptr;
    const char *badIndex = nullptr;
    const char *captions[2] = {}; // left-axis caption per item; null: the caption stays
    bool hidden = false;          // only mirrors what the sensor reports
    bool askInAdc = false;        // asked also while the sensor sends raw converter values
};

struct CalibratedChoiceModel {
    const char *className;
    const char *leftCaption = nullptr; // null: the base window's
    double minY = 0, maxY = 3600;
    int ticks = 0;                 // 0: the base window's
    const char *formatY = nullptr; // null: the base window's
    // Init runs the calibrated-table Init only (no caption by model code) and skips the
    // setting queries while the sensor sends raw converter values.
    bool tableInit = false;
    std::vector<SensorChoice> choices = {};
    // A zero button ("> 0 <") sending `zeroCommand`; the sensor is then busy for zeroBusyMs
    // (only for the model code zeroBusyModel when one is given).
    const char *zeroButton = nullptr;
    const char *zeroCommand = nullptr;
    int zeroBusyMs = 0;
    const char *zeroBusyModel = nullptr;
    // A work parameter choosing the first setting; null: the calibrated-sensor binding only.
    // With workFirst the calibrated-sensor binding runs first; otherwise the parameter is
    // applied and the decimal-stream binding follows (the calibrated work parameters do not
    // apply to such a window).
    const char *workParam = nullptr;
    int workDefault = 0;
    int (*itemOfParam)(int value) = nullptr;
    bool workFirst = false;
    int workChoice = 0; // the setting the parameter chooses
};

// The row of a window class; null when there is none.
const CalibratedChoiceModel *FindCalibratedChoiceModel(const char *className);

class TfmCalibratedChoiceSensor : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmCalibratedChoiceSensor(const CalibratedChoiceModel &model, QWidget *parent = nullptr);

    // Combo boxes of the model's settings, in the row's order.
    std::vector<QComboBox *> Choices;
    // The zero button (sbBalance or sbZero) and the time the sensor needs after it; the
    // button stays disabled meanwhile, the window does not freeze.
    QToolButton *sbBalance = nullptr;
    WindowTimer *tmBalance = nullptr;

    QComboBox *Choice(const char *name) const;

    void Init() override;
    void OnGetUnits(const QString &command, const QString &reply, bool &handled) override;
    void StartMeasure() override;
    void StopMeasure() override;
    void InitExperiment(const tMySensor &sensor) override;

    // The reply to "KEY=?" or "KEY=x" of setting `which`.
    void OnChoice(int which, const QString &reply, bool &handled);
    // Sends the setting of the combo box's current item.
    void ChoiceChange(int which);
    void sbBalanceClick();
    void tmBalanceTimer();

protected:
    void QueryLimits();
    void SetControlsEnabled(bool on);

    const CalibratedChoiceModel &Model;
    bool m_measuring = false;
};
