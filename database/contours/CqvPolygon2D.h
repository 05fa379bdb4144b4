// A 2-D contour in image pixel coordinates, filled into grey images by an
// even-odd scanline rule.
#pragma once

#include "database/contours/CqvContourT.h"
#include "foundation/geometry/CqvRect.h"

class CqvPolygon2D : public CqvContourT<CqvVect2<double>> {
public:
    CqvPolygon2D() : CqvContourT(k2D) {}

    void AppendNode(double x, double y);
    // Before the cursor's node, or at the end when the cursor is at its end.
    void InsertNode(const CqvContourNodesIterator<CqvVect2<double>>& cursor, double x, double y);

    // Smallest and largest truncated node coordinates, owned by the caller;
    // null without nodes or with a node that is not a finite number.
    CqvRect* GetBoundingRect() const;

    // Scanline fill with the fill value (its low 8 or 16 bits) into an 8- or
    // 16-bit grey image. Spans start at the truncated x of one edge and stop
    // before the truncated x of the next; with wrap, columns past the right
    // edge continue from column 0. A node that is not finite draws nothing.
    void Fill(CqvImage& image, bool wrap, const CqvDisto1Camera* camera) override;
    // Whether the point is inside by the raster rule of the fill: the pixel
    // one up and one left of the point (kept inside the bounding rectangle)
    // of the polygon filled into an image of its bounding rectangle.
    bool Contains(const CqvVect2<double>& point) override;
    int GetKind() const override { return k2D; }
};
