#include "catalogue/ScenarioReader.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "platform/IniFile.h"

#include <QSet>

namespace ScenarioReader
{

namespace
{

tNameValueList readWhole(const IniFile &ini, const QString &section)
{
    return tNameValueList(ini.readSectionLines(section));
}

void readReal(const tNameValueList &lines, const QString &name, double &field)
{
    double value = 0;
    if (TryStrToFloatLocal(lines.Value(name), value))
        field = value;
}

QString circularLink(int number)
{
    return QStringLiteral("Experiment %1 error: Circular link detected!").arg(number);
}

// Reads the chain of alternatives that the sensor's AltSensor starts. The chain ends
// when an AltSensor is empty; it is circular when an AltSensor names a model code or a
// section already read in it.
void readAlternatives(const IniFile &ini, int number, const QString &section, tMySensor &sensor)
{
    QStringList modelCodes{sensor.Name};
    QStringList sections{section};
    const auto seen = [](const QStringList &list, const QString &name) {
        return list.contains(name, Qt::CaseInsensitive);
    };
    QString link = sensor.AltSensor;
    while (!link.isEmpty()) {
        if (seen(modelCodes, link) || seen(sections, link))
            throw Exception(circularLink(number));
        tMySensor alternative = ReadSensorSection(&ini, link);
        modelCodes.append(alternative.Name);
        sections.append(link);
        link = alternative.AltSensor;
        sensor.Alternatives.push_back(std::move(alternative));
    }
}

} // namespace

tMySensor ReadSensorSection(const IniFile *ini, const QString &section)
{
    tMySensor sensor;
    if (!ini)
        throw Exception(QStringLiteral("Experiment error!"));
    const tNameValueList lines = readWhole(*ini, section);
    sensor.Name = lines.Value(QStringLiteral("Name"));
    sensor.AltSensor = lines.Value(QStringLiteral("AltSensor"));
    sensor.ID = lines.IntValue(QStringLiteral("ID"), -1);
    if (lines.HasName(QStringLiteral("Freq")))
        sensor.Freq = lines.IntValue(QStringLiteral("Freq"), 10000);
    if (lines.HasName(QStringLiteral("FormatX")))
        sensor.FormatX = lines.Value(QStringLiteral("FormatX"));
    if (lines.HasName(QStringLiteral("FormatY")))
        sensor.FormatY = lines.Value(QStringLiteral("FormatY"));
    readReal(lines, QStringLiteral("Min"), sensor.Min);
    readReal(lines, QStringLiteral("Max"), sensor.Max);
    readReal(lines, QStringLiteral("MinX"), sensor.MinX);
    readReal(lines, QStringLiteral("MaxX"), sensor.MaxX);
    sensor.Params = readWhole(*ini, section + QStringLiteral("_Params"));
    return sensor;
}

QString ReadScenario(tExperimentCatalogue &catalogue, int number, const QString &path)
{
    try {
        const IniFile ini(path);
        const tNameValueList general = readWhole(ini, QStringLiteral("General"));

        tMyExperiment &work = catalogue.Put(number);
        work.ParentID = general.IntValue(QStringLiteral("ParentID"), -1);
        work.Name = general.Value(QStringLiteral("Name"));
        work.Visible = general.IntValue(QStringLiteral("Visible"), 1) == 1;
        const int sensorCount = general.IntValue(QStringLiteral("SensorCount"), -1);

        work.SourceData = readWhole(ini, QStringLiteral("SourceData"));
        work.TempData = readWhole(ini, QStringLiteral("TempData"));
        work.Measure = readWhole(ini, QStringLiteral("Measure"));
        work.Process = readWhole(ini, QStringLiteral("Process"));
        work.Table = readWhole(ini, QStringLiteral("Table"));
        work.Statistic = readWhole(ini, QStringLiteral("Statistic"));

        if (sensorCount > kMaxSensorCount)
            throw Exception(QStringLiteral("Experiment %1 error: SensorCount %2 is more than %3!")
                                .arg(number)
                                .arg(sensorCount)
                                .arg(kMaxSensorCount));
        for (int i = 0; i < sensorCount; ++i) {
            const QString section = QStringLiteral("Sensor%1").arg(i);
            tMySensor sensor = ReadSensorSection(&ini, section);
            readAlternatives(ini, number, section, sensor);
            work.Sensors.push_back(std::move(sensor));
        }
    } catch (const Exception &e) {
        return e.message();
    } catch (const IniFileError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    return QString();
}

} // namespace ScenarioReader
