/*
 * Keeps a node's father links, state flags and shared name. Changes climb from a node to its
 * fathers, while walks go down through Accept and AcceptConst, which end here for a node without
 * sons.
 */
#include "calibration/graph/nodes/CqvENode.h"

#include <string>

// Null gives the same entry as the empty name. A set never moves its elements, so a returned
// pointer stays good as more names are added.
const char* InternNodeName(const char* name) {
    // Never destroyed, so the copies stay reachable until the process ends.
    static auto* table = new std::set<std::string, std::less<>>();
    const std::string_view text = name ? name : "";
    auto found = table->find(text);
    if (found == table->end())
        found = table->emplace(text).first;
    return found->c_str();
}

// Every node starts with the same name: looked up once, not per node.
CqvENode::CqvENode() : m_name([] {
    static const char* const name = InternNodeName("node");
    return name;
}()) {}

CqvENode::~CqvENode() = default;

void CqvENode::PrintBody(std::ostream& out, int indentation) const {
    WriteIndent(out, indentation) << "Fathers (" << m_fathers.size() << "):";
    for (const CqvENode* father : m_fathers)
        out << " " << static_cast<const void*>(father);
    out << std::endl;
    WriteIndent(out, indentation) << "Name: " << (m_name ? m_name : "") << std::endl;
    WriteIndent(out, indentation) << "Valid: " << (IsValid() ? 1 : 0)
                                  << "; Init:" << (IsInitialized() ? 1 : 0) << std::endl;
}

void CqvENode::AddFather(CqvENode* father) {
    m_fathers.insert(father);
}

void CqvENode::RemoveFather(CqvENode* father) {
    m_fathers.erase(father);
    // This may delete the node, so no member may be touched after it.
    ReleaseIfUnreferenced();
}

void CqvENode::Invalidate() {
    // An invalid node ends the climb: its fathers are taken to be invalid already, and an ancestor
    // reached by several paths is climbed from once.
    if (!IsValid())
        return;
    ClearValid();
    for (CqvENode* father : m_fathers)
        father->Invalidate();
}

void CqvENode::ClearInitialized() {
    // The base IsInitialized answers false, so the code below runs only for a class that overrides
    // it.
    if (!IsInitialized())
        return;
    m_flags &= ~kInitialized;
    for (CqvENode* father : m_fathers)
        father->ClearInitialized();
}

bool CqvENode::AcceptConst(CqvEConstVisitor&) const {
    return true;
}

bool CqvENode::Accept(CqvEVisitor&) {
    return true;
}

void CqvENode::SetName(const char* name) {
    m_name = InternNodeName(name);
}
