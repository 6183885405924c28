// catalogue-export FOLDER
//     writes the built-in works as FOLDER/experiments.txt and one scenario file per work
//     in FOLDER/scenario/, the files the program ships beside itself.
// catalogue-export --print FOLDER
//     prints, as UTF-8, what the program reads from FOLDER/experiments.txt and the
//     scenario files it lists, so that another ini reader can be compared with it.
#include "catalogue/BuiltinCatalogue.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/ScenarioWriter.h"
#include "core/Exceptions.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

namespace
{

// Writes each built-in work to its own scenario file, then one id=file line per work, with CRLF
// endings and in CP1251. A failure throws, and scenario files already written stay where they are.
void exportBuiltin(const QDir &folder)
{
    // mkpath also creates the target folder when it is missing, and it succeeds when scenario
    // already exists.
    if (!folder.mkpath(QStringLiteral("scenario")))
        throw Exception(QStringLiteral("Cannot create the folder \"%1\".").arg(folder.filePath("scenario")));
    tExperimentCatalogue catalogue;
    FillBuiltinCatalogue(catalogue);
    QString list;
    for (const auto &[id, work] : catalogue) {
        const QString name = ScenarioWriter::ScenarioFileName(id);
        ScenarioWriter::WriteScenarioFile(work, folder.filePath(name));
        list += QStringLiteral("%1=%2\r\n").arg(id).arg(name);
    }
    QSaveFile file(folder.filePath(QStringLiteral("experiments.txt")));
    // The three steps short-circuit, so a failed open or write skips commit. The QSaveFile
    // destructor then discards its temporary file, which leaves any older experiments.txt as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(ToCp1251(list)) < 0 || !file.commit())
        throw EFCreateError(
            QStringLiteral("Cannot write \"%1\". %2").arg(file.fileName(), file.errorString()));
    std::printf("%d works written to %s\n", catalogue.Count(), qPrintable(folder.absolutePath()));
}

// "[id section]" followed by the section's name=value lines as the program holds them.
void printList(QString &out, int id, const QString &section, const tNameValueList &list)
{
    out += QStringLiteral("[%1 %2]\n").arg(id).arg(section);
    for (const QString &line : list.Lines())
        out += line + u'\n';
}

// Reals go through ScenarioWriter::RealText, so --print renders numbers the same way the exporter
// writes them.
void printSensor(QString &out, int id, const QString &section, const tMySensor &sensor)
{
    printList(out, id, section,
              {"ID=" + QString::number(sensor.ID), "Name=" + sensor.Name,
               "Freq=" + QString::number(sensor.Freq), "FormatX=" + sensor.FormatX,
               "MinX=" + ScenarioWriter::RealText(sensor.MinX),
               "MaxX=" + ScenarioWriter::RealText(sensor.MaxX), "FormatY=" + sensor.FormatY,
               "Min=" + ScenarioWriter::RealText(sensor.Min), "Max=" + ScenarioWriter::RealText(sensor.Max)});
    printList(out, id, section + QStringLiteral("_Params"), sensor.Params);
}

// Loads the list and scenarios through the program's own loader. Any problem it reports becomes an
// Exception, which main prints. The whole text is built before output, so a failed load prints
// nothing on stdout.
void printCatalogue(const QString &folder)
{
    QString out;
    const tExperimentCatalogue catalogue = CatalogueFile::Load(
        folder, QStringLiteral("experiments.txt"), [](const QString &message) { throw Exception(message); });
    for (const auto &[id, work] : catalogue) {
        printList(out, id, QStringLiteral("General"),
                  {"ParentID=" + QString::number(work.ParentID), "Name=" + work.Name,
                   QStringLiteral("Visible=%1").arg(work.Visible ? 1 : 0),
                   "SensorCount=" + QString::number(work.Sensors.size())});
        printList(out, id, QStringLiteral("Measure"), work.Measure);
        printList(out, id, QStringLiteral("Process"), work.Process);
        printList(out, id, QStringLiteral("Table"), work.Table);
        printList(out, id, QStringLiteral("Statistic"), work.Statistic);
        printList(out, id, QStringLiteral("SourceData"), work.SourceData);
        printList(out, id, QStringLiteral("TempData"), work.TempData);
        // Sensor sections are numbered from 0 in the work's order, so two sensors give Sensor0 and
        // Sensor1, matching SensorCount=2.
        for (std::size_t i = 0; i < work.Sensors.size(); ++i)
            printSensor(out, id, QStringLiteral("Sensor%1").arg(i), work.Sensors[i]);
    }
    // The output is UTF-8 whatever the system locale, so two readers' outputs can be compared byte
    // for byte.
    std::fputs(out.toUtf8().constData(), stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        // An argument starting with '-' is never taken as a folder, so a mistyped switch gets the
        // usage text instead of creating a folder by that name.
        if (args.size() == 2 && !args[1].startsWith(u'-'))
            exportBuiltin(QDir(args[1]));
        else if (args.size() == 3 && args[1] == QLatin1String("--print"))
            printCatalogue(args[2]);
        else {
            std::fprintf(stderr, "usage: catalogue-export FOLDER | catalogue-export --print FOLDER\n");
            // Exit codes are 0 for success, 1 when an Exception was raised and 2 for wrong
            // arguments.
            return 2;
        }
    } catch (const Exception &e) {
        // Errors use the local 8-bit encoding for the terminal, unlike the UTF-8 that --print
        // writes.
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
