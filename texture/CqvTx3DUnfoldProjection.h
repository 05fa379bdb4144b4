// Flattens a curved patch before it is laid out: the patch moves into its
// own frame, one border loop is pulled towards a circle and every other
// point relaxes to the mean of its neighbours until the patch lies flat
// with all triangles facing one way; x and y become the (u, v).
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"

class CqvTxBorderPoint2D;
class CqvTxUVPatch;

class CqvTx3DUnfoldProjection {
public:
    // Largest number of relaxation sweeps of one Run.
    static constexpr int kMaxSweeps = 10000;

    // The loop stays its owner's and must outlive this object.
    CqvTx3DUnfoldProjection(CqvTxUVPatch* patch, CqvCollection<CqvTxBorderPoint2D*>* loop);
    // Builds its own loop from the patch's first border point.
    explicit CqvTx3DUnfoldProjection(CqvTxUVPatch* patch);
    CqvTx3DUnfoldProjection(const CqvTx3DUnfoldProjection&) = delete;
    CqvTx3DUnfoldProjection& operator=(const CqvTx3DUnfoldProjection&) = delete;
    virtual ~CqvTx3DUnfoldProjection();

    // Relaxes the patch and writes (u, v); nothing happens when the loop is
    // unusable (see IsUsable).
    void Run();
    void ToLocalFrame(const CqvVect3<double>& centroid, const CqvVect3<double>& normal);
    void SetupTargets();
    double GetArea3D() const;
    double GetLoopLength() const;
    bool IsConsistent(bool& up) const;
    void WriteUV(bool up);

    // A closed loop of positive length to pull on.
    bool IsUsable() const { return m_usable; }
    double GetInitialHeight() const { return m_initialHeight; }
    // Sweeps of the last Run.
    int GetSweepCount() const { return m_sweeps; }
    CqvCollection<CqvTxBorderPoint2D*>& GetLoop() { return *m_loop; }

private:
    bool BuildLoop();
    void DeleteOwnLoop();

    CqvTxUVPatch* m_patch;
    CqvCollection<CqvTxBorderPoint2D*>* m_loop = nullptr;
    bool m_ownsLoop = false;
    bool m_usable = false;
    double m_initialHeight = 0.0;
    int m_sweeps = 0;
};
