#pragma once
// The tests' libWCHBLEDLL.so: the BLE client functions over emulated devices, each serving
// one emulator engine (the older protocol form by default). Written bytes go to the engine;
// its answers and its measurement stream come back as notifications of MTU - 3 bytes at
// most, delivered from a thread of the stand-in, as a real library delivers them. The
// program binds it through its ordinary binding code; tests reach the control functions
// below by name in the same loaded library.
#include "platform/blelib/BleApi.h"

#include <cstdint>

namespace emu {
class SensorEmulator;
}

// One characteristic write the program made.
struct BleStandInWrite {
    uint16_t service;
    uint16_t characteristic;
    uint8_t withResponse;
    uint32_t length;
};

extern "C" {
// Forgets every device (open handles become invalid); the adapter is present and on.
void BleStandIn_Reset();
void BleStandIn_SetAdapter(int on, int lowEnergy);
// Adds a device: service 0xFFE0 with characteristic 0xFFE1 (write and notify), MTU 23.
// The engine belongs to the stand-in.
emu::SensorEmulator *BleStandIn_AddDevice(const char *name, const char *id);
// The MTU reported for the device, or the status its query fails with.
void BleStandIn_SetMtu(const char *id, uint16_t mtu, uint8_t status);
// Replaces the device's services by one service with these characteristics.
void BleStandIn_SetService(const char *id, uint16_t service, const uint16_t *characteristics,
                           const uint32_t *actions, int count);
// From the write numbered `afterWrites` (0: the next one) on, writes fail with `status`.
void BleStandIn_FailWrites(const char *id, int afterWrites, uint8_t status);
// The writes made so far: returns their number and copies up to `room` of them.
int BleStandIn_GetWrites(const char *id, BleStandInWrite *writes, int room);
// Sends bytes as one notification from the stand-in's thread.
void BleStandIn_Notify(const char *id, const uint8_t *data, uint32_t length);
// Holds the engine's answers back this long before they are notified.
void BleStandIn_SetAnswerDelay(const char *id, int milliseconds);
// Notifications delivered so far to a routine of the program.
int BleStandIn_Delivered(const char *id);
}

using PBleStandIn_Reset = decltype(&BleStandIn_Reset);
using PBleStandIn_SetAdapter = decltype(&BleStandIn_SetAdapter);
using PBleStandIn_AddDevice = decltype(&BleStandIn_AddDevice);
using PBleStandIn_SetMtu = decltype(&BleStandIn_SetMtu);
using PBleStandIn_SetService = decltype(&BleStandIn_SetService);
using PBleStandIn_FailWrites = decltype(&BleStandIn_FailWrites);
using PBleStandIn_GetWrites = decltype(&BleStandIn_GetWrites);
using PBleStandIn_Notify = decltype(&BleStandIn_Notify);
using PBleStandIn_SetAnswerDelay = decltype(&BleStandIn_SetAnswerDelay);
using PBleStandIn_Delivered = decltype(&BleStandIn_Delivered);
