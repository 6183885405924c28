#include "shell/NoticeMarker.h"

#include "measure/MarkerNotice.h"
#include "platform/plot/LineMarker.h"

LineMarker *NoticeMarker(const AppMessageEvent &message)
{
    // Only a guarded marker is taken: a bare number is never read as an object.
    const auto *notice = dynamic_cast<const MarkerMovedEvent *>(&message);
    return notice ? qobject_cast<LineMarker *>(notice->Marker()) : nullptr;
}
