// The contour layer of a sub-kernel: element operations on the polygon
// contours of the document database (add, release, rewrite or move nodes,
// insert a node, copy without some nodes), interactive drags of contours and
// of their nodes, and node insertion and deletion as undoable actions. A
// derived kernel overrides the element operations to tell the rest of the
// program and to keep what refers to the contours in step.
//
// P is the polygon type, T its point type, I its node iterator.
#pragma once

#include "database/contours/CqvContour.h"
#include "database/document/CqvDatabase.h"
#include "kernel/kernels/CqvSubKernel.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

template <class P, class T, class I> class CqvContourEditor : public CqvSubKernel {
public:
    using PolygonMap = std::map<std::int32_t, P>;
    using NodeMap = std::map<std::int32_t, T>;

    // The database takes the contour, under a new id (-1) or the given one,
    // and it becomes the only selected contour. -1, the contour staying the
    // caller's, when the database cannot take it.
    virtual std::int32_t AddContour(CqvContour* contour, std::int32_t id) {
        CqvDatabase* database = GetDatabase();
        if (database == nullptr || contour == nullptr)
            return -1;
        if (id == -1) {
            id = database->AddContour(contour, true);
            if (id == kNoElementId)
                return -1;
        } else if (!database->InsertContour(contour, id, true)) {
            return -1;
        }
        database->Select(id);
        return id;
    }
    // The polygon under the id, out of the database and the selection, now
    // the caller's; null, nothing released, when the id holds no polygon.
    virtual P* ReleaseContour(std::int32_t id) {
        if (FindPolygon(id) == nullptr)
            return nullptr;
        return static_cast<P*>(GetDatabase()->RemoveContour(id, true));
    }
    // Each polygon under an id of the map takes the node list of the map's copy.
    virtual void UpdateContours(const PolygonMap& polygons) {
        for (const auto& [id, copy] : polygons) {
            P* polygon = FindPolygon(id);
            if (polygon == nullptr)
                continue;
            polygon->ClearNodes();
            for (const auto& node : copy.GetNodeArray()) {
                polygon->AppendNode(node.x, node.y);
                polygon->GetLastNode()->flag = node.flag;
            }
        }
    }
    // Moves the nodes of the map's indices; flags stay.
    virtual void MoveContourNodes(std::int32_t id, const NodeMap& nodes) {
        P* polygon = FindPolygon(id);
        if (polygon == nullptr)
            return;
        for (const auto& [index, point] : nodes) {
            if (auto* node = polygon->GetNode(index)) {
                node->x = point.x;
                node->y = point.y;
            }
        }
    }
    // A node of flag 0 before the node at the position (at the end past the
    // last one); false when the id holds no polygon.
    virtual bool InsertContourNode(std::int32_t id, const I& position, const T& point) {
        P* polygon = FindPolygon(id);
        if (polygon == nullptr)
            return false;
        polygon->InsertNode(position, point.x, point.y);
        return true;
    }
    // A new polygon, the caller's, with the attributes and name of the one
    // under the id and its nodes but those at the given positions; the
    // database is not touched. Null when the id holds no polygon.
    virtual P* DuplicatePolygon(std::int32_t id, const std::vector<I>& nodes) {
        P* source = FindPolygon(id);
        if (source == nullptr)
            return nullptr;
        std::set<int> skipped;
        for (const I& node : nodes)
            skipped.insert(node.GetIndex());
        P* copy = new P(*source);
        copy->ClearNodes();
        const auto& sourceNodes = source->GetNodeArray();
        for (std::size_t i = 0; i < sourceNodes.size(); ++i)
            if (!skipped.contains(static_cast<int>(i)))
                copy->AppendNode(sourceNodes[i].x, sourceNodes[i].y);
        return copy;
    }

    // The polygon under the id, or null (no contour, or another kind).
    P* FindPolygon(std::int32_t id) {
        CqvDatabase* database = GetDatabase();
        return database != nullptr ? dynamic_cast<P*>(database->GetContour(id)) : nullptr;
    }
};
