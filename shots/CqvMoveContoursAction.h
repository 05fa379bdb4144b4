// Moves whole contours: the copies taken when the drag begins, written back
// moved on every update. Undo writes the copies from before the drag back.
#pragma once

#include "shots/CqvContourActions.h"

#include <set>

template <class P, class T = CqvVect2<double>, class I = CqvContourNodesIterator<T>>
class CqvMoveContoursAction : public CqvContourActions<P, T, I> {
public:
    using PolygonMap = typename CqvContourEditor<P, T, I>::PolygonMap;

    explicit CqvMoveContoursAction(std::set<std::int32_t> ids) : m_ids(std::move(ids)) {}

    CqvString TypeName() const override { return "class CqvMoveContoursAction"; }
    void Prepare(bool redoing) override {
        auto* editor = this->GetEditor();
        if (redoing || editor == nullptr)
            return;
        for (std::int32_t id : m_ids) {
            if (P* polygon = editor->FindPolygon(id)) {
                m_before.insert_or_assign(id, *polygon);
                m_after.insert_or_assign(id, *polygon);
            }
        }
    }
    void Do() override {
        if (auto* editor = this->GetEditor())
            editor->UpdateContours(m_after);
    }
    void Undo() override {
        if (auto* editor = this->GetEditor())
            editor->UpdateContours(m_before);
    }

    // Every node of every moved copy by a further (dx, dy).
    void Translate(double dx, double dy) {
        for (auto& [id, polygon] : m_after) {
            for (int i = 0; i < polygon.GetNodeCount(); ++i) {
                polygon.GetNode(i)->x += dx;
                polygon.GetNode(i)->y += dy;
            }
        }
    }
    const PolygonMap& GetBefore() const { return m_before; }
    const PolygonMap& GetAfter() const { return m_after; }

private:
    std::set<std::int32_t> m_ids;
    PolygonMap m_before;
    PolygonMap m_after;
};
