/*
 * Runs one device's acquisition on a thread that the constructor starts. Run raises that thread's
 * priority, Execute picks the loop for the device type, and any exception a loop lets out is
 * logged and posted as a failed start. Packets pass through a deque under m_queueLock: QueuePacket
 * fills it and GetPacket drains it. BLE notification bytes gather in their own buffer under
 * m_bleLock. Stop sets an atomic flag and signals the eventfd, and the destructor joins the thread
 * before it frees the queue.
 */
#include "core/MeasureThread.h"

#include "core/AppParams.h"
#include "core/DeviceTransport.h"
#include "core/Exceptions.h"
#include "core/LogFile.h"
#include "platform/AppMessage.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// A little above the normal priority, never real-time: a thread that reads a fast link
// without pause must not starve the rest of the system. Without the privilege to raise it,
// the thread keeps the normal priority.
void RaiseOwnPriorityBestEffort()
{
    // Nice value -2 for this thread alone, since setpriority takes the thread id here, not the
    // process id. The result is ignored, so a refused raise leaves the priority as it was.
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), -2);
}

QString FailureText(const char *what)
{
    return QStringLiteral("tMeasureThread: %1").arg(QString::fromLocal8Bit(what));
}

} // namespace

tMeasureThread::tMeasureThread(uint8_t portMask, DeviceTransport *transport, int32_t speedWord,
                               uint8_t deviceType, int32_t deviceNumber, bool fixWine)
    : m_portMask(portMask), m_transport(transport), m_speedWord(speedWord), m_deviceType(deviceType),
      m_deviceNumber(deviceNumber), m_fixWine(fixWine), m_stopEvent(eventfd(0, EFD_CLOEXEC))
{
    // Started in the body, after every member is initialised, because Run reads them at once.
    m_thread = std::thread([this] { Run(); });
}

tMeasureThread::~tMeasureThread()
{
    // Stop and join come before the queue is freed, because until then the thread may still be
    // queuing packets.
    Stop();
    WaitFor();
    std::lock_guard<std::mutex> lock(m_queueLock);
    for (tPacket &packet : m_queue)
        delete[] packet.Data;
    m_queue.clear();
    if (m_stopEvent >= 0)
        ::close(m_stopEvent);
}

void tMeasureThread::Stop()
{
    m_terminated = true;
    // Adding 1 to the eventfd counter makes it readable for any wait on it. Calls add up and
    // nothing resets the counter.
    const uint64_t one = 1;
    if (m_stopEvent >= 0)
        (void)::write(m_stopEvent, &one, sizeof one);
}

void tMeasureThread::WaitFor()
{
    // Joining from the thread itself would throw, so that call returns without waiting.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

tPacket tMeasureThread::GetPacket()
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (m_queue.empty())
        return {};
    tPacket packet = m_queue.front();
    m_queue.pop_front();
    return packet;
}

int tMeasureThread::GetPacketCount() const
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    return int(m_queue.size());
}

void tMeasureThread::OnBLEData(const uint8_t *data, uint32_t count)
{
    if (!data || count == 0)
        return;
    std::lock_guard<std::mutex> lock(m_bleLock);
    m_bleBuffer.insert(m_bleBuffer.end(), data, data + count);
}

void tMeasureThread::QueuePacket(const tPacket &packet)
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queue.push_back(packet);
    }
    // Posted after the lock is released, so a GetPacket prompted by the notice does not wait on
    // it.
    PostAppMessage(AppMsg::PacketQueued, m_deviceNumber, 0);
}

void tMeasureThread::Run()
{
    RaiseOwnPriorityBestEffort();
    // A failure must not end the acquisition unnoticed: the window is told, as for a start
    // that got no valid reply, and stops the measurement.
    try {
        Execute();
    } catch (const Exception &e) {
        LogToProgramLog(e.message());
        PostAppMessage(AppMsg::NoReplyOrReadFailed, 1, 0);
    } catch (const std::bad_alloc &) {
        LogToProgramLog(FailureText("out of memory"));
        PostAppMessage(AppMsg::NoReplyOrReadFailed, 1, 0);
    } catch (const std::exception &e) {
        LogToProgramLog(FailureText(e.what()));
        PostAppMessage(AppMsg::NoReplyOrReadFailed, 1, 0);
    }
    // Set after the catch blocks, so it also marks a thread that ended by a failure.
    m_finished = true;
}

void tMeasureThread::Execute()
{
    switch (m_deviceType) {
    case 0:
        ExecuteFTDI();
        break;
    case 1:
        ExecuteCOM();
        break;
    case 2:
        ExecuteHID();
        break;
    case 3:
        ExecuteBLE();
        break;
    default:
        // Thrown inside Run's try, so an unknown type ends the thread as a failed start.
        throw Exception(QStringLiteral("tMeasureThread::Execute: Unknown device type"));
    }
}
