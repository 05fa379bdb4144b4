// The process-wide list of nodes bound to a scene graph, so that a scene graph
// that goes tells its nodes to unbind.
#pragma once

#include "converters/w3d/base/IFXTypes.h"

class NodeInterface;

class CIFXNodeRegistry {
public:
    // 0x80000002 when the list cannot grow; it stays as it was.
    // The pair (node, object): the node is told when the object goes.
    static IFXRESULT Add(NodeInterface* node, const void* object);
    static void Remove(NodeInterface* node, const void* object);
    static void ObjectGone(const void* object);
    static std::uint32_t NextUpdateCount();
    static std::uint32_t UpdateCount();
};
