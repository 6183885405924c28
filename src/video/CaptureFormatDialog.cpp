/*
 * A dialog that offers the device's modes as picture sizes and, for the chosen size, its frame
 * rates, and applies the chosen pair. Entries in the sizes box share indices with m_modes. Entries
 * in the rates box share indices with the chosen mode's Intervals, which fillRates rebuilds each
 * time the size changes.
 */
#include "video/CaptureFormatDialog.h"

#include "platform/NumberFormat.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

CaptureFormatDialog::CaptureFormatDialog(tCaptureDevice &device, QWidget *owner)
    : QDialog(owner), m_device(device), m_modes(device.Modes()), m_sizes(new QComboBox),
      m_rates(new QComboBox)
{
    setWindowTitle(device.Name());
    for (const tCaptureMode &mode : m_modes) {
        m_sizes->addItem(QStringLiteral("%1 x %2").arg(mode.Size.width()).arg(mode.Size.height()));
        // The size the device currently streams with is preselected.
        if (mode.Size == device.Size())
            m_sizes->setCurrentIndex(m_sizes->count() - 1);
    }
    // Filled once by hand, since the preselection above happened before the signal was connected.
    fillRates();
    connect(m_sizes, &QComboBox::currentIndexChanged, this, &CaptureFormatDialog::fillRates);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Размер кадра"), m_sizes);
    form->addRow(QStringLiteral("Кадров в секунду"), m_rates);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CaptureFormatDialog::fillRates()
{
    m_rates->clear();
    const int size = m_sizes->currentIndex();
    if (size < 0)
        return;
    for (const tFrameInterval &interval : m_modes[size].Intervals) {
        // The rate shown is Denominator / Numerator. For example, an interval of 1/30 s shows as
        // 30, and 1001/30000 shows as 29.97.
        m_rates->addItem(FormatFloat(QStringLiteral("0.##"),
                                     double(interval.Denominator) / interval.Numerator, DecimalSeparator()));
        // The device's current interval is preselected whenever the chosen size offers it.
        if (interval == m_device.Interval())
            m_rates->setCurrentIndex(m_rates->count() - 1);
    }
}

bool CaptureFormatDialog::Apply(QString &error)
{
    const int size = m_sizes->currentIndex();
    const int rate = m_rates->currentIndex();
    // With nothing chosen (empty lists) Apply succeeds without touching the device.
    if (size < 0 || rate < 0)
        return true;
    const tCaptureMode &mode = m_modes[size];
    return m_device.SetMode(mode.Size, mode.Intervals[rate], error);
}
