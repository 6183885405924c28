#pragma once
// The marker a marker notice carries, or null for another notice or a marker that is gone.
class AppMessageEvent;
class LineMarker;

LineMarker *NoticeMarker(const AppMessageEvent &message);
