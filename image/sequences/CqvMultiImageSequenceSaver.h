// Writes a sequence as one image file per frame, named from a numbered
// pattern, through any image saver.
#pragma once

#include <memory>

#include "image/files/CqvImageSaver.h"
#include "image/sequences/CqvSequenceSaver.h"

class CqvMultiImageSequenceSaver : public CqvSequenceSaver {
public:
    CqvMultiImageSequenceSaver();
    ~CqvMultiImageSequenceSaver() override;

    // Keeps a copy of saver (none for null); true.
    bool SetImageSaver(const CqvImageSaver* saver);

    // A clone of an open saver is a fresh one.
    CqvClonable* Clone() const override;
    // path is a pattern with a run of '#' or '*', or a numbered file name, whose
    // number becomes the first frame of AddFrame (shot0005.tif writes
    // shot0005.tif, then shot0006.tif). A name without digits fails.
    int Open(CqvString path) override;
    // Writes the file of frame number n, whatever AddFrame has counted.
    int SaveFrame(const CqvImage* image, int n) override;
    int AddFrame(const CqvImage* image) override;
    int Close() override;
    bool WritesSingleFile() const override { return false; }

private:
    std::unique_ptr<CqvImageSaver> m_imageSaver;
    int m_frameCounter = 0;
    bool m_open = false;
    CqvString m_path;
    CqvString m_printfPattern;
};
