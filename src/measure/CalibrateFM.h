#pragma once
// The calibration table editor: the points of one sensor table (ADC reading -> value) and
// its value range. The window that opens it fills it from the sensor and shows the live ADC
// reading; the user adds and removes points, loads or saves the table file, and OK has
// the opening window write the table into the sensor while the gauge shows the progress.
#include "measure/CalibrationPoints.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class TfmCalibrate;

// An opening window that can write an edited table into its sensor; OK of the editor asks
// it to. Returns true when the table was written; on false the editor stays open (the
// writer has told the user why).
class tCalibrationWriter
{
public:
    virtual ~tCalibrationWriter() = default;
    virtual bool WriteEditedTable(TfmCalibrate &editor) = 0;
};

class TfmCalibrate : public QDialog
{
    Q_OBJECT
public:
    // letter: "U" (user table) or "B" (base table).
    TfmCalibrate(QWidget *owner, QChar letter);

    QChar Letter() const { return m_letter; }

    QTableWidget *vleData = nullptr; // "Значение" (ADC reading), "Величина" (value)
    QLineEdit *lbeCount = nullptr;   // read-only
    QLineEdit *lbeCurrent = nullptr; // read-only; the live ADC reading
    QLineEdit *lbeMin = nullptr;
    QLineEdit *lbeMax = nullptr;
    QWidget *pnButtons = nullptr;
    QToolButton *sbAddPoint = nullptr;
    QToolButton *sbDropPoint = nullptr;
    QToolButton *sbDropAll = nullptr;
    QToolButton *sbLoad = nullptr;
    QToolButton *sbSave = nullptr;
    QPushButton *bbOk = nullptr;
    QPushButton *bbCancel = nullptr;
    QWidget *pnProgress = nullptr;
    QProgressBar *Gauge = nullptr;

    // The point list as "ADC=value" lines, and the whole table.
    QStringList Lines() const;
    void SetLines(const QStringList &lines);
    void AppendLine(const QString &line);
    CalibrationTableText Table() const;
    void SetTable(const CalibrationTableText &table);

    // The reading is complete: the buttons replace the gauge.
    void ShowButtons();
    // The gauge from `min` to `max` at `progress`.
    void SetGauge(int min, int max, int progress);

    void sbAddPointClick();
    void sbDropPointClick();
    void sbDropAllClick();
    void sbSaveClick();
    void sbLoadClick();
    void bbOkClick();
    // The table file, written or read; false with the user told why.
    bool SaveToFile(const QString &fileName);
    bool LoadFromFile(const QString &fileName);

private:
    void UpdateButtons();
    void FillGrid(const QStringList &lines);

    QChar m_letter;
    bool m_filling = false;
};
