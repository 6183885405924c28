// The BLE open of tDevice. Until the BLE link exists every open of a BLE device fails.
#include "core/Device.h"

#include "core/Exceptions.h"

void tDevice::OpenBLE(const QString &, tSettings *)
{
    throw Exception(QStringLiteral("??? Библиотека доступа через интерфейс BLE не загружена!"));
}
