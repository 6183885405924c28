/*
 * Keeps one process-wide capture backend, created as the V4L2 backend on first request unless
 * another was installed. A mutex guards both calls, so threads always get the same instance.
 */
#include "video/CaptureBackend.h"

#include "video/V4l2CaptureBackend.h"

#include <mutex>

namespace
{
std::mutex backendMutex;
std::shared_ptr<tCaptureBackend> installed;
} // namespace

std::shared_ptr<tCaptureBackend> tCaptureBackend::Current()
{
    std::lock_guard lock(backendMutex);
    // After Install with null, the next call creates a fresh V4L2 backend.
    if (!installed)
        installed = std::make_shared<V4l2CaptureBackend>();
    return installed;
}

void tCaptureBackend::Install(std::shared_ptr<tCaptureBackend> backend)
{
    std::lock_guard lock(backendMutex);
    installed = std::move(backend);
}
