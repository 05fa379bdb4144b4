#include "platform/video/CpfAviReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/video/CpfFfmpeg.h"

struct CpfAviReader::Movie {
    explicit Movie(const CpfFfmpeg& table) : av(table) {}

    const CpfFfmpeg& av;
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    AVRational frameDuration{1, 25}; // one frame in seconds
    int width = 0, height = 0, start = 0, length = 0;

    int bitCount = 0;               // 0 while no frame format is chosen
    std::vector<unsigned char> dib; // the last frame handed out
    std::int64_t dibIndex = -1;     // its position
    std::int64_t lastDecoded = -1;  // position of the decoder's last frame
    bool needSeek = true;
    bool drained = false;
    // The palette of the stream header, in FFmpeg's ARGB words. The demuxer
    // hands it to the decoder with the first packet only, which a seek skips.
    std::vector<std::uint32_t> headerPalette;
    bool paletteSent = false;

    ~Movie() {
        av.sws_freeContext(scaler);
        av.av_packet_free(&packet);
        av.av_frame_free(&frame);
        av.avcodec_free_context(&decoder);
        av.avformat_close_input(&format);
    }

    std::int64_t IndexOf(std::int64_t pts) const {
        const AVRational base = format->streams[stream]->time_base;
        return av.av_rescale_q(pts, base, frameDuration);
    }
    std::int64_t TimestampOf(std::int64_t index) const {
        return av.av_rescale_q(index, frameDuration, format->streams[stream]->time_base);
    }

    bool Seek(std::int64_t index);
    bool Decode(std::int64_t index);
    bool Convert();
};

CpfAviReader::CpfAviReader() = default;
CpfAviReader::~CpfAviReader() = default;

bool CpfAviReader::Open(const std::string& path) {
    Close();
    if (path.empty())
        return false;
    const CpfFfmpeg* table = CpfFfmpeg::Get();
    if (!table)
        return false;
    const CpfFfmpeg& av = *table;
    // Movie code reports through its results only.
    av.av_log_set_level(AV_LOG_QUIET);
    auto movie = std::make_unique<Movie>(av);
    // AVI files only, as the movie library opens them.
    const AVInputFormat* avi = av.av_find_input_format("avi");
    if (!avi || av.avformat_open_input(&movie->format, path.c_str(), avi, nullptr) < 0)
        return false;
    if (av.avformat_find_stream_info(movie->format, nullptr) < 0)
        return false;
    const AVCodec* codec = nullptr;
    movie->stream = av.av_find_best_stream(movie->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (movie->stream < 0 || !codec)
        return false;
    // The first video stream, as the movie library numbers them.
    for (unsigned i = 0; i < movie->format->nb_streams; ++i)
        if (movie->format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            movie->stream = static_cast<int>(i);
            codec = av.avcodec_find_decoder(movie->format->streams[i]->codecpar->codec_id);
            break;
        }
    if (!codec)
        return false;
    AVStream* stream = movie->format->streams[movie->stream];
    movie->decoder = av.avcodec_alloc_context3(codec);
    if (!movie->decoder || av.avcodec_parameters_to_context(movie->decoder, stream->codecpar) < 0)
        return false;
    if (av.avcodec_open2(movie->decoder, codec, nullptr) < 0)
        return false;
    movie->frame = av.av_frame_alloc();
    movie->packet = av.av_packet_alloc();
    if (!movie->frame || !movie->packet)
        return false;

    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->bits_per_coded_sample > 0 && parameters->bits_per_coded_sample <= 8 &&
        parameters->extradata_size > 0) {
        // The colour table closes the header's extra bytes.
        const int entries = std::min(256, parameters->extradata_size / 4);
        const uint8_t* table = parameters->extradata + parameters->extradata_size - 4 * entries;
        movie->headerPalette.assign(256, 0xFF000000u);
        for (int i = 0; i < entries; ++i)
            movie->headerPalette[static_cast<std::size_t>(i)] =
                0xFF000000u | static_cast<std::uint32_t>(table[4 * i + 2]) << 16 |
                static_cast<std::uint32_t>(table[4 * i + 1]) << 8 | table[4 * i];
    }

    movie->width = stream->codecpar->width;
    movie->height = stream->codecpar->height;
    if (movie->width <= 0 || movie->height <= 0 || CpfDibSection::RowStride(movie->width, 32) == 0 ||
        static_cast<std::int64_t>(movie->width) * movie->height > (std::int64_t{1} << 28))
        return false;

    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        movie->frameDuration = av_inv_q(rate);
    else
        movie->frameDuration = stream->time_base;

    const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : movie->IndexOf(stream->start_time);
    std::int64_t length = stream->nb_frames;
    if (length <= 0 && stream->duration != AV_NOPTS_VALUE)
        length = movie->IndexOf(stream->duration);
    if (start < 0 || start > INT_MAX / 2 || length < 0 || length > INT_MAX / 2)
        return false;
    movie->start = static_cast<int>(start);
    movie->length = static_cast<int>(length);
    m_movie = std::move(movie);
    return true;
}

void CpfAviReader::Close() {
    m_movie.reset();
}

bool CpfAviReader::IsOpen() const {
    return m_movie != nullptr;
}

int CpfAviReader::GetWidth() const {
    return m_movie ? m_movie->width : 0;
}

int CpfAviReader::GetHeight() const {
    return m_movie ? m_movie->height : 0;
}

int CpfAviReader::GetStart() const {
    return m_movie ? m_movie->start : 0;
}

int CpfAviReader::GetLength() const {
    return m_movie ? m_movie->length : 0;
}

bool CpfAviReader::GetFrameOpen(const BITMAPINFOHEADER& format) {
    if (!m_movie)
        return false;
    const bool depthKnown = format.biBitCount == 8 || format.biBitCount == 24 || format.biBitCount == 32;
    if (!depthKnown || format.biCompression != BI_RGB || format.biWidth != m_movie->width ||
        (format.biHeight != m_movie->height && format.biHeight != -m_movie->height))
        return false;
    m_movie->bitCount = format.biBitCount;
    m_movie->dibIndex = -1;
    return true;
}

void CpfAviReader::GetFrameClose() {
    if (m_movie) {
        m_movie->bitCount = 0;
        m_movie->dib.clear();
        m_movie->dibIndex = -1;
    }
}

bool CpfAviReader::Movie::Seek(std::int64_t index) {
    av.avcodec_flush_buffers(decoder);
    drained = false;
    lastDecoded = -1;
    needSeek = false;
    paletteSent = false;
    return av.av_seek_frame(format, stream, TimestampOf(index), AVSEEK_FLAG_BACKWARD) >= 0 ||
           av.av_seek_frame(format, stream, TimestampOf(index), AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) >= 0;
}

// Decodes on until the frame at index is in `frame`.
bool CpfAviReader::Movie::Decode(std::int64_t index) {
    // Onward from the frame just decoded when it is near; else from a key frame.
    if (needSeek || drained || index <= lastDecoded || index > lastDecoded + 16) {
        if (!Seek(index))
            return false;
    }
    bool endOfFile = false;
    for (;;) {
        const int got = av.avcodec_receive_frame(decoder, frame);
        if (got == 0) {
            const std::int64_t pts = frame->best_effort_timestamp;
            lastDecoded = pts == AV_NOPTS_VALUE ? lastDecoded + 1 : IndexOf(pts);
            if (lastDecoded == index)
                return true;
            if (lastDecoded > index)
                return false;
            continue;
        }
        if (got == AVERROR_EOF) {
            drained = true;
            return false;
        }
        if (got != AVERROR(EAGAIN))
            return false;
        if (endOfFile)
            return false;
        // The decoder wants more data.
        for (;;) {
            const int read = av.av_read_frame(format, packet);
            if (read < 0) {
                endOfFile = true;
                av.avcodec_send_packet(decoder, nullptr);
                break;
            }
            if (packet->stream_index == stream) {
                if (!paletteSent && !headerPalette.empty() &&
                    !av.av_packet_get_side_data(packet, AV_PKT_DATA_PALETTE, nullptr)) {
                    if (uint8_t* side =
                            av.av_packet_new_side_data(packet, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE))
                        std::memcpy(side, headerPalette.data(), AVPALETTE_SIZE);
                }
                paletteSent = true;
                const int sent = av.avcodec_send_packet(decoder, packet);
                av.av_packet_unref(packet);
                if (sent < 0 && sent != AVERROR(EAGAIN))
                    return false;
                break;
            }
            av.av_packet_unref(packet);
        }
    }
}

bool CpfAviReader::Movie::Convert() {
    const std::size_t stride = CpfDibSection::RowStride(width, static_cast<unsigned>(bitCount));
    const std::size_t colors = bitCount == 8 ? 256 : 0;
    const std::size_t pixels = stride * static_cast<std::size_t>(height);
    const std::size_t offset = sizeof(BITMAPINFOHEADER) + 4 * colors;
    dib.assign(offset + pixels, 0);

    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<std::uint16_t>(bitCount);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<std::uint32_t>(pixels);
    header.biClrUsed = static_cast<std::uint32_t>(colors);
    std::memcpy(dib.data(), &header, sizeof header);
    unsigned char* table = dib.data() + sizeof header;
    unsigned char* bits = dib.data() + offset;

    const bool ownPalette = bitCount == 8 && frame->format == AV_PIX_FMT_PAL8 && frame->width == width &&
                            frame->height == height && frame->data[1];
    if (bitCount == 8) {
        for (std::size_t i = 0; i < 256; ++i) {
            unsigned char* entry = table + 4 * i;
            if (ownPalette) {
                // FFmpeg keeps palette entries as native 32-bit ARGB words.
                std::uint32_t argb;
                std::memcpy(&argb, frame->data[1] + 4 * i, 4);
                entry[0] = static_cast<unsigned char>(argb);
                entry[1] = static_cast<unsigned char>(argb >> 8);
                entry[2] = static_cast<unsigned char>(argb >> 16);
            } else {
                entry[0] = entry[1] = entry[2] = static_cast<unsigned char>(i);
            }
            entry[3] = 0;
        }
    }

    // Rows are made top-down, then laid bottom-up into the bitmap.
    // The scaler works in whole vector blocks and may write past a row's end,
    // so its rows are wider and the buffer has a tail.
    const std::size_t scratchStride = (stride + 63) / 64 * 64;
    std::vector<unsigned char> topDown(scratchStride * static_cast<std::size_t>(height) + 64);
    if (ownPalette) {
        for (int y = 0; y < height; ++y)
            std::memcpy(topDown.data() + y * scratchStride,
                        frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0],
                        static_cast<std::size_t>(width));
    } else {
        const AVPixelFormat target = bitCount == 8    ? AV_PIX_FMT_GRAY8
                                     : bitCount == 24 ? AV_PIX_FMT_BGR24
                                                      : AV_PIX_FMT_BGRA;
        scaler = av.sws_getCachedContext(
            scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), width, height,
            target, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
        if (!scaler)
            return false;
        uint8_t* planes[4] = {topDown.data(), nullptr, nullptr, nullptr};
        int strides[4] = {static_cast<int>(scratchStride), 0, 0, 0};
        if (av.sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides) != height)
            return false;
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(bits + static_cast<std::size_t>(height - 1 - y) * stride,
                    topDown.data() + y * scratchStride, stride);
    return true;
}

const unsigned char* CpfAviReader::GetFrame(int n, std::size_t& size) {
    size = 0;
    if (!m_movie || m_movie->bitCount == 0 || n < m_movie->start ||
        static_cast<std::int64_t>(n) >= static_cast<std::int64_t>(m_movie->start) + m_movie->length)
        return nullptr;
    Movie& movie = *m_movie;
    if (movie.dibIndex != n) {
        movie.dibIndex = -1;
        if (!movie.Decode(n)) {
            movie.needSeek = true;
            return nullptr;
        }
        if (!movie.Convert()) {
            movie.dib.clear();
            return nullptr;
        }
        movie.dibIndex = n;
    }
    size = movie.dib.size();
    return movie.dib.data();
}
