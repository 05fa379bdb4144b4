/*
 * Passes evaluation, the initialised test and visitor walks on to a single son, and keeps the
 * son's father link in step with the stored pointer.
 */
#include "calibration/graph/nodes/CqvENodeMono.h"

#include "calibration/graph/nodes/CqvEConstVisitor.h"
#include "calibration/graph/nodes/CqvEVisitor.h"

CqvENodeMono::~CqvENodeMono() {
    CqvENode* son = m_son;
    // Cleared before the link is released, since the son may delete itself inside RemoveFather.
    m_son = nullptr;
    if (son)
        son->RemoveFather(this);
}

void CqvENodeMono::PrintBody(std::ostream& out, int indentation) const {
    CqvENode::PrintBody(out, indentation);
    WriteIndent(out, indentation) << "Son:" << std::endl;
    if (m_son)
        m_son->Print(out, NextIndent(indentation));
    else
        WriteIndent(out, NextIndent(indentation)) << "NULL" << std::endl;
}

CqvENode* CqvENodeMono::Clone() const {
    // The clone starts without a son.
    return new CqvENodeMono();
}

void CqvENodeMono::Evaluate() {
    if (IsValid())
        return;
    if (m_son)
        m_son->Evaluate();
    SetValid();
}

bool CqvENodeMono::IsInitialized() const {
    return m_son && m_son->IsInitialized();
}

bool CqvENodeMono::AcceptConst(CqvEConstVisitor& visitor) const {
    // A null son is handed on as it is; the visitor has to cope with it.
    return visitor.Traverse(m_son);
}

bool CqvENodeMono::Accept(CqvEVisitor& visitor) {
    return visitor.Traverse(m_son);
}

void CqvENodeMono::SetSon(CqvENode* son) {
    CqvENode* old = m_son;
    // Null over null is not caught here, so it still invalidates.
    if (old && old == son)
        return;
    if (son)
        son->AddFather(this);
    m_son = son;
    if (old)
        old->RemoveFather(this);
    Invalidate();
}
