// The background of a scene: a plain colour, a two-colour gradient, or an
// image used as a flat map, a metaspheric 3D image or a pattern.
#pragma once

#include <string>

#include "zur/base/CPlxColor.h"
#include "zur/base/Vector3D.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxMgr;

enum EBackgroundKind { eBgColor = 0, eBgGradient = 1, eBgGradient2 = 2, eBgMap = 3, eBgMetasphere = 4, eBgPattern = 5 };

class CBackground {
public:
    explicit CBackground(CPlxMgr* manager) : m_manager(manager) {}
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    virtual int getKind() { return m_kind; }
    virtual void setKind(int kind) { m_kind = kind; }
    virtual const CPlxColor* getColor() { return &m_color; }
    virtual void setColor(const CPlxColor* color);
    virtual const CPlxColor* getBottomColor() { return &m_bottomColor; }
    virtual void setBottomColor(const CPlxColor* color);
    virtual const Vector3D* getGradientVector() { return &m_gradientVector; }
    virtual void setGradientVector(const Vector3D* vector);
    virtual double getLinePower() { return m_linePower; }
    // Within 0 to 100 with a manager; then below 10 becomes 1.
    virtual bool setLinePower(double value);
    // Never null.
    virtual const char* getUrl() { return m_url.c_str(); }
    virtual void setUrl(const char* url) { m_url = url ? url : ""; }
    virtual double get3DPictureOrigin() { return m_pictureOrigin; }
    // Within 0 to 360 with a manager.
    virtual bool set3DPictureOrigin(double value);
    AVZUR_RESERVED_SLOTS

    double getLevel() const { return m_level; }
    void setLevel(double value) { m_level = value; }

private:
    int m_kind = eBgGradient;
    CPlxColor m_color{{0, 255, 255, 255}};
    CPlxColor m_bottomColor{{0, 0, 100, 255}};
    Vector3D m_gradientVector{1.296153, 1.0, 0.0};
    double m_linePower = 1.0;
    std::string m_url;
    double m_pictureOrigin = 0.0;
    double m_level = 0.0;
    CPlxMgr* m_manager;
};

using CPlxBackground = CBackground;

} // namespace AvZur
