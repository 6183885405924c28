#pragma once
// The pulse counter G187 for counting statistics: the rising edges of its two-state signal
// are counted in consecutive periods of a chosen length, one point per finished period; the
// measurement of the whole program stops by itself after the chosen number of periods. The
// counts, summed in groups of a chosen size, go to a table with mean and spread and to the
// distribution window.
#include "sensors/gates/CountWindow.h"

class LineMarker;
class QAction;
class QLabel;
class QLineEdit;
class QSplitter;
class QToolButton;
class TfmG187Process;
class XYLine;
class XYPlot;

class TfmG187 : public TfmCountWindow
{
    Q_OBJECT
public:
    explicit TfmG187(QWidget *parent = nullptr);

    QLineEdit *lbePeriod = nullptr; // whole seconds
    QToolButton *sbEditPeriod = nullptr;
    QLineEdit *lbeCount = nullptr; // periods after which the measurement stops
    QToolButton *sbCount = nullptr;
    QLineEdit *lbeInterval = nullptr; // periods summed into one value
    QToolButton *sbInterval = nullptr;
    QAction *acToolsProcess = nullptr;

    TfmG187Process *Process = nullptr;

    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    // The window keeps its own X range.
    void SetXRange(double, double) override {}

    void sbEditPeriodClick();
    void sbCountClick();
    void sbIntervalClick();
    void acToolsTableExecute();
    void acToolsProcessExecute();

private:
    // Asks for a whole number of at least `least` until one is given; false when cancelled.
    bool askNumber(const QString &prompt, QLineEdit *edit, int least);
    // Stops the measurement of every device, once the data pump's call has returned.
    void queueStop();

    bool m_stopQueued = false;
};
