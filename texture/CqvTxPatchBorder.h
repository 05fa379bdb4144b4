// The closed loops of border edges of a texture patch, their 3-D lengths
// and the longest of them.
#pragma once

#include "foundation/core/CqvCollection.h"

class CqvTxBorderPoint2D;
class CqvTxUVPatch;

class CqvTxPatchBorder {
public:
    explicit CqvTxPatchBorder(CqvTxUVPatch* patch);
    CqvTxPatchBorder(const CqvTxPatchBorder&) = delete;
    CqvTxPatchBorder& operator=(const CqvTxPatchBorder&) = delete;
    virtual ~CqvTxPatchBorder();

    // The number of loops; 0 without border edges, -1 when a loop does not
    // close within twice the number of points.
    int Trace();
    void ComputeLengths();

    int GetLoopCount() const { return m_loops.GetCount(); }
    CqvCollection<CqvTxBorderPoint2D*>& GetLoop(int i) { return *m_loops[i]; }
    double GetLength(int i) const { return m_lengths[i]; }
    // -1 when no loop has a positive length.
    int GetLongest() const { return m_longest; }

private:
    void DeleteLoops();

    CqvTxUVPatch* m_patch;
    CqvCollection<CqvCollection<CqvTxBorderPoint2D*>*> m_loops;
    CqvCollection<double> m_lengths;
    int m_longest = -1;
};
