/*
 * Open reserves a temporary file beside the target and opens an AVI output context on it, keeping
 * the named encoder only if it is acceptable. The first AddFrame fixes size and depth and has
 * startStream set up either a raw BGR24 stream or an encoder with a pixel converter, then write
 * the header. Each frame then goes through writeRaw or encode. Close flushes, writes the trailer
 * and renames the temporary onto the target; discard frees the context and deletes the temporary.
 * A write failure is sticky: later AddFrame and Close calls report it.
 */
#include "video/AviWriter.h"

#include "video/FfmpegError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

const QString AviWriter::NoCompressor = QStringLiteral("Отсутствует");

struct AviWriter::Context {
    AVFormatContext *format = nullptr;
    AVStream *stream = nullptr;
    const AVCodec *encoder = nullptr; // null: uncompressed frames
    AVCodecContext *codec = nullptr;
    SwsContext *scaler = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    bool headerWritten = false;

    // The I/O context is closed explicitly because freeing the format context does not close an
    // opened pb.
    ~Context()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        if (format) {
            avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

namespace
{

const AVOutputFormat *aviFormat()
{
    return av_guess_format("avi", nullptr, nullptr);
}

bool takesCodec(const AVCodec *codec)
{
    // avformat_query_codec gives 1 only when the AVI muxer can store the codec; 0 and negative
    // (unknown) both exclude it. Raw video is excluded, as uncompressed output is chosen through
    // NoCompressor.
    return av_codec_is_encoder(codec) && codec->type == AVMEDIA_TYPE_VIDEO &&
           codec->id != AV_CODEC_ID_RAWVIDEO && codec->pix_fmts &&
           !(codec->capabilities & (AV_CODEC_CAP_EXPERIMENTAL | AV_CODEC_CAP_HARDWARE)) &&
           avformat_query_codec(aviFormat(), codec->id, FF_COMPLIANCE_NORMAL) == 1;
}

QImage asBgr24(const QImage &frame)
{
    return frame.format() == QImage::Format_BGR888 ? frame : frame.convertToFormat(QImage::Format_BGR888);
}

} // namespace

QStringList AviWriter::Compressors()
{
    QStringList names;
    void *state = nullptr;
    while (const AVCodec *codec = av_codec_iterate(&state))
        if (takesCodec(codec))
            names << QString::fromLatin1(codec->name);
    names.sort();
    names.removeDuplicates();
    return names;
}

AviWriter::AviWriter() : m_c(std::make_unique<Context>()) {}

AviWriter::~AviWriter()
{
    // A writer never closed still owns its temporary file, which discard deletes.
    if (!m_closed)
        discard();
}

std::unique_ptr<AviWriter> AviWriter::Open(const QString &fileName, int periodMs, QString *error,
                                           const QString &compressor)
{
    // A period in milliseconds becomes scale/rate with rate 1000; 40 ms gives a 40/1000 s frame,
    // 25 frames per second.
    return Open(fileName, periodMs, 1000, error, compressor);
}

std::unique_ptr<AviWriter> AviWriter::Open(const QString &fileName, int scale, int rate, QString *error,
                                           const QString &compressor)
{
    const auto refuse = [&](const QString &reason) -> std::unique_ptr<AviWriter> {
        if (error)
            *error = QStringLiteral("Невозможно создать файл \"%1\": %2").arg(fileName, reason);
        return nullptr;
    };
    LimitFfmpegLogging();
    // Rejected before any file is created, so a bad duration leaves nothing behind.
    if (scale <= 0 || rate <= 0)
        return refuse(QStringLiteral("неверная длительность кадра"));
    std::unique_ptr<AviWriter> w(new AviWriter);
    w->m_fileName = fileName;
    w->m_scale = scale;
    w->m_rate = rate;

    // A unique name beside the target, so that the final rename stays on one file system.
    const QFileInfo target(fileName);
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    // The QTemporaryFile only reserves the name; FFmpeg reopens the file by path below, and
    // discard or Close's rename disposes of it.
    temp.setAutoRemove(false);
    if (!temp.open())
        return refuse(temp.errorString());
    w->m_tempName = temp.fileName();
    temp.close();

    Context &c = *w->m_c;
    const QByteArray path = QFile::encodeName(w->m_tempName);
    int rc = avformat_alloc_output_context2(&c.format, aviFormat(), nullptr, path.constData());
    if (rc >= 0)
        rc = avio_open(&c.format->pb, path.constData(), AVIO_FLAG_WRITE);
    // From here on each failure calls discard so the reserved file is removed; the destructor's
    // later discard then finds m_tempName empty.
    if (rc < 0) {
        w->discard();
        return refuse(FfmpegErrorText(rc));
    }
    // An unknown or unacceptable name leaves encoder null, so the file is written uncompressed
    // instead of refused.
    if (!compressor.isEmpty() && compressor != NoCompressor) {
        const AVCodec *codec = avcodec_find_encoder_by_name(compressor.toLatin1().constData());
        if (codec && takesCodec(codec))
            c.encoder = codec;
    }
    c.packet = av_packet_alloc();
    if (!c.packet) {
        w->discard();
        return refuse(FfmpegErrorText(AVERROR(ENOMEM)));
    }
    return w;
}

AviResult AviWriter::fail(AviResult result, const QString &text)
{
    m_errorText = text;
    // Only Failed is sticky; the other results change just the text ErrorText returns.
    if (result == AviResult::Failed) {
        m_failed = true;
        m_failure = text;
    }
    return result;
}

bool AviWriter::writeFailed(int averror, const QString &what)
{
    fail(AviResult::Failed, QStringLiteral("Ошибка записи видеофайла \"%1\" (%2): %3")
                                .arg(m_fileName, what, FfmpegErrorText(averror)));
    return false;
}

AviResult AviWriter::AddFrame(const QImage &frame)
{
    // Because of this order, a closed writer never touches m_c, which Close has already freed, and
    // a null frame gives BadParam even after a failure.
    if (m_closed)
        return fail(AviResult::BadHandle, QStringLiteral("Видеофайл уже закрыт."));
    if (frame.isNull())
        return fail(AviResult::BadParam, QStringLiteral("Нет изображения для записи."));
    if (m_failed)
        return fail(AviResult::Error, m_failure);
    // If startStream fails, m_frameIndex stays 0 but m_failed is set, so the next call reports
    // Error instead of retrying.
    if (m_frameIndex == 0) {
        m_size = frame.size();
        m_depth = frame.depth();
        if (!startStream(frame))
            return AviResult::Failed;
    } else if (frame.size() != m_size || frame.depth() != m_depth) {
        return fail(AviResult::BadParam,
                    QStringLiteral("Кадр %1x%2, %3 бит не совпадает с первым кадром %4x%5, %6 бит.")
                        .arg(frame.width())
                        .arg(frame.height())
                        .arg(frame.depth())
                        .arg(m_size.width())
                        .arg(m_size.height())
                        .arg(m_depth));
    }
    if (!(m_c->encoder ? encode(&frame) : writeRaw(frame)))
        return AviResult::Failed;
    ++m_frameIndex;
    return AviResult::Ok;
}

bool AviWriter::startStream(const QImage &frame)
{
    Context &c = *m_c;
    c.stream = avformat_new_stream(c.format, nullptr);
    if (!c.stream)
        return writeFailed(AVERROR(ENOMEM), QStringLiteral("поток"));
    // One frame's duration is the time base, so timestamps are plain frame numbers; scale 40, rate
    // 1000 gives 25/1 frames per second.
    const AVRational frameTime{m_scale, m_rate};
    c.stream->time_base = frameTime;
    c.stream->avg_frame_rate = av_inv_q(frameTime);
    AVDictionary *options = nullptr;
    if (!c.encoder) {
        AVCodecParameters *p = c.stream->codecpar;
        p->codec_type = AVMEDIA_TYPE_VIDEO;
        p->codec_id = AV_CODEC_ID_RAWVIDEO;
        p->codec_tag = 0; // BI_RGB
        p->format = AV_PIX_FMT_BGR24;
        p->width = frame.width();
        p->height = frame.height();
        p->bits_per_coded_sample = 24;
        // Rows go bottom-up with a positive height, as device-independent bitmaps are stored.
        av_dict_set(&options, "flipped_raw_rgb", "1", 0);
    } else {
        c.codec = avcodec_alloc_context3(c.encoder);
        if (!c.codec)
            return writeFailed(AVERROR(ENOMEM), QStringLiteral("кодек"));
        c.codec->width = frame.width();
        c.codec->height = frame.height();
        c.codec->time_base = frameTime;
        c.codec->framerate = av_inv_q(frameTime);
        // The encoder's pixel format closest to BGR24 is taken; the scaler set up below converts
        // each frame into it.
        c.codec->pix_fmt =
            avcodec_find_best_pix_fmt_of_list(c.encoder->pix_fmts, AV_PIX_FMT_BGR24, 0, nullptr);
        if (c.format->oformat->flags & AVFMT_GLOBALHEADER)
            c.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int rc = avcodec_open2(c.codec, c.encoder, nullptr);
        if (rc >= 0)
            rc = avcodec_parameters_from_context(c.stream->codecpar, c.codec);
        if (rc < 0)
            return writeFailed(rc, QString::fromLatin1(c.encoder->name));
        c.scaler = sws_getContext(frame.width(), frame.height(), AV_PIX_FMT_BGR24, frame.width(),
                                  frame.height(), c.codec->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
        c.frame = av_frame_alloc();
        if (!c.scaler || !c.frame)
            return writeFailed(AVERROR(ENOMEM), QString::fromLatin1(c.encoder->name));
        c.frame->format = c.codec->pix_fmt;
        c.frame->width = frame.width();
        c.frame->height = frame.height();
        rc = av_frame_get_buffer(c.frame, 0);
        if (rc < 0)
            return writeFailed(rc, QString::fromLatin1(c.encoder->name));
    }
    // Both paths meet here, and the header goes out only once the first frame has given the size.
    // headerWritten is how Close tells that no frame was added.
    const int rc = avformat_write_header(c.format, &options);
    av_dict_free(&options);
    if (rc < 0)
        return writeFailed(rc, QStringLiteral("заголовок"));
    c.headerWritten = true;
    return true;
}

bool AviWriter::writeRaw(const QImage &frame)
{
    Context &c = *m_c;
    const QImage bgr = asBgr24(frame);
    const int row = bgr.width() * 3;
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 pixel bytes and a stride of 16.
    const int stride = (row + 3) & ~3;
    av_packet_unref(c.packet);
    int rc = av_new_packet(c.packet, stride * bgr.height());
    if (rc < 0)
        return writeFailed(rc, QStringLiteral("кадр %1").arg(m_frameIndex));
    // Zeroing fills the padding bytes, which the row copies leave untouched.
    std::memset(c.packet->data, 0, c.packet->size);
    for (int y = 0; y < bgr.height(); ++y)
        std::memcpy(c.packet->data + qsizetype(bgr.height() - 1 - y) * stride, bgr.constScanLine(y), row);
    c.packet->stream_index = c.stream->index;
    // Each packet lasts one frame and is a key frame; the rescale follows any time base the muxer
    // set in avformat_write_header.
    c.packet->pts = c.packet->dts = m_frameIndex;
    c.packet->duration = 1;
    c.packet->flags |= AV_PKT_FLAG_KEY;
    av_packet_rescale_ts(c.packet, AVRational{m_scale, m_rate}, c.stream->time_base);
    rc = av_write_frame(c.format, c.packet);
    if (rc < 0)
        return writeFailed(rc, QStringLiteral("кадр %1").arg(m_frameIndex));
    return true;
}

// Sends one frame, or the end of the frames when `frame` is null, and writes every packet
// the encoder gives back.
bool AviWriter::encode(const QImage *frame)
{
    Context &c = *m_c;
    int rc = 0;
    if (frame) {
        const QImage bgr = asBgr24(*frame);
        // The encoder may still reference the previous frame's buffers, so they are made writable
        // before being overwritten.
        rc = av_frame_make_writable(c.frame);
        if (rc < 0)
            return writeFailed(rc, QStringLiteral("кадр %1").arg(m_frameIndex));
        const uint8_t *source[1] = {bgr.constBits()};
        const int sourceStride[1] = {int(bgr.bytesPerLine())};
        sws_scale(c.scaler, source, sourceStride, 0, bgr.height(), c.frame->data, c.frame->linesize);
        c.frame->pts = m_frameIndex;
        rc = avcodec_send_frame(c.codec, c.frame);
    } else {
        rc = avcodec_send_frame(c.codec, nullptr);
    }
    // EAGAIN (more input wanted) and EOF (flush drained) both end successfully. A failed send
    // skips the loop and is reported with its own code, as is a failed receive or write.
    while (rc >= 0) {
        rc = avcodec_receive_packet(c.codec, c.packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0)
            break;
        c.packet->stream_index = c.stream->index;
        av_packet_rescale_ts(c.packet, c.codec->time_base, c.stream->time_base);
        rc = av_interleaved_write_frame(c.format, c.packet);
    }
    return writeFailed(rc, QStringLiteral("кадр %1").arg(m_frameIndex));
}

AviResult AviWriter::Close()
{
    if (m_closed)
        return fail(AviResult::BadHandle, QStringLiteral("Видеофайл уже закрыт."));
    // Set first so that later calls and the destructor leave the writer alone.
    m_closed = true;
    Context &c = *m_c;
    if (m_failed) {
        discard();
        return fail(AviResult::Error, m_failure);
    }
    // A header failure sets m_failed, handled above, so reaching here means no frame was ever
    // added.
    if (!c.headerWritten) {
        discard();
        return fail(AviResult::NoFrames,
                    QStringLiteral("В файл \"%1\" не записано ни одного кадра.").arg(m_fileName));
    }
    // A null frame flushes the encoder, so buffered packets are written before the trailer.
    if (c.encoder && !encode(nullptr)) {
        discard();
        return AviResult::Failed;
    }
    int rc = av_write_trailer(c.format);
    // avio_closep nulls pb, so the Context destructor does not close it a second time.
    if (rc >= 0)
        rc = avio_closep(&c.format->pb);
    if (rc < 0) {
        writeFailed(rc, QStringLiteral("завершение"));
        discard();
        return AviResult::Failed;
    }
    // Only a completely written file reaches this rename; if it fails the temporary is deleted and
    // the target is left as it was.
    if (std::rename(QFile::encodeName(m_tempName).constData(), QFile::encodeName(m_fileName).constData()) !=
        0) {
        const AviResult result =
            fail(AviResult::Failed, QStringLiteral("Невозможно записать файл \"%1\": %2")
                                        .arg(m_fileName, QString::fromLocal8Bit(std::strerror(errno))));
        discard();
        return result;
    }
    m_c.reset();
    return AviResult::Ok;
}

void AviWriter::discard()
{
    m_c.reset();
    // A second call finds m_tempName empty and removes nothing.
    if (!m_tempName.isEmpty())
        QFile::remove(m_tempName);
    m_tempName.clear();
}
