/*
 * Keeps node and object pairs in one process-wide list, from Add until Remove, next to a single
 * update counter shared by all callers. The list stores plain pointers and counts no references,
 * so a pair has to be removed before its node dies.
 */
#include "converters/w3d/CIFXNodeRegistry.h"

#include "converters/w3d/NodeInterface.h"

#include <new>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<NodeInterface*, const void*>>& Pairs() {
    static std::vector<std::pair<NodeInterface*, const void*>> pairs;
    return pairs;
}

// Stays 0 until the first NextUpdateCount, which returns 1; being unsigned, it wraps to 0 after
// 4294967295.
std::uint32_t g_updateCount = 0;

} // namespace

IFXRESULT CIFXNodeRegistry::Add(NodeInterface* node, const void* object) {
    auto& pairs = Pairs();
    try {
        if (pairs.size() == pairs.capacity())
            pairs.reserve(pairs.size() + 10);
        pairs.emplace_back(node, object);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    return IFX_OK;
}

// Erases the first match only. Add does not look for duplicates, so a pair added twice takes two
// calls; an unknown pair is ignored.
void CIFXNodeRegistry::Remove(NodeInterface* node, const void* object) {
    auto& pairs = Pairs();
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        if (it->first == node && it->second == object) {
            pairs.erase(it);
            return;
        }
    }
}

void CIFXNodeRegistry::ObjectGone(const void* object) {
    // Each node removes its own pair while it unbinds, so the nodes are
    // gathered first.
    std::vector<NodeInterface*> nodes;
    for (const auto& pair : Pairs())
        if (pair.second == object)
            nodes.push_back(pair.first);
    for (NodeInterface* node : nodes)
        node->SceneGraphGone(object);
}

std::uint32_t CIFXNodeRegistry::NextUpdateCount() {
    return ++g_updateCount;
}

std::uint32_t CIFXNodeRegistry::UpdateCount() {
    return g_updateCount;
}
