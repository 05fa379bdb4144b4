// Numbered access to the frames of a photograph series or a movie: numbered
// image files named by a pattern and a range (first, last, step), one still
// file used for every frame, or one AVI movie. Each frame is read once,
// converted to the pixel type of the conversion mode, optionally de-interlaced,
// and kept in the library's frame cache.
//
// Frames and tiles belong to the frame cache. One handed to a caller stays
// locked there until the caller lets it go (UnlockFrame, ReleaseFrame,
// ReleaseTile), or until the sequence drops all its frames (ClearCache, a
// change of field order or conversion mode, Close, another Open, destruction).
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "foundation/text/CqvString.h"

class CqvCacheManager;
class CqvImage;
class CpfAviReader;

class CqvImageSequence {
public:
    CqvImageSequence();
    CqvImageSequence(CqvString moviePath, int fieldOrder, int conversionMode);
    CqvImageSequence(CqvString pattern, int first, int last, int step, int fieldOrder, int conversionMode);
    // Frames live in a shared cache under this sequence's ids: no copies.
    CqvImageSequence(const CqvImageSequence&) = delete;
    CqvImageSequence& operator=(const CqvImageSequence&) = delete;
    virtual ~CqvImageSequence();

    virtual bool IsFrameCached(int n);
    // Frame n, locked in the frame cache for the caller; null when there is none.
    virtual CqvImage* GetImage(int n);
    // The name the document classes use for GetImage.
    CqvImage* GetFrame(int n) { return GetImage(n); }
    // A rectangle of frame n, locked in the frame cache until ReleaseTile.
    virtual CqvImage* GetImageTile(int n, int x, int y, int width, int height);
    virtual int GetWidth() const { return m_width; }
    virtual int GetHeight() const { return m_height; }
    virtual int GetFirstFrame() const { return m_first; }
    virtual int GetLastFrame() const { return m_last; }
    virtual int GetStep() const { return m_step; }
    virtual bool IsFingerprinted() const { return false; }
    // 0 full frames, 1 keep the even rows, 2 keep the odd rows.
    virtual bool SetFieldOrder(int order);
    virtual int Open(CqvString pattern, int first, int last, int step, int fieldOrder);
    virtual int Open(CqvString moviePath, int fieldOrder);
    virtual bool ClearCache();
    // Lets frame n go and drops it from the cache; true when it was held.
    virtual bool ReleaseFrame(int n);

    // Lets frame n go but leaves it in the cache while memory allows; true
    // when the caller held it.
    bool UnlockFrame(int n);
    // Lets a tile from GetImageTile go and drops it; false for anything else.
    bool ReleaseTile(const CqvImage* tile);

    bool SetConversionMode(int mode);
    int Close();
    CqvString GetFrameFileName(int n) const;
    CqvString GetSourcePattern() const { return m_sourcePattern; }

    friend std::ostream& operator<<(std::ostream& out, const CqvImageSequence& sequence);

protected:
    // Frame n from the cache, or read and cached; not locked for the caller.
    CqvImage* FetchFrame(int n);
    // Frame n read, converted and de-interlaced; owned by the caller.
    CqvImage* ReadFrame(int n);
    bool InRange(int n) const;
    void Reset();

    std::map<int, int> m_frames;  // frame number -> cache id
    std::set<int> m_lockedFrames; // frames locked for callers
    std::vector<int> m_tiles;     // cache ids of tiles, each locked
    CqvString m_namePattern;
    bool m_singleFile = false;
    CqvString m_sourcePattern;
    int m_first = 0;
    int m_last = 0;
    int m_step = 1;
    int m_fieldOrder = 0;
    int m_conversionMode = 3;
    int m_width = 0;
    int m_height = 0;
    CqvCacheManager* m_frameCache; // not owned
    bool m_open = false;
    bool m_movie = false;
    std::unique_ptr<CpfAviReader> m_movieReader;
};
