/*
 * Writes the values that check frames' formulas give over the current variables, and tells whether
 * a formula column must wait for a linked frame. Both go by each frame's IsRight state.
 */
#include "processing/CheckValues.h"

#include "platform/NumberFormat.h"
#include "processing/CalcFieldsFormula.h"

void UpdateCheckValues(const QString &variables, const QList<tProcessCheck *> &frames, bool panelShown)
{
    if (!panelShown)
        return;
    for (tProcessCheck *frame : frames) {
        if (frame->IsRight())
            continue;
        // A formula that yields no value leaves the frame's earlier text as it is.
        if (const auto value = FormulaValue(frame->Formula, variables))
            frame->SetCheckText(FloatToStrGeneral(*value, QLatin1Char('.')));
    }
}

bool ColumnWaitsForCheck(const QList<tProcessCheck *> &frames, int field)
{
    // The loop never stops early, so each linked frame overwrites the answer; with no frame linked
    // to the field the result is false.
    bool waits = false;
    for (const tProcessCheck *frame : frames)
        if (frame->LinkedColumn && frame->LinkedField == field)
            waits = !frame->IsRight();
    return waits;
}
