// Restores the masked bits of saved flag words. It writes the flags word
// directly: nothing is invalidated and no node operation is called.
#pragma once

#include "calibration/graph/nodes/CqvEVisitor.h"

#include <cstdint>
#include <map>

class CqvEVisitorMapFlagSetter : public CqvEVisitor {
public:
    CqvEVisitorMapFlagSetter(bool continueWalk, const std::map<const CqvENode*, int>* source,
                             std::uint32_t mask)
        : m_continue(continueWalk), m_source(source), m_mask(mask) {}
    bool Visit(CqvENode* node) override;

private:
    bool m_continue;
    const std::map<const CqvENode*, int>* m_source;
    std::uint32_t m_mask;
};
