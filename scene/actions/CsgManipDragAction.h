// Base of the actions that record the end of a manipulator drag: the copy of
// the targets, the link to the manipulator's transform, and the manipulator's
// frame before and after the drag. Everything is computed from these copies,
// never from the manipulator, which may be gone while the action waits in the
// history; the manipulator's transform is written only while it lives.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "scene/kernel/CsgKernelAction.h"
#include "scene/objects/CsgManipTransformLink.h"
#include "scene/graph/CsgTransformParams.h"
#include "scene/graph/CsgTransformTarget.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>

class CsgMesh;

class CsgManipDragAction : public CsgKernelAction {
public:
    ~CsgManipDragAction() override;

    const CsgTransformTargetMap& GetTargets() const { return m_targets; }
    // The frame at the start of the drag after construction and after each
    // Undo, at its end after each Do.
    const CsgTransformParams& GetPivotFrame() const { return m_done ? m_endFrame : m_startFrame; }

protected:
    // The frame at the start is a full copy of the manipulator's transform
    // now (the default transform for a link that reaches nothing).
    CsgManipDragAction(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator);

    // Null once the manipulator is gone.
    CsgTransformParams* GetManipulator() const { return m_manipulator.Get(); }
    // Selects the frame at the end (Do) or at the start (Undo).
    void SetDone(bool done) { m_done = done; }

    // Vertex forms: every listed vertex of each mesh target is put where the
    // current frame carries its stored position, seen from the mesh. Doing
    // saves and clears each mesh's unedited flag, undoing gives it back.
    // Answers the ids of the mesh targets; other objects are skipped.
    std::set<std::int32_t> PlaceVertices(bool doing);

    // Data-changed with every aspect, in the given order.
    void NotifyData(std::initializer_list<std::int32_t> ids);
    static void PublishUpdate(const std::set<std::int32_t>& ids);
    static void PublishVerticesChanged();
    static void PublishPropertyUpdate();

    CsgTransformTargetMap m_targets;
    CsgTransformParams m_startFrame;
    CsgTransformParams m_endFrame;

private:
    CsgManipTransformLink m_manipulator;
    bool m_done = false;
    std::map<CsgMesh*, bool> m_savedUnedited;
    // The listed vertices of each mesh as Do found them: carried back through
    // the frames they would round in their last digits.
    std::map<CsgMesh*, std::map<int, CqvVect3<double>>> m_savedVertices;
};
