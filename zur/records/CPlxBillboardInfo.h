// The description of a billboard: its names in several languages, its kind,
// face count, animation flag, scale and normal.
#pragma once

#include "zur/base/CPlxGenericList.h"
#include "zur/base/CPlxLocalizedName.h"
#include "zur/base/Vector3D.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

enum EBillboardKind { eFlat = 0, eUniface = 1, eMultifaces = 2 };

class CPlxBillboardInfo {
public:
    CPlxBillboardInfo() = default;
    CPlxBillboardInfo(const CPlxBillboardInfo&) = delete;
    CPlxBillboardInfo& operator=(const CPlxBillboardInfo&) = delete;

    virtual const CPlxObjectList<CPlxLocalizedName>* GetNames() const { return &m_names; }
    virtual CPlxObjectList<CPlxLocalizedName>* GetNames() { return &m_names; }
    virtual int GetKind() { return m_kind; }
    virtual void SetKind(int kind) { m_kind = kind; }
    // A stored number, not the length of the face list.
    virtual int GetFaceCount() { return m_faceCount; }
    virtual void SetFaceCount(int count) { m_faceCount = count; }
    virtual bool GetAnimate() { return m_animate; }
    virtual void SetAnimate(bool value) { m_animate = value; }
    virtual double GetScale() { return m_scale; }
    virtual void SetScale(double scale) { m_scale = scale; }
    virtual const Vector3D* GetNormal() { return &m_normal; }
    virtual void SetNormal(const Vector3D* normal)
    {
        if (normal)
            m_normal = *normal;
    }
    AVZUR_RESERVED_SLOTS

private:
    CPlxGenericList<CPlxLocalizedName> m_names{nullptr};
    int m_kind = eUniface;
    int m_faceCount = 0;
    bool m_animate = false;
    double m_scale = 1.0;
    Vector3D m_normal{1.0, 1.0, 1.0};
};

} // namespace AvZur
