// A node that holds other nodes as sons (some of which may be null): it is
// a father of each, evaluates them before itself and prints them nested.
#pragma once

#include "calibration/graph/nodes/CqvEConstVisitor.h"
#include "calibration/graph/nodes/CqvENode.h"
#include "calibration/graph/nodes/CqvEVisitor.h"

#include <set>
#include <utility>

template <class Container, class Accessor> class CqvENodeComposite : public CqvENode {
public:
    ~CqvENodeComposite() override { ReleaseSons(); }

    const char* GetClassName() const override { return "CqvENodeComposite"; }
    void PrintBody(std::ostream& out, int indentation) const override {
        CqvENode::PrintBody(out, indentation);
        WriteIndent(out, indentation) << "Sons (" << m_sons.size() << ")" << std::endl;
        const int inner = NextIndent(indentation);
        for (auto it = m_sons.begin(); it != m_sons.end(); ++it) {
            if (const CqvENode* son = Accessor::Get(it))
                son->Print(out, inner);
            else
                WriteIndent(out, inner) << "NULL" << std::endl;
        }
    }
    void Evaluate() override {
        if (IsValid())
            return;
        for (auto it = m_sons.begin(); it != m_sons.end(); ++it)
            if (CqvENode* son = Accessor::Get(it))
                son->Evaluate();
        SetValid();
    }
    bool IsInitialized() const override {
        for (auto it = m_sons.begin(); it != m_sons.end(); ++it) {
            const CqvENode* son = Accessor::Get(it);
            if (!son || !son->IsInitialized())
                return false;
        }
        return true;
    }
    bool AcceptConst(CqvEConstVisitor& visitor) const override {
        for (auto it = m_sons.begin(); it != m_sons.end(); ++it)
            if (!visitor.Traverse(Accessor::Get(it)))
                return false;
        return true;
    }
    bool Accept(CqvEVisitor& visitor) override {
        for (auto it = m_sons.begin(); it != m_sons.end(); ++it)
            if (!visitor.Traverse(Accessor::Get(it)))
                return false;
        return true;
    }

    // Read-only: sons change only through SetSon, which keeps the father sets.
    virtual const Container& GetSons() const { return m_sons; }
    // Lets go of every son; the container is left empty.
    virtual void RemoveAllSons() { ReleaseSons(); }
    virtual void CollectSharedSons(std::set<CqvENode*>& shared) const {
        for (auto it = m_sons.begin(); it != m_sons.end(); ++it) {
            CqvENode* son = Accessor::Get(it);
            if (son && son->GetFathers().size() > 1)
                shared.insert(son);
        }
    }

    // Changes whenever a son is replaced or removed, so that a derived node
    // can keep typed views of its sons and know when to look again.
    unsigned GetSonsGeneration() const { return m_sonsGeneration; }

protected:
    CqvENodeComposite() = default;

    void ReleaseSons() {
        // The container is emptied first: releasing a son may run arbitrary
        // destructors, none of which may see a half-released container.
        Container sons;
        std::swap(sons, m_sons);
        ++m_sonsGeneration;
        for (auto it = sons.begin(); it != sons.end(); ++it)
            if (CqvENode* son = Accessor::Get(it))
                son->RemoveFather(this);
    }

    Container m_sons;
    unsigned m_sonsGeneration = 0;
};
