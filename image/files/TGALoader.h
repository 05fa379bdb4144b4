// Reads Truevision TGA files: colour-mapped, true-colour and grey, plain or
// run-length encoded, in any of the four row and column orders.
#pragma once

#include <cstdint>

#include "image/files/CpqvLoader.h"

class TGALoader : public CpqvLoader {
public:
    // Accepts a file whose footer carries the TGA 2.0 signature, or whose image
    // type byte is one of the six types read.
    bool CanRead(std::FILE* file, const unsigned char* header, CqvString path) override;
    CqvImage* Read(std::FILE* file) override;
    // Plain files are read row by row for the rectangle only; run-length files
    // are read whole and cut.
    CqvImage* ReadTile(std::FILE* file, int x, int y, int width, int height) override;

private:
    void ResetHeader();
    bool ReadHeader(std::FILE* file);

    // The 18-byte header of the file examined last.
    std::uint8_t m_idLength = 0;
    std::uint8_t m_colorMapType = 0;
    std::uint8_t m_imageType = 0;
    std::uint16_t m_colorMapFirst = 0;
    std::uint16_t m_colorMapLength = 0;
    std::uint8_t m_colorMapEntrySize = 0;
    std::uint16_t m_xOrigin = 0;
    std::uint16_t m_yOrigin = 0;
    std::uint16_t m_width = 0;
    std::uint16_t m_height = 0;
    std::uint8_t m_pixelDepth = 0;
    std::uint8_t m_descriptor = 0;
    bool m_rightToLeft = false; // descriptor bit 4
    bool m_topToBottom = false; // descriptor bit 5
    // Its footer, when it has one.
    std::uint32_t m_extensionOffset = 0;
    std::uint32_t m_developerOffset = 0;
    char m_signature[18] = {};
};
