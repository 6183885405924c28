#pragma once
// The logic of a check frame: the student types an intermediate result, the processing
// window supplies the value its formula gives, and the frame colours the answer. A right
// answer locks the frame and asks the window to recalculate, so that the formula columns
// waiting for it are filled.
#include <QColor>
#include <QString>

#include <functional>

enum class tCheckColour {
    Silver, // no expected value yet
    Yellow, // no answer typed
    Lime,   // right: the frame is locked
    Red,    // wrong, or a text that is no number
};

QColor CheckColourValue(tCheckColour colour);

class tProcessCheck
{
public:
    double Precision = 0.001;  // largest difference, exclusive, that counts as right
    bool Required = true;      // the answer is needed before statistics may be added
    int LinkedField = -1;      // index of the table field waiting for this answer (the frame's tag)
    bool LinkedColumn = false; // the template linked a column to the frame
    QString Formula;           // the expected value's formula
    QString Caption = QStringLiteral(" Y = ");

    // Run when the answer turns right (the window recalculates its variables and columns).
    std::function<void()> OnRightAnswer;

    // The student's answer and the expected value as texts; each change compares again.
    // A locked frame takes no more typing.
    void SetValueText(const QString &text);
    void SetCheckText(const QString &text);
    QString ValueText() const { return m_value; }
    QString CheckText() const { return m_check; }

    tCheckColour Colour() const { return m_colour; }
    bool IsRight() const { return m_colour == tCheckColour::Lime; }
    bool Enabled() const { return !IsRight(); }

    // A precision text from the template; one that is no number leaves it unchanged.
    void SetPrecisionText(const QString &text);

    // What a double-click on the caption shows: the caption followed by the expected value.
    QString HintText() const { return Caption + m_check; }

private:
    void compare();

    QString m_value, m_check;
    tCheckColour m_colour = tCheckColour::Silver;
};

// A number typed with "." or "," as its decimal point; false for anything else.
bool ReadCheckNumber(const QString &text, double &value);
