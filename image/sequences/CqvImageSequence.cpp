/*
 * Serves numbered frames from image files or an AVI movie through one path: FetchFrame looks in
 * the shared frame cache and, on a miss, has ReadFrame load, convert and de-interlace the frame.
 * The sequence holds only cache ids, so an entry may have gone from the cache and is then read
 * again. GetImage and GetImageTile add locks for callers, which the release methods and ClearCache
 * undo. Both Open methods drop the old frames and reset the state before they set the new source.
 */
#include "image/sequences/CqvImageSequence.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "image/core/CqvCacheManager.h"
#include "image/model/CqvImage.h"
#include "image/files/CqvImageLoader.h"
#include "image/model/qvConvert.h"
#include "image/files/qvDibFrame.h"
#include "image/sequences/qvSequencePattern.h"
#include "platform/files/pfRegularFile.h"
#include "platform/video/CpfAviReader.h"

namespace {

// The loader front that every sequence reads its frame files through.
CqvImageLoader& FrameLoader() {
    // Built on first use and shared by all sequences.
    static CqvImageLoader loader;
    return loader;
}

// Describes an uncompressed frame for the movie reader; the positive height asks for rows stored
// bottom-up.
BITMAPINFOHEADER FrameFormat(int width, int height, int bits) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<std::uint16_t>(bits);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<std::uint32_t>(CpfDibSection::RowStride(width, bits) * height);
    header.biClrUsed = bits == 8 ? 256 : 0;
    return header;
}

// Order 1 passes true to keep the even rows and order 2 passes false; any other value leaves the
// image whole.
void ApplyFieldOrder(CqvImage* image, int order) {
    if (image && (order == 1 || order == 2))
        CqvImage::DeInterlace(*image, order == 1, true);
}

} // namespace

CqvImageSequence::CqvImageSequence() : m_frameCache(&CqvCacheManager::GetLibraryCache()) {}

CqvImageSequence::CqvImageSequence(CqvString moviePath, int fieldOrder, int conversionMode)
    : CqvImageSequence() {
    m_conversionMode = conversionMode;
    m_movieReader = std::make_unique<CpfAviReader>();
    // Virtual calls in a constructor stay in this class, as intended here.
    CqvImageSequence::Open(moviePath, fieldOrder);
}

CqvImageSequence::CqvImageSequence(CqvString pattern, int first, int last, int step, int fieldOrder,
                                   int conversionMode)
    : CqvImageSequence() {
    // Set before Open, which already converts and caches the first frame. The result of Open is
    // dropped here, so a failure shows as a width and height of 0.
    m_conversionMode = conversionMode;
    CqvImageSequence::Open(pattern, first, last, step, fieldOrder);
}

// The cache outlives the sequence, so entries left there under its ids must be unlocked and
// removed here.
CqvImageSequence::~CqvImageSequence() {
    if (m_open)
        Close();
    else
        ClearCache();
}

// With first 10, last 20 and step 3, the numbers 10, 13, 16 and 19 pass and 20 does not. The step
// is tested before the remainder is taken, and the 64-bit difference cannot overflow for a
// negative first.
bool CqvImageSequence::InRange(int n) const {
    return m_open && !m_namePattern.IsEmpty() && n >= m_first && n <= m_last && m_step >= 1 &&
           (static_cast<std::int64_t>(n) - m_first) % m_step == 0;
}

CqvString CqvImageSequence::GetFrameFileName(int n) const {
    if (m_singleFile)
        return m_namePattern;
    // The pattern as given: its number field is known there, so a '%' elsewhere
    // in the name stays a plain character.
    return FormatFrameFileName(n, m_sourcePattern.IsEmpty() ? m_namePattern : m_sourcePattern, m_first,
                               m_last, m_step);
}

// Leaves the conversion mode and the cached frames alone, so callers run ClearCache first. The
// movie reader is closed but kept for the next Open.
void CqvImageSequence::Reset() {
    m_open = false;
    m_movie = false;
    m_singleFile = false;
    m_namePattern.Empty();
    m_sourcePattern.Empty();
    m_first = 0;
    m_last = 0;
    m_step = 1;
    m_width = 0;
    m_height = 0;
    m_fieldOrder = 0;
    if (m_movieReader)
        m_movieReader->Close();
}

CqvImage* CqvImageSequence::ReadFrame(int n) {
    CqvImage* image = nullptr;
    if (m_movie) {
        std::size_t size = 0;
        const unsigned char* dib = m_movieReader ? m_movieReader->GetFrame(n, size) : nullptr;
        image = qvImageFromPackedDib(dib, size, m_width, m_height);
    } else {
        image = FrameLoader().Load(GetFrameFileName(n));
    }
    if (!image)
        return nullptr;
    // Conversion gets the address of the pointer and may put another image there, so the failure
    // path deletes whatever it then holds.
    if (!ConvertImage(&image, static_cast<unsigned>(m_conversionMode))) {
        delete image;
        return nullptr;
    }
    ApplyFieldOrder(image, m_fieldOrder);
    return image;
}

CqvImage* CqvImageSequence::FetchFrame(int n) {
    if (!InRange(n))
        return nullptr;
    auto held = m_frames.find(n);
    if (held != m_frames.end()) {
        if (auto* image = dynamic_cast<CqvImage*>(m_frameCache->FindById(held->second, true)))
            return image;
        // The lock record has to go with the stale id. Otherwise GetImage would take the newly
        // read frame for locked and skip LockById.
        m_lockedFrames.erase(n);
        m_frames.erase(held);
    }
    CqvImage* image = ReadFrame(n);
    // Only a frame that was read is recorded, so a failed one is tried again at the next request.
    if (image)
        m_frames[n] = m_frameCache->AddObject(image);
    return image;
}

// A frame is locked once however often it is requested, so a single UnlockFrame or ReleaseFrame
// lets it go for all those requests.
CqvImage* CqvImageSequence::GetImage(int n) {
    CqvImage* image = FetchFrame(n);
    if (image && !m_lockedFrames.count(n) && m_frameCache->LockById(m_frames[n]))
        m_lockedFrames.insert(n);
    return image;
}

bool CqvImageSequence::IsFrameCached(int n) {
    auto held = m_frames.find(n);
    if (held == m_frames.end() || held->second < 0)
        return false;
    return dynamic_cast<CqvImage*>(m_frameCache->FindById(held->second, true)) != nullptr;
}

CqvImage* CqvImageSequence::GetImageTile(int n, int x, int y, int width, int height) {
    if (!m_open)
        return nullptr;
    CqvImage* tile = nullptr;
    // A whole frame at hand is already converted and de-interlaced, so cropping is enough. For an
    // uncached image file only the rectangle is loaded, and the full frame does not enter the
    // cache.
    if (m_movie || IsFrameCached(n)) {
        const CqvImage* frame = FetchFrame(n);
        if (!frame)
            return nullptr;
        tile = frame->Crop(x, y, width, height, nullptr);
    } else {
        if (!InRange(n))
            return nullptr;
        tile = FrameLoader().LoadTile(GetFrameFileName(n), x, y, width, height);
        if (tile && !ConvertImage(&tile, static_cast<unsigned>(m_conversionMode))) {
            delete tile;
            tile = nullptr;
        }
        // A tile from an odd row starts with the other field.
        int order = m_fieldOrder;
        // With order 1 and y = 3, tile row 0 is frame row 3, so the frame's even rows are the
        // tile's odd rows and the order becomes 3 - 1 = 2.
        if (y % 2 != 0 && (order == 1 || order == 2))
            order = 3 - order;
        ApplyFieldOrder(tile, order);
    }
    if (tile && (tile->GetWidth() == 0 || tile->GetHeight() == 0)) {
        delete tile;
        tile = nullptr;
    }
    if (!tile)
        return nullptr;
    // Each call adds a new tile with its own lock, even for the same rectangle, so each needs its
    // own ReleaseTile.
    const int id = m_frameCache->AddObject(tile);
    m_frameCache->LockById(id);
    m_tiles.push_back(id);
    return tile;
}

bool CqvImageSequence::ReleaseFrame(int n) {
    auto held = m_frames.find(n);
    if (held == m_frames.end())
        return false;
    // Unlocks only if this sequence recorded a lock; a frame that was fetched but not locked is
    // just removed.
    if (m_lockedFrames.erase(n))
        m_frameCache->UnlockById(held->second);
    m_frameCache->RemoveById(held->second);
    m_frames.erase(held);
    return true;
}

// The id stays in m_frames, so a later request finds the frame again, or reads it anew if the
// cache has dropped it.
bool CqvImageSequence::UnlockFrame(int n) {
    auto held = m_frames.find(n);
    if (held == m_frames.end() || !m_lockedFrames.erase(n))
        return false;
    m_frameCache->UnlockById(held->second);
    return true;
}

bool CqvImageSequence::ReleaseTile(const CqvImage* tile) {
    if (!tile)
        return false;
    for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it) {
        // The tile is found by comparing addresses and is not dereferenced. Erasing invalidates
        // the iterator, hence the immediate return.
        if (m_frameCache->FindById(*it, false) == tile) {
            m_frameCache->UnlockById(*it);
            m_frameCache->RemoveById(*it);
            m_tiles.erase(it);
            return true;
        }
    }
    return false;
}

bool CqvImageSequence::ClearCache() {
    for (const auto& [n, id] : m_frames) {
        if (m_lockedFrames.count(n))
            m_frameCache->UnlockById(id);
        m_frameCache->RemoveById(id);
    }
    // Tiles are unlocked without a test because each was locked when it was added.
    for (int id : m_tiles) {
        m_frameCache->UnlockById(id);
        m_frameCache->RemoveById(id);
    }
    m_frames.clear();
    m_lockedFrames.clear();
    m_tiles.clear();
    return true;
}

// Cached frames were de-interlaced under the old order and must be read again. An unchanged order
// keeps them, along with the pointers callers hold.
bool CqvImageSequence::SetFieldOrder(int order) {
    if (order != m_fieldOrder) {
        m_fieldOrder = order;
        ClearCache();
    }
    return true;
}

// Cached pixels have the old type, so a real change drops frames and tiles, including those
// callers still hold.
bool CqvImageSequence::SetConversionMode(int mode) {
    if (mode != m_conversionMode) {
        m_conversionMode = mode;
        ClearCache();
    }
    return true;
}

int CqvImageSequence::Open(CqvString pattern, int first, int last, int step, int fieldOrder) {
    // Frames of the files opened before must never answer for the new ones.
    if (m_open)
        Close();
    ClearCache();
    Reset();
    if (pattern.IsEmpty() || step < 1)
        return -1;

    // If one frame is asked for and the pattern itself names a file, that name is used literally,
    // even with a '#' in it. Otherwise the pattern is expanded for that one number.
    if (first == last) {
        // Only a regular file: opening a FIFO would wait for a writer.
        std::string why;
        if (std::FILE* file = pf::OpenRegularFile(pattern.ToCharString(), why)) {
            std::fclose(file);
            m_singleFile = true;
        }
    }
    // A pattern without '#', '*' or '[' is used as it stands: a printf-style
    // number field, or one name for every frame.
    m_namePattern = m_singleFile ? pattern : ToPrintfPattern(pattern);
    m_sourcePattern = pattern;
    m_first = first;
    m_last = last;
    m_step = step;
    m_fieldOrder = fieldOrder;
    // Must be set, like the range above, before the first frame is fetched, since InRange refuses
    // every number while the sequence is closed.
    m_open = true;

    int width = 0, height = 0;
    if (IsFingerprinted()) {
        // The size only: the frame is not served until its file is checked.
        std::unique_ptr<CqvImage> image(FrameLoader().Load(GetFrameFileName(first)));
        if (image) {
            width = image->GetWidth();
            height = image->GetHeight();
        }
    } else if (const CqvImage* image = FetchFrame(first)) {
        width = image->GetWidth();
        height = image->GetHeight();
    }
    // Without a size from the first frame, the half-opened state is undone.
    if (width <= 0 || height <= 0) {
        ClearCache();
        Reset();
        return -1;
    }
    m_width = width;
    m_height = height;
    return 0;
}

int CqvImageSequence::Open(CqvString moviePath, int fieldOrder) {
    if (m_open)
        Close();
    ClearCache();
    Reset();
    if (!m_movieReader)
        m_movieReader = std::make_unique<CpfAviReader>();
    if (moviePath.IsEmpty() || !m_movieReader->Open(moviePath.ToCharString()))
        return -1;

    const int width = m_movieReader->GetWidth();
    const int height = m_movieReader->GetHeight();
    bool reader = false;
    // The reader is offered 24 bits first, then 8, then 32, and the first depth it accepts is
    // used. No frame is read here.
    for (int bits : {24, 8, 32}) {
        if (m_movieReader->GetFrameOpen(FrameFormat(width, height, bits))) {
            reader = true;
            break;
        }
    }
    if (!reader) {
        Reset();
        return -1;
    }
    m_movie = true;
    m_namePattern = moviePath;
    m_sourcePattern = moviePath;
    m_fieldOrder = fieldOrder;
    m_width = width;
    m_height = height;
    m_first = m_movieReader->GetStart();
    // A start of 0 and a length of 100 give a last frame of 99. A length of 0 puts the last frame
    // before the first, so InRange refuses every number.
    m_last = m_first + m_movieReader->GetLength() - 1;
    m_step = 1;
    m_open = true;
    return 0;
}

// Returns -1 if nothing is open. Frames go first, then the reader's frame access, then the movie
// itself.
int CqvImageSequence::Close() {
    if (!m_open)
        return -1;
    ClearCache();
    if (m_movieReader) {
        m_movieReader->GetFrameClose();
        m_movieReader->Close();
    }
    Reset();
    return 0;
}

// Writes one tab-separated line, for example a range of b( 1 9 2 ) followed by -even for field
// order 1. A closed sequence prints zero sizes and an empty name.
std::ostream& operator<<(std::ostream& out, const CqvImageSequence& sequence) {
    out << '\t' << sequence.m_width << '\t' << sequence.m_height << '\t' << "f( \""
        << sequence.m_namePattern.ToCharString() << "\" )\t"
        << "b( " << sequence.m_first << ' ' << sequence.m_last << ' ' << sequence.m_step << " )\t";
    if (sequence.m_fieldOrder == 1)
        out << "-even\n";
    else if (sequence.m_fieldOrder == 2)
        out << "-odd\n";
    else
        out << '\n';
    return out;
}
