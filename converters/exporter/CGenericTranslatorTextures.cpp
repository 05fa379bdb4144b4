// Texture export of the exporter base: one saver per texture format code, the
// textures of the textured materials, and power-of-two padding.
#include "converters/exporter/CGenericTranslator.h"

#include "foundation/files/PathUtils.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvJPGSaver.h"
#include "image/files/CqvPICTSaver.h"
#include "image/files/CqvPNGSaver.h"
#include "image/files/CqvPNMSaver.h"
#include "image/files/CqvTGASaver.h"
#include "image/files/CqvTIFFSaver.h"

#include "converters/exporter/CqvAtomicTextFile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace {

// The code alone picks the format, and the extension of the path plays no part here. Codes 0 and 5
// share the PNM saver.
bool SaveWith(int code, const CqvImage& image, const CqvString& path) {
    switch (code) {
    case 0:
    case 5: {
        CqvPNMSaver saver;
        return saver.Save(image, path);
    }
    case 2: {
        CqvPNGSaver saver;
        saver.m_compressionLevel = 6;
        saver.m_interlaced = false;
        return saver.Save(image, path);
    }
    case 3: {
        CqvTGASaver saver;
        saver.m_compression = false;
        return saver.Save(image, path);
    }
    case 4: {
        CqvTIFFSaver saver;
        saver.m_compression = 0;
        return saver.Save(image, path);
    }
    case 6: {
        CqvPICTSaver saver;
        return saver.Save(image, path);
    }
    // Any code without a case of its own, 1 among them, is written as JPG.
    default: {
        CqvJPGSaver saver;
        saver.m_quality = 85;
        saver.m_progressive = false;
        saver.m_optimize = false;
        saver.m_smoothing = 0;
        return saver.Save(image, path);
    }
    }
}

// Gives a new image, owned by the caller, with the source in the corner at (0, 0): 300 by 200
// becomes 512 by 256. The result is null if the image does not really hold pixels of type P.
template <class P> CqvImage* Padded(const CqvImage* image) {
    const auto* source = dynamic_cast<const CqvImageT<P>*>(image);
    if (!source)
        return nullptr;
    const std::uint32_t w =
        CGenericTranslator::NextPowerOfTwo(static_cast<std::uint32_t>(source->GetWidth()));
    const std::uint32_t h =
        CGenericTranslator::NextPowerOfTwo(static_cast<std::uint32_t>(source->GetHeight()));
    auto* padded = new CqvImageT<P>(static_cast<int>(w), static_cast<int>(h), true);
    // A null source has nothing to copy, so the new image is returned as it was created.
    if (!source->IsNull())
        padded->Insert(*source, 0, 0);
    return padded;
}

} // namespace

// Returns 0 on success and 2 on any failure, a null image included. On success the file gets mode
// 0666 less the process mask, so a mask of 022 gives 0644.
int CGenericTranslator::SaveTextureImage(const CqvImage* image, const CqvString& path, int code) {
    if (!image)
        return 2;
    // The saver writes a temporary file beside the target, so that a failed
    // write neither leaves half an image nor spoils an older one.
    const std::string target(ToSystemPath(path).ToCharString());
    std::string temp;
    // Locked until it has its final name.
    const int fd = CqvAtomicTextFile::MakeTemporary(target, temp);
    if (fd < 0)
        return 2;
    const bool saved = SaveWith(code, *image, CqvString(temp.c_str()));
    // The rename runs only after a complete save and replaces an older target in one step. If
    // either fails, the temporary file is removed and the target stays as it was.
    if (!saved || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        ::close(fd);
        return 2;
    }
    ::close(fd);
    // mkstemp makes the file private; an image is as readable as any export.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(target.c_str(), 0666 & ~mask);
    return 0;
}

// One stem per material, coloured ones included, so that the material index is also the index into
// the result. The outcome depends only on the names and their order, which lets SaveTextures and
// GetMaterialTextureFile arrive at the same stems separately.
std::vector<std::string> CGenericTranslator::TextureFileStems() const {
    std::vector<std::string> stems;
    std::unordered_set<std::string> taken;
    for (int m = 0; m < GetMaterialCount(); ++m) {
        const std::string base = SafeFileName(GetMaterialName(m));
        std::string stem = base;
        // Counts up until the stem is free, since a suffixed name may be taken too. The names
        // wood, wood, wood_2 become wood, wood_2, wood_2_2.
        for (int k = 2; taken.count(stem); ++k)
            stem = base + "_" + std::to_string(k);
        taken.insert(stem);
        stems.push_back(stem);
    }
    return stems;
}

// Replaces separators, spaces and control characters, and a leading dot, by underscores: "../a b"
// becomes "_._a_b". Bytes from 0x80 up are kept, so UTF-8 names survive; the cast to unsigned
// matters because they may be negative as plain char. Different names can become equal here, which
// TextureFileStems sorts out.
std::string CGenericTranslator::SafeFileName(std::string text) {
    if (text.empty())
        return "_";
    for (char& c : text)
        if (c == ' ' || c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    if (text[0] == '.')
        text[0] = '_';
    return text;
}

// Names the file that SaveTextures writes, provided it is called with m_textureFolder and
// m_textureFormat. The folder is joined without a separator and must bring its own. Each call
// builds all stems anew, so a loop over many materials does better with TextureFileStems.
CqvString CGenericTranslator::GetMaterialTextureFile(int m) const {
    return m_textureFolder + CqvString(TextureFileStems()[static_cast<std::size_t>(m)]) +
           TextureExtension(m_textureFormat);
}

// One failed texture does not stop the rest: the loop goes on and the result stays 2.
int CGenericTranslator::SaveTextures(const CqvString& folder, int code, bool pad) const {
    const std::vector<std::string> stems = TextureFileStems();
    int result = 0;
    for (int m = 0; m < GetMaterialCount(); ++m) {
        if (!IsMaterialTextured(m))
            continue;
        const CqvString path =
            folder + CqvString(stems[static_cast<std::size_t>(m)]) + TextureExtension(code);
        std::unique_ptr<CqvImage> image(LoadMaterialTexture(m));
        // The padded copy is made before reset releases the original. If padding gives null,
        // SaveTextureImage reports it as a failure.
        if (pad)
            image.reset(PadToPowerOfTwo(image.get()));
        if (SaveTextureImage(image.get(), path, code) != 0)
            result = 2;
    }
    return result;
}

// Gives the smallest power of two not below n: 300 gives 512, 512 stays 512, and 0 gives 1. Above
// 0x80000000 no such 32-bit value exists, and the result is 0.
std::uint32_t CGenericTranslator::NextPowerOfTwo(std::uint32_t n) {
    for (std::uint32_t p = 1;; p <<= 1) {
        if (p >= n)
            return p;
        // Shifting once more would turn p into 0, and the loop would not end.
        if (p == 0x80000000u)
            return 0;
    }
}

// The type code selects the pixel type, which Padded checks again by its cast. Other codes give
// null. The caller owns the result, and the source is left unchanged.
CqvImage* CGenericTranslator::PadToPowerOfTwo(const CqvImage* image) {
    if (!image)
        return nullptr;
    switch (image->GetType()) {
    case 1:
        return Padded<CqvGrayT<unsigned char>>(image);
    case 2:
        return Padded<CqvColor>(image);
    case 4:
        return Padded<CqvRGBA>(image);
    case 8:
        return Padded<CqvGrayT<unsigned short>>(image);
    case 16:
        return Padded<CqvColor16>(image);
    case 32:
        return Padded<CqvRGBA16>(image);
    default:
        return nullptr;
    }
}
