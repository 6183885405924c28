/*
 * Drives the flashing one chunk per Step call. The chunks are built once from the image, and each
 * step reports progress, sends the current chunk through the boot callback, then either advances
 * or asks. m_next moves only on success, so after a "Yes" the next Step resends the same chunk.
 */
#include "shell/FirmwareFlash.h"

tFirmwareFlash::tFirmwareFlash(const tFirmwareImage &image, BootFunction boot, AskFunction ask,
                               ProgressFunction progress)
    : m_chunks(FirmwareChunks(image)), m_boot(std::move(boot)), m_ask(std::move(ask)),
      m_progress(std::move(progress))
{
}

QString tFirmwareFlash::Label(const tFirmwareChunk &chunk)
{
    return QStringLiteral("Writting at address 0x") +
           QString::number(quint32(chunk.Address), 16).toUpper().rightJustified(6, QLatin1Char('0')) +
           QStringLiteral(" data size ") + QString::number(chunk.Bytes());
}

tFirmwareFlash::State tFirmwareFlash::Step()
{
    if (m_state != State::Running)
        return m_state;
    const tFirmwareChunk &chunk = m_chunks[m_next];
    const QString label = Label(chunk);
    // A chunk sent again after a refusal moves the bar only once.
    m_progress(label, m_shown == m_next ? 0 : chunk.Bytes());
    m_shown = m_next;
    QString reply;
    if (m_boot(chunk.Address, chunk.Hex, reply)) {
        // FirmwareChunks always appends the closing chunk, so m_chunks is never empty and
        // m_chunks[m_next] stays in range while Running.
        if (++m_next == m_chunks.size())
            m_state = State::Done;
        return m_state;
    }
    const QString question =
        label + QStringLiteral(" failed\r\n") + reply.trimmed() + QStringLiteral("\r\nContinue?");
    if (!m_ask(question))
        m_state = State::Failed;
    return m_state;
}
