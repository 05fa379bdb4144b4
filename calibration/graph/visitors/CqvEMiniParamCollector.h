// Collects the free parameters of a walk: editable, initialised, unlocked
// leaves, either those with at most one father (private) or those with more
// (shared), so that shared leaves come after every private one.
#pragma once

#include "calibration/graph/nodes/CqvEVisitor.h"

#include <list>

class CqvEMiniParamCollector : public CqvEVisitor {
public:
    CqvEMiniParamCollector(std::list<CqvENode*>& target, bool shared) : m_target(target), m_shared(shared) {}
    bool Visit(CqvENode* node) override;

private:
    std::list<CqvENode*>& m_target;
    bool m_shared;
};
