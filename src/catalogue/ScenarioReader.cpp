/*
 * Loads one work from a scenario file into the catalogue: General gives its placement, visibility
 * and sensor count, six whole sections become its option lists, and each Sensor<i> section
 * together with its AltSensor chain becomes one sensor. Failures are caught and returned as
 * message text, and an empty string means success. The catalogue entry is taken before anything
 * below can fail, so a failure can leave it partly filled.
 */
#include "catalogue/ScenarioReader.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "platform/IniFile.h"

#include <QSet>

namespace ScenarioReader
{

namespace
{

void readReal(const tNameValueList &lines, const QString &name, double &field)
{
    // An unparsable or missing value keeps the field's default, for example MaxX stays 20.
    double value = 0;
    if (TryStrToFloatLocal(lines.Value(name), value))
        field = value;
}

QString circularLink(int number)
{
    return QStringLiteral("Experiment %1 error: Circular link detected!").arg(number);
}

tMySensor readSensor(const IniSections &ini, const QString &section)
{
    tMySensor sensor;
    const tNameValueList lines(ini.lines(section));
    sensor.Name = lines.Value(QStringLiteral("Name"));
    sensor.AltSensor = lines.Value(QStringLiteral("AltSensor"));
    sensor.ID = lines.IntValue(QStringLiteral("ID"), -1);
    // Freq and the formats are read only when their names appear, so a FormatX line with an empty
    // value replaces the default with an empty format, while an unparsable Freq falls back to
    // 10000.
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
    // Params come from the companion section named after this one, such as Sensor0_Params for
    // Sensor0.
    sensor.Params = tNameValueList(ini.lines(section + QStringLiteral("_Params")));
    return sensor;
}

// Reads the chain of alternatives that the sensor's AltSensor starts. The chain ends
// when an AltSensor is empty; it is circular when an AltSensor names a model code or a
// section already read in it. Sections and names already read are kept in sets, so a
// chain costs time in proportion to its length.
void readAlternatives(const IniSections &ini, int number, const QString &section, tMySensor &sensor)
{
    // Both sets start with the first entry, so an AltSensor naming its own section or its own
    // model code is caught at once. Example: Sensor0 links to Sensor5, which links back to
    // Sensor0, so the second pass finds Sensor0 among the sections and throws.
    QSet<QString> modelCodes{IniSections::Key(sensor.Name)};
    QSet<QString> sections{IniSections::Key(section)};
    QString link = sensor.AltSensor;
    while (!link.isEmpty()) {
        const QString linkKey = IniSections::Key(link);
        if (modelCodes.contains(linkKey) || sections.contains(linkKey))
            throw Exception(circularLink(number));
        tMySensor alternative = readSensor(ini, link);
        modelCodes.insert(IniSections::Key(alternative.Name));
        sections.insert(linkKey);
        link = alternative.AltSensor;
        // The chain is flattened into the first sensor's list in chain order, and each
        // alternative's own Alternatives stays empty.
        sensor.Alternatives.push_back(std::move(alternative));
    }
}

} // namespace

tMySensor ReadSensorSection(const IniFile *ini, const QString &section)
{
    // A missing ini is reported by throwing, not by returning a default sensor.
    if (!ini)
        throw Exception(QStringLiteral("Experiment error!"));
    return readSensor(IniSections(*ini), section);
}

QString ReadScenario(tExperimentCatalogue &catalogue, int number, const QString &path)
{
    try {
        // The file is split into sections once; every section is then found by name.
        const IniSections ini{IniFile(path)};
        const auto whole = [&ini](const char *section) {
            return tNameValueList(ini.lines(QString::fromLatin1(section)));
        };
        const tNameValueList general = whole("General");

        tMyExperiment &work = catalogue.Put(number);
        work.ParentID = general.IntValue(QStringLiteral("ParentID"), -1);
        work.Name = general.Value(QStringLiteral("Name"));
        // Only the value 1 makes the work visible; a missing or non-numeric value counts as 1,
        // while 0 or 2 hides it.
        work.Visible = general.IntValue(QStringLiteral("Visible"), 1) == 1;
        // A missing SensorCount gives -1, and the loop below then reads no sensors.
        const int sensorCount = general.IntValue(QStringLiteral("SensorCount"), -1);

        work.SourceData = whole("SourceData");
        work.TempData = whole("TempData");
        work.Measure = whole("Measure");
        work.Process = whole("Process");
        work.Table = whole("Table");
        work.Statistic = whole("Statistic");

        // Only counts above kMaxSensorCount are rejected, and only after the option lists have
        // already been stored in the entry.
        if (sensorCount > kMaxSensorCount)
            throw Exception(QStringLiteral("Experiment %1 error: SensorCount %2 is more than %3!")
                                .arg(number)
                                .arg(sensorCount)
                                .arg(kMaxSensorCount));
        for (int i = 0; i < sensorCount; ++i) {
            // SensorCount=2 reads the sections Sensor0 and Sensor1, in that order.
            const QString section = QStringLiteral("Sensor%1").arg(i);
            tMySensor sensor = readSensor(ini, section);
            readAlternatives(ini, number, section, sensor);
            work.Sensors.push_back(std::move(sensor));
        }
    } catch (const Exception &e) {
        // The message becomes the result; any exception type not caught here still propagates to
        // the caller.
        return e.message();
    } catch (const IniFileError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    return QString();
}

} // namespace ScenarioReader
