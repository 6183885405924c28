/*
 * Reads the catalogue file, decodes it from CP1251, and for each "number=path" line resolves the
 * path against the folder and reads that scenario into one shared catalogue. An unreadable
 * catalogue file throws, while scenario errors go to the handler.
 */
#include "catalogue/CatalogueFile.h"

#include "catalogue/ScenarioReader.h"
#include "core/Exceptions.h"
#include "platform/SmallFile.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace CatalogueFile
{

QString ResolvePath(const QString &folder, const QString &path)
{
    QString local = path;
    // Backslashes become slashes before the absolute test, so "scenario\012scn.ini" under folder
    // "/opt/lab" becomes "/opt/lab/scenario/012scn.ini".
    local.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(local))
        return QDir::cleanPath(local);
    return QDir::cleanPath(folder + u'/' + local);
}

tExperimentCatalogue Load(const QString &folder, const QString &fileName, const ErrorHandler &onError)
{
    const QString path = folder + u'/' + fileName;
    QByteArray bytes;
    QString error;
    if (!ReadSmallFile(path, SmallFileLimit::Text, bytes, &error))
        throw EFOpenError(error);
    const QString text = FromCp1251(bytes);

    tExperimentCatalogue catalogue;
    // "\r\n" is listed first, so a CRLF ending counts as one break and does not produce an empty
    // line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : text.split(lineEnd)) {
        const qsizetype eq = line.indexOf(u'=');
        int number = -1;
        if (eq < 0 || !ParseDecimalInt(line.left(eq), &number) || number == -1)
            continue;
        const QString scenario = ResolvePath(folder, line.mid(eq + 1).trimmed());
        if (!QFileInfo(scenario).isFile())
            continue;
        const QString error = ScenarioReader::ReadScenario(catalogue, number, scenario);
        if (!error.isEmpty() && onError)
            onError(error);
    }
    return catalogue;
}

} // namespace CatalogueFile
