/*
 * Holds its sons in an array of fixed length and keeps each son's father link in step with the
 * pointer stored here.
 */
#include "calibration/graph/nodes/CqvENodeCompositeVector.h"

CqvENodeCompositeVector::CqvENodeCompositeVector(int sonCount) {
    m_sons.assign(sonCount > 0 ? static_cast<std::size_t>(sonCount) : 0u, nullptr);
}

CqvENode* CqvENodeCompositeVector::Clone() const {
    // The clone has as many positions as this node, but all of them are null.
    return new CqvENodeCompositeVector(GetSonCount());
}

void CqvENodeCompositeVector::SetSon(int index, CqvENode* son) {
    if (index < 0 || index >= GetSonCount())
        return;
    CqvENode* old = m_sons[static_cast<std::size_t>(index)];
    // Setting the son already there returns before the generation count or validity is touched.
    if (old == son)
        return;
    if (son)
        son->AddFather(this);
    m_sons[static_cast<std::size_t>(index)] = son;
    ++m_sonsGeneration;
    if (old)
        old->RemoveFather(this);
    Invalidate();
}

CqvENode* CqvENodeCompositeVector::GetSon(int index) const {
    if (index < 0 || index >= GetSonCount())
        return nullptr;
    return m_sons[static_cast<std::size_t>(index)];
}

bool ShareSon(CqvENodeCompositeVector* target, const CqvENodeCompositeVector* source, int index) {
    if (!target || !source || index < 0 || index >= source->GetSonCount() || index >= target->GetSonCount())
        return false;
    // A null son in the source is passed on too: it empties the target's position and still
    // answers true.
    target->SetSon(index, source->GetSon(index));
    return true;
}
