// The common interface of the placed objects of a scene: groups, lights, views
// and models. Its first slots are the scene element's. Render and picking slots
// belong to drawing, which the writer never does.
#pragma once

#include "converters/w3d/core/SceneElementInterface.h"

class UserPropertyListInterface;

inline constexpr IFXGUID IID_NodeInterface = {
    0x4517C9F3, 0xB31E, 0x11D3, {0x94, 0xB1, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};

class NodeInterface : public SceneElementInterface {
public:
    virtual IFXRESULT GetRenderData(void** data) = 0;
    virtual IFXRESULT SetRenderData(void* data) = 0;
    virtual IFXRESULT AttachModifier(BaseInterface* modifier) = 0;
    virtual BaseInterface* GetModifier() = 0;
    virtual IFXRESULT SetModifier(BaseInterface* modifier) = 0;
    virtual IFXRESULT Render(void* arguments) = 0;
    virtual IFXRESULT RenderPass(void* arguments) = 0;
    virtual IFXRESULT PrepareChildren() = 0;
    virtual IFXRESULT CollectChildren() = 0;
    virtual IFXRESULT WalkChildren(std::uint32_t kind, std::uint32_t* out) = 0;
    virtual IFXRESULT GetBoundSphere(float* sphere) = 0;
    virtual IFXRESULT GetFirstChild(NodeInterface** child) = 0;
    virtual IFXRESULT GetSecondMatrix(float* matrix) = 0;
    virtual IFXRESULT Reserved23(void*, void*) = 0;
    virtual IFXRESULT GetLocalMatrix(float* matrix) = 0;
    virtual IFXRESULT GetLocalMatrixPointer(float** matrix) = 0;
    virtual IFXRESULT GetWorldMatrixPointer(float** matrix) = 0;
    virtual IFXRESULT CountChildren(std::uint32_t mode, std::uint32_t* count) = 0;
    virtual IFXRESULT GetSceneGraph(SceneGraphInterface** sceneGraph) = 0;
    virtual IFXRESULT GetNextSibling(NodeInterface** sibling) = 0;
    virtual IFXRESULT GetParent(NodeInterface** parent) = 0;
    virtual void* GetRenderBlock() = 0;
    virtual IFXRESULT GetPreviousSibling(NodeInterface** sibling) = 0;
    virtual IFXRESULT GetUserPropertyList(UserPropertyListInterface** list) = 0;
    virtual IFXRESULT GetWorldMatrix(float* matrix) = 0;
    virtual void* GetWorldMatrixData() = 0;
    virtual IFXRESULT MergeBound(const float* sphere) = 0;
    virtual IFXRESULT Pick(void*, void*, void*, void*, void*, void*, void*, void*, void*) = 0;
    virtual IFXRESULT Detach() = 0;
    virtual IFXRESULT DrawDebug(void* device) = 0;
    virtual IFXRESULT InvalidateBound() = 0;
    virtual IFXRESULT SetFirstChild(NodeInterface* child) = 0;
    virtual IFXRESULT SetLocalMatrix(const float* matrix) = 0;
    // Flag 0 gives the node a new version; flag 1 brings the world matrix up
    // to date. Either way the node's version comes back.
    virtual std::uint32_t UpdateWorldMatrix(std::uint32_t flag) = 0;
    virtual IFXRESULT SetNextSibling(NodeInterface* sibling) = 0;
    virtual IFXRESULT SetParent(NodeInterface* parent) = 0;
    virtual IFXRESULT SetParentField(NodeInterface* parent) = 0;
    virtual IFXRESULT SetTranslation(const float* xyz) = 0;
    virtual IFXRESULT SetPreviousSibling(NodeInterface* sibling) = 0;
    virtual IFXRESULT SetUserPropertyList(UserPropertyListInterface* list) = 0;
    virtual IFXRESULT GetModelGroup(BaseInterface** group) = 0;
    virtual IFXRESULT AddPendingEntry(std::uint32_t entry, std::uint32_t key) = 0;
    virtual IFXRESULT FlushPendingEntries(std::uint32_t key) = 0;
    virtual IFXRESULT FlushAllPendingEntries() = 0;
    // An object the node registered with is going: its scene graph, or for a
    // view its root node or linked view. Objects are known by address.
    virtual IFXRESULT SceneGraphGone(const void* gone) = 0;
    // The node's last child, so that a new child is added without walking
    // the others; null without children.
    virtual IFXRESULT GetLastChild(NodeInterface** child) = 0;
    virtual IFXRESULT SetLastChild(NodeInterface* child) = 0;

protected:
    ~NodeInterface() = default;
};
