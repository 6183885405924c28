#pragma once
// The counts of a work's processing template (charts, columns, footers, functions, check
// frames, preset rows, list entries) drive loops that build the processing window and its
// set-up dialog. A count beyond what the set-up editor writes, or beyond what any work can
// use, can only come from a damaged file, and would stall the program.
#include <QString>

class tMyExperiment;

// Most items a count may make where an item needs no keys of its own: a preset row without
// its data line is an empty row to fill in, a check frame, a curve type or a linearization
// formula without its lines takes empty values. Classroom works hold a few of each; this
// many check frames, the dearest of these items, still build in well under a second and a
// few tens of megabytes.
constexpr int kMaxTemplateItems = 1000;

// Empty when every count the readers take from the work's [Process], [Table] and
// [Statistic] is within its bound; otherwise the user's message naming the work, the section
// and the key.
QString DamagedTemplateCount(const tMyExperiment &work);

// Throws Exception with that message, after writing it to the program log.
void CheckTemplateCounts(const tMyExperiment &work);
