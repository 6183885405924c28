#include "measure/MarkerNotice.h"

#include <QCoreApplication>

MarkerMovedEvent::MarkerMovedEvent(int message, int tag, QObject *marker)
    : AppMessageEvent(message, tag, 0), m_marker(marker)
{
}

bool PostMarkerMoved(int message, int tag, QObject *marker)
{
    // The receiver lives on the user-interface thread, like the windows that post.
    QObject *receiver = AppMessageReceiver();
    if (!receiver)
        return false;
    QCoreApplication::postEvent(receiver, new MarkerMovedEvent(message, tag, marker));
    return true;
}
