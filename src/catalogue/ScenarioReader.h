#pragma once
// Reading scenario files (ini form, code page 1251) into work records.
//
// [General]        ParentID, Name, Visible, SensorCount
// [Measure] [Process] [Table] [Statistic] [SourceData] [TempData]   read whole
// [Sensor<i>]      i = 0..SensorCount-1: Name, AltSensor, ID, Freq, FormatX, FormatY,
//                  Min, Max, MinX, MaxX; [Sensor<i>_Params] read whole
// AltSensor names the section of the first alternative sensor, whose own AltSensor
// names the next, until one is empty.
#include "catalogue/ExperimentCatalogue.h"

#include <QString>

class IniFile;

namespace ScenarioReader
{

// The sensor entry of one section and its "_Params" section. Does not follow AltSensor.
// Throws Exception("Experiment error!") when given no ini file.
tMySensor ReadSensorSection(const IniFile *ini, const QString &section);

// Replaces the record of the work number in the catalogue with what the file describes.
// Never throws: returns the message of the error that ended the reading, or an empty
// text. After an error the record keeps what was read before it (its general values,
// its lists and the sensors completed before the failing one).
QString ReadScenario(tExperimentCatalogue &catalogue, int number, const QString &path);

// More sensor sections than this in one work is taken for a damaged file.
constexpr int kMaxSensorCount = 1024;

} // namespace ScenarioReader
