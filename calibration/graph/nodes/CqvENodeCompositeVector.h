// A composite with a fixed number of son positions.
#pragma once

#include "calibration/graph/nodes/CqvEIdentityAccessor.h"
#include "calibration/graph/nodes/CqvENodeComposite.h"

#include <vector>

using CqvENodeCompositeVectorBase =
    CqvENodeComposite<std::vector<CqvENode*>, CqvEIdentityAccessor<CqvENode* const*, CqvENode*>>;

class CqvENodeCompositeVector : public CqvENodeCompositeVectorBase {
public:
    explicit CqvENodeCompositeVector(int sonCount);

    const char* GetClassName() const override { return "CqvENodeCompositeVector"; }
    CqvENode* Clone() const override;

    // Replaces the son at index (null allowed). The new son is linked before
    // the old one is released, so a node held only through the old son
    // survives; an index outside the positions changes nothing.
    void SetSon(int index, CqvENode* son);
    // The son at index, or null (also for an index outside the positions).
    CqvENode* GetSon(int index) const;
    int GetSonCount() const { return static_cast<int>(m_sons.size()); }
};

// Makes the source's son at index the target's son at index too.
bool ShareSon(CqvENodeCompositeVector* target, const CqvENodeCompositeVector* source, int index);
