// The rendering settings of one output group (preview, image, animation,
// panoramas, view objects, parallel views).
#pragma once

#include <string>

#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxMgr;

enum EOutputType {
    eCmpPict = 0,
    ePict = 1,
    eCmpTGA = 2,
    eTGA = 3,
    eBMP = 4,
    eJPEG = 5,
    eCmpQTime = 6,
    eQTime = 7,
    eCmpVRQTime = 8,
    eVRQTime = 9,
    eReal = 10,
    eAVI = 11,
    eEpix = 12,
    eTiff = 13
};

enum EAntialias { eAntialiasNo = 0, eAntialiasGood = 1, eAntialiasExcellent = 2, eAntialiasSpecial = 3 };

class CPlxRenderSettings {
public:
    // The manager (may be null) receives the clipping warnings.
    CPlxRenderSettings(CPlxMgr* manager, int width, int height, int reflections, int refractions);
    CPlxRenderSettings(const CPlxRenderSettings&) = delete;
    CPlxRenderSettings& operator=(const CPlxRenderSettings&) = delete;

    // The counted setters keep their value at 0 or above, warn when they
    // clipped and answer true when the value was stored unchanged.
    virtual bool getRaytracing();
    virtual void setRaytracing(bool value);
    virtual bool getShadow();
    virtual void setShadow(bool value);
    virtual bool getTransparency();
    virtual void setTransparency(bool value);
    virtual bool getAlpha();
    virtual void setAlpha(bool value);
    virtual int getNbReflection();
    virtual bool setNbReflection(int value);
    virtual int getNbRefraction();
    virtual bool setNbRefraction(int value);
    virtual int getHeight();
    virtual bool setHeight(int value);
    virtual int getWidth();
    virtual bool setWidth(int value);
    // Never null; "" when empty.
    virtual const char* getURL();
    virtual void setURL(const char* url);
    virtual int getOutputType();
    virtual void setOutputType(int value);
    virtual int getAntialias();
    virtual void setAntialias(int value);
    virtual bool getRenderAll();
    virtual void setRenderAll(bool value);
    virtual int getRenderFirst();
    virtual bool setRenderFirst(int value);
    virtual int getRenderLast();
    virtual bool setRenderLast(int value);
    AVZUR_RESERVED_SLOTS

    CPlxMgr* getManager() const { return m_manager; }

private:
    bool StoreCount(int value, int& field, const char* warning);

    bool m_raytracing = false;
    bool m_shadow = false;
    bool m_transparency = false;
    bool m_alpha = false;
    int m_reflections;
    int m_refractions;
    int m_height;
    int m_width;
    std::string m_url;
    int m_outputType = eCmpTGA;
    int m_antialias = eAntialiasNo;
    bool m_renderAll = false;
    int m_renderFirst = 0;
    int m_renderLast = 0;
    CPlxMgr* m_manager;
};

} // namespace AvZur
