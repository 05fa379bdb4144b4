// Face drawer whose vertices carry the face's index as four colour bytes,
// least significant first, so that a frame drawn with it shows in every
// pixel which face is visible there.
#pragma once

#include "scene/drawing/CglFaceDrawer.h"

#include <cstdint>

class CglFlatDrawer : public CglFaceDrawer {
protected:
    unsigned GetFormat() const override { return kFormatC4UB_V3F; }
    void SetFaceAttributes(CqvFace* face) override;
    void EmitVertex(int index, float*& array, std::int64_t& used, std::int64_t& capacity) override;

private:
    std::uint32_t m_colour = 0;
};
