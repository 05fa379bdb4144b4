// The process-wide list of nodes bound to a scene graph, so that a scene graph
// that goes tells its nodes to unbind.
#pragma once

#include "converters/w3d/IFXTypes.h"

class NodeInterface;
class SceneGraphInterface;

class CIFXNodeRegistry {
public:
    // 0x80000002 when the list cannot grow; it stays as it was.
    static IFXRESULT Add(NodeInterface* node, SceneGraphInterface* sceneGraph);
    static void Remove(NodeInterface* node, SceneGraphInterface* sceneGraph);
    static void SceneGraphGone(SceneGraphInterface* sceneGraph);
    static std::uint32_t NextUpdateCount();
    static std::uint32_t UpdateCount();
};
