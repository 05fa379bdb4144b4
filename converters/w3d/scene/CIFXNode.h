// The node base shared by groups, lights, views and models: the node's place
// in the tree, its local and world matrices, its user properties and its
// binding to the scene graph. Face is the node class's own interface.
#pragma once

#include "converters/w3d/scene/CIFXModelGroup.h"
#include "converters/w3d/scene/CIFXNodeRegistry.h"
#include "converters/w3d/scene/CIFXProximityGroupList.h"
#include "converters/w3d/core/CoreServicesInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/core/IFXSceneElement.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/scene/NodeInterface.h"
#include "converters/w3d/core/SchedulerInterface.h"
#include "converters/w3d/scene/UserPropertyListInterface.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

// A parent counts a reference on its first child and each child on its next sibling, so the list
// of children hangs from one link; parent, previous and last-child pointers are plain, since
// counted ones would form cycles that never free. World matrices are built on demand and compared
// by version numbers. The final class must call DestroyNode from its destructor. Base members are
// reached through this-> because the base depends on Face.
template <class Face> class CIFXNode : public IFXSceneElementT<Face> {
public:
    using Element = IFXSceneElementT<Face>;

    CIFXNode() {
        Identity(m_local);
        Identity(m_world);
        Identity(m_second);
        if (IFXFAILURE(IFXCreateComponent(CID_CIFXModelGroup, IID_ModelGroupInterface, &m_modelGroup)))
            m_modelGroup = nullptr;
        if (IFXFAILURE(IFXCreateComponent(CID_CIFXProximityGroupList, IID_ProximityGroupListInterface,
                                          &m_proximityList)))
            m_proximityList = nullptr;
    }

    IFXRESULT BindSceneGraph(SceneGraphInterface* sceneGraph) override {
        NodeInterface* self = this;
        // Register first, so that a list that cannot grow leaves the node as it was.
        if (sceneGraph && sceneGraph != this->m_sceneGraph) {
            // Moving from graph A to graph B adds the node to B's list, then removes it from A's.
            // Binding to the same graph again skips both, and null skips the adding.
            const IFXRESULT r = CIFXNodeRegistry::Add(self, static_cast<const void*>(sceneGraph));
            if (IFXFAILURE(r))
                return r;
        }
        if (this->m_sceneGraph && sceneGraph != this->m_sceneGraph)
            CIFXNodeRegistry::Remove(self, static_cast<const void*>(this->m_sceneGraph));
        // No reference is taken on the graph; SceneGraphGone is how the node learns that it must
        // clear this pointer.
        this->m_sceneGraph = sceneGraph;
        // The modifier is bound again even when the graph is unchanged; a CIFXModelResource here
        // would start over with fresh model data.
        if (m_modifier) {
            SceneElementInterface* element = nullptr;
            if (IFXSUCCESS(m_modifier->GetInterface(IID_SceneElementInterface,
                                                    reinterpret_cast<void**>(&element)))) {
                element->BindSceneGraph(sceneGraph);
                element->Release();
            }
        }
        return IFX_OK;
    }

    IFXRESULT TakeStamp() override {
        IFXRESULT r = Element::TakeStamp();
        if (IFXFAILURE(r))
            return r;
        for (NodeInterface* child = m_firstChild; child; child = Next(child))
            r = child->TakeStamp();
        return r;
    }

    void SetWritePriority(std::uint32_t priority, std::uint32_t recursive, std::uint32_t onlyLower) override {
        Element::SetWritePriority(priority, recursive, onlyLower);
        if (recursive == 1)
            for (NodeInterface* child = m_firstChild; child; child = Next(child))
                child->SetWritePriority(priority, 1, onlyLower);
    }

    IFXRESULT GetRenderData(void** data) override {
        if (!data)
            return IFX_E_INVALID_POINTER;
        *data = m_renderData;
        return IFX_OK;
    }
    IFXRESULT SetRenderData(void* data) override {
        m_renderData = data;
        return IFX_OK;
    }
    IFXRESULT AttachModifier(BaseInterface* modifier) override {
        if (!modifier)
            return IFX_E_INVALID_POINTER;
        // The slot holds one modifier. Once it is filled, a further one is handed to the held
        // object to attach, if that answers as a node; otherwise the error is returned and nothing
        // changes.
        if (m_modifier) {
            NodeInterface* held = nullptr;
            IFXRESULT r = m_modifier->GetInterface(IID_NodeInterface, reinterpret_cast<void**>(&held));
            if (IFXSUCCESS(r)) {
                r = held->AttachModifier(modifier);
                held->Release();
            }
            return r;
        }
        modifier->Retain();
        m_modifier = modifier;
        return IFX_OK;
    }
    BaseInterface* GetModifier() override {
        if (m_modifier)
            m_modifier->Retain();
        return m_modifier;
    }
    IFXRESULT SetModifier(BaseInterface* modifier) override {
        if (modifier)
            modifier->Retain();
        IFXRelease(m_modifier);
        m_modifier = modifier;
        return IFX_OK;
    }
    // Drawing and picking: the writer never draws.
    IFXRESULT Render(void*) override { return IFX_E_UNSUPPORTED; }
    IFXRESULT RenderPass(void*) override { return IFX_E_UNSUPPORTED; }
    IFXRESULT PrepareChildren() override { return IFX_E_UNSUPPORTED; }
    IFXRESULT CollectChildren() override { return IFX_E_UNSUPPORTED; }
    IFXRESULT WalkChildren(std::uint32_t, std::uint32_t*) override { return IFX_E_UNSUPPORTED; }
    void* GetRenderBlock() override { return nullptr; }
    void* GetWorldMatrixData() override { return nullptr; }
    IFXRESULT MergeBound(const float*) override { return IFX_E_UNSUPPORTED; }
    IFXRESULT Pick(void*, void*, void*, void*, void*, void*, void*, void*, void*) override {
        return IFX_E_UNSUPPORTED;
    }
    IFXRESULT DrawDebug(void*) override { return IFX_E_UNSUPPORTED; }
    IFXRESULT GetModelGroup(BaseInterface**) override { return IFX_E_UNSUPPORTED; }

    IFXRESULT GetBoundSphere(float* sphere) override {
        if (!sphere)
            return IFX_E_INVALID_POINTER;
        std::memcpy(sphere, m_bound, sizeof m_bound);
        return IFX_OK;
    }
    IFXRESULT InvalidateBound() override {
        // A negative fourth value marks the sphere as not valid, as it is from the start; the
        // other three values are left alone.
        m_bound[3] = -1.0f;
        for (NodeInterface* child = m_firstChild; child; child = Next(child))
            child->InvalidateBound();
        return IFX_OK;
    }
    IFXRESULT GetFirstChild(NodeInterface** child) override { return Hand(m_firstChild, child); }
    IFXRESULT GetLastChild(NodeInterface** child) override { return Hand(m_lastChild, child); }
    IFXRESULT SetLastChild(NodeInterface* child) override {
        m_lastChild = child;
        return IFX_OK;
    }
    IFXRESULT GetNextSibling(NodeInterface** sibling) override { return Hand(m_nextSibling, sibling); }
    IFXRESULT GetParent(NodeInterface** parent) override { return Hand(m_parent, parent); }
    IFXRESULT GetPreviousSibling(NodeInterface** sibling) override {
        return Hand(m_previousSibling, sibling);
    }
    IFXRESULT GetSecondMatrix(float* matrix) override { return CopyOut(m_second, matrix); }
    IFXRESULT Reserved23(void*, void*) override { return IFX_E_UNDEFINED; }
    IFXRESULT GetLocalMatrix(float* matrix) override { return CopyOut(m_local, matrix); }
    // Hands out the live matrix. Whoever writes through the pointer must call UpdateWorldMatrix(0)
    // afterwards, or this node and those below it go on using cached world matrices.
    IFXRESULT GetLocalMatrixPointer(float** matrix) override {
        if (!matrix)
            return IFX_E_INVALID_POINTER;
        *matrix = m_local;
        return IFX_OK;
    }
    IFXRESULT GetWorldMatrixPointer(float** matrix) override {
        if (!matrix)
            return IFX_E_INVALID_POINTER;
        UpdateWorldMatrix(1);
        *matrix = m_world;
        return IFX_OK;
    }
    IFXRESULT GetWorldMatrix(float* matrix) override {
        if (!matrix)
            return IFX_E_INVALID_POINTER;
        UpdateWorldMatrix(1);
        return CopyOut(m_world, matrix);
    }
    IFXRESULT CountChildren(std::uint32_t mode, std::uint32_t* count) override {
        if (!count)
            return IFX_E_INVALID_POINTER;
        *count = 0;
        if (mode != 0)
            return IFX_E_UNSUPPORTED;
        for (NodeInterface* child = m_firstChild; child; child = Next(child))
            ++*count;
        return IFX_OK;
    }
    IFXRESULT GetSceneGraph(SceneGraphInterface** sceneGraph) override {
        if (!sceneGraph)
            return IFX_E_INVALID_POINTER;
        if (!this->m_sceneGraph)
            return IFX_E_NOT_INITIALIZED;
        this->m_sceneGraph->Retain();
        *sceneGraph = this->m_sceneGraph;
        return IFX_OK;
    }
    IFXRESULT GetUserPropertyList(UserPropertyListInterface** list) override {
        if (!list)
            return IFX_E_INVALID_POINTER;
        // The list is made on first use and stored only when its text, a single space, has been
        // set. A failure thus leaves the slot empty and the next call tries again. The creation's
        // reference stays with the node and the Retain below is the caller's.
        if (!m_properties) {
            UserPropertyListInterface* created = nullptr;
            IFXRESULT r =
                IFXCreateComponent(CID_CIFXUserPropertyList, IID_UserPropertyListInterface, &created);
            IFXString blank(" ");
            if (IFXSUCCESS(r))
                r = created->SetPropertyText(&blank);
            if (IFXFAILURE(r)) {
                IFXRelease(created);
                return r;
            }
            m_properties = created;
        }
        m_properties->Retain();
        *list = m_properties;
        return IFX_OK;
    }

    IFXRESULT Detach() override {
        NodeInterface* self = this;
        // The links about to be cut may hold the last reference, so the Release can destroy the
        // node; nothing may touch it after that.
        self->Retain();
        DetachLinks();
        self->Release();
        return IFX_OK;
    }

    IFXRESULT SetFirstChild(NodeInterface* child) override { return Keep(m_firstChild, child); }
    IFXRESULT SetNextSibling(NodeInterface* sibling) override { return Keep(m_nextSibling, sibling); }
    // Not counted: the previous sibling already counts this node, and counting back would keep
    // both alive for good.
    IFXRESULT SetPreviousSibling(NodeInterface* sibling) override {
        m_previousSibling = sibling;
        return IFX_OK;
    }
    IFXRESULT SetLocalMatrix(const float* matrix) override {
        if (!matrix)
            return IFX_E_INVALID_POINTER;
        std::memcpy(m_local, matrix, sizeof m_local);
        ClearFourthColumn(m_local);
        UpdateWorldMatrix(0);
        return IFX_OK;
    }
    IFXRESULT SetTranslation(const float* xyz) override {
        if (!xyz)
            return IFX_E_INVALID_POINTER;
        // Translation lives in the fourth row, elements 12 to 14, which fits the row-vector order
        // of local times parent used for the world matrix.
        m_local[12] = xyz[0];
        m_local[13] = xyz[1];
        m_local[14] = xyz[2];
        UpdateWorldMatrix(0);
        return IFX_OK;
    }

    // Flag 0 only marks the node as changed by giving it a new number from the registry; another
    // flag brings m_world up to date and returns the number it was built for. Say a parent built
    // at 8 moves and gets 11, while its child was built at 9. Asking the child refreshes the
    // parent, which returns 11; 11 is above 9, so the child takes that number and rebuilds too. A
    // second query finds the count unchanged and returns at once.
    std::uint32_t UpdateWorldMatrix(std::uint32_t flag) override {
        if (flag == 0) {
            m_version = CIFXNodeRegistry::NextUpdateCount();
            return m_version;
        }
        const std::uint32_t now = CIFXNodeRegistry::UpdateCount();
        // The count is shared by the nodes, so while it stands still no matrix has been marked
        // changed, here or further up, and the parents need not be asked.
        if (m_cacheStamp == now && m_cacheValid)
            return m_cachedVersion;
        float* parentWorld = nullptr;
        if (m_parent) {
            const std::uint32_t parentVersion = m_parent->UpdateWorldMatrix(1);
            if (parentVersion > m_version)
                m_version = parentVersion;
            m_parent->GetWorldMatrixPointer(&parentWorld);
        }
        // On the first call both numbers may be 0, so the validity flag is what forces the build.
        if (m_version > m_cachedVersion || !m_cacheValid) {
            if (parentWorld)
                Multiply(m_local, parentWorld, m_world);
            else
                std::memcpy(m_world, m_local, sizeof m_world);
            ClearFourthColumn(m_world);
            m_cachedVersion = m_version;
        }
        m_cacheStamp = now;
        m_cacheValid = true;
        return m_cachedVersion;
    }

    IFXRESULT SetParent(NodeInterface* parent) override {
        NodeInterface* self = this;
        if (!this->m_sceneGraph)
            return IFX_E_NOT_INITIALIZED;
        // A parent below the node (or the node itself) would close a cycle.
        for (NodeInterface* up = parent; up;) {
            // Attaching a node under itself leaves the tree as it was and still reports IFX_OK:
            // with A over B over C, A.SetParent(C) climbs C, B, A and stops there.
            if (up == self)
                return IFX_OK;
            NodeInterface* next = nullptr;
            up->GetParent(&next);
            up = next;
        }
        if (parent) {
            SceneGraphInterface* theirs = nullptr;
            if (IFXFAILURE(parent->GetSceneGraph(&theirs)))
                return IFX_E_INVALID_POINTER;
            const bool same = theirs == this->m_sceneGraph;
            theirs->Release();
            if (!same)
                return IFX_E_INVALID_POINTER;
        }
        self->Retain();
        // Leaving the old place first means that naming the current parent again moves the node to
        // the end of its children.
        DetachLinks();
        if (parent) {
            NodeInterface* child = nullptr;
            parent->GetFirstChild(&child);
            if (!child) {
                parent->SetFirstChild(self);
            } else {
                NodeInterface* last = nullptr;
                // The parent's last child is a shortcut to the end; the loop below still walks on
                // if siblings follow it, and does the whole walk if there is none.
                if (IFXSUCCESS(parent->GetLastChild(&last)) && last)
                    child = last;
                NodeInterface* next = nullptr;
                for (child->GetNextSibling(&next); next; next->GetNextSibling(&next))
                    child = next;
                m_previousSibling = child;
                child->SetNextSibling(self);
            }
            parent->SetLastChild(self);
        }
        // A new number is needed even though the local matrix is the same. Under a parent built at
        // 5, a node built at 9 would see nothing newer and keep the world matrix of its old place.
        UpdateWorldMatrix(0);
        m_parent = parent;
        self->Release();
        return IFX_OK;
    }
    // Writes the pointer alone: no links to siblings or child lists, no check for cycles or for a
    // shared graph. SetParent does all of that.
    IFXRESULT SetParentField(NodeInterface* parent) override {
        m_parent = parent;
        UpdateWorldMatrix(0);
        return IFX_OK;
    }
    IFXRESULT SetUserPropertyList(UserPropertyListInterface* list) override {
        if (list)
            list->Retain();
        IFXRelease(m_properties);
        m_properties = list;
        return IFX_OK;
    }

    IFXRESULT AddPendingEntry(std::uint32_t entry, std::uint32_t key) override {
        try {
            m_pending.emplace_back(entry, key);
        } catch (const std::bad_alloc&) {
            return IFX_E_OUT_OF_MEMORY;
        }
        return IFX_OK;
    }
    IFXRESULT FlushPendingEntries(std::uint32_t key) override { return Flush(true, key); }
    IFXRESULT FlushAllPendingEntries() override { return Flush(false, 0); }

    IFXRESULT SceneGraphGone(const void* gone) override {
        // The address is compared and never followed, and a notice about another graph is ignored.
        if (!gone || gone != static_cast<const void*>(this->m_sceneGraph))
            return IFX_OK;
        NodeInterface* self = this;
        self->Retain();
        BindSceneGraph(nullptr);
        self->Release();
        return IFX_OK;
    }

protected:
    // Called from the destructor of the final node class, while every face of
    // the object still works.
    void DestroyNode() {
        // Has to come before the scene graph pointer is cleared, because Flush reaches the
        // scheduler through it.
        FlushAllPendingEntries();
        // Each Detach puts the next sibling into m_firstChild: with children A and B the slot goes
        // from A to B to null. Children referenced elsewhere live on without a parent.
        while (m_firstChild)
            m_firstChild->Detach();
        DetachLinks();
        IFXRelease(m_properties);
        IFXRelease(m_modelGroup);
        IFXRelease(m_proximityList);
        IFXRelease(m_modifier);
        NodeInterface* self = this;
        if (this->m_sceneGraph)
            CIFXNodeRegistry::Remove(self, static_cast<const void*>(this->m_sceneGraph));
        this->m_sceneGraph = nullptr;
        // Views that show this node or link to it forget it.
        CIFXNodeRegistry::ObjectGone(static_cast<const void*>(self));
    }

private:
    // Works because GetNextSibling here hands out no reference; otherwise each step of a walk
    // would leak one.
    static NodeInterface* Next(NodeInterface* node) {
        NodeInterface* next = nullptr;
        node->GetNextSibling(&next);
        return next;
    }
    static void Identity(float* m) {
        for (int i = 0; i < 16; ++i)
            m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    }
    static void ClearFourthColumn(float* m) {
        m[3] = m[7] = m[11] = 0.0f;
        m[15] = 1.0f;
    }
    // Writes out while a and b are still being read, so out must be neither of them.
    static void Multiply(const float* a, const float* b, float* out) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += a[4 * r + k] * b[4 * k + c];
                out[4 * r + c] = sum;
            }
    }
    static IFXRESULT CopyOut(const float* m, float* out) {
        if (!out)
            return IFX_E_INVALID_POINTER;
        std::memcpy(out, m, 16 * sizeof(float));
        ClearFourthColumn(out);
        return IFX_OK;
    }
    // The pointer goes out without a reference and may be null with IFX_OK; callers must not
    // release it.
    static IFXRESULT Hand(NodeInterface* node, NodeInterface** out) {
        if (!out)
            return IFX_E_INVALID_POINTER;
        *out = node;
        return IFX_OK;
    }
    static IFXRESULT Keep(NodeInterface*& slot, NodeInterface* node) {
        if (node)
            node->Retain();
        // The slot gets its new value before the old node is released, because that release may
        // destroy the old node and run code that looks at these links.
        NodeInterface* old = slot;
        slot = node;
        if (old)
            old->Release();
        return IFX_OK;
    }

    // Unlinks the node from its parent and siblings. The caller keeps the node
    // alive: the links being cut may hold its last reference.
    void DetachLinks() {
        NodeInterface* self = this;
        // Cutting B out of A, B, C: C is held for the moment, A's next becomes C and drops its
        // reference on B, C's previous becomes A, and B lets go of C. C ends up counted by A.
        // Cutting A out instead makes B the parent's first child.
        NodeInterface* next = m_nextSibling;
        if (next)
            next->Retain();
        if (!next && m_parent)
            m_parent->SetLastChild(m_previousSibling);
        if (m_previousSibling)
            m_previousSibling->SetNextSibling(next);
        else if (m_parent)
            m_parent->SetFirstChild(next);
        if (next) {
            next->SetPreviousSibling(m_previousSibling);
            next->Release();
        }
        IFXRelease(m_nextSibling);
        m_parent = nullptr;
        m_previousSibling = nullptr;
        (void)self;
    }

    IFXRESULT Flush(bool byKey, std::uint32_t key) {
        if (m_pending.empty())
            return IFX_OK;
        SchedulerInterface* scheduler = nullptr;
        CoreServicesInterface* core = nullptr;
        // Without a graph or a scheduler the entries are simply forgotten, with no call to remove
        // them.
        if (this->m_sceneGraph && IFXSUCCESS(this->m_sceneGraph->GetCoreServicesRef(&core))) {
            core->GetScheduler(IID_SchedulerInterface, reinterpret_cast<void**>(&scheduler));
            core->Release();
        }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> kept;
        // With entries 4 under key 1, 5 under key 2 and 6 under key 1, flushing key 1 removes 4
        // and 6 and keeps 5.
        for (const auto& entry : m_pending) {
            if (byKey && entry.second != key)
                kept.push_back(entry);
            else if (scheduler)
                scheduler->RemoveEntry(entry.first);
        }
        m_pending.swap(kept);
        IFXRelease(scheduler);
        return IFX_OK;
    }

    BaseInterface* m_modifier = nullptr;
    NodeInterface* m_parent = nullptr;
    NodeInterface* m_nextSibling = nullptr;
    NodeInterface* m_previousSibling = nullptr;
    NodeInterface* m_firstChild = nullptr;
    // Not held: the child's own links hold it, and it clears this on leaving.
    NodeInterface* m_lastChild = nullptr;
    float m_local[16];
    float m_bound[4] = {0.0f, 0.0f, 0.0f, -1.0f};
    void* m_renderData = nullptr;
    float m_world[16];
    float m_second[16];
    UserPropertyListInterface* m_properties = nullptr;
    std::uint32_t m_cacheStamp = 0;
    // Number of the newest change that affects this node, its own or one taken over from its
    // parent.
    std::uint32_t m_version = 0;
    std::uint32_t m_cachedVersion = 0;
    bool m_cacheValid = false;
    // Pairs of scheduler entry and the key it can be flushed by; repeats are kept.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_pending;
    BaseInterface* m_modelGroup = nullptr;
    BaseInterface* m_proximityList = nullptr;
};
