/*
 * Colours a check frame from the answer text and the expected text. Each setter stores its text
 * and calls compare(), which picks Silver, Yellow, Lime or Red. Reaching Lime calls OnRightAnswer,
 * and from then on answer changes are ignored.
 */
#include "processing/CheckFrames.h"

#include "core/Functions.h"
#include "platform/NumberFormat.h"

#include <cmath>

QColor CheckColourValue(tCheckColour colour)
{
    switch (colour) {
    case tCheckColour::Silver:
        return QColor(0xC0, 0xC0, 0xC0);
    case tCheckColour::Yellow:
        return QColor(0xFF, 0xFF, 0x00);
    case tCheckColour::Lime:
        return QColor(0x00, 0xFF, 0x00);
    case tCheckColour::Red:
        break;
    }
    return QColor(0xFF, 0x00, 0x00);
}

bool ReadCheckNumber(const QString &text, double &value)
{
    const DotDecimalSeparator dot;
    QString number = text;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    return TryStrToFloatLocal(number, value);
}

void tProcessCheck::SetValueText(const QString &text)
{
    // Unchanged text returns before compare, so OnRightAnswer does not run twice for the same
    // answer.
    if (IsRight() || text == m_value)
        return;
    m_value = text;
    compare();
}

void tProcessCheck::SetCheckText(const QString &text)
{
    if (text == m_check)
        return;
    m_check = text;
    // Once the frame is Lime, a new expected text is stored but not compared, so the frame stays
    // Lime.
    if (!IsRight())
        compare();
}

void tProcessCheck::SetPrecisionText(const QString &text)
{
    double value = 0.0;
    if (ReadCheckNumber(text, value))
        Precision = value;
}

void tProcessCheck::compare()
{
    if (m_check.isEmpty()) {
        m_colour = tCheckColour::Silver;
        return;
    }
    if (m_value.isEmpty()) {
        m_colour = tCheckColour::Yellow;
        return;
    }
    double answer = 0.0, expected = 0.0;
    // With Precision 0.001, an answer "1,2345" against "1.235" differs by 0.0005 and is Lime; a
    // difference equal to Precision is Red.
    if (ReadCheckNumber(m_value, answer) && ReadCheckNumber(m_check, expected) &&
        std::fabs(answer - expected) < Precision) {
        m_colour = tCheckColour::Lime;
        if (OnRightAnswer)
            OnRightAnswer();
        return;
    }
    m_colour = tCheckColour::Red;
}
