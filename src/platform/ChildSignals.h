#pragma once
// A widget's base destructor hides and deletes its children when only a QWidget is left of
// it; a child that signals then (a header resized, a page changed, an editor that loses the
// focus) would run a slot of a half-destroyed object. A class whose slots listen to its
// children calls this first thing in its destructor.
class QObject;

// Disconnects every signal of the owner's descendants from the owner (member slots and
// functors with the owner as their context).
void DisconnectChildSignals(QObject *owner);
