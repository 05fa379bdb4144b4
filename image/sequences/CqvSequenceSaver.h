// Base of the writers of whole frame sequences: numbered image files or one
// movie. Images are passed read only and stay the caller's.
#pragma once

#include "foundation/text/CqvString.h"
#include "image/core/CqvClonable.h"

class CqvImage;

class CqvSequenceSaver : public CqvClonable {
public:
    ~CqvSequenceSaver() override;
    // 0 on success, else an error value.
    virtual int Open(CqvString path) = 0;
    virtual int SaveFrame(const CqvImage* image, int frame) = 0;
    virtual int AddFrame(const CqvImage* image) = 0;
    virtual int Close() = 0;
    // True when the whole sequence goes into one file.
    virtual bool WritesSingleFile() const = 0;
};
