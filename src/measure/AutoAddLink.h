#pragma once
// Whether each new point goes to the processing table as soon as it is taken: a processing
// window is open and the current work's option UseAutoAdd is on. The main window answers;
// without an answer nothing is sent.
#include <functional>

using AutoAddQuery = std::function<bool()>;
void SetAutoAddQuery(AutoAddQuery query);
bool AutoAddActive();
