#pragma once
// The input box lives with the other platform dialogs, where the model windows reach it too.
#include "platform/widgets/InputQuery.h"
