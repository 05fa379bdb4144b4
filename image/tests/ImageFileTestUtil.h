// Helpers of the image-file tests: temporary files, plain PNM pixel dumps and
// pixel comparison through the byte rows of any typed image.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "image/model/CqvImage.h"
#include "image/files/qvImageFile.h"

namespace imgtest {

inline std::string DataPath(const std::string& name) {
    return std::string(TF_TEST_DATA_DIR) + "/" + name;
}

// A folder of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        // Memory-backed when the system has it: some tests write many small files.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tfimgXXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        m_path = mkdtemp(buffer.data());
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A plain "P2"/"P3" dump: samples row by row, red first.
struct Dump {
    int width = 0, height = 0, channels = 0, maxValue = 0;
    std::vector<int> samples;
};

inline Dump ReadDump(const std::string& path) {
    std::ifstream in(path);
    Dump d;
    std::string word;
    std::vector<long> numbers;
    std::string magic;
    while (in >> word) {
        if (word[0] == '#') {
            std::getline(in, word);
            continue;
        }
        if (magic.empty()) {
            magic = word;
            continue;
        }
        numbers.push_back(std::stol(word));
    }
    if (numbers.size() < 3)
        return d;
    d.channels = magic == "P3" ? 3 : 1;
    d.width = static_cast<int>(numbers[0]);
    d.height = static_cast<int>(numbers[1]);
    d.maxValue = static_cast<int>(numbers[2]);
    for (std::size_t i = 3; i < numbers.size(); ++i)
        d.samples.push_back(static_cast<int>(numbers[i]));
    return d;
}

// Channel c (memory order: blue first) of pixel (x, y) as a number.
inline double Sample(const CqvImage& image, int x, int y, int c) {
    const unsigned char* row = qvImageRow(image, y);
    const int channels = image.GetNumChannel();
    const int bits = image.GetNumBitsPerChannel();
    const std::size_t index = static_cast<std::size_t>(x) * channels + c;
    if (image.GetType() == 64) {
        float v;
        std::memcpy(&v, row + 4 * index, 4);
        return v;
    }
    if (bits == 16) {
        std::uint16_t v;
        std::memcpy(&v, row + 2 * index, 2);
        return v;
    }
    return row[index];
}

// The largest difference between two images of one type and size, or -1 when
// they differ in type or size.
inline double MaxDifference(const CqvImage& a, const CqvImage& b) {
    if (a.GetType() != b.GetType() || a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return -1;
    double worst = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            for (int c = 0; c < a.GetNumChannel(); ++c) {
                const double d = Sample(a, x, y, c) - Sample(b, x, y, c);
                worst = std::max(worst, d < 0 ? -d : d);
            }
    return worst;
}

// Fills every channel of every pixel with a pattern that spans the range.
inline void FillPattern(CqvImage& image, unsigned seed = 1) {
    const int channels = image.GetNumChannel();
    const int bits = image.GetNumBitsPerChannel();
    std::uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < image.GetHeight(); ++y) {
        unsigned char* row = qvImageRow(image, y);
        for (int i = 0; i < image.GetWidth() * channels; ++i) {
            state = state * 1664525u + 1013904223u;
            if (image.GetType() == 64) {
                const float v = static_cast<float>(state >> 8) / 1024.0f - 3000.0f;
                std::memcpy(row + 4 * i, &v, 4);
            } else if (bits == 16) {
                const std::uint16_t v = static_cast<std::uint16_t>(state >> 16);
                std::memcpy(row + 2 * i, &v, 2);
            } else {
                row[i] = static_cast<unsigned char>(state >> 24);
            }
        }
    }
}

// A smooth picture (what lossy coding keeps well), full range per channel.
inline void FillSmooth(CqvImage& image) {
    const int channels = image.GetNumChannel();
    const int bits = image.GetNumBitsPerChannel();
    for (int y = 0; y < image.GetHeight(); ++y) {
        unsigned char* row = qvImageRow(image, y);
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int c = 0; c < channels; ++c) {
                const double v = 0.5 + 0.4 * std::sin(0.05 * x * (c + 1) + 0.04 * y);
                const std::size_t i = static_cast<std::size_t>(x) * channels + c;
                if (bits == 16) {
                    const std::uint16_t s = static_cast<std::uint16_t>(v * 65535);
                    std::memcpy(row + 2 * i, &s, 2);
                } else {
                    row[i] = static_cast<unsigned char>(v * 255);
                }
            }
    }
}

} // namespace imgtest
