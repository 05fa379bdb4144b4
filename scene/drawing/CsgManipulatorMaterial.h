// Display material of the manipulator handles: the axis, highlight and grey
// colours, the line widths and point size, and the stipples of the handles.
// Always active.
#pragma once

#include "scene/drawing/CsgMaterial.h"

#include <cstdint>

class CsgManipulatorMaterial : public CsgMaterial {
public:
    static constexpr int kStippleBytes = 128; // 32 rows of 32 bits

    CsgManipulatorMaterial();
    ~CsgManipulatorMaterial() override;

    void Begin(CsgDrawContext& context) override;
    void End(CsgDrawContext& context) override;
    void Apply(CsgDrawContext& context) override;

    // Getters copy the bytes out blue, green, red; setters take packed colours.
    void GetXAxisColor(unsigned char color[3]) const;
    void GetYAxisColor(unsigned char color[3]) const;
    void GetZAxisColor(unsigned char color[3]) const;
    void GetMultiAxisColor(unsigned char color[3]) const;
    void GetAlternateColor(unsigned char color[3]) const;
    void GetHighlightColor(unsigned char color[3]) const;
    void GetGreyColor(unsigned char color[3]) const;
    void SetXAxisColor(std::uint32_t color);
    void SetYAxisColor(std::uint32_t color);
    void SetZAxisColor(std::uint32_t color);
    void SetMultiAxisColor(std::uint32_t color);
    void SetHighlightColor(std::uint32_t color);

    float GetLineWidth() const { return m_lineWidth; }
    float GetThinLineWidth() const { return m_thinLineWidth; }
    float GetPointSize() const { return m_pointSize; }
    // Line width 1.7 for thin lines, 3.4 otherwise.
    void SetThinLines(bool thin);

    // The checker of the handles' faces, rows alternately 0xAAAAAAAA and
    // 0x55555555 from the first; and the dash of their lines.
    const unsigned char* GetPolygonStipple() const { return m_polygonStipple; }
    std::uint16_t GetLineStipple() const { return m_lineStipple; }

    // Handles are seen from both sides: the view's back-face-culling option
    // is kept and turned off for the pass, then put back.
    void SuspendBackFaceCulling(CsgDrawContext& context);
    void RestoreBackFaceCulling(CsgDrawContext& context);

private:
    unsigned char m_xAxisColor[3];
    unsigned char m_yAxisColor[3];
    unsigned char m_zAxisColor[3];
    unsigned char m_multiAxisColor[3];
    unsigned char m_alternateColor[3];
    unsigned char m_highlightColor[3];
    unsigned char m_greyColor[3];
    float m_lineWidth = 1.7f;
    float m_thinLineWidth = 1.0f;
    float m_pointSize = 2.0f;
    unsigned char m_polygonStipple[kStippleBytes];
    std::uint16_t m_lineStipple = 0x0F0F;
    bool m_keptBackFaceCulling = false;
};
