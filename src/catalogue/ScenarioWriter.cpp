#include "catalogue/ScenarioWriter.h"

#include "core/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <QLocale>
#include "platform/ReplaceFile.h"

namespace ScenarioWriter
{

namespace
{

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A value as the ini reader gets it back: blanks around it and one pair of enclosing
// quotes are stripped on reading, so such values go in quotes.
QString valueText(const QString &value)
{
    if (value.isEmpty())
        return value;
    const bool blankAtEnd = isBlank(value.front()) || isBlank(value.back());
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                        value.back() == value.front();
    return blankAtEnd || quoted ? u'"' + value + u'"' : value;
}

void checkName(const QString &name, const QString &section)
{
    const QString trimmed = name.trimmed();
    if (name.isEmpty() || trimmed != name || name.startsWith(u';') || name.startsWith(u'['))
        throw Exception(
            QStringLiteral("The line name \"%1\" of section [%2] cannot be written to a scenario file.")
                .arg(name, section));
}

class SectionText
{
public:
    void Begin(const QString &section)
    {
        if (!m_lines.isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + section + u']');
        m_section = section;
    }
    void Key(const QString &name, const QString &value)
    {
        checkName(name, m_section);
        m_lines.append(name + u'=' + valueText(value));
    }
    void Lines(const QString &section, const tNameValueList &list)
    {
        if (list.IsEmpty())
            return;
        Begin(section);
        for (int i = 0; i < list.Count(); ++i) {
            if (!list.Line(i).contains(u'='))
                throw Exception(QStringLiteral("The line \"%1\" of section [%2] has no \"=\".")
                                    .arg(list.Line(i), section));
            Key(list.Name(i), list.ValueAt(i));
        }
    }
    QString Text() const { return m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

private:
    QStringList m_lines;
    QString m_section;
};

void sensorSection(SectionText &text, const QString &section, const tMySensor &sensor,
                   const QString &altSection)
{
    // The keys in the order a measurement window writes its own section.
    text.Begin(section);
    text.Key(QStringLiteral("ID"), QString::number(sensor.ID));
    text.Key(QStringLiteral("Name"), sensor.Name);
    if (!altSection.isEmpty())
        text.Key(QStringLiteral("AltSensor"), altSection);
    text.Key(QStringLiteral("Freq"), QString::number(sensor.Freq));
    text.Key(QStringLiteral("FormatX"), sensor.FormatX);
    text.Key(QStringLiteral("MinX"), RealText(sensor.MinX));
    text.Key(QStringLiteral("MaxX"), RealText(sensor.MaxX));
    text.Key(QStringLiteral("FormatY"), sensor.FormatY);
    text.Key(QStringLiteral("Min"), RealText(sensor.Min));
    text.Key(QStringLiteral("Max"), RealText(sensor.Max));
    text.Lines(section + QStringLiteral("_Params"), sensor.Params);
}

// Names the sections of the alternatives. The reader follows AltSensor through section
// names and stops at a name met before in the chain as a section or a model code, so an
// alternative keeps the name its predecessor's AltSensor gives unless that name is
// missing, would close the chain early or is taken by another section of the file; then
// it gets one of the form "Sensor0_Alt1".
class AlternativeNames
{
public:
    explicit AlternativeNames(const tMyExperiment &work)
    {
        for (const char *name :
             {"General", "Measure", "Process", "Table", "Statistic", "SourceData", "TempData"})
            m_reserved.append(QString::fromLatin1(name));
        for (std::size_t i = 0; i < work.Sensors.size(); ++i) {
            m_reserved.append(QStringLiteral("Sensor%1").arg(i));
            m_reserved.append(QStringLiteral("Sensor%1_Params").arg(i));
        }
    }

    // The section names of the sensor's alternatives, in chain order.
    QStringList Names(const QString &section, const tMySensor &sensor)
    {
        QStringList names;
        QStringList chain{section, sensor.Name};
        QString next = sensor.AltSensor;
        for (std::size_t k = 0; k < sensor.Alternatives.size(); ++k) {
            const tMySensor &alternative = sensor.Alternatives[k];
            QString name = next;
            if (!usable(name, chain)) {
                int suffix = int(k) + 1;
                do
                    name = QStringLiteral("%1_Alt%2").arg(section).arg(suffix++);
                while (!usable(name, chain));
            }
            names.append(name);
            chain.append(name);
            chain.append(alternative.Name);
            m_written.append(name);
            m_written.append(name + QStringLiteral("_Params"));
            next = alternative.AltSensor;
        }
        return names;
    }

private:
    bool usable(const QString &name, const QStringList &chain) const
    {
        return !name.isEmpty() && !name.contains(u']') && name.trimmed() == name &&
               !chain.contains(name, Qt::CaseInsensitive) &&
               !m_reserved.contains(name, Qt::CaseInsensitive) &&
               !m_written.contains(name, Qt::CaseInsensitive);
    }

    QStringList m_reserved;
    QStringList m_written;
};

} // namespace

QString RealText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString ScenarioText(const tMyExperiment &work)
{
    SectionText text;
    AlternativeNames alternativeNames(work);
    // Sections and keys in the order the scenario editor writes them; an empty title
    // is left out, as the editor leaves it out.
    text.Begin(QStringLiteral("General"));
    text.Key(QStringLiteral("ID"), QString::number(work.ID));
    text.Key(QStringLiteral("ParentID"), QString::number(work.ParentID));
    if (!work.Name.isEmpty())
        text.Key(QStringLiteral("Name"), work.Name);
    text.Key(QStringLiteral("Visible"), work.Visible ? QStringLiteral("1") : QStringLiteral("0"));
    text.Key(QStringLiteral("SensorCount"), QString::number(work.Sensors.size()));
    text.Lines(QStringLiteral("Measure"), work.Measure);
    text.Lines(QStringLiteral("Process"), work.Process);
    text.Lines(QStringLiteral("SourceData"), work.SourceData);
    text.Lines(QStringLiteral("TempData"), work.TempData);
    text.Lines(QStringLiteral("Table"), work.Table);
    text.Lines(QStringLiteral("Statistic"), work.Statistic);
    for (std::size_t i = 0; i < work.Sensors.size(); ++i) {
        const tMySensor &sensor = work.Sensors[i];
        const QString section = QStringLiteral("Sensor%1").arg(i);
        const QStringList alternatives = alternativeNames.Names(section, sensor);
        sensorSection(text, section, sensor, alternatives.value(0));
        for (int k = 0; k < alternatives.size(); ++k) {
            // An alternative has no alternatives of its own; its AltSensor only links
            // the chain on.
            tMySensor alternative = sensor.Alternatives[std::size_t(k)];
            alternative.Alternatives.clear();
            sensorSection(text, alternatives[k], alternative, alternatives.value(k + 1));
        }
    }
    return text.Text();
}

void WriteScenarioFile(const tMyExperiment &work, const QString &path)
{
    const QString text = ScenarioText(work);
    const QByteArray bytes = ToCp1251(text);
    if (FromCp1251(bytes) != text)
        throw Exception(QStringLiteral("The work \"%1\" holds characters that code page 1251 cannot hold.")
                            .arg(work.Name));
    QString error;
    if (!WriteFileReplacing(path, bytes, &error))
        throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, error));
}

QString ScenarioFileName(int number)
{
    return QStringLiteral("scenario/%1scn.ini").arg(number, 3, 10, QLatin1Char('0'));
}

void WriteSection(IniFile &ini, const QString &section, const tNameValueList &lines)
{
    QStringList text;
    for (int i = 0; i < lines.Count(); ++i)
        text.append(lines.Name(i) + u'=' + valueText(lines.ValueAt(i)));
    ini.writeSectionLines(section, text);
}

} // namespace ScenarioWriter
