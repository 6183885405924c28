#pragma once
// A number the user types for a sensor setting, with its bounds: the check of the typed
// text and the input box that asks again until the entry is valid or the user cancels. The
// sensor command then carries the text as the user typed it, not the number read from it.
#include <QString>

class QWidget;

struct BoundedEntry {
    enum class Kind { Integer, Real };
    Kind kind = Kind::Integer;
    double min = 0;
    double max = 0;
    bool minIncluded = true; // false: the value must lie above min
    QString prompt;
    QString rangeMessage; // shown for a value out of bounds (and for an integer that is none)

    enum class Check { Ok, NotANumber, OutOfRange };
    // Integers: decimal digits with an optional sign and blanks around ("050" is 50);
    // reals: "." or "," as the decimal separator.
    Check Read(const QString &text, double &value) const;
    // The warning for a refused entry: rangeMessage, or for a real that is no number the
    // program's text "Введите вещественное число.".
    QString Warning(Check check) const;
};

// Shows the input box (caption "Ввод данных") with `text` until a valid entry is confirmed
// (true, with the value, and `text` as the user typed it) or the user cancels (false). A
// refused entry is answered with the warning box and offered again as typed.
bool AskBoundedEntry(QWidget *parent, const BoundedEntry &entry, QString &text, double &value);
