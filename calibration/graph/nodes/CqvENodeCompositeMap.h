// A composite whose sons are keyed by an int id, visited in ascending key
// order (the engine's sets of shots and of features).
#pragma once

#include "calibration/graph/nodes/CqvENodeComposite.h"
#include "calibration/graph/nodes/CqvEPairSecondAccessor.h"

#include <map>

using CqvENodeCompositeMapBase =
    CqvENodeComposite<std::map<int, CqvENode*>,
                      CqvEPairSecondAccessor<std::map<int, CqvENode*>::const_iterator, CqvENode*>>;

class CqvENodeCompositeMap : public CqvENodeCompositeMapBase {
public:
    CqvENodeCompositeMap() = default;

    const char* GetClassName() const override { return "CqvENodeCompositeMap"; }
    void PrintBody(std::ostream& out, int indentation) const override;
    CqvENode* Clone() const override;

    // Null when the key is absent or its son is null.
    CqvENode* GetSon(int key) const;
    // Replaces or creates the entry; the new son is linked before the old
    // one is released.
    void SetSon(int key, CqvENode* son);
    // Releases the son and erases the entry; it does not invalidate.
    void RemoveSon(int key);
};
