#pragma once
// Properties of one column of the data table or of the statistics table: its kind, value,
// title, format, flags and footers. Load reads a column of a template list; Column gives the
// lines to store under "Field<a>_".
#include "catalogue/NameValueList.h"

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

class TfmColumnSetup : public QDialog
{
    Q_OBJECT
public:
    // Column kinds in the order of cbColumnType.
    enum Kind { Number, Input, SensorValue, Formula, CameraPicture };

    // `sensorEntries`: what the sensor dialog offers (see TfmSensor).
    TfmColumnSetup(QWidget *owner, const QStringList &sensorEntries);

    // Loads column a of a table or statistics list.
    void LoadColumn(const tNameValueList &list, int a);
    // The column's lines without the "Field<a>_" prefix: Name, Type, DisplayFormat,
    // DisplayLabel, ReadOnly, Visible, FooterCount, then the footer keys.
    tNameValueList Column() const;
    // Shows the dialog modally; true on OK (which needs a value).
    bool Execute();

    // The handlers of the controls, as the user reaches them.
    void cbColumnTypeChange(int kind);
    void udFootersClick(int count);
    void rgbFootersClick(int footer);
    void cbFooterTypeChange(int index);
    void lbeFooterFormatChange(const QString &text);

    QComboBox *cbColumnType = nullptr;
    QLineEdit *lbeCaption = nullptr;
    QLineEdit *lbeName = nullptr;
    QLineEdit *lbeFormat = nullptr;
    QCheckBox *chReadOnly = nullptr;
    QCheckBox *chVisible = nullptr;
    QLineEdit *lbeFooters = nullptr;
    QSpinBox *udFooters = nullptr;
    QGroupBox *rgbFooters = nullptr;
    QComboBox *cbFooterType = nullptr;
    QLineEdit *lbeFooterFormat = nullptr;

    // The working list of footer keys: "FooterCount", "Footer<j>_Type", "Footer<j>_DisplayFormat".
    const tNameValueList &Footers() const { return m_footers; }
    int FooterCount() const;
    int SelectedFooter() const;

    // OK: refused with a warning while the column has no value.
    void accept() override;

private:
    void setFooterCount(int count);
    void enableFooterEditors(bool on);

    QStringList m_sensorEntries;
    tNameValueList m_footers;
    QButtonGroup *m_footerButtons = nullptr;
    bool m_loading = false;
};
