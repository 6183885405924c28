#pragma once
// What the two-temperature window computes without the window: the completion of the
// processing table of the heat-exchange work, the read-out legends and the text export.
#include <QString>
#include <QStringList>

class RecordTable;
class XYDataSeries;

// Fields of the heat-exchange work's processing table, by position.
namespace TwoTemperatureField
{
constexpr int T1 = 2, T2 = 3, Difference = 4, DeltaT1 = 5, DeltaT2 = 6;
constexpr int Count = 7;
} // namespace TwoTemperatureField

// Completes every record from the first: the smaller temperature goes to t1, the larger to
// t2, their difference to field 4 and each temperature's change since the previous record
// to fields 5 and 6 (empty on the first record). A record missing a temperature gets no
// difference, and no change where it or the previous record misses that temperature. The
// views stay quiet, the after-post and after-delete events are detached and the current
// record is kept meanwhile; all of it comes back, and the after-post event runs once, also
// when a step fails (the error then passes on). A table with fewer than seven fields is
// left alone.
void FillTwoTemperatureTable(RecordTable &table);

// Legend of curve 1 or 2 for its temperature at the picked point and the marker distance.
QString TwoTemperatureLegend(int curve, double t, double distance);

// "t, с", "t1, °C", "t2, °C", then the rows up to the shorter curve.
QStringList TwoTemperatureExportLines(const XYDataSeries &line0, const XYDataSeries &line1);
