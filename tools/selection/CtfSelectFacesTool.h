// The faces sub-tool of the selection tool. Beside the common click and
// rectangle selection it keeps a seed face, from which the selection grows
// by rings of neighbouring faces (the neighbour count of the texturing step
// and the Increase and Decrease commands).
#pragma once

#include "tools/selection/CtfSelectComponentTool.h"

class CqvFace;

class CtfSelectFacesTool : public CtfSelectComponentTool {
public:
    static constexpr int kNeighboursRecord = 9;
    static constexpr std::int32_t kNeighbourCountId = 8000036;

    CtfSelectFacesTool();
    ~CtfSelectFacesTool() override;

    const char* GetClassName() const override { return "CtfSelectFacesTool"; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void Deactivate() override;
    void OnToolPropertiesChanged() override;

    // In the modeling and texturing steps only: one ring more or fewer.
    void IncreaseNeighbours();
    void DecreaseNeighbours();
    // The seed face and its rings, at most the neighbour count of them,
    // become the face selection; the count drops to the rings that grew.
    void SelectNeighbourRings();

    int GetNeighbourCount() const { return m_neighbourCount; }
    void SetNeighbourCount(int count) { m_neighbourCount = count; }
    CsgMesh* GetSeedMesh() const { return m_seedMesh; }
    CqvFace* GetSeedFace() const { return m_seedFace; }
    void SetSeed(CsgMesh* mesh, CqvFace* face) {
        m_seedMesh = mesh;
        m_seedFace = face;
    }

protected:
    void BeforeRelease() override;
    void AfterRectangle(const CqvCollection<CsgMesh*>& meshes, const CqvCollection<int>& indices, bool ctrl) override;
    void AfterEmptyRectangle() override {}
    void AfterClick(CsgMesh* mesh, int index, bool shift, bool ctrl) override;
    void AfterEmptyClick() override;

private:
    // Writes the count into the panel's record; in the texturing step the
    // panel is told.
    void StoreCount();
    void ReadCount();

    CsgMesh* m_seedMesh = nullptr;
    CqvFace* m_seedFace = nullptr;
    int m_neighbourCount = 0;
    int m_neighbourAngle = 0;
};
