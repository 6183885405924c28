/*
 * Builds a camera settings dialog from the device's control list and writes back the values the
 * user changed. The constructor makes one widget row per control and, in the same order, one value
 * getter. As a result, index i of m_controls and of m_values refer to the same control. Apply
 * walks the two lists together, skips buttons and unchanged values, and sets the rest on the
 * device.
 */
#include "video/CaptureControlsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

CaptureControlsDialog::CaptureControlsDialog(tCaptureDevice &device, QWidget *owner)
    : QDialog(owner), m_device(device), m_controls(device.Controls())
{
    setWindowTitle(device.Name());
    auto *form = new QFormLayout;
    for (const tCaptureControl &c : m_controls) {
        switch (c.Type) {
        case tCaptureControl::Kind::Integer: {
            auto *slider = new QSlider(Qt::Horizontal);
            auto *number = new QSpinBox;
            slider->setRange(c.Minimum, c.Maximum);
            slider->setSingleStep(c.Step);
            slider->setValue(c.Value);
            number->setRange(c.Minimum, c.Maximum);
            number->setSingleStep(c.Step);
            number->setValue(c.Value);
            // The slider and the spin box mirror each other. Qt's setValue emits no signal when
            // the value is unchanged, so the two connections do not loop.
            connect(slider, &QSlider::valueChanged, number, &QSpinBox::setValue);
            connect(number, &QSpinBox::valueChanged, slider, &QSlider::setValue);
            auto *row = new QHBoxLayout;
            row->addWidget(slider, 1);
            row->addWidget(number);
            form->addRow(c.Name, row);
            m_values << [number] { return number->value(); };
            break;
        }
        case tCaptureControl::Kind::Boolean: {
            auto *box = new QCheckBox;
            box->setChecked(c.Value != 0);
            form->addRow(c.Name, box);
            m_values << [box] { return box->isChecked() ? 1 : 0; };
            break;
        }
        case tCaptureControl::Kind::Menu: {
            auto *list = new QComboBox;
            // Each entry stores its control value as item data; the entry equal to the current
            // value becomes selected.
            for (const auto &[value, text] : c.Items) {
                list->addItem(text, value);
                if (value == c.Value)
                    list->setCurrentIndex(list->count() - 1);
            }
            form->addRow(c.Name, list);
            const int value = c.Value;
            m_values <<
                [list, value] { return list->currentIndex() >= 0 ? list->currentData().toInt() : value; };
            break;
        }
        case tCaptureControl::Kind::Button: {
            auto *button = new QPushButton(c.Name);
            const uint32_t id = c.Id;
            // A button acts at once by setting its control to 1; the error text is not used.
            connect(button, &QPushButton::clicked, this, [this, id] {
                QString error;
                m_device.SetControl(id, 1, error);
            });
            form->addRow(QString(), button);
            // A placeholder getter keeps m_values aligned with m_controls.
            m_values << [] { return 0; };
            break;
        }
        }
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool CaptureControlsDialog::Apply(QString &error)
{
    bool ok = true;
    for (int i = 0; i < m_controls.size(); ++i) {
        const tCaptureControl &c = m_controls[i];
        const int value = m_values[i]();
        // For example, a brightness shown as 128 with a stored 128 is skipped, as is every button.
        if (c.Type == tCaptureControl::Kind::Button || value == c.Value)
            continue;
        QString refused;
        // A refusal does not stop the loop. Later controls are still set, and `error` keeps the
        // text of the last refusal.
        if (!m_device.SetControl(c.Id, value, refused)) {
            error = refused;
            ok = false;
        }
    }
    return ok;
}
