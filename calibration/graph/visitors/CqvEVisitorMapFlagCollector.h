// Saves the flags word of every node of a walk.
#pragma once

#include "calibration/graph/nodes/CqvEConstVisitor.h"

#include <map>

class CqvEVisitorMapFlagCollector : public CqvEConstVisitor {
public:
    CqvEVisitorMapFlagCollector(bool continueWalk, std::map<const CqvENode*, int>* target)
        : m_continue(continueWalk), m_target(target) {}
    bool Visit(const CqvENode* node) override;

private:
    bool m_continue;
    std::map<const CqvENode*, int>* m_target;
};
