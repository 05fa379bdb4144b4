/*
 * Writes a tree of chunks, the pixels being one tile that covers the whole image. Save opens and
 * closes chunks through ChunkWriter, which keeps the starts of the open ones on a stack, so that a
 * close applies to the innermost. As sizes are known only at the close, the writer goes back in
 * the file to fill them in, and the file must therefore be seekable. A failure stops the remaining
 * writes, but the file is still closed.
 */
#include "image/files/CqvTDISaver.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "image/model/CqvImage.h"
#include "image/model/qvByteOrder.h"
#include "image/files/qvImageFile.h"

namespace {

// Writes chunks whose sizes are filled in when they are closed.
class ChunkWriter {
public:
    explicit ChunkWriter(std::FILE* file) : m_file(file) {}

    bool Write(const void* data, std::size_t size) { return std::fwrite(data, 1, size, m_file) == size; }
    bool Put16(std::uint32_t v) {
        unsigned char b[2];
        qvPutBE16(b, v);
        return Write(b, 2);
    }
    bool Put32(std::uint32_t v) {
        unsigned char b[4];
        qvPutBE32(b, v);
        return Write(b, 4);
    }
    // The id and a size of 0 (and the type of a group); the start is kept.
    bool Open(const char* id, const char* type = nullptr) {
        // The start is the position of the id, so the size field lies 4 bytes on and the contents
        // begin at 8; the type of a group counts as contents.
        const off_t at = ftello(m_file);
        if (at < 0)
            return false;
        m_open.push_back(at);
        return Write(id, 4) && Put32(0) && (!type || Write(type, 4));
    }
    // Pads the chunk to a multiple of 4 bytes and writes its size, which
    // leaves the padding out.
    bool Close() {
        if (m_open.empty())
            return false;
        const off_t start = m_open.back();
        m_open.pop_back();
        const off_t end = ftello(m_file);
        if (end < 0 || end - start - 8 > 0xFFFFFFFFLL)
            return false;
        const unsigned char zeros[3] = {};
        // The outer remainder turns 4 into 0 when the end is already aligned. For a grey image of
        // 3 by 1, the RGBA chunk starts at 76 and ends at 95: one byte of padding, and a size of
        // 95 - 76 - 8 = 11. The groups around it end after that byte and so count it.
        const std::size_t pad = static_cast<std::size_t>((4 - end % 4) % 4);
        if (!Write(zeros, pad))
            return false;
        // Going back to the end matters, as the next chunk or the parent's close takes its
        // position from there.
        return fseeko(m_file, start + 4, SEEK_SET) == 0 &&
               Put32(static_cast<std::uint32_t>(end - start - 8)) && fseeko(m_file, 0, SEEK_END) == 0;
    }

private:
    // Borrowed: the caller closes it, after the last chunk.
    std::FILE* m_file;
    std::vector<off_t> m_open;
};

} // namespace

CqvClonable* CqvTDISaver::Clone() const {
    return new CqvTDISaver(*this);
}

bool CqvTDISaver::Save(const CqvImage& image, const CqvString& path) {
    const int type = image.GetType();
    if (type != 1 && type != 2 && type != 4 && type != 8 && type != 16 && type != 32)
        return false; // no TDI layout for this pixel type
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || !qvImageRow(image, 0))
        return false;
    const int channels = image.GetNumChannel();
    const int bytes = image.GetNumBitsPerChannel() / 8;
    const std::uint32_t flags = channels == 1 ? 0 : channels == 3 ? 1 : 3;

    std::FILE* file = std::fopen(path.ToCharString(), "wb");
    if (!file)
        return false;
    ChunkWriter w(file);
    // The chain stops at the first failure, and its order is the file's order. The second group
    // and its RGBA chunk stay open here for the pixels; the last four values are the tile's
    // corners, both inclusive, hence the width and height less 1.
    bool ok = w.Open("FOR4", "CIMG") && w.Open("FVER") && w.Put16(1) && w.Put16(1) && w.Close() &&
              w.Open("TBHD") && w.Put32(static_cast<std::uint32_t>(width)) &&
              w.Put32(static_cast<std::uint32_t>(height)) && w.Put16(1) && w.Put16(1) && w.Put32(flags) &&
              w.Put16(bytes == 2 ? 1 : 0) && w.Put16(1) && w.Put32(0) && w.Put32(0) && w.Put32(0) &&
              w.Close() && w.Open("FOR4", "TBMP") && w.Open("RGBA") && w.Put16(0) && w.Put16(0) &&
              w.Put16(static_cast<std::uint32_t>(width - 1)) &&
              w.Put16(static_cast<std::uint32_t>(height - 1));

    // Rows from the bottom up; pixels as grey, blue green red, or alpha blue
    // green red, 16-bit values big-endian.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(width) * channels * bytes);
    for (int y = height - 1; ok && y >= 0; --y) {
        const unsigned char* row = qvImageRow(image, y);
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < channels; ++k) {
                // With alpha, k = 0, 1, 2, 3 reads samples 3, 0, 1, 2; the other types keep their
                // memory order.
                const int from = channels == 4 ? (k == 0 ? 3 : k - 1) : k;
                const std::size_t in = static_cast<std::size_t>(x) * channels + from;
                const std::size_t out = static_cast<std::size_t>(x) * channels + k;
                if (bytes == 1)
                    buffer[out] = row[in];
                else
                    qvPutBE16(&buffer[2 * out], qvGetNative16(row + 2 * in));
            }
        ok = w.Write(buffer.data(), buffer.size());
    }
    // Closes the RGBA chunk, the TBMP group and the CIMG group, in that order.
    ok = ok && w.Close() && w.Close() && w.Close();
    const bool closed = std::fclose(file) == 0;
    return ok && closed;
}
