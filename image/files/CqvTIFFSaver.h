// Writes TIFF files of the seven typed pixel kinds, uncompressed or with LZW
// or PackBits compression: the whole image at once, or band by band.
#pragma once

#include <tiffio.h>

#include "image/files/CqvImageSaver.h"

class CqvTIFFSaver : public CqvImageSaver {
public:
    CqvTIFFSaver() = default;
    // A copy takes the settings only: the file open for band writing stays
    // with the saver that opened it.
    CqvTIFFSaver(const CqvTIFFSaver& other);
    CqvTIFFSaver& operator=(const CqvTIFFSaver& other);
    ~CqvTIFFSaver() override;

    CqvClonable* Clone() const override;
    bool Save(const CqvImage& image, const CqvString& path) override;
    // Band writing: Open creates the file for an image of the pixel type and
    // size; each WriteBand appends rows of that type and width; Close finishes
    // the file. Open fails while a file is open.
    virtual bool Open(int type, int width, int height, const CqvString& path);
    virtual bool WriteBand(const CqvImage& image);
    virtual bool Close();

    // 0 none, 1 LZW, 2 PackBits; anything else writes without compression.
    int m_compression = 0;

private:
    TIFF* m_tif = nullptr; // the file open for band writing
    int m_rowsWritten = 0;
    int m_type = 0;
    int m_width = 0;
    int m_height = 0;
};
