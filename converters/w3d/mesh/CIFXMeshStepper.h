// Moves one compiled mesh of an update-set holder through its steps.
#pragma once

#include "converters/w3d/base/IFXTypes.h"

#include <cstdint>

class CIFXMesh;
class CIFXUpdateSetHolder;
struct MeshSteps;

// Holds no mesh pointer, just a holder, an index and two cursors.
class CIFXMeshStepper {
public:
    virtual ~CIFXMeshStepper() = default;
    virtual IFXRESULT StartAtFull(CIFXUpdateSetHolder* holder, std::uint32_t meshIndex);
    virtual IFXRESULT StartAtLowest(CIFXUpdateSetHolder* holder, std::uint32_t meshIndex);
    virtual IFXRESULT Rebind(CIFXMesh* mesh, CIFXMesh** out);
    virtual std::uint32_t SetStep(std::uint32_t k);
    virtual std::uint32_t GetStep() const { return m_stepsApplied; }
    virtual std::uint32_t GetStepCount() const;
    virtual const MeshSteps* GetMeshSteps() const;
    virtual IFXRESULT StepUp(std::uint32_t n);
    virtual IFXRESULT StepDown(std::uint32_t n);

    std::uint32_t FaceUpdatesApplied() const { return m_updatesApplied; }

private:
    CIFXMesh* Mesh() const;

    // Not owned; it must outlive its use here.
    CIFXUpdateSetHolder* m_holder = nullptr;
    // Looked up again on each operation, so a mesh replaced in the set is seen at once.
    std::uint32_t m_meshIndex = 0;
    // 0 is the lowest resolution.
    std::uint32_t m_stepsApplied = 0;
    // Index of the next face update for StepUp to read; StepDown reads the one before it.
    std::uint32_t m_updatesApplied = 0;
};
