#pragma once
// The illuminance sensor G886: the range window of G881 that opens on its third range and
// takes 180000 as the upper limit of that range, whatever the sensor reports for it.
#include "sensors/models/G881FM.h"

class TfmG886 : public TfmG881
{
    Q_OBJECT
public:
    explicit TfmG886(QWidget *parent = nullptr);

    // The listing, then the third range when the sensor has one.
    void Init() override;
    void OnReply(const QString &command, const QString &reply, bool showErrors) override;
    void OnMinMax(const QString &command, const QString &reply, bool &handled) override;
};
