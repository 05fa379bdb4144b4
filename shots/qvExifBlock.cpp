#include "shots/qvExifBlock.h"

#include <libexif/exif-data.h>

#include <new>

bool qvLoadExifBlock(const std::uint8_t* block, std::size_t size, std::vector<qvExifTag>& tags) {
    ExifData* exif = exif_data_new();
    if (exif == nullptr)
        return false;
    // By default libexif drops unknown tags and "fixes" the data by adding the
    // entries the standard asks for: neither is in the file.
    exif_data_unset_option(exif, EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // libexif reads at most 64 KiB of a block (an APP1 segment's limit).
    const unsigned int length = size > 0xFFFFu ? 0xFFFFu : static_cast<unsigned int>(size);
    exif_data_load_data(exif, block, length);

    bool ok = true;
    try {
        for (ExifIfd ifd : {EXIF_IFD_0, EXIF_IFD_EXIF, EXIF_IFD_1}) {
            const ExifContent* content = exif->ifd[ifd];
            if (content == nullptr)
                continue;
            for (unsigned int i = 0; i < content->count; ++i) {
                const ExifEntry* entry = content->entries[i];
                if (entry == nullptr)
                    continue;
                qvExifTag tag;
                tag.tag = static_cast<std::uint16_t>(entry->tag);
                tag.type = static_cast<std::uint16_t>(entry->format);
                tag.count = static_cast<std::uint32_t>(entry->components);
                if (entry->data != nullptr)
                    tag.data.assign(entry->data, entry->data + entry->size);
                tags.push_back(std::move(tag));
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    exif_data_unref(exif);
    return ok;
}
