#include "video/FfmpegError.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <cerrno>
#include <mutex>

// Turns FFmpeg error codes into texts: FFmpeg's own description, or a fixed user message for each
// group of failures to open a file. It also lowers FFmpeg's log level once.
QString FfmpegErrorText(int averror)
{
    // Zero-filled, so the buffer is a terminated string before av_strerror writes into it.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

QString VideoOpenErrorMessage(int averror)
{
    switch (averror) {
    case AVERROR_DEMUXER_NOT_FOUND:
    case AVERROR_PROTOCOL_NOT_FOUND:
        return QStringLiteral("Error: Class not registred.");
    case AVERROR_INVALIDDATA:
    case AVERROR_EOF:
        return QStringLiteral("The file couldnot be read");
    case AVERROR(ENOMEM):
        return QStringLiteral("The file could not be opened because of insufficient memory.");
    case AVERROR(EIO):
        return QStringLiteral("A disk error occurred while reading the file.");
    case AVERROR(ENOENT):
    case AVERROR(EACCES):
    case AVERROR(EPERM):
    case AVERROR(EISDIR):
    case AVERROR(ENOTDIR):
    case AVERROR(ENAMETOOLONG):
        return QStringLiteral("A disk error occurred while opening the file.");
    default:
        // Any code not listed above, including other AVERROR values, is shown as its negative
        // decimal number.
        return QStringLiteral("Unknown AVI file error. Error code: %1").arg(averror);
    }
}

void LimitFfmpegLogging()
{
    // call_once sets the level only once, even under repeated or concurrent calls.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}
