#pragma once
// The savers of data and pictures live with the processing window, which exports too.
#include "processing/DataExport.h"
