#include "platform/video/CpfAviWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>

#include "platform/files/pfFiles.h"
#include "platform/video/CpfAviCompressors.h"

#include "platform/video/CpfFfmpeg.h"

struct CpfAviWriter::Movie {
    explicit Movie(const CpfFfmpeg& table) : av(table) {}

    const CpfFfmpeg& av;
    std::string path, tempPath;
    int framesPerSecond = 25;
    std::uint32_t handler = 0;
    int quality = 7500;

    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    AVCodecContext* encoder = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* source = nullptr;  // the frame as given, top-down
    AVFrame* encoded = nullptr; // converted for the encoder when it takes another form
    SwsContext* scaler = nullptr;
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colors;
    std::size_t stride = 0;
    std::int64_t frames = 0;
    bool headerWritten = false;

    ~Movie() {
        av.sws_freeContext(scaler);
        av.av_frame_free(&encoded);
        av.av_frame_free(&source);
        av.av_packet_free(&packet);
        av.avcodec_free_context(&encoder);
        if (format) {
            if (format->pb)
                av.avio_closep(&format->pb);
            av.avformat_free_context(format);
        }
    }

    int Drain();
};

CpfAviWriter::CpfAviWriter() = default;

CpfAviWriter::~CpfAviWriter() {
    Abort();
}

bool CpfAviWriter::IsOpen() const {
    return m_movie != nullptr;
}

int CpfAviWriter::Open(const std::string& path, int framesPerSecond, std::uint32_t handler, int quality) {
    Abort();
    if (path.empty())
        return kErrorFile;
    if (!pf::FindCompressor(handler))
        return kErrorCompressor;
    // Without FFmpeg there is no encoder to be had.
    const CpfFfmpeg* table = CpfFfmpeg::Get();
    if (!table)
        return kErrorCompressor;
    const CpfFfmpeg& av = *table;
    av.av_log_set_level(AV_LOG_QUIET);
    auto movie = std::make_unique<Movie>(av);
    movie->path = path;
    movie->framesPerSecond = std::max(1, framesPerSecond);
    movie->handler = handler;
    movie->quality = std::clamp(quality, 0, 10000);

    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || !pf::GetTempFileName(folder, "." + name + ".", movie->tempPath))
        return kErrorFile;
    // The finished movie gets the permissions of a newly created file.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(movie->tempPath.c_str(), 0666 & ~mask);

    int error = av.avformat_alloc_output_context2(&movie->format, nullptr, "avi", movie->tempPath.c_str());
    if (error < 0 || !movie->format) {
        std::remove(movie->tempPath.c_str());
        return error < 0 ? error : kErrorFile;
    }
    error = av.avio_open(&movie->format->pb, movie->tempPath.c_str(), AVIO_FLAG_WRITE);
    if (error < 0) {
        std::remove(movie->tempPath.c_str());
        return error;
    }
    m_movie = std::move(movie);
    return 0;
}

int CpfAviWriter::SetFormat(const BITMAPINFOHEADER* format) {
    if (!m_movie)
        return kErrorNotOpen;
    Movie& movie = *m_movie;
    const CpfFfmpeg& av = movie.av;
    if (movie.encoder)
        return kErrorFormat; // the format is fixed once
    if (!format || format->biCompression != BI_RGB || format->biWidth <= 0 || format->biHeight <= 0 ||
        (format->biBitCount != 8 && format->biBitCount != 24 && format->biBitCount != 32) ||
        static_cast<std::int64_t>(format->biWidth) * format->biHeight > (std::int64_t{1} << 28))
        return kErrorFormat;
    movie.header = *format;
    movie.stride = CpfDibSection::RowStride(format->biWidth, format->biBitCount);
    if (format->biBitCount == 8) {
        const std::size_t count = CpfDibSection::ColorCount(*format);
        const auto* table = reinterpret_cast<const RGBQUAD*>(format + 1);
        movie.colors.assign(256, RGBQUAD{0, 0, 0, 0});
        std::copy(table, table + std::min<std::size_t>(count, 256), movie.colors.begin());
    }

    const AVPixelFormat given = format->biBitCount == 8    ? AV_PIX_FMT_PAL8
                                : format->biBitCount == 24 ? AV_PIX_FMT_BGR24
                                                           : AV_PIX_FMT_BGRA;
    const AVCodec* codec = nullptr;
    AVPixelFormat wanted = given;
    if (movie.handler == pf::kHandlerUncompressed) {
        codec = av.avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO);
    } else if (movie.handler == pf::kHandlerMotionJpeg) {
        codec = av.avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        wanted = AV_PIX_FMT_YUVJ420P;
    } else {
        codec = av.avcodec_find_encoder(AV_CODEC_ID_MSVIDEO1);
        wanted = AV_PIX_FMT_RGB555LE;
    }
    if (!codec)
        return kErrorCompressor;

    movie.encoder = av.avcodec_alloc_context3(codec);
    movie.stream = av.avformat_new_stream(movie.format, nullptr);
    movie.packet = av.av_packet_alloc();
    movie.source = av.av_frame_alloc();
    if (!movie.encoder || !movie.stream || !movie.packet || !movie.source)
        return AVERROR(ENOMEM);
    AVCodecContext* encoder = movie.encoder;
    encoder->width = format->biWidth;
    encoder->height = format->biHeight;
    encoder->pix_fmt = wanted;
    encoder->time_base = AVRational{1, movie.framesPerSecond};
    encoder->framerate = AVRational{movie.framesPerSecond, 1};
    encoder->gop_size = 0; // every frame a key frame
    if (movie.handler != pf::kHandlerUncompressed) {
        // Quality 10000 is the finest quantiser, 0 the coarsest.
        const int scale = 31 - (movie.quality * 29 + 5000) / 10000;
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        encoder->global_quality = FF_QP2LAMBDA * scale;
    }
    if (movie.format->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int error = av.avcodec_open2(encoder, codec, nullptr);
    if (error < 0)
        return error == AVERROR(EINVAL) ? kErrorFormat : error;
    error = av.avcodec_parameters_from_context(movie.stream->codecpar, encoder);
    if (error < 0)
        return error;
    movie.stream->time_base = encoder->time_base;
    movie.stream->avg_frame_rate = encoder->framerate;

    movie.source->format = given;
    movie.source->width = encoder->width;
    movie.source->height = encoder->height;
    if ((error = av.av_frame_get_buffer(movie.source, 0)) < 0)
        return error;
    if (wanted != given) {
        movie.encoded = av.av_frame_alloc();
        if (!movie.encoded)
            return AVERROR(ENOMEM);
        movie.encoded->format = wanted;
        movie.encoded->width = encoder->width;
        movie.encoded->height = encoder->height;
        if ((error = av.av_frame_get_buffer(movie.encoded, 0)) < 0)
            return error;
        // A palette is applied before the conversion.
        const AVPixelFormat from = given == AV_PIX_FMT_PAL8 ? AV_PIX_FMT_BGR24 : given;
        movie.scaler =
            av.sws_getContext(encoder->width, encoder->height, from, encoder->width, encoder->height, wanted,
                              SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
        if (!movie.scaler)
            return kErrorFormat;
    }
    error = av.avformat_write_header(movie.format, nullptr);
    if (error < 0)
        return error;
    movie.headerWritten = true;
    return 0;
}

int CpfAviWriter::Movie::Drain() {
    for (;;) {
        const int got = av.avcodec_receive_packet(encoder, packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return 0;
        if (got < 0)
            return got;
        av.av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        const int written = av.av_interleaved_write_frame(format, packet);
        if (written < 0)
            return written;
    }
}

int CpfAviWriter::WriteFrame(const void* bits, std::size_t size) {
    if (!m_movie)
        return kErrorNotOpen;
    Movie& movie = *m_movie;
    const CpfFfmpeg& av = movie.av;
    const int height = movie.header.biHeight;
    if (!movie.headerWritten || !bits || size != movie.stride * static_cast<std::size_t>(height))
        return kErrorFormat;
    int error = av.av_frame_make_writable(movie.source);
    if (error < 0)
        return error;
    const auto* rows = static_cast<const unsigned char*>(bits);
    const std::size_t rowBytes =
        static_cast<std::size_t>(movie.header.biWidth) * (movie.header.biBitCount / 8);
    for (int y = 0; y < height; ++y)
        std::memcpy(movie.source->data[0] + static_cast<std::ptrdiff_t>(y) * movie.source->linesize[0],
                    rows + static_cast<std::size_t>(height - 1 - y) * movie.stride, rowBytes);

    AVFrame* frame = movie.source;
    if (movie.header.biBitCount == 8) {
        auto* palette = reinterpret_cast<std::uint32_t*>(movie.source->data[1]);
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD& c = movie.colors[static_cast<std::size_t>(i)];
            palette[i] = 0xFF000000u | static_cast<std::uint32_t>(c.rgbRed) << 16 |
                         static_cast<std::uint32_t>(c.rgbGreen) << 8 | c.rgbBlue;
        }
    }
    if (movie.encoded) {
        if ((error = av.av_frame_make_writable(movie.encoded)) < 0)
            return error;
        const uint8_t* const* planes = movie.source->data;
        const int* strides = movie.source->linesize;
        std::vector<unsigned char> expanded;
        int expandedStride = 0;
        if (movie.header.biBitCount == 8) {
            // Wide rows and a tail: the scaler reads in whole vector blocks.
            expandedStride = (movie.header.biWidth * 3 + 63) / 64 * 64;
            expanded.resize(static_cast<std::size_t>(expandedStride) * height + 64);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < movie.header.biWidth; ++x) {
                    const RGBQUAD& c = movie.colors[movie.source->data[0][y * movie.source->linesize[0] + x]];
                    unsigned char* out =
                        expanded.data() + static_cast<std::size_t>(y) * expandedStride + 3 * x;
                    out[0] = c.rgbBlue;
                    out[1] = c.rgbGreen;
                    out[2] = c.rgbRed;
                }
        }
        const uint8_t* expandedPlanes[4] = {expanded.data(), nullptr, nullptr, nullptr};
        const int expandedStrides[4] = {expandedStride, 0, 0, 0};
        if (!expanded.empty()) {
            planes = expandedPlanes;
            strides = expandedStrides;
        }
        if (av.sws_scale(movie.scaler, planes, strides, 0, height, movie.encoded->data,
                         movie.encoded->linesize) != height)
            return kErrorFormat;
        frame = movie.encoded;
    }
    frame->pts = movie.frames;
    error = av.avcodec_send_frame(movie.encoder, frame);
    if (error < 0)
        return error;
    if ((error = movie.Drain()) < 0)
        return error;
    ++movie.frames;
    return 0;
}

int CpfAviWriter::Close() {
    if (!m_movie)
        return 0;
    Movie& movie = *m_movie;
    const CpfFfmpeg& av = movie.av;
    if (!movie.headerWritten || movie.frames == 0) {
        Abort();
        return 0;
    }
    int error = av.avcodec_send_frame(movie.encoder, nullptr);
    if (error >= 0)
        error = movie.Drain();
    if (error >= 0)
        error = av.av_write_trailer(movie.format);
    if (error >= 0) {
        error = av.avio_closep(&movie.format->pb);
        if (error >= 0 && std::rename(movie.tempPath.c_str(), movie.path.c_str()) != 0)
            error = kErrorFile;
    }
    if (error < 0) {
        Abort();
        return error;
    }
    m_movie.reset();
    return 0;
}

void CpfAviWriter::Abort() {
    if (!m_movie)
        return;
    const std::string temp = m_movie->tempPath;
    m_movie.reset();
    if (!temp.empty())
        std::remove(temp.c_str());
}
