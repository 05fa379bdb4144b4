// A node of the calibration's evaluation graph. Nodes are created with new
// and belong jointly to their fathers; the value of a node is computed
// lazily by Evaluate and invalidated upward when anything below changes.
#pragma once

#include "calibration/graph/nodes/CqvERefCount.h"
#include "calibration/graph/nodes/CqvPrintable.h"

#include <cstdint>
#include <ostream>
#include <set>

class CqvEVisitor;
class CqvEConstVisitor;

class CqvENode : public CqvPrintable, public CqvERefCount {
public:
    static constexpr std::uint32_t kValid = 0x1;
    static constexpr std::uint32_t kEditable = 0x2;
    static constexpr std::uint32_t kLocked = 0x4;
    static constexpr std::uint32_t kInitialized = 0x10;

    CqvENode();
    ~CqvENode() override;

    const char* GetClassName() const override { return "CqvENode"; }
    void PrintBody(std::ostream& out, int indentation) const override;
    virtual CqvENode* Clone() const = 0;
    virtual void AddFather(CqvENode* father);
    // Erases the father, then deletes this node when no father is left (also
    // when the father was not there: that is how an owner releases a root).
    virtual void RemoveFather(CqvENode* father);
    virtual void Invalidate();
    virtual void ClearInitialized();
    virtual void Evaluate() { SetValid(); }
    virtual bool IsValid() const { return (m_flags & kValid) != 0; }
    virtual bool IsInitialized() const { return false; }
    virtual bool AcceptConst(CqvEConstVisitor& visitor) const;
    virtual bool Accept(CqvEVisitor& visitor);
    virtual void SetValid() { m_flags |= kValid; }
    virtual void ClearValid() { m_flags &= ~kValid; }

    bool HasNoFathers() const override { return m_fathers.empty(); }

    void SetName(const char* name);
    const char* GetName() const { return m_name; }
    const CqvEFatherSet& GetFathers() const { return m_fathers; }
    // The whole flags word, written directly (no invalidation): the saved
    // flag states of a subgraph are restored through it.
    std::uint32_t GetFlags() const { return m_flags; }
    void SetFlags(std::uint32_t flags) { m_flags = flags; }

protected:
    std::uint32_t m_flags = 0;

private:
    const char* m_name;
};

// The one shared copy of a node name; copies live as long as the process.
const char* InternNodeName(const char* name);
