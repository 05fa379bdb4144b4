// Deletes some nodes of one contour through the editor's DuplicatePolygon,
// which may put a new polygon under the contour's id. The positions are used
// by the first Do only; undo and redo write whole node lists into whatever
// polygon then holds the id.
#pragma once

#include "shots/CqvContourActions.h"

#include <vector>

template <class P, class T = CqvVect2<double>, class I = CqvContourNodesIterator<T>>
class CqvDeleteContourNodesAction : public CqvContourActions<P, T, I> {
public:
    using PolygonMap = typename CqvContourEditor<P, T, I>::PolygonMap;

    CqvDeleteContourNodesAction(std::int32_t id, std::vector<I> nodes) : m_id(id), m_nodes(std::move(nodes)) {}

    CqvString TypeName() const override { return "class CqvDeleteContourNodesAction"; }
    void Prepare(bool redoing) override {
        auto* editor = this->GetEditor();
        if (redoing || editor == nullptr)
            return;
        if (P* polygon = editor->FindPolygon(m_id))
            m_before.insert_or_assign(m_id, *polygon);
    }
    void Do() override {
        auto* editor = this->GetEditor();
        if (editor == nullptr)
            return;
        // A kernel that does not put the copy in place leaves it to us.
        P* copy = editor->DuplicatePolygon(m_id, m_nodes);
        if (copy != nullptr && editor->FindPolygon(m_id) != copy)
            delete copy;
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
    std::vector<I> m_nodes;
    PolygonMap m_before;
    PolygonMap m_after;
};
