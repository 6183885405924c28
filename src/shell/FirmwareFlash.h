#pragma once
// Sending a firmware image to a device as a sequence of steps, one BOOT request each, so
// that the caller keeps the interface alive between steps. A refused chunk is asked about:
// "Yes" sends the same chunk again, "No" ends the flashing as failed without the closing
// block, so a device never gets a firmware with a hole committed.
#include "shell/FirmwareImage.h"

#include <functional>

class tFirmwareFlash
{
public:
    using BootFunction = std::function<bool(int address, const QString &hex, QString &reply)>;
    // Shows the question; true for "Yes".
    using AskFunction = std::function<bool(const QString &question)>;
    // The label of the chunk being sent and the number of its bytes.
    using ProgressFunction = std::function<void(const QString &label, int bytes)>;

    tFirmwareFlash(const tFirmwareImage &image, BootFunction boot, AskFunction ask,
                   ProgressFunction progress);

    enum class State { Running, Done, Failed };
    // Sends the next chunk (again, after a refusal answered with "Yes").
    State Step();
    State Current() const { return m_state; }
    int ChunkCount() const { return int(m_chunks.size()); }

    // The progress label of a chunk: "Writting at address 0x<at least 6 digits> data size <bytes>".
    static QString Label(const tFirmwareChunk &chunk);

private:
    std::vector<tFirmwareChunk> m_chunks;
    size_t m_next = 0;
    size_t m_shown = size_t(-1);
    State m_state = State::Running;
    BootFunction m_boot;
    AskFunction m_ask;
    ProgressFunction m_progress;
};
