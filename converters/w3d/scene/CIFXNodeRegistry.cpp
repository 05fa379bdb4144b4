#include "converters/w3d/scene/CIFXNodeRegistry.h"

#include "converters/w3d/scene/NodeInterface.h"

#include <deque>
#include <functional>
#include <list>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<NodeInterface*, const void*>;

struct PairHash {
    std::size_t operator()(const Pair& p) const {
        const std::size_t a = std::hash<const void*>()(p.first);
        return a ^ (std::hash<const void*>()(p.second) + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    }
};

// The nodes of each object in the order they came, and for each pair where
// its entries stand, so that neither a node going nor an object going walks
// every pair of a large scene.
struct Registry {
    std::unordered_map<const void*, std::list<NodeInterface*>> byObject;
    std::unordered_map<Pair, std::deque<std::list<NodeInterface*>::iterator>, PairHash> byPair;
};

Registry& Pairs() {
    static Registry registry;
    return registry;
}

std::uint32_t g_updateCount = 0;

} // namespace

IFXRESULT CIFXNodeRegistry::Add(NodeInterface* node, const void* object) {
    Registry& r = Pairs();
    std::list<NodeInterface*>* nodes = nullptr;
    try {
        nodes = &r.byObject[object];
        nodes->push_back(node);
    } catch (const std::bad_alloc&) {
        if (nodes && nodes->empty())
            r.byObject.erase(object);
        return IFX_E_OUT_OF_MEMORY;
    }
    try {
        r.byPair[{node, object}].push_back(std::prev(nodes->end()));
    } catch (const std::bad_alloc&) {
        nodes->pop_back();
        if (nodes->empty())
            r.byObject.erase(object);
        const auto at = r.byPair.find({node, object});
        if (at != r.byPair.end() && at->second.empty())
            r.byPair.erase(at);
        return IFX_E_OUT_OF_MEMORY;
    }
    return IFX_OK;
}

void CIFXNodeRegistry::Remove(NodeInterface* node, const void* object) {
    Registry& r = Pairs();
    const auto at = r.byPair.find({node, object});
    if (at == r.byPair.end())
        return;
    // The earliest of equal pairs goes first.
    const auto nodes = r.byObject.find(object);
    nodes->second.erase(at->second.front());
    if (nodes->second.empty())
        r.byObject.erase(nodes);
    at->second.pop_front();
    if (at->second.empty())
        r.byPair.erase(at);
}

void CIFXNodeRegistry::ObjectGone(const void* object) {
    // Each node removes its own pair while it unbinds, so the nodes are
    // gathered first.
    const Registry& r = Pairs();
    const auto at = r.byObject.find(object);
    if (at == r.byObject.end())
        return;
    const std::vector<NodeInterface*> nodes(at->second.begin(), at->second.end());
    for (NodeInterface* node : nodes)
        node->SceneGraphGone(object);
}

std::uint32_t CIFXNodeRegistry::NextUpdateCount() {
    return ++g_updateCount;
}

std::uint32_t CIFXNodeRegistry::UpdateCount() {
    return g_updateCount;
}
