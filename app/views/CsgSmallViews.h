// The thumbnails of the property pages: the image of the selected shot and
// the texture of the selected material. Each is bound to a data id whose
// value is the id of the element to show (-1: none) and finds the picture
// in the open document.
#pragma once

#include "toolkit/widgets/CgdPicture.h"
#include "toolkit/drawing/CqvBitmap.h"

#include "foundation/text/CqvString.h"

#include <memory>

class CsgShotSmallView : public CgdPicture {
public:
    const char* GetClassName() const override { return "CsgShotSmallView"; }
    CqvBitmap* GetDefaultImage() const override;
    void Refresh(std::uint32_t mask) override;
    // The file of the shot the value names; empty when there is none.
    CqvString GetImagePath() const;

private:
    mutable std::unique_ptr<CqvBitmap> m_bitmap;
    mutable CqvString m_loaded;
};

class CsgTextureMaterialSmallView : public CgdPicture {
public:
    const char* GetClassName() const override { return "CsgTextureMaterialSmallView"; }
    CqvBitmap* GetDefaultImage() const override;
    void Refresh(std::uint32_t mask) override;
    // The file texture of the material the value names; empty when none.
    CqvString GetImagePath() const;

private:
    mutable std::unique_ptr<CqvBitmap> m_bitmap;
    mutable CqvString m_loaded;
};
