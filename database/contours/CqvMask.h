// The mask of a shot: marked areas of its frames, drawn on request into a
// grey image of the shot's size. The shot owns its mask and deletes it through
// this type.
#pragma once

class CqvImage;

class CqvMask {
public:
    // Kinds answered by GetKind.
    static constexpr int kContourMask = 0;

    CqvMask() = default;
    CqvMask(const CqvMask&) = default;
    CqvMask& operator=(const CqvMask&) = default;
    virtual ~CqvMask() = default;

    // A new grey image with the frame's mask drawn in, owned by the caller; null
    // when the mask cannot make one.
    virtual CqvImage* GetMaskImage(int frame) = 0;
    virtual bool IsEmpty(int frame) = 0;
    virtual int GetKind() const = 0;
};
