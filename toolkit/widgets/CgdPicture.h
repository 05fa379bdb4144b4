// Shows an image scaled to fit its area with the image's aspect ratio kept,
// with an optional frame that hugs the image.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

class CqvBitmap;

class CgdPicture : public CgdWidget {
public:
    CgdPicture();
    ~CgdPicture() override;
    const char* GetClassName() const override { return "CgdPicture"; }

    virtual CqvBitmap* GetDefaultImage() const { return nullptr; }
    // Not owned.
    void SetImage(CqvBitmap* bitmap) { image = bitmap; }
    CqvBitmap* GetImage() const { return image ? image : GetDefaultImage(); }
    int GetValue() const { return value; }

    // The rectangle of a source of that size fitted into the target, centred.
    static CqvRect Fit(int sourceWidth, int sourceHeight, const CqvRect& target);

    int GetFrameWidth() const override { return 0; }
    int DrawFrame(Cqv2DDraw*) override { return 0; }
    void Refresh(std::uint32_t mask) override;
    void PaintContent(Cqv2DDraw* draw) override;
    void PaintBackground(const CqvRect& rect) override;

private:
    // The area inside the frame, when there is one.
    CqvRect Inner(const CqvRect& rect) const;

    int value = -1;
    CqvBitmap* image = nullptr;
};
