// An image sequence that notices when the files behind it change: opening it
// fingerprints every frame file (or the movie), and a frame is read only after
// its file has passed a check against its fingerprint. A changed file empties
// the sequence's frames and its frame is refused.
#pragma once

#include <map>
#include <memory>

#include "image/files/CqvFileFingerprint.h"
#include "image/sequences/CqvImageSequence.h"

class CqvImageSequenceS : public CqvImageSequence {
public:
    CqvImageSequenceS();
    CqvImageSequenceS(CqvString moviePath, int fieldOrder);
    CqvImageSequenceS(CqvString pattern, int first, int last, int step, int fieldOrder);
    ~CqvImageSequenceS() override;

    CqvImage* GetImage(int n) override;
    CqvImage* GetImageTile(int n, int x, int y, int width, int height) override;
    bool IsFingerprinted() const override { return true; }

    // Opens the sequence and fingerprints each frame file on the step. The
    // fingerprints outlive Close: opening the same files again checks the
    // first frame's file against them instead of taking new ones.
    virtual int OpenAndFingerprint(CqvString pattern, int first, int last, int step, int fieldOrder);
    virtual int OpenAndFingerprint(CqvString moviePath, int fieldOrder);

private:
    // The file that the fingerprint under key was taken of.
    CqvString FileOfKey(int key) const;
    // True when frame n may be served.
    bool Check(int n);
    void DropFingerprints();

    std::map<int, std::unique_ptr<CqvFileFingerprint>> m_fingerprints; // a movie's under 0
    // What the fingerprints were taken of, so that other files get their own.
    CqvString m_fingerprintedPattern;
    int m_fingerprintedFirst = 0;
    int m_fingerprintedLast = 0;
    int m_fingerprintedStep = 0;
};
