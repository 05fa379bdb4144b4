// Writes small AVI movies for the tests straight through FFmpeg's libraries
// (loaded as the movie code loads them), independently of the movie writer
// under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/video/CpfFfmpeg.h"

namespace avitest {

enum class Kind { Bgr24, Pal8, Bgra, MotionJpeg };

// One frame: tightly packed top-down rows (BGR, BGRA, or palette indices).
using Frame = std::vector<unsigned char>;

inline int BytesPerPixel(Kind kind) {
    return kind == Kind::Pal8 ? 1 : kind == Kind::Bgra ? 4 : 3;
}

// Frame k of a width x height movie: values that differ by frame, row and column.
inline Frame MakeFrame(Kind kind, int width, int height, int k) {
    const int bpp = BytesPerPixel(kind);
    Frame frame(static_cast<std::size_t>(width) * height * bpp);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < bpp; ++c) {
                int v;
                if (kind == Kind::MotionJpeg) // smooth, what JPEG keeps well
                    v = 40 + 30 * k + 2 * x + 3 * y + 20 * c;
                else
                    v = 37 * k + 11 * x + 5 * y + 71 * c;
                frame[(static_cast<std::size_t>(y) * width + x) * bpp + c] = static_cast<unsigned char>(v);
            }
    return frame;
}

// The palette of the Pal8 movies, as blue, green, red, unused per entry.
inline std::vector<unsigned char> Palette() {
    std::vector<unsigned char> palette(1024);
    for (int i = 0; i < 256; ++i) {
        palette[4 * i] = static_cast<unsigned char>(255 - i);
        palette[4 * i + 1] = static_cast<unsigned char>(i * 7);
        palette[4 * i + 2] = static_cast<unsigned char>(i);
        palette[4 * i + 3] = 0;
    }
    return palette;
}

inline bool WriteAvi(const std::string& path, Kind kind, int width, int height,
                     const std::vector<Frame>& frames) {
    const CpfFfmpeg* table = CpfFfmpeg::Get();
    if (!table)
        return false;
    const CpfFfmpeg& av = *table;
    av.av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* format = nullptr;
    if (av.avformat_alloc_output_context2(&format, nullptr, "avi", path.c_str()) < 0)
        return false;
    const bool mjpeg = kind == Kind::MotionJpeg;
    const AVPixelFormat given = kind == Kind::Pal8   ? AV_PIX_FMT_PAL8
                                : kind == Kind::Bgra ? AV_PIX_FMT_BGRA
                                                     : AV_PIX_FMT_BGR24;
    const AVPixelFormat coded = mjpeg ? AV_PIX_FMT_YUVJ420P : given;
    const AVCodec* codec = av.avcodec_find_encoder(mjpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_RAWVIDEO);
    AVStream* stream = av.avformat_new_stream(format, nullptr);
    AVCodecContext* encoder = av.avcodec_alloc_context3(codec);
    encoder->width = width;
    encoder->height = height;
    encoder->pix_fmt = coded;
    encoder->time_base = AVRational{1, 25};
    if (mjpeg) {
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        encoder->global_quality = FF_QP2LAMBDA * 2;
    }
    bool ok = av.avcodec_open2(encoder, codec, nullptr) >= 0 &&
              av.avcodec_parameters_from_context(stream->codecpar, encoder) >= 0;
    stream->time_base = encoder->time_base;
    ok = ok && av.avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && av.avformat_write_header(format, nullptr) >= 0;

    AVFrame* frame = av.av_frame_alloc();
    AVFrame* source = av.av_frame_alloc();
    AVPacket* packet = av.av_packet_alloc();
    source->format = given;
    source->width = frame->width = width;
    source->height = frame->height = height;
    frame->format = coded;
    ok = ok && av.av_frame_get_buffer(source, 0) >= 0 && av.av_frame_get_buffer(frame, 0) >= 0;
    SwsContext* scaler = mjpeg ? av.sws_getContext(width, height, given, width, height, coded, SWS_BICUBIC,
                                                   nullptr, nullptr, nullptr)
                               : nullptr;
    const std::vector<unsigned char> palette = Palette();
    auto drain = [&] {
        while (av.avcodec_receive_packet(encoder, packet) == 0) {
            av.av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av.av_interleaved_write_frame(format, packet) < 0)
                ok = false;
        }
    };
    for (std::size_t k = 0; ok && k < frames.size(); ++k) {
        ok = av.av_frame_make_writable(source) >= 0 && av.av_frame_make_writable(frame) >= 0;
        const std::size_t row = static_cast<std::size_t>(width) * BytesPerPixel(kind);
        for (int y = 0; y < height; ++y)
            std::memcpy(source->data[0] + y * source->linesize[0], frames[k].data() + y * row, row);
        if (kind == Kind::Pal8) {
            for (int i = 0; i < 256; ++i) {
                const std::uint32_t argb =
                    0xFF000000u | palette[4 * i + 2] << 16 | palette[4 * i + 1] << 8 | palette[4 * i];
                std::memcpy(source->data[1] + 4 * i, &argb, 4);
            }
        }
        AVFrame* sent = source;
        if (mjpeg) {
            av.sws_scale(scaler, source->data, source->linesize, 0, height, frame->data, frame->linesize);
            sent = frame;
        }
        sent->pts = static_cast<std::int64_t>(k);
        ok = ok && av.avcodec_send_frame(encoder, sent) >= 0;
        drain();
    }
    av.avcodec_send_frame(encoder, nullptr);
    drain();
    ok = ok && av.av_write_trailer(format) >= 0;
    av.sws_freeContext(scaler);
    av.av_packet_free(&packet);
    av.av_frame_free(&source);
    av.av_frame_free(&frame);
    av.avcodec_free_context(&encoder);
    av.avio_closep(&format->pb);
    av.avformat_free_context(format);
    return ok;
}

} // namespace avitest
