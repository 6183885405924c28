#pragma once
// The tests' libftd2xx.so: the D2XX functions over emulated adapters, each serving one
// emulator engine. The program binds it through its ordinary binding code; tests reach the
// control functions below by name in the same loaded library.
//
// An adapter's carrier-detect line follows its engine's protocol form (set for the older
// form, clear for a hub). Reads follow the time-out rules of a serial port and pull the
// engine's streamed output as they need it.
#include "platform/ftd2xx/D2xx.h"

#include <cstdint>

namespace emu
{
class SensorEmulator;
}

// What the program did to one adapter.
struct FtdiStandInLine {
    bool open = false;
    int opens = 0;
    int closes = 0;
    uint32_t baudRate = 0;
    uint8_t byteSize = 0;
    uint8_t parity = 0;
    uint8_t stopBits = 0;
    unsigned rtsControl = 0;
    bool rts = false;
    bool breakOn = false;
    bool breakAtClose = false; // the line was in the break state when it was closed
    bool rtsAtClose = false;
    int latency = -1;
    uint32_t inTransferSize = 0;
    uint32_t outTransferSize = 0;
    FTTIMEOUTS timeouts{};
    int purges = 0;
    uint32_t lastPurgeFlags = 0;
    int writeCalls = 0;
    int readCalls = 0;
    int setCommStateCalls = 0;
};

extern "C" {
// Forgets every adapter (open handles become invalid).
void FtdiStandIn_Reset();
// Adds an adapter at a USB location; the engine (a hub by default) belongs to the stand-in.
emu::SensorEmulator *FtdiStandIn_AddDevice(uint32_t location);
// The next `count` reads (or writes) of the adapter report a driver error.
void FtdiStandIn_FailReads(uint32_t location, int count);
void FtdiStandIn_FailWrites(uint32_t location, int count);
bool FtdiStandIn_GetLine(uint32_t location, FtdiStandInLine *line);
}

using PFtdiStandIn_Reset = decltype(&FtdiStandIn_Reset);
using PFtdiStandIn_AddDevice = decltype(&FtdiStandIn_AddDevice);
using PFtdiStandIn_FailReads = decltype(&FtdiStandIn_FailReads);
using PFtdiStandIn_FailWrites = decltype(&FtdiStandIn_FailWrites);
using PFtdiStandIn_GetLine = decltype(&FtdiStandIn_GetLine);
