/*
 * Keeps an ordered child list in step with the parent pointer each child holds, and draws and
 * measures the children through it. Joining and leaving run through the child's SetParent, so that
 * both sides of the link change together; the list itself is edited here only when the pointer
 * already fits. Loops run from the last child to the first, which lets a child be removed during
 * the walk.
 */
#include "scene/graph/CsgGroup.h"

#include <GL/gl.h>

#include <algorithm>

#include "scene/graph/sgGLMatrix.h"

CsgGroup::CsgGroup() {
    SetHideable(true);
}

CsgGroup::~CsgGroup() {
    RemoveAllChildren();
}

void CsgGroup::Draw(CsgDrawContext& context, CsgMaterial* material) {
    glPushMatrix();
    glMultMatrixd(sgToGLMatrix(GetLocalMatrix()).data());
    if (IsVisible())
        DrawLocal(context, material);
    for (int i = GetChildCount() - 1; i >= 0; --i)
        if (CsgTransformed* child = GetChild(i))
            child->Draw(context, material);
    glPopMatrix();
}

void CsgGroup::DrawLocal(CsgDrawContext&, CsgMaterial*) {}

CsgBoundingBox CsgGroup::GetBoundingBox(CsgBoundingBox& box, bool) {
    CsgBoundingBox result;
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        CsgTransformed* child = m_children[static_cast<size_t>(i)];
        CsgBoundingBox own;
        child->GetBoundingBox(own, true);
        const CsgBoundingBox placed = own.Transformed(child->GetLocalMatrix());
        // The first box replaces the empty result instead of joining it: uniting 5..6 with the
        // zero box would give 0..6 and pull in the origin.
        if (i == GetChildCount() - 1)
            result = placed;
        else
            result.Union(placed);
    }
    box = result;
    return result;
}

CsgTransformed* CsgGroup::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)];
}

int CsgGroup::IndexOfChild(const CsgTransformed* object) const {
    for (int i = GetChildCount() - 1; i >= 0; --i)
        if (m_children[static_cast<size_t>(i)] == object)
            return i;
    return -1;
}

int CsgGroup::AddChild(CsgTransformed* object) {
    if (object == nullptr || object == this)
        return -1;
    // An object with another parent, or none, takes the way through SetParent. The list grows
    // below only once the object names this group.
    if (object->m_parent != this)
        return object->SetParent(this);
    const int index = IndexOfChild(object);
    if (index >= 0)
        return index;
    m_children.push_back(object);
    return GetChildCount() - 1;
}

int CsgGroup::InsertChildAt(CsgTransformed* object, int index) {
    const int at = AddChild(object);
    if (at < 0)
        return at;
    const int target = std::clamp(index, 0, at);
    // Shifts the entries between without changing their order: moving D from 3 to 1 turns A B C D
    // into A D B C.
    std::rotate(m_children.begin() + target, m_children.begin() + at, m_children.begin() + at + 1);
    return target;
}

CsgTransformed* CsgGroup::RemoveChildAt(int index) {
    CsgTransformed* child = GetChild(index);
    if (child == nullptr)
        return nullptr;
    // Only a child that names this group as its parent goes through
    // SetParent; any other entry is dropped here, so the list always shrinks.
    if (child->m_parent == this)
        child->SetParent(nullptr);
    else
        m_children.erase(m_children.begin() + index);
    return child;
}

CsgTransformed* CsgGroup::RemoveChild(CsgTransformed* object) {
    // An absent object gives index -1, which RemoveChildAt answers with null.
    return RemoveChildAt(IndexOfChild(object));
}

void CsgGroup::RemoveAllChildren() {
    for (int i = GetChildCount() - 1; i >= 0; --i)
        RemoveChildAt(i);
}
