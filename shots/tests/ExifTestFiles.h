// Small TIFF structures built byte by byte, for the EXIF cases that no
// camera writes: hostile offsets, loops, huge counts, odd types.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace shtest {

struct RawEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::vector<std::uint8_t> data; // more than 4 bytes go behind the directory
};

inline void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

inline std::vector<std::uint8_t> Le16(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

inline std::vector<std::uint8_t> Le32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

inline std::vector<std::uint8_t> Rational(std::uint32_t n, std::uint32_t d) {
    std::vector<std::uint8_t> bytes = Le32(n);
    const auto low = Le32(d);
    bytes.insert(bytes.end(), low.begin(), low.end());
    return bytes;
}

// A little-endian TIFF structure: IFD 0 at 8, then its data, then the EXIF
// directory (pointed to by a tag 34665 added to IFD 0) and IFD 1, each
// followed by its data. Where each directory starts is given back.
struct TiffLayout {
    std::vector<std::uint8_t> bytes;
    std::uint32_t ifd0 = 8;
    std::uint32_t exif = 0;
    std::uint32_t ifd1 = 0;
    std::uint32_t exifPointerValue = 0; // where the 34665 entry's value lies
    std::uint32_t ifd1PointerAt = 0;    // where IFD 0's next-directory offset lies
};

inline TiffLayout BuildTiff(std::vector<RawEntry> ifd0, const std::vector<RawEntry>& exif,
                            const std::vector<RawEntry>& ifd1) {
    TiffLayout layout;
    std::vector<std::uint8_t>& b = layout.bytes;
    b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    if (!exif.empty())
        ifd0.push_back({34665, 4, 1, Le32(0)});
    std::uint32_t pendingNext = 0;
    const auto writeDirectory = [&](const std::vector<RawEntry>& entries) {
        const std::uint32_t start = static_cast<std::uint32_t>(b.size());
        b.resize(b.size() + 2 + 12 * entries.size() + 4);
        Put16(b, start, static_cast<std::uint32_t>(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::size_t at = start + 2 + 12 * i;
            const RawEntry& e = entries[i];
            Put16(b, at, e.tag);
            Put16(b, at + 2, e.type);
            Put32(b, at + 4, e.count);
            if (e.data.size() <= 4) {
                for (std::size_t k = 0; k < e.data.size(); ++k)
                    b[at + 8 + k] = e.data[k];
            } else {
                Put32(b, at + 8, static_cast<std::uint32_t>(b.size()));
                b.insert(b.end(), e.data.begin(), e.data.end());
            }
            if (e.tag == 34665)
                layout.exifPointerValue = static_cast<std::uint32_t>(at + 8);
        }
        pendingNext = start + 2 + 12 * static_cast<std::uint32_t>(entries.size());
        return start;
    };
    writeDirectory(ifd0);
    layout.ifd1PointerAt = pendingNext;
    if (!exif.empty()) {
        layout.exif = writeDirectory(exif);
        Put32(b, layout.exifPointerValue, layout.exif);
    }
    if (!ifd1.empty()) {
        layout.ifd1 = writeDirectory(ifd1);
        Put32(b, layout.ifd1PointerAt, layout.ifd1);
    }
    return layout;
}

inline bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

} // namespace shtest
