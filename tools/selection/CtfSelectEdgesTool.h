// The edges sub-tool of the selection tool. The last picked edge is the seed
// of the edge commands: the loop through it, and the edges of the selected
// meshes in its direction or on its line, each added as one undoable step.
// The key 'l' adds the loop.
#pragma once

#include "tools/selection/CtfSelectComponentTool.h"

class CtfSelectEdgesTool : public CtfSelectComponentTool {
public:
    CtfSelectEdgesTool();
    ~CtfSelectEdgesTool() override;

    const char* GetClassName() const override { return "CtfSelectEdgesTool"; }
    void OnKeyDown(const CqvToolEvent& event) override;

    void SelectEdgeLoop();
    void SelectSameDirection();
    void SelectSameLine();

    std::int32_t GetSeedMeshId() const { return m_seedMeshId; }
    int GetSeedIndex() const { return m_seedIndex; }
    void SetSeed(std::int32_t meshId, int index) {
        m_seedMeshId = meshId;
        m_seedIndex = index;
    }

protected:
    bool UpdatesHoverAtRelease() const override { return false; }
    void AfterRectangle(const CqvCollection<CsgMesh*>& meshes, const CqvCollection<int>& indices, bool ctrl) override;
    void AfterEmptyRectangle() override { m_seedIndex = -1; }
    void AfterClick(CsgMesh* mesh, int index, bool shift, bool ctrl) override;
    void AfterEmptyClick() override { m_seedIndex = -1; }

private:
    CsgMesh* SeedMesh() const;
    void SelectAligned(bool sameLine);

    std::int32_t m_seedMeshId = -1;
    int m_seedIndex = -1;
};
