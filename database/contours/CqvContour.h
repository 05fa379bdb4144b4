// A named polygon of the document: 2-D outlines drawn on a shot's images
// (mask contours) and 3-D outlines (panorama hot spots). The fill mode tells a
// shot mask how to paint the contour.
#pragma once

#include "database/elements/CqvElementNamed.h"
#include "foundation/geometry/CqvVect2.h"

class CqvImage;
class CqvDisto1Camera;

class CqvContour : public CqvElementNamed {
public:
    // Kinds answered by GetKind.
    static constexpr int k2D = 0;
    static constexpr int k3D = 1;

    explicit CqvContour(int kind) : m_kind(kind) {}
    CqvContour(const CqvContour&) = default;
    CqvContour& operator=(const CqvContour&) = default;
    ~CqvContour() override;

    // Paints the polygon into an 8- or 16-bit grey image (other images are left
    // alone); a 3-D polygon is first projected through the camera and draws
    // nothing without one.
    virtual void Fill(CqvImage& image, bool wrap, const CqvDisto1Camera* camera) = 0;
    virtual bool Contains(const CqvVect2<double>& point) = 0;
    virtual int GetKind() const = 0;

    int GetFillMode() const { return m_fillMode; }
    void SetFillMode(int mode) { m_fillMode = mode; }

protected:
    int m_kind;
    int m_fillMode = 0;
};
