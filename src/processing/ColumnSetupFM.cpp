/*
 * Edits one column's description and up to five footers, and turns them into name-value lines.
 * LoadColumn fills the editors from a list's "Field<a>_" keys and copies that column's footer keys
 * into the working list m_footers. The footer count spin box, the footer radio buttons and the
 * footer type and format editors then read and write m_footers, keyed by the selected footer's
 * number. Column builds the result from the editors and that list. m_loading keeps the spin box's
 * change signal from running the footer handler while LoadColumn sets the spin box.
 */
#include "processing/ColumnSetupFM.h"

#include "platform/widgets/MessageBox.h"
#include "processing/ProcessSetupLists.h"
#include "processing/SensorFM.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

using ProcessSetupLists::SetValue;

namespace
{

// Example: footerKey(2, "Type") gives "Footer2_Type"; the number is zero-based, one less than the
// caption of the footer's button.
QString footerKey(int j, const char *rest)
{
    return QStringLiteral("Footer%1_%2").arg(j).arg(QLatin1String(rest));
}

// These are the literal strings written for the ReadOnly and Visible flags.
QString trueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// The sensor entries are kept for the sensor dialog that choosing the sensor kind opens.
TfmColumnSetup::TfmColumnSetup(QWidget *owner, const QStringList &sensorEntries)
    : QDialog(owner), m_sensorEntries(sensorEntries)
{
    setObjectName(QStringLiteral("fmColumnSetup"));
    setWindowTitle(QStringLiteral("Создание стоблца"));
    cbColumnType = new QComboBox(this);
    cbColumnType->setObjectName(QStringLiteral("cbColumnType"));
    cbColumnType->addItems({QStringLiteral("Номер"), QStringLiteral("Поле для ввода"),
                            QStringLiteral("Значение от датчика"), QStringLiteral("Формула"),
                            QStringLiteral("Изображение с камеры")});
    // A new column starts as an input field without running cbColumnTypeChange, so the format
    // keeps its initial 0.000.
    cbColumnType->setCurrentIndex(Input);
    // activated is emitted only when the user picks an item, not on setCurrentIndex, so the index
    // changes in LoadColumn and in the handler itself do not open the sensor dialog again.
    connect(cbColumnType, &QComboBox::activated, this, &TfmColumnSetup::cbColumnTypeChange);
    lbeCaption = new QLineEdit(this);
    lbeCaption->setObjectName(QStringLiteral("lbeCaption"));
    lbeName = new QLineEdit(this);
    lbeName->setObjectName(QStringLiteral("lbeName"));
    lbeFormat = new QLineEdit(QStringLiteral("0.000"), this);
    lbeFormat->setObjectName(QStringLiteral("lbeFormat"));
    chReadOnly = new QCheckBox(QStringLiteral("Только для чтения"), this);
    chReadOnly->setObjectName(QStringLiteral("chReadOnly"));
    chVisible = new QCheckBox(QStringLiteral("Столбец видимый"), this);
    chVisible->setObjectName(QStringLiteral("chVisible"));
    chVisible->setChecked(true);

    // This field only mirrors the footer count; setFooterCount writes it, and the user changes the
    // count through the spin box.
    lbeFooters = new QLineEdit(QStringLiteral("0"), this);
    lbeFooters->setObjectName(QStringLiteral("lbeFooters"));
    lbeFooters->setReadOnly(true);
    udFooters = new QSpinBox(this);
    udFooters->setObjectName(QStringLiteral("udFooters"));
    udFooters->setRange(0, 5);
    // While LoadColumn sets the spin box this handler is skipped, because LoadColumn builds the
    // buttons and selects the first footer itself.
    connect(udFooters, &QSpinBox::valueChanged, this, [this](int count) {
        if (!m_loading)
            udFootersClick(count);
    });
    rgbFooters = new QGroupBox(QStringLiteral("Колонтитул"), this);
    rgbFooters->setObjectName(QStringLiteral("rgbFooters"));
    // The layout belongs to the group box; setFooterCount reaches it later through
    // rgbFooters->layout().
    new QHBoxLayout(rgbFooters);
    m_footerButtons = new QButtonGroup(this);
    // idClicked passes the button's id, which setFooterCount makes equal to the footer's
    // zero-based number.
    connect(m_footerButtons, &QButtonGroup::idClicked, this, &TfmColumnSetup::rgbFootersClick);
    cbFooterType = new QComboBox(this);
    cbFooterType->setObjectName(QStringLiteral("cbFooterType"));
    cbFooterType->addItems({QStringLiteral("Среднее"), QStringLiteral("СКО")});
    connect(cbFooterType, &QComboBox::activated, this, &TfmColumnSetup::cbFooterTypeChange);
    lbeFooterFormat = new QLineEdit(QStringLiteral("0.000"), this);
    lbeFooterFormat->setObjectName(QStringLiteral("lbeFooterFormat"));
    connect(lbeFooterFormat, &QLineEdit::textEdited, this, &TfmColumnSetup::lbeFooterFormatChange);
    // The footer editors stay disabled until at least one footer exists.
    enableFooterEditors(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Тип:"), cbColumnType);
    form->addRow(QStringLiteral("Заголовок: "), lbeCaption);
    form->addRow(QStringLiteral("&Значение :"), lbeName);
    form->addRow(QStringLiteral("&Формат :"), lbeFormat);
    form->addRow(chReadOnly);
    form->addRow(chVisible);
    auto *count = new QHBoxLayout;
    count->addWidget(lbeFooters);
    count->addWidget(udFooters);
    form->addRow(QStringLiteral("Нижних колонтитулов :"), count);
    form->addRow(rgbFooters);
    form->addRow(QStringLiteral("Тип колонтитула:"), cbFooterType);
    form->addRow(QStringLiteral("&Формат :"), lbeFooterFormat);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // With a fixed size constraint the dialog resizes itself to its contents as footer buttons
    // come and go.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TfmColumnSetup::Execute()
{
    return exec() == QDialog::Accepted;
}

void TfmColumnSetup::accept()
{
    if (lbeName->text().isEmpty()) {
        ShowMessage(this, QStringLiteral("Заполните значение принимаемое столбцом."), Caption::Warning,
                    QMessageBox::Warning);
        // Focus moves to the value field so it can be filled in at once.
        lbeName->setFocus();
        return;
    }
    QDialog::accept();
}

void TfmColumnSetup::cbColumnTypeChange(int kind)
{
    // Setting the combo here lets a direct call with a kind behave like a pick by the user.
    cbColumnType->setCurrentIndex(kind);
    // Every choice first unlocks both fields, which undoes a lock left by an earlier sensor or
    // camera choice.
    lbeName->setEnabled(true);
    lbeFormat->setEnabled(true);
    switch (kind) {
    case Number:
        lbeFormat->setText(QStringLiteral("0"));
        break;
    // The sensor dialog opens at once. On OK the value field holds the sensor's column name and is
    // locked. On Cancel the kind returns to input field, while the format stays 0.000 and the
    // value field stays unlocked.
    case SensorValue: {
        lbeFormat->setText(QStringLiteral("0.000"));
        TfmSensor sensor(this, m_sensorEntries);
        if (sensor.exec() == QDialog::Accepted) {
            lbeName->setText(sensor.ColumnName());
            lbeName->setEnabled(false);
        } else {
            cbColumnType->setCurrentIndex(Input);
        }
        break;
    }
    // The camera kind fixes the value name, and it clears and locks the format.
    case CameraPicture:
        lbeFormat->clear();
        lbeName->setText(QStringLiteral("_Camera_Photo"));
        lbeName->setEnabled(false);
        lbeFormat->setEnabled(false);
        break;
    default: // input field, formula
        lbeFormat->setText(QStringLiteral("0.000"));
        break;
    }
}

int TfmColumnSetup::FooterCount() const
{
    // The radio buttons, not the FooterCount line in m_footers, give the count.
    return m_footerButtons->buttons().size();
}

int TfmColumnSetup::SelectedFooter() const
{
    // This is -1 while no footer button is checked.
    return m_footerButtons->checkedId();
}

void TfmColumnSetup::enableFooterEditors(bool on)
{
    cbFooterType->setEnabled(on);
    lbeFooterFormat->setEnabled(on);
}

// Buttons are added and removed only at the end, so their ids stay 0 to count-1 in order. Removed
// footers lose their buttons, but their Footer<j>_ keys stay in m_footers. Column still writes
// those keys, and raising the count again shows their old settings.
void TfmColumnSetup::setFooterCount(int count)
{
    while (FooterCount() < count) {
        const int j = FooterCount();
        auto *button = new QRadioButton(QString::number(j + 1), rgbFooters);
        m_footerButtons->addButton(button, j);
        rgbFooters->layout()->addWidget(button);
    }
    while (FooterCount() > count) {
        QAbstractButton *button = m_footerButtons->button(FooterCount() - 1);
        m_footerButtons->removeButton(button);
        delete button;
    }
    lbeFooters->setText(QString::number(count));
    // m_footers also gets FooterCount, but Column skips it and writes the count from the buttons.
    SetValue(m_footers, QStringLiteral("FooterCount"), QString::number(count));
}

void TfmColumnSetup::udFootersClick(int count)
{
    setFooterCount(count);
    if (count == 0) {
        enableFooterEditors(false);
        return;
    }
    enableFooterEditors(true);
    // Changing the count selects the last footer: going from 2 to 3 selects footer 2, the button
    // captioned "3", and shows its settings.
    m_footerButtons->button(count - 1)->setChecked(true);
    rgbFootersClick(count - 1);
}

void TfmColumnSetup::rgbFootersClick(int footer)
{
    // A footer number outside the existing buttons, as a direct call could pass, is ignored.
    if (footer < 0 || footer >= FooterCount())
        return;
    m_footerButtons->button(footer)->setChecked(true);
    const QString typeKey = footerKey(footer, "Type");
    const QString formatKey = footerKey(footer, "DisplayFormat");
    // A footer without settings gets AVG and 0.000 written into m_footers when first selected, so
    // Column stores them even if nothing is changed.
    if (m_footers.Value(typeKey).isEmpty())
        SetValue(m_footers, typeKey, QStringLiteral("AVG"));
    // Any type other than ERR_SQR shows as index 0, including an unknown one. Its stored text
    // stays until the type combo is used.
    cbFooterType->setCurrentIndex(m_footers.Value(typeKey) == QLatin1String("ERR_SQR") ? 1 : 0);
    if (m_footers.Value(formatKey).isEmpty())
        SetValue(m_footers, formatKey, QStringLiteral("0.000"));
    lbeFooterFormat->setText(m_footers.Value(formatKey));
}

void TfmColumnSetup::cbFooterTypeChange(int index)
{
    // With no footer selected the new value is not stored anywhere.
    const int footer = SelectedFooter();
    if (footer >= 0)
        SetValue(m_footers, footerKey(footer, "Type"),
                 index == 1 ? QStringLiteral("ERR_SQR") : QStringLiteral("AVG"));
}

void TfmColumnSetup::lbeFooterFormatChange(const QString &text)
{
    const int footer = SelectedFooter();
    if (footer >= 0)
        SetValue(m_footers, footerKey(footer, "DisplayFormat"), text);
}

void TfmColumnSetup::LoadColumn(const tNameValueList &list, int a)
{
    // Example: a = 3 reads Field3_Name, Field3_DisplayFormat, Field3_DisplayLabel and so on.
    const QString prefix = QStringLiteral("Field%1_").arg(a);
    const auto value = [&](const char *key) { return list.Value(prefix + QLatin1String(key)); };
    m_loading = true;
    lbeName->setText(value("Name"));
    lbeFormat->setText(value("DisplayFormat"));
    lbeCaption->setText(value("DisplayLabel"));
    // Only the stored type picks the kind: AUTOINC gives a number, BLOB a camera picture, and
    // anything else a formula, so a stored Float column always loads as formula.
    const QString type = value("Type").toUpper();
    cbColumnType->setCurrentIndex(type == QLatin1String("AUTOINC") ? Number
                                  : type == QLatin1String("BLOB")  ? CameraPicture
                                                                   : Formula);
    chReadOnly->setChecked(list.IsTrue(prefix + QStringLiteral("ReadOnly")));
    chVisible->setChecked(list.IsTrue(prefix + QStringLiteral("Visible")));
    // Counts outside 0 to 5 are clamped to the spin box range.
    const int count = std::clamp(list.IntValue(prefix + QStringLiteral("FooterCount"), 0), 0, 5);
    m_footers.Clear();
    // Footer keys are copied without the prefix, so Field3_Footer0_Type becomes Footer0_Type.
    // Field3_FooterCount is left out, because setFooterCount writes its own.
    for (int i = 0; i < list.Count(); ++i) {
        const QString name = list.Name(i);
        if (name.startsWith(prefix, Qt::CaseInsensitive) &&
            name.mid(prefix.size()).startsWith(QLatin1String("Footer"), Qt::CaseInsensitive) &&
            name.mid(prefix.size()).compare(QLatin1String("FooterCount"), Qt::CaseInsensitive) != 0)
            m_footers.Add(name.mid(prefix.size()), list.ValueAt(i));
    }
    // The buttons are built before the spin box is set. m_loading is still true, so udFootersClick
    // does not run and select the last footer instead of the first.
    setFooterCount(count);
    udFooters->setValue(count);
    m_loading = false;
    enableFooterEditors(count > 0);
    if (count > 0) {
        // After loading, the first footer is selected and its settings are shown.
        m_footerButtons->button(0)->setChecked(true);
        rgbFootersClick(0);
    }
}

tNameValueList TfmColumnSetup::Column() const
{
    // Lines go in a fixed order, and the footer lines follow in the order they have in m_footers.
    tNameValueList column;
    const int kind = cbColumnType->currentIndex();
    column.Add(QStringLiteral("Name"), lbeName->text());
    // Input field, sensor value and formula are all stored as Float.
    column.Add(QStringLiteral("Type"), kind == Number          ? QStringLiteral("Autoinc")
                                       : kind == CameraPicture ? QStringLiteral("Blob")
                                                               : QStringLiteral("Float"));
    column.Add(QStringLiteral("DisplayFormat"), lbeFormat->text());
    column.Add(QStringLiteral("DisplayLabel"), lbeCaption->text());
    column.Add(QStringLiteral("ReadOnly"), trueFalse(chReadOnly->isChecked()));
    column.Add(QStringLiteral("Visible"), trueFalse(chVisible->isChecked()));
    column.Add(QStringLiteral("FooterCount"), QString::number(FooterCount()));
    for (int i = 0; i < m_footers.Count(); ++i) {
        // m_footers' own FooterCount line is skipped, so the count appears once and comes from the
        // buttons.
        if (m_footers.Name(i).compare(QLatin1String("FooterCount"), Qt::CaseInsensitive) != 0)
            column.Add(m_footers.Line(i));
    }
    return column;
}
