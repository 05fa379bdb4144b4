// Moves some nodes of one contour: their positions when the drag begins and
// the moved positions written on every update.
#pragma once

#include "shots/CqvContourActions.h"

#include <set>

// Both maps hold absolute positions keyed by node index, so running Do or Undo again writes the
// same positions and never adds up an offset.
template <class P, class T = CqvVect2<double>, class I = CqvContourNodesIterator<T>>
class CqvMoveContourNodesAction : public CqvContourActions<P, T, I> {
public:
    using NodeMap = typename CqvContourEditor<P, T, I>::NodeMap;

    CqvMoveContourNodesAction(std::int32_t id, std::set<std::int32_t> indices)
        : m_id(id), m_indices(std::move(indices)) {}

    CqvString TypeName() const override { return "class CqvMoveContourNodesAction"; }
    void Prepare(bool redoing) override {
        auto* editor = this->GetEditor();
        // On a redo the maps stay as they are: reading the nodes again would replace the dragged
        // positions in m_after.
        if (redoing || editor == nullptr)
            return;
        P* polygon = editor->FindPolygon(m_id);
        if (polygon == nullptr)
            return;
        // An index without a node gets no entry in either map. Both maps start equal, so a Do
        // before any Translate writes the starting positions.
        for (std::int32_t index : m_indices) {
            if (const auto* node = polygon->GetNode(index)) {
                m_before[index] = T(node->x, node->y);
                m_after[index] = T(node->x, node->y);
            }
        }
    }
    void Do() override {
        if (auto* editor = this->GetEditor())
            editor->MoveContourNodes(m_id, m_after);
    }
    void Undo() override {
        if (auto* editor = this->GetEditor())
            editor->MoveContourNodes(m_id, m_before);
    }

    // Changes only m_after; the contour follows at the next Do. A node at (10, 5) translated twice
    // by (2, 0) is written at (14, 5), and Undo writes (10, 5).
    void Translate(double dx, double dy) {
        for (auto& [index, point] : m_after) {
            point.x += dx;
            point.y += dy;
        }
    }

private:
    std::int32_t m_id;
    std::set<std::int32_t> m_indices;
    NodeMap m_before;
    NodeMap m_after;
};
