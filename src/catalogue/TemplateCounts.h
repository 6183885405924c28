#pragma once
// The counts of a work's processing template (charts, columns, footers, functions, check
// frames, preset rows, list entries) drive loops that build the processing window and its
// set-up dialog. A count beyond what the set-up editor writes, or beyond the lines its
// section holds, can only come from a damaged file, and would stall the program.
#include <QString>

class tMyExperiment;

// Empty when every count of the work's [Process], [Table] and [Statistic] is within its
// bound; otherwise the user's message naming the work, the section and the key.
QString DamagedTemplateCount(const tMyExperiment &work);

// Throws Exception with that message, after writing it to the program log.
void CheckTemplateCounts(const tMyExperiment &work);
