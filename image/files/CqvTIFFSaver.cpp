/*
 * Writes images through libtiff by two routes that share Create, which sets up the tags, and
 * WriteRows, which converts and writes the pixels. Save runs both on a handle of its own, so it
 * leaves a file open for band writing alone. Open, WriteBand and Close keep their handle and the
 * count of rows written in the object between calls, and bands must arrive from top to bottom. The
 * destructor closes a file that is still open.
 */
#include "image/files/CqvTIFFSaver.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/model/CqvImage.h"
#include "image/files/qvImageFile.h"
#include "image/files/qvTiffOpen.h"

namespace {

// The layout of one pixel type: samples per pixel, bits per sample and photometric tag.
struct Tags {
    int samples;
    int bits;
    int photometric;
};

// The one list of types that can be written; it leaves t unset when it returns false.
bool TagsFor(int type, Tags& t) {
    switch (type) {
    case 1:
        t = {1, 8, PHOTOMETRIC_MINISBLACK};
        return true;
    case 2:
        t = {3, 8, PHOTOMETRIC_RGB};
        return true;
    case 4:
        t = {4, 8, PHOTOMETRIC_RGB};
        return true;
    case 8:
        t = {1, 16, PHOTOMETRIC_MINISBLACK};
        return true;
    case 16:
        t = {3, 16, PHOTOMETRIC_RGB};
        return true;
    case 32:
        t = {4, 16, PHOTOMETRIC_RGB};
        return true;
    case 64:
        t = {1, 32, PHOTOMETRIC_MINISBLACK};
        return true;
    default:
        return false;
    }
}

std::uint16_t CompressionTag(int setting) {
    switch (setting) {
    case 1:
        return COMPRESSION_LZW;
    case 2:
        return COMPRESSION_PACKBITS;
    default:
        return COMPRESSION_NONE;
    }
}

// Creates the file and sets every tag; null when it cannot be created.
TIFF* Create(const CqvString& path, int type, int width, int height, int compression) {
    Tags t;
    // Checked before the file is opened, so a refused type or size does not touch what is at the
    // path.
    if (!TagsFor(type, t) || width <= 0 || height <= 0)
        return nullptr;
    TIFF* tif = qvTiffOpen(path.ToCharString(), "w");
    if (!tif)
        return nullptr;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(t.samples));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(t.bits));
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, static_cast<std::uint16_t>(t.photometric));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, CompressionTag(compression));
    // The fourth sample has to be declared as alpha; unassociated means that the colours are not
    // premultiplied by it.
    if (t.samples == 4) {
        const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(1), extra);
    }
    // Samples count as unsigned integers unless this tag says otherwise, so float grey would be
    // misread without it.
    if (type == 64)
        TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    // Comes last because the library works out the strip size from the row size, which depends on
    // the width, sample and bit tags above.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    return tif;
}

// Writes the image's rows as file rows first, first + 1, ...; colour pixels
// go red first. The library may change the buffer it is given, so every row
// goes through a copy.
bool WriteRows(TIFF* tif, const CqvImage& image, int first) {
    Tags t;
    if (!TagsFor(image.GetType(), t))
        return false;
    const int w = image.GetWidth();
    const std::size_t sampleBytes = static_cast<std::size_t>(t.bits) / 8;
    // For type 16 and a width of 100 this is 100 * 3 * 2 = 600 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * t.samples * sampleBytes;
    std::vector<unsigned char> buffer(rowBytes);
    for (int y = 0; y < image.GetHeight(); ++y) {
        const unsigned char* row = qvImageRow(image, y);
        if (!row)
            return false;
        std::memcpy(buffer.data(), row, rowBytes);
        if (t.samples >= 3) {
            const std::size_t step = t.samples * sampleBytes;
            for (std::size_t i = 0; i < rowBytes; i += step) {
                unsigned char* p = buffer.data() + i;
                // Swaps the first and third samples byte by byte, keeping the byte order inside
                // each sample. With 16-bit samples p[0] trades with p[4] and p[1] with p[5]; a
                // fourth sample stays in place.
                for (std::size_t b = 0; b < sampleBytes; ++b)
                    std::swap(p[b], p[2 * sampleBytes + b]);
            }
        }
        if (TIFFWriteScanline(tif, buffer.data(), static_cast<std::uint32_t>(first + y), 0) < 0)
            return false;
    }
    return true;
}

} // namespace

// The copy's m_tif stays null through its default initializer, so two savers never close the same
// handle.
CqvTIFFSaver::CqvTIFFSaver(const CqvTIFFSaver& other)
    : CqvImageSaver(), m_compression(other.m_compression), m_type(other.m_type) {}

// The target keeps its own open file, along with the type, size and row count that describe it.
CqvTIFFSaver& CqvTIFFSaver::operator=(const CqvTIFFSaver& other) {
    m_compression = other.m_compression;
    return *this;
}

CqvTIFFSaver::~CqvTIFFSaver() {
    Close();
}

CqvClonable* CqvTIFFSaver::Clone() const {
    return new CqvTIFFSaver(*this);
}

bool CqvTIFFSaver::Save(const CqvImage& image, const CqvString& path) {
    TIFF* tif = Create(path, image.GetType(), image.GetWidth(), image.GetHeight(), m_compression);
    if (!tif)
        return false;
    // A failed row does not return at once, since the handle must still be closed below.
    const bool written = WriteRows(tif, image, 0);
    // Flushing writes the last strip and the directory; a failure there is a
    // failed save too.
    const bool flushed = TIFFFlush(tif) != 0;
    TIFFClose(tif);
    return written && flushed;
}

// A failed Create leaves m_tif null, so Open can be tried again. The compression setting is read
// here; changing it later does not affect the open file.
bool CqvTIFFSaver::Open(int type, int width, int height, const CqvString& path) {
    if (m_tif)
        return false;
    m_tif = Create(path, type, width, height, m_compression);
    if (!m_tif)
        return false;
    m_type = type;
    m_width = width;
    m_height = height;
    m_rowsWritten = 0;
    return true;
}

bool CqvTIFFSaver::WriteBand(const CqvImage& image) {
    // The band must match the opened type and width and fit in the rows left: with 80 of 100 rows
    // written, a band of 30 is refused. The sum is taken in 64 bits so that it cannot overflow.
    if (!m_tif || image.GetType() != m_type || image.GetWidth() != m_width ||
        static_cast<std::int64_t>(m_rowsWritten) + image.GetHeight() > m_height)
        return false;
    if (!WriteRows(m_tif, image, m_rowsWritten))
        return false;
    // Advances only after the whole band is written, so the next band starts right below it.
    m_rowsWritten += image.GetHeight();
    return true;
}

bool CqvTIFFSaver::Close() {
    if (m_tif) {
        TIFFClose(m_tif);
        // Cleared so that the destructor does not close the handle again and Open accepts a new
        // file. Calling Close with nothing open is harmless.
        m_tif = nullptr;
    }
    m_rowsWritten = 0;
    return true;
}
