// A placed object with an ordered list of child placed objects. The group
// links its children but never owns them: a child that leaves, or whose
// group is destroyed, becomes a root object.
#pragma once

#include "scene/graph/CsgTransformed.h"

#include <vector>

class CsgGroup : public CsgTransformed {
public:
    CsgGroup();
    ~CsgGroup() override;

    // Inside the group's matrix: the group itself when visible, then every
    // child from the last to the first (each tests its own visibility).
    void Draw(CsgDrawContext& context, CsgMaterial* material) override;
    // A plain group has nothing of its own to draw.
    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;

    // Union of the children's boxes in this group's frame; all zero without
    // children. The flag is ignored: a group has no geometry of its own.
    CsgBoundingBox GetBoundingBox(CsgBoundingBox& box, bool includeChildren) override;

    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    // Null for an index outside the list.
    CsgTransformed* GetChild(int index) const;
    // Searched from the last child; -1 when absent.
    int IndexOfChild(const CsgTransformed* object) const;
    // The child's index, or -1 for null, this group, or an ancestor of it.
    int AddChild(CsgTransformed* object);
    // As AddChild, then moved to the index (clamped to the list): an undo
    // puts a child back where it stood. The child's index.
    int InsertChildAt(CsgTransformed* object, int index);
    // The removed child, now a root; null when the index names no child.
    CsgTransformed* RemoveChildAt(int index);
    CsgTransformed* RemoveChild(CsgTransformed* object);
    void RemoveAllChildren();

private:
    std::vector<CsgTransformed*> m_children;
};
