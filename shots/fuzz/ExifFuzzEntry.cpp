/*
 * Feeds the bytes to ReadExifEntries through an in-memory stream and checks the resulting list. A
 * failed check sets kExifFuzzBroken, which stops the loop but still reaches the cleanup.
 */
#include "shots/fuzz/ExifFuzzEntry.h"

#include "shots/qvExif.h"

#include <cmath>
#include <cstdio>
#include <vector>

int shotsFuzzExif(const std::uint8_t* data, std::size_t size) {
    // fmemopen refuses an empty buffer: keep one byte more than given.
    std::vector<std::uint8_t> bytes(data, data + size);
    bytes.push_back(0);
    std::FILE* file = fmemopen(bytes.data(), size == 0 ? 1 : size, "rb");
    if (file == nullptr)
        return kExifFuzzRefused;
    ExifEntryList entries;
    const bool read = ReadExifEntries(file, entries);
    std::fclose(file);
    // A failed read must leave the list as it was passed in, here empty.
    if (!read)
        return entries.empty() ? kExifFuzzRefused : kExifFuzzBroken;

    int result = static_cast<int>(entries.size());
    if (entries.empty() || entries.front()->tag != kExifByteOrderTag || !entries.front()->data.empty())
        result = kExifFuzzBroken;
    // Entry 0, the byte-order entry, has type 0 and would fail the size check.
    for (std::size_t i = 1; i < entries.size() && result != kExifFuzzBroken; ++i) {
        const ExifEntry& entry = *entries[i];
        // Three SHORT values, for example, need 2 * 3 = 6 bytes.
        const int typeSize = GetExifTypeSize(entry.type);
        // Every value the entry claims is there, and nothing that it lacks.
        if (typeSize == 0 || entry.data.size() != std::size_t(typeSize) * entry.count)
            result = kExifFuzzBroken;
        std::int32_t integer = 0;
        double rational = 0.0;
        GetExifInteger(entries, entry.tag, integer);
        // A zero denominator answers false, so 0/0 never arrives here.
        if (GetExifRational(entries, entry.tag, rational) && std::isnan(rational))
            result = kExifFuzzBroken;
    }
    ClearExifEntries(entries);
    return result;
}
