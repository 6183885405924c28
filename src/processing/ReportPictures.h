#pragma once
// The pictures a window prepared for the report, in the order they were first taken, each
// with its caption. The processing window keeps such a list; the report editor inserts
// its entries.
#include <QImage>
#include <QString>

class tReportPictureList
{
public:
    virtual ~tReportPictureList() = default;
    virtual int ReportPictureCount() const = 0;
    virtual QString ReportPictureCaption(int index) const = 0;
    virtual QImage ReportPicture(int index) const = 0;
};
