#pragma once
// The notice that a window's marker moved (AppMsg::MarkerMoved for the yellow "line"
// marker, AppMsg::MarkerMoved2 for the others): wParam is the sending window's Tag, lParam
// 0, and the marker itself travels as a guarded pointer, so a receiver that handles the
// notice after the marker or its window is gone finds null instead of a dangling pointer.
#include "platform/AppMessage.h"

#include <QPointer>

class LineMarker;

class MarkerMovedEvent : public AppMessageEvent
{
public:
    MarkerMovedEvent(int message, int tag, QObject *marker);
    // The marker, or null when it no longer exists.
    QObject *Marker() const { return m_marker.data(); }

    // The marker carried by a posted application message; null for other messages and
    // for a marker that is gone.
    static LineMarker *MarkerOf(const AppMessageEvent &event);

private:
    QPointer<QObject> m_marker;
};

// Posts the notice to the application window; false when there is none.
bool PostMarkerMoved(int message, int tag, QObject *marker);
