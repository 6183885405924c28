/*
 * Asks the user for the compensation temperature, sends it to the sensor and captions the button
 * with it.
 */
#include "sensors/calibrated/TypedTemperature.h"

#include "measure/MeasureMDIFM.h"
#include "platform/NumberFormat.h"

#include <QToolButton>

QString TypedTemperature::Text(double value)
{
    return FormatFloat(QStringLiteral("0.0"), value, QLatin1Char('.'));
}

void TypedTemperature::Ask(TfmMeasureMDI &window, QToolButton &button, const QString &current) const
{
    // At most 255 characters of the current caption are offered for editing.
    QString text = current.left(255);
    double value = 0;
    if (!AskBoundedEntry(&window, entry, text, value))
        return;
    // The command and the caption carry the reformatted number, not the typed text, so a typed
    // "25" is sent as "25.0".
    const QString number = Text(value);
    window.SendCommand(QStringLiteral("EXT_TEMP=") + number, 0);
    button.setText(prefix + number);
}

void TypedTemperature::Show(QToolButton &button, const QString &value) const
{
    button.setText(prefix + value.trimmed());
}
