// A billboard of a scene: its description, its faces, a property value and
// its texture with the cut-out colours.
#pragma once

#include <cstdint>

#include "zur/records/CPlxBillboardFace.h"
#include "zur/records/CPlxBillboardInfo.h"
#include "zur/records/CPlxBillboardTexture.h"
#include "zur/base/CPlxGenericList.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxBillboard {
public:
    CPlxBillboard() = default;
    CPlxBillboard(const CPlxBillboard&) = delete;
    CPlxBillboard& operator=(const CPlxBillboard&) = delete;

    // Each part in two slots: read-only and writable access.
    virtual const CPlxBillboardInfo* GetInfo() const { return &m_info; }
    virtual CPlxBillboardInfo* GetInfo() { return &m_info; }
    virtual const CPlxObjectList<CPlxBillboardFace>* GetFaces() const { return &m_faces; }
    virtual CPlxObjectList<CPlxBillboardFace>* GetFaces() { return &m_faces; }
    virtual std::uint32_t GetProperty() { return m_property; }
    virtual void SetProperty(std::uint32_t property) { m_property = property; }
    virtual const CPlxBillboardTexture* GetTexture() const { return &m_texture; }
    virtual CPlxBillboardTexture* GetTexture() { return &m_texture; }
    AVZUR_RESERVED_SLOTS

private:
    CPlxBillboardInfo m_info;
    CPlxGenericList<CPlxBillboardFace> m_faces{nullptr};
    std::uint32_t m_property = 0;
    CPlxBillboardTexture m_texture;
};

} // namespace AvZur
