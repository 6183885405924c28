#include "video/VideoFrameReader.h"

#include "core/Exceptions.h"
#include "video/FfmpegError.h"

#include <QFile>
#include <cstring>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

struct VideoFrameReader::Context {
    AVFormatContext *format = nullptr;
    AVStream *stream = nullptr;
    AVCodecContext *codec = nullptr;
    SwsContext *scaler = nullptr;
    AVPacket *packet = nullptr;
    AVFrame *frame = nullptr;
    AVFrame *previous = nullptr; // the last frame decoded before the one looked for
    AVRational frameTime{1, 1};  // duration of one frame in seconds
    int64_t start = 0;           // time stamp of frame 0
    bool draining = false;       // the file is read to its end; the decoder gives what it holds
    bool ended = false;          // the decoder gave its last frame

    ~Context()
    {
        av_frame_free(&previous);
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    int64_t ptsOf(int n) const { return start + av_rescale_q(n, frameTime, stream->time_base); }
    // The frame index of a time stamp; -1 when the frame has none.
    int frameOf(int64_t pts) const
    {
        if (pts == AV_NOPTS_VALUE)
            return -1;
        return int(av_rescale_q_rnd(pts - start, stream->time_base, frameTime,
                                    AVRounding(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX)));
    }
};

namespace
{

[[noreturn]] void raise(const char *message)
{
    throw Exception(QString::fromLatin1(message));
}

const char *const kNoFrame = "Cannot get AVI frame";

bool valid(AVRational r)
{
    return r.num > 0 && r.den > 0;
}

} // namespace

VideoFrameReader::VideoFrameReader() = default;
VideoFrameReader::~VideoFrameReader() = default;

bool VideoFrameReader::IsOpen() const
{
    return m_c != nullptr;
}

void VideoFrameReader::Close()
{
    m_c.reset();
    m_fileName.clear();
    m_info = tVideoFileInfo();
    m_current = -1;
    m_picture = QImage();
    m_pictureIndex = -1;
}

void VideoFrameReader::Open(const QString &fileName)
{
    Close();
    LimitFfmpegLogging();
    auto c = std::make_unique<Context>();
    int rc = avformat_open_input(&c->format, QFile::encodeName(fileName).constData(), nullptr, nullptr);
    if (rc < 0)
        throw Exception(VideoOpenErrorMessage(rc));
    if (avformat_find_stream_info(c->format, nullptr) < 0)
        raise("Get AVI file info error.");
    const AVCodec *decoder = nullptr;
    rc = av_find_best_stream(c->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (rc == AVERROR_DECODER_NOT_FOUND)
        raise("Can not prepare to decompess video frames");
    if (rc < 0)
        raise("Get AVI Video Stream error.");
    c->stream = c->format->streams[rc];
    c->codec = avcodec_alloc_context3(decoder);
    if (!c->codec || avcodec_parameters_to_context(c->codec, c->stream->codecpar) < 0)
        raise("Can not prepare to decompess video frames");
    c->codec->pkt_timebase = c->stream->time_base;
    if (avcodec_open2(c->codec, decoder, nullptr) < 0)
        raise("Can not prepare to decompess video frames");
    c->packet = av_packet_alloc();
    c->frame = av_frame_alloc();
    if (!c->packet || !c->frame)
        throw Exception(VideoOpenErrorMessage(AVERROR(ENOMEM)));

    // An AVI stream counts in frames: its time base is the frame duration of its header.
    // Other files give their frame rate.
    if (std::strcmp(c->format->iformat->name, "avi") == 0 && valid(c->stream->time_base))
        c->frameTime = c->stream->time_base;
    else if (valid(c->stream->avg_frame_rate))
        c->frameTime = av_inv_q(c->stream->avg_frame_rate);
    else if (valid(c->stream->r_frame_rate))
        c->frameTime = av_inv_q(c->stream->r_frame_rate);
    else
        c->frameTime = c->stream->time_base;
    if (c->stream->start_time != AV_NOPTS_VALUE)
        c->start = c->stream->start_time;

    tVideoFileInfo info;
    info.dwWidth = c->stream->codecpar->width;
    info.dwHeight = c->stream->codecpar->height;
    info.dwScale = c->frameTime.num;
    info.dwRate = c->frameTime.den;
    info.dwStreams = c->format->nb_streams;
    // A header length no frame number reaches (0xFFFFFFFF stands for "unknown" in some
    // writers' files) is no frame count: the index, then the duration, tell the length.
    const auto frameCount = [](int64_t n) { return n > 0 && n < std::numeric_limits<int>::max(); };
    const int64_t indexed = avformat_index_get_entries_count(c->stream);
    if (frameCount(c->stream->nb_frames))
        info.dwLength = uint32_t(c->stream->nb_frames);
    else if (c->stream->nb_frames > 0 && frameCount(indexed))
        info.dwLength = uint32_t(indexed);
    else if (int64_t n = c->stream->duration != AV_NOPTS_VALUE
                             ? av_rescale_q(c->stream->duration, c->stream->time_base, c->frameTime)
                             : 0;
             frameCount(n))
        info.dwLength = uint32_t(n);
    else if (int64_t n = c->format->duration != AV_NOPTS_VALUE
                             ? av_rescale_q(c->format->duration, AV_TIME_BASE_Q, c->frameTime)
                             : 0;
             frameCount(n))
        info.dwLength = uint32_t(n);

    m_c = std::move(c);
    m_fileName = fileName;
    m_info = info;
}

int VideoFrameReader::keyFrameAtOrBefore(int n) const
{
    const int entry = av_index_search_timestamp(m_c->stream, m_c->ptsOf(n), AVSEEK_FLAG_BACKWARD);
    if (entry < 0)
        return -1;
    return m_c->frameOf(avformat_index_get_entry(m_c->stream, entry)->timestamp);
}

QImage VideoFrameReader::Frame(int n)
{
    if (!m_c || n < 0 || uint32_t(n) >= m_info.dwLength)
        raise(kNoFrame);
    if (n == m_pictureIndex)
        return m_picture;
    // Decoding on from the frame last read is exact; a jump is needed when going back, at
    // the end of the file, and worth it when a key frame lies between.
    bool found = false;
    if (m_current >= 0 && n > m_current && !m_c->ended && keyFrameAtOrBefore(n) <= m_current)
        found = decodeForwardTo(n);
    else
        found = seekBefore(n) && decodeForwardTo(n);
    // A file whose index misleads the jump is read from its start.
    if (!found)
        found = seekBefore(0) && decodeForwardTo(n);
    if (!found)
        raise(kNoFrame);
    return m_picture;
}

bool VideoFrameReader::seekBefore(int n)
{
    if (av_seek_frame(m_c->format, m_c->stream->index, m_c->ptsOf(n), AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(m_c->format, m_c->stream->index, m_c->ptsOf(0), AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(m_c->codec);
    m_c->draining = m_c->ended = false;
    m_current = -1;
    return true;
}

bool VideoFrameReader::decodeForwardTo(int n)
{
    Context &c = *m_c;
    if (!c.previous && !(c.previous = av_frame_alloc()))
        return false;
    av_frame_unref(c.previous);
    const auto show = [&](AVFrame *frame) {
        c.scaler = sws_getCachedContext(c.scaler, frame->width, frame->height, AVPixelFormat(frame->format),
                                        frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr,
                                        nullptr, nullptr);
        if (!c.scaler)
            return false;
        QImage picture(frame->width, frame->height, QImage::Format_RGB888);
        uint8_t *target[1] = {picture.bits()};
        const int targetStride[1] = {int(picture.bytesPerLine())};
        sws_scale(c.scaler, frame->data, frame->linesize, 0, frame->height, target, targetStride);
        m_picture = picture;
        m_pictureIndex = n;
        return true;
    };
    while (true) {
        int rc = avcodec_receive_frame(c.codec, c.frame);
        if (rc == 0) {
            int index = c.frameOf(c.frame->best_effort_timestamp);
            if (index < 0)
                index = m_current + 1;
            m_current = index;
            if (index == n)
                return show(c.frame);
            if (index > n) // frame n is missing from the file: the one before stands for it
                return c.previous->buf[0] && show(c.previous);
            av_frame_unref(c.previous);
            av_frame_move_ref(c.previous, c.frame);
            continue;
        }
        if (rc == AVERROR_EOF) {
            c.ended = true;
            return c.previous->buf[0] && show(c.previous);
        }
        if (rc != AVERROR(EAGAIN))
            return false;
        if (c.draining)
            return false;
        rc = av_read_frame(c.format, c.packet);
        if (rc == AVERROR_EOF) {
            c.draining = true;
            avcodec_send_packet(c.codec, nullptr);
            continue;
        }
        if (rc < 0)
            return false;
        if (c.packet->stream_index == c.stream->index) {
            rc = avcodec_send_packet(c.codec, c.packet);
            // A damaged packet is passed over; the frames after it still count by their time.
            if (rc < 0 && rc != AVERROR_INVALIDDATA) {
                av_packet_unref(c.packet);
                return false;
            }
        }
        av_packet_unref(c.packet);
    }
}
