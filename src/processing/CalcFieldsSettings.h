#pragma once
// The field settings and preset rows a template gives a data set: "Data<i>" rows (as many
// as the data set's Tag says) appended as records, and for every field n its
// "Field<n>_DisplayLabel", "_DefaultExpression", "_ReadOnly", "_DisplayFormat" and
// "_Visible" keys. The lines are the template section's "name=value" lines.
#include "processing/RecordTable.h"

#include <QStringList>

// Comma-separated items, an item in double quotes keeping its commas ("" inside for one ").
QStringList SplitPresetRow(const QString &text);

// Runs on an empty, open data set, with "." as the decimal separator and the controls
// disabled for the duration; a preset value that does not fit its field raises the
// conversion error (the record stays unposted and is cancelled).
void ApplyTableSettings(RecordTable &table, const QStringList &lines);

// New records: every null field with a default expression takes that text.
void ApplyDefaultExpressions(RecordTable &table);
