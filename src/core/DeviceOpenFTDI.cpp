// The FTDI open of tDevice. Until the FTDI link exists every open of an FTDI device fails.
#include "core/Device.h"

#include "core/Exceptions.h"

void tDevice::OpenFTDI(const QString &, tSettings *)
{
    throw Exception(QStringLiteral("??? Библиотека доступа через интерфейс FTDI не загружена!"));
}
