// The float grey image, with two compressed stored forms of its pixels:
//   raw form:        width, height, raw size, compressed size (little-endian
//                    32-bit each), then one zlib stream of the pixel buffer,
//                    lines bottom first with their padding (zeroed);
//   byte-layer form: width, height, layer size, L1, L2, then two zlib streams
//                    of one byte per pixel each, rows top first: the integer
//                    part and the hundredths (128 + hundredths for negatives).
// Readers check every size against the others and against what was read;
// a failed read leaves the image as it was.
#pragma once

#include <cstdio>
#include <string>

#include "image/core/CqvArchive.h"
#include "image/core/CqvFile.h"
#include "image/model/CqvImageT.h"

class CqvImageFloat : public CqvImageT<CqvGrayT<float>> {
public:
    using Base = CqvImageT<CqvGrayT<float>>;

    CqvImageFloat() = default;
    CqvImageFloat(int width, int height, bool clear, CqvMemoryManager* manager = nullptr);
    CqvImageFloat(const CqvImageFloat& source, CqvMemoryManager* manager = nullptr);
    CqvImageFloat(const Base& source, CqvMemoryManager* manager = nullptr);
    CqvImageFloat(const Base& source, int x, int y, int width, int height,
                  CqvMemoryManager* manager = nullptr);
    // Over caller memory without a row table (see PrepareData).
    CqvImageFloat(int width, int height, int lineLength, unsigned char* pixels);
    ~CqvImageFloat() override;

    CqvImageFloat& operator=(const CqvImageFloat& source);
    CqvImageFloat& operator=(const CqvGrayT<float>& value);

    // The zlib stream of the pixel buffer, allocated with new[] and owned by
    // the caller; rawSize is the line length times the height. Null when the
    // buffer cannot be compressed.
    unsigned char* CompressPixels(int& rawSize, int& compressedSize, int level) const;
    // Replaces the pixels by the decompressed stream (C heap), when the sizes
    // agree and the stream decompresses to exactly rawSize bytes.
    bool DecompressPixels(const unsigned char* bytes, int rawSize, int compressedSize, int width, int height);
    bool WriteCompressed(std::FILE* stream, int level) const;
    bool ReadCompressed(std::FILE* stream);

    // The two layers of width x height bytes each, rows top first.
    void SplitByteLayers(unsigned char* integerLayer, unsigned char* fractionLayer) const;
    void JoinByteLayers(const unsigned char* integerLayer, const unsigned char* fractionLayer);
    bool WriteByteLayers(std::FILE* stream, int level) const;
    // A failed write of the file raises CqvFileException to the caller.
    bool WriteByteLayers(CqvFile& file, int level) const;
    bool ReadByteLayers(std::FILE* stream);
    bool ReadByteLayers(CqvFile& file);

    // The raw form through an archive, compressed at zlib's default level.
    // Failures raise CqvArchiveException (or the file's exception); a failed
    // load leaves the image as it was.
    void Serialize(CqvArchive& archive);

    // A "P5" dump for looking at the image: values stretched from the smallest
    // to the largest onto 0..255. The save's result is dropped.
    void SaveNormalizedPNM(std::string path) const;

private:
    template <class Write> bool WriteLayers(Write write, int level) const;
    template <class Read> bool ReadLayers(Read read);
    template <class Read> bool ReadRaw(Read read);
    template <class Write> bool WriteRaw(Write write, int level) const;
    // Takes the storage of another float image, freeing its own.
    void TakeStorage(CqvImageFloat& other);
};
