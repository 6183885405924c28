#pragma once
// A temperature the user types for the sensor's compensation (room or solution temperature):
// asked with its bounds, sent as "EXT_TEMP=" with one decimal and a point, and shown on the
// button after the button's fixed prefix.
#include "sensors/common/BoundedEntry.h"

class QToolButton;
class TfmMeasureMDI;

struct TypedTemperature {
    QString prefix; // the button's caption before the value
    BoundedEntry entry;

    // The value as the sensor takes it: "0.0" with a point.
    static QString Text(double value);
    // Asks, starting from `current` (the button's text after the prefix); on a valid entry
    // sends "EXT_TEMP=<value>" through the window and captions the button. Nothing is sent
    // before a value is accepted; cancel changes nothing.
    void Ask(TfmMeasureMDI &window, QToolButton &button, const QString &current) const;
    // The button's caption for a value the sensor reported.
    void Show(QToolButton &button, const QString &value) const;
};
