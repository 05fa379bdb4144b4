// The one place that calls libexif: the tags of an Exif block (the bytes
// "Exif", two zero bytes and a TIFF structure), kept as the block holds them.
// Kept apart from the reader because libexif names its own entry type
// ExifEntry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct qvExifTag {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::vector<std::uint8_t> data; // in the block's byte order
};

// The tags of the first image directory, of the EXIF directory and of the
// next image directory, in that order and in block order within each.
// libexif's options are cleared first, so nothing is added, dropped or
// rewritten; entries it cannot read (data past the block, unknown types)
// are left out. False only when libexif could not be set up.
bool qvLoadExifBlock(const std::uint8_t* block, std::size_t size, std::vector<qvExifTag>& tags);
