// A 3-D contour: its nodes are directions or points seen from a camera, and it
// fills its projection through that camera into a grey image.
#pragma once

#include "database/contours/CqvContourT.h"
#include "foundation/geometry/CqvVect3.h"

class CqvPolygon3D : public CqvContourT<CqvVect3<double>> {
public:
    CqvPolygon3D() : CqvContourT(k3D) {}

    void AppendNode(double x, double y, double z);

    // Each node p goes to the image through B^T p, B the rotation block of the
    // camera's inverse matrix, then the camera's image map; the projected
    // outline is filled as a 2-D polygon of fill value 1 (this contour's own
    // fill value is not used). Nothing without a camera.
    void Fill(CqvImage& image, bool wrap, const CqvDisto1Camera* camera) override;
    bool Contains(const CqvVect2<double>&) override { return false; }
    int GetKind() const override { return k3D; }
};
