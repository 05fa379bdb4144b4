// Inserts one node into a contour. The position is used by the first Do
// only, which follows at once; undo and redo write whole node lists.
#pragma once

#include "shots/CqvContourActions.h"

// Adds a node to the contour with the given id, with undo and redo replaying stored polygons
// instead of repeating the insertion. Prepare copies the polygon before Do changes it, Do copies
// the result, and Undo and Redo hand those copies to UpdateContours. Without an editor each of
// these steps does nothing.
template <class P, class T = CqvVect2<double>, class I = CqvContourNodesIterator<T>>
class CqvAddContourNodeAction : public CqvContourActions<P, T, I> {
public:
    using PolygonMap = typename CqvContourEditor<P, T, I>::PolygonMap;

    CqvAddContourNodeAction(std::int32_t id, const I& position, const T& point)
        : m_id(id), m_position(position), m_point(point) {}

    CqvString TypeName() const override { return "class CqvAddContourNodeAction"; }
    void Prepare(bool redoing) override {
        auto* editor = this->GetEditor();
        // On a redo the copy from the first run is kept.
        if (redoing || editor == nullptr)
            return;
        if (P* polygon = editor->FindPolygon(m_id))
            m_before.insert_or_assign(m_id, *polygon);
    }
    void Do() override {
        auto* editor = this->GetEditor();
        if (editor == nullptr)
            return;
        editor->InsertContourNode(m_id, m_position, m_point);
        if (P* polygon = editor->FindPolygon(m_id))
            m_after.insert_or_assign(m_id, *polygon);
    }
    void Undo() override {
        if (auto* editor = this->GetEditor())
            editor->UpdateContours(m_before);
    }
    void Redo() override {
        if (auto* editor = this->GetEditor())
            editor->UpdateContours(m_after);
    }

private:
    std::int32_t m_id;
    I m_position;
    T m_point;
    // Stays empty when no polygon has the id.
    PolygonMap m_before;
    PolygonMap m_after;
};
