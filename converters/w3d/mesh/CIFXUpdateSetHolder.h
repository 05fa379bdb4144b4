// Moves every compiled mesh of a mesh set to a chosen resolution by applying
// or taking back the steps of the compiled update set.
#pragma once

#include "converters/w3d/mesh/CIFXMeshStepper.h"
#include "converters/w3d/mesh/CIFXStepIndex.h"

#include <memory>
#include <vector>

class CIFXCompiledUpdateSet;
class CIFXMeshSet;

class CIFXUpdateSetHolder {
public:
    virtual ~CIFXUpdateSetHolder() = default;
    // 0x80000000 when the two hold different mesh counts, or when a step
    // would reach past a mesh's arrays.
    virtual IFXRESULT Initialize(CIFXMeshSet* meshSet, CIFXCompiledUpdateSet* updateSet);
    virtual IFXRESULT InitializeAtLowest(CIFXMeshSet* meshSet, CIFXCompiledUpdateSet* updateSet);
    virtual IFXRESULT Rebind(CIFXMeshSet* meshSet, CIFXMeshSet** out);
    virtual std::uint32_t RestorePrevious() { return SetResolution(m_previous); }
    virtual std::uint32_t SetResolution(std::uint32_t r);
    virtual std::uint32_t GetResolution() const { return m_current; }
    virtual std::uint32_t GetMaxResolution() const;
    virtual CIFXMeshStepper* GetMeshStepper(std::uint32_t meshIndex);
    virtual CIFXCompiledUpdateSet* GetUpdateSet() const { return m_updates; }

    CIFXMeshSet* MeshSet() const { return m_set; }

private:
    IFXRESULT Start(CIFXMeshSet* meshSet, CIFXCompiledUpdateSet* updateSet, bool atFull);

    CIFXMeshSet* m_set = nullptr;
    CIFXCompiledUpdateSet* m_updates = nullptr;
    std::vector<std::unique_ptr<CIFXMeshStepper>> m_steppers;
    CIFXStepIndex m_index;
    std::uint32_t m_previous = 0;
    std::uint32_t m_current = 0;
};
