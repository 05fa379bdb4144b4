/*
 * Edits the keyed sons and keeps their father sets in step. Since losing its last father deletes a
 * node, the order of linking, storing and releasing matters throughout.
 */
#include "calibration/graph/nodes/CqvENodeCompositeMap.h"

void CqvENodeCompositeMap::PrintBody(std::ostream& out, int indentation) const {
    CqvENode::PrintBody(out, indentation);
    WriteIndent(out, indentation) << "Sons (" << m_sons.size() << ")" << std::endl;
    const int inner = NextIndent(indentation);
    for (const auto& [key, son] : m_sons) {
        WriteIndent(out, indentation) << "Key: " << key << std::endl;
        if (son)
            son->Print(out, inner);
    }
}

CqvENode* CqvENodeCompositeMap::Clone() const {
    return new CqvENodeCompositeMap();
}

CqvENode* CqvENodeCompositeMap::GetSon(int key) const {
    const auto found = m_sons.find(key);
    return found == m_sons.end() ? nullptr : found->second;
}

void CqvENodeCompositeMap::SetSon(int key, CqvENode* son) {
    auto found = m_sons.find(key);
    CqvENode* old = found == m_sons.end() ? nullptr : found->second;
    // Only an unchanged non-null son returns early. Setting null on an absent key still creates an
    // entry and invalidates.
    if (old && old == son)
        return;
    // The new son may be held only by something below the old one; linking it first keeps it alive
    // when the old one goes.
    if (son)
        son->AddFather(this);
    if (found == m_sons.end())
        found = m_sons.emplace(key, nullptr).first;
    found->second = son;
    ++m_sonsGeneration;
    // Released once the map no longer points to it, because this may delete it.
    if (old)
        old->RemoveFather(this);
    Invalidate();
}

void CqvENodeCompositeMap::RemoveSon(int key) {
    const auto found = m_sons.find(key);
    if (found == m_sons.end())
        return;
    CqvENode* son = found->second;
    // Erased before the release, so a destructor that runs there cannot find the son through this
    // entry.
    m_sons.erase(found);
    ++m_sonsGeneration;
    if (son)
        son->RemoveFather(this);
}
