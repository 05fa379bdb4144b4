#include "shots/qvExif.h"

#include "shots/qvExifBlock.h"

#include "platform/files/pfRegularFile.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr std::uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
// libexif looks at no more of a block than an APP1 segment can hold.
constexpr std::size_t kMaxBlock = 0xFFFE;

bool ReadBytes(std::FILE* file, void* out, std::size_t n) {
    return std::fread(out, 1, n, file) == n;
}

// The payload of the first APP1 segment that starts with the Exif header,
// found by walking the segments that come before the image data.
bool FindJpegExifBlock(std::FILE* file, std::vector<std::uint8_t>& block) {
    for (;;) {
        int c = std::fgetc(file);
        if (c != 0xFF)
            return false; // not a marker: no Exif before the image data
        while (c == 0xFF)
            c = std::fgetc(file);
        if (c == EOF)
            return false;
        const int marker = c;
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        if (marker == 0xD9 || marker == 0xDA)
            return false; // end of image, start of scan
        std::uint8_t lengthBytes[2];
        if (!ReadBytes(file, lengthBytes, 2))
            return false;
        const std::size_t length = (std::size_t{lengthBytes[0]} << 8) | lengthBytes[1];
        if (length < 2)
            return false;
        const std::size_t payload = length - 2;
        if (marker == 0xE1 && payload >= sizeof kExifHeader) {
            block.resize(payload);
            if (!ReadBytes(file, block.data(), payload))
                return false;
            if (std::memcmp(block.data(), kExifHeader, sizeof kExifHeader) == 0)
                return true;
            continue;
        }
        if (std::fseek(file, static_cast<long>(payload), SEEK_CUR) != 0)
            return false;
    }
}

// A TIFF file is its own TIFF structure: the Exif header in front of its
// first bytes makes it an Exif block.
bool ReadTiffBlock(std::FILE* file, std::vector<std::uint8_t>& block) {
    if (std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    block.assign(kExifHeader, kExifHeader + sizeof kExifHeader);
    block.resize(kMaxBlock);
    const std::size_t got = std::fread(block.data() + sizeof kExifHeader, 1, kMaxBlock - sizeof kExifHeader, file);
    block.resize(sizeof kExifHeader + got);
    return true;
}

// The byte order of the block's TIFF header ("II" true), when the header is
// complete and its first directory lies inside the part of the block read.
bool CheckTiffHeader(const std::vector<std::uint8_t>& block, bool& littleEndian) {
    const std::size_t size = block.size() < kMaxBlock ? block.size() : kMaxBlock;
    if (size < 14)
        return false;
    const std::uint8_t* tiff = block.data() + sizeof kExifHeader;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        littleEndian = true;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        littleEndian = false;
    else
        return false;
    const auto u16 = [&](const std::uint8_t* p) {
        return littleEndian ? std::uint32_t(p[0] | (p[1] << 8)) : std::uint32_t((p[0] << 8) | p[1]);
    };
    const auto u32 = [&](const std::uint8_t* p) {
        return littleEndian ? (u16(p) | (u16(p + 2) << 16)) : ((u16(p) << 16) | u16(p + 2));
    };
    if (u16(tiff + 2) != 42)
        return false;
    const std::uint64_t offset = u32(tiff + 4);
    // Room for the directory's entry count after the Exif header.
    return offset <= size && offset + sizeof kExifHeader + 2 <= size;
}

} // namespace

int GetExifTypeSize(int type) {
    static constexpr int kSizes[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return type >= 1 && type <= 12 ? kSizes[type] : 0;
}

bool ReadExifEntries(const CqvString& path, ExifEntryList& entries) {
    // A FIFO or a device named as a photograph is no photograph: never
    // waited on or read without end.
    std::string why;
    std::FILE* file = pf::OpenRegularFile(path.ToCharString(), why);
    if (file == nullptr)
        return false;
    const bool ok = ReadExifEntries(file, entries);
    std::fclose(file);
    return ok;
}

bool ReadExifEntries(std::FILE* file, ExifEntryList& entries) {
    if (file == nullptr || std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    std::uint8_t start[2];
    if (!ReadBytes(file, start, 2))
        return false;
    std::vector<std::uint8_t> block;
    try {
        if (start[0] == 0xFF && start[1] == 0xD8) {
            if (!FindJpegExifBlock(file, block))
                return false;
        } else if ((start[0] == 'I' && start[1] == 'I') || (start[0] == 'M' && start[1] == 'M')) {
            if (!ReadTiffBlock(file, block))
                return false;
        } else {
            return false;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    bool littleEndian = true;
    if (!CheckTiffHeader(block, littleEndian))
        return false;

    std::vector<qvExifTag> tags;
    if (!qvLoadExifBlock(block.data(), block.size(), tags))
        return false;
    ExifEntryList read;
    try {
        read.reserve(tags.size() + 1);
        auto order = std::make_unique<ExifEntry>();
        order->tag = kExifByteOrderTag;
        order->count = littleEndian ? 1 : 0;
        read.push_back(order.release());
        for (qvExifTag& tag : tags) {
            auto entry = std::make_unique<ExifEntry>();
            entry->tag = tag.tag;
            entry->type = tag.type;
            entry->count = tag.count;
            entry->data = std::move(tag.data);
            read.push_back(entry.release());
        }
        entries.insert(entries.end(), read.begin(), read.end());
    } catch (const std::bad_alloc&) {
        ClearExifEntries(read);
        return false;
    }
    return true;
}

void ClearExifEntries(ExifEntryList& entries) {
    for (ExifEntry* entry : entries)
        delete entry;
    entries.clear();
}

const ExifEntry* FindExifEntry(const ExifEntryList& entries, std::int32_t tag) {
    for (const ExifEntry* entry : entries)
        if (entry != nullptr && entry->tag == tag)
            return entry;
    return nullptr;
}

namespace {

// Reads an unsigned value of n bytes in the list's byte order.
std::uint32_t ReadUnsigned(const std::uint8_t* p, int n, bool littleEndian) {
    std::uint32_t value = 0;
    for (int i = 0; i < n; ++i) {
        const int shift = littleEndian ? 8 * i : 8 * (n - 1 - i);
        value |= std::uint32_t{p[i]} << shift;
    }
    return value;
}

// The byte order of the list; false without the byte-order entry.
bool ListByteOrder(const ExifEntryList& entries, bool& littleEndian) {
    const ExifEntry* order = FindExifEntry(entries, kExifByteOrderTag);
    if (order == nullptr)
        return false;
    littleEndian = order->count != 0;
    return true;
}

// The entry's first value, when the entry has one whole value of its type.
const ExifEntry* FirstValue(const ExifEntryList& entries, std::int32_t tag) {
    const ExifEntry* entry = FindExifEntry(entries, tag);
    if (entry == nullptr || entry->count == 0)
        return nullptr;
    const int size = GetExifTypeSize(entry->type);
    if (entry->data.size() < static_cast<std::size_t>(size == 0 ? 1 : size))
        return nullptr;
    return entry;
}

} // namespace

bool GetExifInteger(const ExifEntryList& entries, std::int32_t tag, std::int32_t& value) {
    bool littleEndian = true;
    if (!ListByteOrder(entries, littleEndian))
        return false;
    const ExifEntry* entry = FirstValue(entries, tag);
    if (entry == nullptr)
        return false;
    const std::uint8_t* p = entry->data.data();
    switch (entry->type) {
    case kExifByte:
        value = p[0];
        break;
    case kExifShort:
        value = static_cast<std::int32_t>(ReadUnsigned(p, 2, littleEndian));
        break;
    case kExifLong:
        value = static_cast<std::int32_t>(ReadUnsigned(p, 4, littleEndian));
        break;
    case kExifSShort:
        value = static_cast<std::int16_t>(ReadUnsigned(p, 2, littleEndian));
        break;
    default:
        value = static_cast<std::int8_t>(p[0]);
        break;
    }
    return true;
}

bool GetExifRational(const ExifEntryList& entries, std::int32_t tag, double& value) {
    bool littleEndian = true;
    if (!ListByteOrder(entries, littleEndian))
        return false;
    const ExifEntry* entry = FirstValue(entries, tag);
    if (entry == nullptr || (entry->type != kExifRational && entry->type != kExifSRational))
        return false;
    const std::uint32_t numerator = ReadUnsigned(entry->data.data(), 4, littleEndian);
    const std::uint32_t denominator = ReadUnsigned(entry->data.data() + 4, 4, littleEndian);
    if (denominator == 0)
        return false;
    if (entry->type == kExifRational)
        value = static_cast<double>(numerator) / static_cast<double>(denominator);
    else
        value = static_cast<double>(static_cast<std::int32_t>(numerator)) /
                static_cast<double>(static_cast<std::int32_t>(denominator));
    return true;
}
