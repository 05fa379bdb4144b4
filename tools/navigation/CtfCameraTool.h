// Base of the orbit tools: a plain tool that carries the camera operations
// jumping from the working camera of a 3D view to the nearest shot camera.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "toolkit/core/CqvTool.h"

#include <vector>

class CsgCamera;

class CtfCameraTool : public virtual CqvTool {
public:
    using Vect = CqvVect3<double>;

    ~CtfCameraTool() override;
    const char* GetClassName() const override { return "CtfCameraTool"; }

    // The active view looks through the shot camera whose viewing ray enters
    // the sphere around its image-plane centre in the nearest direction,
    // then is locked.
    void LockToNearestCamera();
    // The active view looks through the shot camera that best sees its
    // image-plane centre (never one that looks away), then is locked.
    void SnapToShotCamera();
    // Every shot camera of the document in the database's order; current
    // is set to the place of the camera with the shot of `camera`.
    void CollectShotCameras(std::vector<CsgCamera*>& cameras, const CsgCamera* camera, int& current);
    // Re-centres a shot camera's frustum window on the first selected
    // entity; false when there is no point to centre on.
    bool CenterSelectionInShot(CsgCamera* camera);
    // The unit vector from the centre to where the camera's viewing ray
    // enters the sphere.
    bool GetSphereEntryDirection(double radius, const Vect& centre, const CsgCamera* camera, Vect& direction);
    // The near intersection; no hit from inside the sphere.
    static bool IntersectRaySphere(double radius, const Vect& centre, const Vect& origin, const Vect& rayDirection,
                                   Vect& point);
};
