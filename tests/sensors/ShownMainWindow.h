#pragma once
// Shows the main window of a relayed sensor so that its windows are laid out and their plots
// map pixels to values, without the start-up reconnection that showing it schedules (which
// would make the sensor windows anew).
#include "sensors/RelayedSensor.h"

#include <QTimer>

inline void ShowMainWindow(RelayedSensor &sensor)
{
    sensor.main->show();
    sensor.main->Timer(QStringLiteral("tmStartup"))->stop();
}
