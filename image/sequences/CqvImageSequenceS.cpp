/*
 * Guards the base class's frame access with file fingerprints, kept by frame number, or under key
 * 0 for a movie. OpenAndFingerprint takes them, or reuses those of an earlier opening of the same
 * source, and GetImage and GetImageTile ask Check before they pass a request on. A number without
 * a fingerprint is refused.
 */
#include "image/sequences/CqvImageSequenceS.h"

CqvImageSequenceS::CqvImageSequenceS() = default;

CqvImageSequenceS::CqvImageSequenceS(CqvString moviePath, int fieldOrder) {
    // Virtual calls in a constructor stay in this class, as intended here.
    CqvImageSequenceS::OpenAndFingerprint(moviePath, fieldOrder);
}

CqvImageSequenceS::CqvImageSequenceS(CqvString pattern, int first, int last, int step, int fieldOrder) {
    CqvImageSequenceS::OpenAndFingerprint(pattern, first, last, step, fieldOrder);
}

CqvImageSequenceS::~CqvImageSequenceS() = default;

// The recorded range and step may stay, because both reuse tests first require that fingerprints
// exist.
void CqvImageSequenceS::DropFingerprints() {
    m_fingerprints.clear();
    m_fingerprintedPattern.Empty();
}

CqvString CqvImageSequenceS::FileOfKey(int key) const {
    if (m_movie || m_singleFile)
        return m_namePattern;
    return GetFrameFileName(key);
}

bool CqvImageSequenceS::Check(int n) {
    // All frames of a movie share the one file and so the one fingerprint.
    const int key = m_movie ? 0 : n;
    auto found = m_fingerprints.find(key);
    if (found == m_fingerprints.end())
        return false;
    // A frame in the cache is served without a new check.
    if (m_frames.count(n))
        return true;
    // Tiles are not entered in m_frames, so a tile of an unread frame verifies the file at each
    // request.
    if (found->second->Verify(FileOfKey(key).ToCharString()))
        return true;
    // A mismatch drops all frames and tiles, not just frame n. The fingerprints remain, so a later
    // request is checked again.
    ClearCache();
    return false;
}

CqvImage* CqvImageSequenceS::GetImage(int n) {
    return Check(n) ? CqvImageSequence::GetImage(n) : nullptr;
}

CqvImage* CqvImageSequenceS::GetImageTile(int n, int x, int y, int width, int height) {
    return Check(n) ? CqvImageSequence::GetImageTile(n, x, y, width, height) : nullptr;
}

int CqvImageSequenceS::OpenAndFingerprint(CqvString pattern, int first, int last, int step, int fieldOrder) {
    // Opening comes first because FileOfKey depends on the pattern and the single-file flag that
    // Open sets.
    const int opened = Open(pattern, first, last, step, fieldOrder);
    if (opened != 0)
        return opened;
    const bool sameFiles = !m_fingerprints.empty() && m_fingerprintedPattern == pattern &&
                           m_fingerprintedFirst == first && m_fingerprintedLast == last &&
                           m_fingerprintedStep == step;
    // On reuse only the first frame's file is verified here; the others wait for Check.
    if (sameFiles) {
        auto found = m_fingerprints.find(first);
        if (found == m_fingerprints.end())
            return -1;
        if (!found->second->Verify(FileOfKey(first).ToCharString())) {
            Close();
            return -1;
        }
        return 0;
    }
    DropFingerprints();
    // Every frame of the range that the sequence serves.
    for (std::int64_t i = first; i <= last; i += step) {
        // First 1, last 10 and step 4 give the keys 1, 5 and 9. The 64-bit counter lets the loop
        // end even when last is close to the largest int.
        const int n = static_cast<int>(i);
        auto fingerprint = std::make_unique<CqvFileFingerprint>();
        // One file that cannot be fingerprinted discards the whole set and closes the sequence, so
        // no partial set is kept for reuse.
        if (fingerprint->Compute(FileOfKey(n).ToCharString()) != 0) {
            DropFingerprints();
            Close();
            return -1;
        }
        m_fingerprints[n] = std::move(fingerprint);
    }
    m_fingerprintedPattern = pattern;
    m_fingerprintedFirst = first;
    m_fingerprintedLast = last;
    m_fingerprintedStep = step;
    return 0;
}

int CqvImageSequenceS::OpenAndFingerprint(CqvString moviePath, int fieldOrder) {
    // Step 0 marks a movie's fingerprint. Open refuses a series with a step below 1, so the two
    // kinds cannot be mistaken for each other.
    const bool sameFile =
        !m_fingerprints.empty() && m_fingerprintedPattern == moviePath && m_fingerprintedStep == 0;
    if (sameFile) {
        auto found = m_fingerprints.find(0);
        if (found == m_fingerprints.end() || !found->second->Verify(moviePath.ToCharString()))
            return -1;
    } else {
        DropFingerprints();
        auto fingerprint = std::make_unique<CqvFileFingerprint>();
        // The movie is fingerprinted before it is opened, since its path needs no frame number. On
        // failure a sequence still open from before is closed as well.
        if (fingerprint->Compute(moviePath.ToCharString()) != 0) {
            if (m_open)
                Close();
            return -1;
        }
        m_fingerprints[0] = std::move(fingerprint);
        m_fingerprintedPattern = moviePath;
        m_fingerprintedStep = 0;
    }
    return Open(moviePath, fieldOrder);
}
