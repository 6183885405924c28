#include "shell/DeviceSearch.h"

#include "core/Exceptions.h"

QList<DeviceCandidate> tDeviceSearch::BLECandidates()
{
    // The BLE link joins the search with its client library.
    throw Exception(BLELibraryMissingText());
}
