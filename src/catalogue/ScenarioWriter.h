#pragma once
// Writing work records as scenario files, so that ScenarioReader reads them back into
// equal records. The file is written anew, in code page 1251 with CR LF line ends:
// [General] (ID, ParentID, Name, Visible, SensorCount), the name=value sections that hold
// lines (Measure, Process, SourceData, TempData, Table, Statistic), then per sensor
// [Sensor<i>] (ID, Name, AltSensor, Freq, FormatX, MinX, MaxX, FormatY, Min, Max),
// [Sensor<i>_Params] and the sections of its alternatives.
//
// Values that the ini reader would change (blanks at either end, enclosing quotes) are
// written in quotes, which the reader strips. Section lines that no ini file can hold
// (no "=", a name with blanks at either end or starting with ";" or "[") are refused.
#include "catalogue/MyExperiment.h"

#include <QString>

class IniFile;

namespace ScenarioWriter
{

// The text of the scenario file of a work (lines joined with CR LF).
// Throws Exception for a line that cannot be written.
QString ScenarioText(const tMyExperiment &work);

// Writes the file; throws EFCreateError when it cannot be written and Exception for a
// line that cannot be written. The folder must exist.
void WriteScenarioFile(const tMyExperiment &work, const QString &path);

// The scenario file name of a work number: "scenario/" and the number with at least
// three digits, then "scn.ini" ("scenario/007scn.ini"), relative to the program's folder.
QString ScenarioFileName(int number);

// Writes every line of the list into the section of an open scenario file: an existing
// key is overwritten in place, a new one is added. A name the list holds more than once
// writes its lines in turn over the lines of that name in the file, so a repeated name
// keeps each of its lines and the value a lookup finds. Throws IniFileError on a failed
// write.
void WriteSection(IniFile &ini, const QString &section, const tNameValueList &lines);

// A real as the shortest text that reads back to the same double ("." as separator).
QString RealText(double value);

} // namespace ScenarioWriter
