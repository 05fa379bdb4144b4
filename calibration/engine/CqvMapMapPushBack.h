// Appends the residual nodes it is handed to a minimiser's residuals (which
// take over their self-references).
#pragma once

#include "calibration/engine/CqvMapMapFuncObject.h"
#include "calibration/graph/nodes/CqvENode.h"

#include <vector>

class CqvMapMapPushBack : public CqvMapMapFuncObject<int, int, CqvENode*> {
public:
    explicit CqvMapMapPushBack(std::vector<CqvENode*>& target) : m_target(target) {}
    int Apply(const int&, const int&, CqvENode* const& node) override {
        m_target.push_back(node);
        return static_cast<int>(m_target.size());
    }

private:
    std::vector<CqvENode*>& m_target;
};
