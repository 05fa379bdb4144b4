#include "platform/video/pfAviFuzzEntry.h"

#include "platform/files/pfFuzzScratch.h"
#include "platform/video/CpfAviReader.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& ScratchPath() {
    return pfFuzzScratchPath("/tmp/tfavi-fuzz-XXXXXX");
}

} // namespace

EpfAviFuzzOutcome pfAviFuzzEntry(const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(ScratchPath().c_str(), "wb");
    if (!out)
        return EpfAviFuzzOutcome::Broken;
    const bool written = std::fwrite(data, 1, size, out) == size;
    if (std::fclose(out) != 0 || !written)
        return EpfAviFuzzOutcome::Broken;

    CpfAviReader reader;
    if (!reader.Open(ScratchPath()))
        return reader.IsOpen() ? EpfAviFuzzOutcome::Broken : EpfAviFuzzOutcome::Refused;
    const int width = reader.GetWidth();
    const int height = reader.GetHeight();
    if (width <= 0 || height <= 0 || reader.GetLength() < 0)
        return EpfAviFuzzOutcome::Broken;
    // Frames of a huge picture size only cost time here; the header was read.
    if (std::int64_t{width} * height > (std::int64_t{1} << 22))
        return EpfAviFuzzOutcome::Read;
    BITMAPINFOHEADER format{};
    format.biSize = sizeof format;
    format.biWidth = width;
    format.biHeight = height;
    format.biPlanes = 1;
    format.biBitCount = 24;
    format.biCompression = BI_RGB;
    if (!reader.GetFrameOpen(format))
        return EpfAviFuzzOutcome::Broken; // 24 bits at the movie's size is always offered
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const std::size_t expected = sizeof format + row * static_cast<std::size_t>(height);
    for (int k = 0; k < 3 && k < reader.GetLength(); ++k) {
        std::size_t got = 0;
        const unsigned char* dib = reader.GetFrame(reader.GetStart() + k, got);
        if (dib && got != expected)
            return EpfAviFuzzOutcome::Broken;
        if (!dib && got != 0)
            return EpfAviFuzzOutcome::Broken;
    }
    std::size_t got = 1;
    if (reader.GetFrame(reader.GetStart() + reader.GetLength(), got) != nullptr)
        return EpfAviFuzzOutcome::Broken; // past the last frame there is none
    return EpfAviFuzzOutcome::Read;
}
