// FFmpeg's libraries, loaded when a movie is first read or written. Only the
// movie reader and writer use them, and linked in they (with their own
// dependencies) would be loaded into every program at start.
//
// Every call into FFmpeg goes through the table: its members are typed as
// FFmpeg declares the functions, so the compiler checks each call as it would
// a direct one. Nothing outside the table may call FFmpeg: the programs do not
// link it, so a direct call fails to link.
#pragma once

#include <array>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

// The functions in the table, each with the library that holds it.
#define TF_FFMPEG_FUNCTIONS(X)                                                                               \
    X(kUtil, av_frame_alloc)                                                                                 \
    X(kUtil, av_frame_free)                                                                                  \
    X(kUtil, av_frame_get_buffer)                                                                            \
    X(kUtil, av_frame_make_writable)                                                                         \
    X(kUtil, av_log_set_level)                                                                               \
    X(kUtil, av_rescale_q)                                                                                   \
    X(kCodec, av_packet_alloc)                                                                               \
    X(kCodec, av_packet_free)                                                                                \
    X(kCodec, av_packet_get_side_data)                                                                       \
    X(kCodec, av_packet_new_side_data)                                                                       \
    X(kCodec, av_packet_rescale_ts)                                                                          \
    X(kCodec, av_packet_unref)                                                                               \
    X(kCodec, avcodec_alloc_context3)                                                                        \
    X(kCodec, avcodec_find_decoder)                                                                          \
    X(kCodec, avcodec_find_encoder)                                                                          \
    X(kCodec, avcodec_flush_buffers)                                                                         \
    X(kCodec, avcodec_free_context)                                                                          \
    X(kCodec, avcodec_open2)                                                                                 \
    X(kCodec, avcodec_parameters_from_context)                                                               \
    X(kCodec, avcodec_parameters_to_context)                                                                 \
    X(kCodec, avcodec_receive_frame)                                                                         \
    X(kCodec, avcodec_receive_packet)                                                                        \
    X(kCodec, avcodec_send_frame)                                                                            \
    X(kCodec, avcodec_send_packet)                                                                           \
    X(kFormat, av_find_best_stream)                                                                          \
    X(kFormat, av_find_input_format)                                                                         \
    X(kFormat, av_interleaved_write_frame)                                                                   \
    X(kFormat, av_read_frame)                                                                                \
    X(kFormat, av_seek_frame)                                                                                \
    X(kFormat, av_write_trailer)                                                                             \
    X(kFormat, avformat_alloc_output_context2)                                                               \
    X(kFormat, avformat_close_input)                                                                         \
    X(kFormat, avformat_find_stream_info)                                                                    \
    X(kFormat, avformat_free_context)                                                                        \
    X(kFormat, avformat_new_stream)                                                                          \
    X(kFormat, avformat_open_input)                                                                          \
    X(kFormat, avformat_write_header)                                                                        \
    X(kFormat, avio_closep)                                                                                  \
    X(kFormat, avio_open)                                                                                    \
    X(kScale, sws_freeContext)                                                                               \
    X(kScale, sws_getCachedContext)                                                                          \
    X(kScale, sws_getContext)                                                                                \
    X(kScale, sws_scale)

class CpfFfmpeg {
public:
    // The libraries, in the order they are loaded.
    enum Library { kUtil, kCodec, kFormat, kScale, kLibraryCount };
    using Sonames = std::array<const char*, kLibraryCount>;
    // The sonames of the major versions the headers describe.
    static const Sonames kSonames;

#define TF_FFMPEG_MEMBER(library, name) decltype(&::name) name = nullptr;
    TF_FFMPEG_FUNCTIONS(TF_FFMPEG_MEMBER)
#undef TF_FFMPEG_MEMBER

    // The table, the libraries loaded on the first call (once, whichever
    // thread asks first). Null when a library or a function is missing; it
    // stays null for the rest of the run.
    static const CpfFfmpeg* Get();
    // Whether FFmpeg's libraries have been asked for in this process (by Get
    // or Load).
    static bool Requested();

    // A table over the libraries of the given sonames, or null (and nothing
    // left loaded by this call) when one is missing or lacks a function. The
    // libraries of a table stay loaded for the rest of the process.
    static std::unique_ptr<CpfFfmpeg> Load(const Sonames& sonames);
};
