#pragma once
// The standard input box lives with the other widgets every layer may show.
#include "platform/widgets/InputQuery.h"
