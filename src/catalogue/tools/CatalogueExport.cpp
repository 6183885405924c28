// catalogue-export FOLDER: writes the built-in works as FOLDER/experiments.txt and one
// scenario file per work in FOLDER/scenario/, the files the program ships beside itself.
#include "catalogue/BuiltinCatalogue.h"
#include "catalogue/ScenarioWriter.h"
#include "core/Exceptions.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: catalogue-export FOLDER\n");
        return 2;
    }
    const QDir folder(args[1]);
    try {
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
        if (!file.open(QIODevice::WriteOnly) || file.write(ToCp1251(list)) < 0 || !file.commit())
            throw EFCreateError(QStringLiteral("Cannot write \"%1\". %2").arg(file.fileName(), file.errorString()));
        std::printf("%d works written to %s\n", catalogue.Count(), qPrintable(folder.absolutePath()));
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
