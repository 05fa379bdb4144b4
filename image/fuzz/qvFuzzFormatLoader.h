// The entry of the loader fuzz targets, also used by the test suite to
// replay their seed corpora: one loader is offered bytes as a whole file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "image/files/CpqvLoader.h"
#include "image/model/CqvImage.h"
#include "image/files/qvImageFile.h"

struct qvFuzzOutcome {
    bool accepted = false; // CanRead took the bytes
    bool read = false;     // Read gave an image
    bool tile = false;     // ReadTile gave an image of a 2 x 2 rectangle
};

namespace qvfuzz {

// An image that comes back must have the size it claims; anything else is a
// fault worth stopping on.
inline void Check(const CqvImage* image, int width, int height) {
    if (!image)
        return;
    if (image->GetWidth() <= 0 || image->GetHeight() <= 0 || (width > 0 && image->GetWidth() != width) ||
        (height > 0 && image->GetHeight() != height) || !qvImageRow(*image, image->GetHeight() - 1))
        std::abort();
}

} // namespace qvfuzz

// The first 256 bytes (zeros past a short input) go to CanRead, as the loader
// front gives them; then Read, and after a second CanRead, ReadTile.
inline qvFuzzOutcome qvFuzzFormatLoader(CpqvLoader& loader, const std::uint8_t* data, std::size_t size) {
    qvFuzzOutcome outcome;
    if (size == 0)
        return outcome;
    std::vector<unsigned char> bytes(data, data + size);
    unsigned char header[256] = {};
    std::memcpy(header, bytes.data(), size < sizeof header ? size : sizeof header);
    auto open = [&] { return fmemopen(bytes.data(), bytes.size(), "rb"); };

    std::FILE* file = open();
    if (!file)
        return outcome;
    outcome.accepted = loader.CanRead(file, header, "fuzz");
    if (outcome.accepted) {
        std::unique_ptr<CqvImage> image(loader.Read(file));
        qvfuzz::Check(image.get(), 0, 0);
        outcome.read = image != nullptr;
    }
    std::fclose(file);

    file = open();
    if (!file)
        return outcome;
    if (loader.CanRead(file, header, "fuzz")) {
        std::unique_ptr<CqvImage> tile(loader.ReadTile(file, 1, 1, 2, 2));
        qvfuzz::Check(tile.get(), 2, 2);
        outcome.tile = tile != nullptr;
    }
    std::fclose(file);
    return outcome;
}
