// The tests' own reading of texture blocks: the header fields by the format's
// rules, JPEG payloads through libjpeg and zlib payloads through zlib.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace w3dtest {

// Holds the fields of one texture block. Those its kind does not carry stay 0, and ok stays false
// whenever the bytes ran out early.
struct TextureBlock {
    std::string name;
    std::uint32_t kind = 0;
    std::uint32_t width = 0, height = 0, format = 0, codedLength = 0;
    std::vector<std::uint8_t> payload;
    bool ok = false;
};

// The caller makes sure that four bytes are there. The top byte is widened before its shift so
// that it cannot land in an int's sign bit.
inline std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

// A declaration (kind 7) or continuation block's bytes.
inline TextureBlock ReadTextureBlock(const std::vector<std::uint8_t>& b) {
    TextureBlock t;
    if (b.size() < 3)
        return t;
    // The name length takes two bytes and the kind one, hence the minimum of n + 3. For "Tex" the
    // kind is at index 5 and the fields start at 6.
    const std::size_t n = b[0] | b[1] << 8;
    if (b.size() < n + 3)
        return t;
    t.name.assign(b.begin() + 2, b.begin() + 2 + static_cast<std::ptrdiff_t>(n));
    t.kind = b[n + 2];
    std::size_t at = n + 3;
    if (t.kind == 7) {
        if (b.size() < at + 9)
            return t;
        t.width = Le32(b, at);
        t.height = Le32(b, at + 4);
        t.format = b[at + 8];
        t.ok = true;
        return t;
    }
    if (t.kind == 3) {
        if (b.size() < at + 12)
            return t;
        t.width = Le32(b, at);
        t.height = Le32(b, at + 4);
        // Only stored here; the caller compares it with the payload's real length.
        t.codedLength = Le32(b, at + 8);
        at += 12;
    }
    t.payload.assign(b.begin() + static_cast<std::ptrdiff_t>(at), b.end());
    t.ok = true;
    return t;
}

struct Picture {
    std::uint32_t width = 0, height = 0, channels = 0;
    // Rows in stream order: the first is the first line of the JPEG.
    std::vector<std::uint8_t> rows;
};

inline bool DecodeJpeg(const std::vector<std::uint8_t>& data, Picture& out) {
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before the decompressor is created, since creating it can
    // already report errors.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    // libjpeg sets the output sizes in jpeg_start_decompress, so the buffer cannot be sized
    // earlier.
    out.width = info.output_width;
    out.height = info.output_height;
    out.channels = static_cast<std::uint32_t>(info.output_components);
    out.rows.assign(std::size_t(out.width) * out.height * out.channels, 0);
    while (info.output_scanline < info.output_height) {
        // Rows are packed without gaps, and output_scanline moves on with each line read.
        JSAMPROW row = out.rows.data() + std::size_t(info.output_scanline) * out.width * out.channels;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

inline bool DecodeZlib(const std::vector<std::uint8_t>& data, std::size_t expected,
                       std::vector<std::uint8_t>& out) {
    out.assign(expected, 0);
    uLongf length = static_cast<uLongf>(expected);
    // uncompress fails when the data needs more than expected bytes and lowers length when it
    // needs fewer, so both mismatches give false.
    return uncompress(out.data(), &length, data.data(), static_cast<uLong>(data.size())) == Z_OK &&
           length == expected;
}

} // namespace w3dtest
