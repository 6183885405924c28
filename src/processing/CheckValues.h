#pragma once
// The check frames' side of the calculations: the expected values written into the frames
// from their formulas, and whether a formula column still waits for a frame's answer.
#include "processing/CheckFrames.h"

#include <QList>
#include <QString>

// For every frame whose formula checks over `variables` and that is not right yet, its
// expected value becomes the formula's value in the general form with ".". Nothing while
// the check panel is hidden.
void UpdateCheckValues(const QString &variables, const QList<tProcessCheck *> &frames, bool panelShown);

// Whether the column `field` waits: the last frame linked to that column decides, and it
// waits until its answer is right.
bool ColumnWaitsForCheck(const QList<tProcessCheck *> &frames, int field);
