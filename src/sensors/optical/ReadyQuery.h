#pragma once
// The readiness query of the optical and volume sensors: "READY=?" with a one-byte answer
// that arrives inside the sending call. An answer the handler never sees (no answer, an
// error reply, a time-out; the relay has shown its error) ends the query as not ready.
#include <QString>

class TfmMeasureMDI;

// Sets the window's ready state to -1, asks the sensor and returns whether the state then
// is above 0; a state still below 0 becomes 0.
bool AskReady(TfmMeasureMDI &window);
// The state an answer gives when it must begin with "Y": 1, else 0.
int ReadyStateOfYesReply(const QString &reply);
// Whether a device date (day.month.year) is 28.09.2018 or later: those sensors answer
// READY=?; older ones, and dates that do not read as such, are not asked.
bool DateAsksReady(const QString &date);
