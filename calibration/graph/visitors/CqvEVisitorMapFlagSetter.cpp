/*
 * Merges saved bits into a visited node's flags: with mask 0x0F, saved 0x35 and current 0xA2 give
 * 0xA5; unmapped nodes keep theirs.
 */
#include "calibration/graph/visitors/CqvEVisitorMapFlagSetter.h"

#include "calibration/graph/nodes/CqvENode.h"

bool CqvEVisitorMapFlagSetter::Visit(CqvENode* node) {
    if (m_source) {
        const auto found = m_source->find(node);
        if (found != m_source->end()) {
            const auto saved = static_cast<std::uint32_t>(found->second);
            node->SetFlags((m_mask & saved) | (node->GetFlags() & ~m_mask));
        }
    }
    return m_continue;
}
