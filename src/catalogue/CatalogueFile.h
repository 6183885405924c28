#pragma once
// The catalogue file: lines of a work number, "=" and the path of the work's scenario
// file ("12=scenario/012scn.ini"). Relative paths are taken from the program's folder,
// never from the current directory; "\" separates folders as well as "/".
#include "catalogue/ExperimentCatalogue.h"

#include <QString>
#include <functional>

namespace CatalogueFile
{

// Called once for each scenario file whose reading ended with an error, with the message.
using ErrorHandler = std::function<void(const QString &message)>;

// Reads the catalogue file (folder + "/" + fileName) and the scenario files it lists into
// a new catalogue. Lines whose number is not an integer or is -1, or whose scenario file
// does not exist, are skipped; a later line of a number replaces the earlier work.
// Throws EFOpenError when the catalogue file cannot be read.
tExperimentCatalogue Load(const QString &folder, const QString &fileName, const ErrorHandler &onError);

// A path of the catalogue file as a path on this system: relative ones from the folder.
QString ResolvePath(const QString &folder, const QString &path);

} // namespace CatalogueFile
