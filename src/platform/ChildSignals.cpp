/*
 * findChildren searches recursively, so grandchildren are disconnected too.
 */
#include "platform/ChildSignals.h"

#include <QObject>

void DisconnectChildSignals(QObject *owner)
{
    for (QObject *child : owner->findChildren<QObject *>())
        child->disconnect(owner);
}
