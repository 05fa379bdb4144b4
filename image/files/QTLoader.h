// The last-resort loader: reads, through stb_image, the formats that no
// other loader reads (GIF and Photoshop files), always as 8-bit colour with
// alpha; files without alpha get an opaque alpha channel.
#pragma once

#include "image/files/CpqvLoader.h"

class QTLoader : public CpqvLoader {
public:
    // Accepts a file whose header stb_image's importers recognise.
    bool CanRead(std::FILE* file, const unsigned char* header, CqvString path) override;
    // Reads the file accepted last, which the front hands in again.
    CqvImage* Read(std::FILE* file) override;

private:
    bool m_accepted = false; // an importer recognised the file tested last
};
