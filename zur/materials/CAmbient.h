// The ambient colour of a scene.
#pragma once

#include "zur/base/CPlxColor.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxMgr;

class CAmbient {
public:
    explicit CAmbient(CPlxMgr* manager) : m_manager(manager) {}
    CAmbient(const CAmbient&) = delete;
    CAmbient& operator=(const CAmbient&) = delete;

    // The pointer leads to the member itself, so it shows later setColor calls and must not
    // outlive this object.
    virtual const CPlxColor* getColor() { return &m_color; }
    virtual void setColor(const CPlxColor* color)
    {
        // Null leaves the stored colour as it was.
        if (color)
            m_color = *color;
    }
    AVZUR_RESERVED_SLOTS

private:
    CPlxColor m_color{{0, 37, 37, 37}};
    CPlxMgr* m_manager;
};

} // namespace AvZur
