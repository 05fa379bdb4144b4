// The scene's coordinate-system object ("3D World Space"): the locator
// points that fix origin, two axes and scale, and the distances of the
// scale. Its transform holds the placement still to be applied to the scene.
// Point ids are element ids of locator objects; -1 means not set.
#pragma once

#include "scene/graph/CsgTransformed.h"

class CsgWorldSpace : public CsgTransformed {
public:
    CsgWorldSpace();

    bool IsOrientationDefined() const;
    bool IsScaleDefined() const;
    // The points only when the orientation is defined; otherwise -1 each and false.
    bool GetFirstAxis(int& a, int& b, int& c) const;
    bool GetSecondAxis(int& a, int& b, int& c) const;
    // Also guarded by the orientation, not the scale.
    bool GetScalePoints(int& a, int& b) const;
    // Origin, axis points or scale points; the directions are not ids.
    bool UsesPoint(int id) const;
    // Identity transform and every id unset; distances and factor stay.
    void Reset();

    // Values of 0 or less are ignored.
    void SetReferenceDistance(double distance);
    double GetReferenceDistance() const { return m_referenceDistance; }
    void SetScaleDistance(double distance);
    double GetScaleDistance() const { return m_scaleDistance; }
    void MultiplyScaleFactor(double factor) { m_scaleFactor *= factor; }
    double GetScaleFactor() const { return m_scaleFactor; }

    // Written directly by the coordinate-system tools and the document reader.
    int m_origin = -1;
    int m_firstAxisPoints[3] = {-1, -1, -1};
    int m_secondAxisPoints[3] = {-1, -1, -1};
    // 1 X, 2 Y, any other value Z.
    int m_firstAxisDirection = -1;
    int m_secondAxisDirection = -1;
    int m_scalePoints[2] = {-1, -1};

private:
    double m_referenceDistance = 1.0;
    double m_scaleFactor = 1.0;
    double m_scaleDistance = 1.0;
};
