// Fits an image file onto one selected face by hand: the image is shown on a
// half-transparent plane lying in the face's plane, moved by a first anchor
// and turned and scaled about it by a second; Enter gives the face a new
// textured material whose texture coordinates reproduce the image where the
// plane shows it. Nothing enters the document before Enter, so leaving the
// tool any other way leaves the document as it was. The change is made
// directly, outside the undo history.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "scene/graph/CsgTransformParams.h"
#include "tools/core/CtfTool.h"

#include <array>
#include <memory>
#include <vector>

class CqvFace;
class CsgScene;
class CsgDrawContext;
class CsgFileTexture;
class CsgMesh;
class CsgPlane;
class CsgTexturableColorMaterial;

// One step of the placement: the preview plane's transform, the number of
// anchors placed and the anchors (in the plane's own coordinates).
struct CtfPatchImageState {
    CsgTransformParams transform;
    int state = 0;
    std::vector<CqvVect3<double>> anchors;
};

class CtfAttachImageToPatchTool : public CtfTool {
public:
    using Vect = CqvVect3<double>;
    using Image = CqvImageT<CqvColor>;

    CtfAttachImageToPatchTool();
    ~CtfAttachImageToPatchTool() override;

    const char* GetClassName() const override { return "CtfAttachImageToPatchTool"; }
    // Every event is refused: the tool takes what no other tool wants.
    bool AcceptsEvent(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;

    // The single selected face of the meshes selected as scene entities and
    // the number of selected faces there.
    static int FindSelectedFace(CsgScene& scene, CqvFace*& face, CsgMesh*& mesh);
    // The point of the face's plane under a window point; false when the
    // cursor ray runs along the plane.
    bool IntersectPatchPlane(const CqvPoint& window, CsgDrawContext& context, Vect& out) const;
    // Maps the image onto the target face as the preview shows it.
    void ApplyImage();

    CsgPlane* GetPreview() const { return m_preview.get(); }
    CsgTexturableColorMaterial* GetMaterial() const { return m_material.get(); }
    CqvFace* GetTargetFace() const { return m_targetFace; }
    CsgMesh* GetTargetMesh() const { return m_targetMesh; }
    int GetState() const { return m_state; }
    const std::vector<Vect>& GetAnchors() const { return m_anchors; }
    const std::vector<CtfPatchImageState>& GetHistory() const { return m_history; }
    const std::array<double, 4>& GetPatchPlane() const { return m_patchPlane; }
    bool IsApplied() const { return m_applied; }
    // The world position of an anchor.
    Vect AnchorInWorld(int i) const;

private:
    bool BuildPreview(std::unique_ptr<Image> image);
    void RecordState();
    void Restore(const CtfPatchImageState& record);
    void DiscardPreview();
    void ActivateSelectionTool();
    void RedrawViews();

    bool m_applied = false;
    std::unique_ptr<CsgPlane> m_preview;
    std::unique_ptr<CsgTexturableColorMaterial> m_material;
    std::unique_ptr<CsgFileTexture> m_texture;
    Image* m_image = nullptr; // held by the texture
    CqvFace* m_targetFace = nullptr;
    CsgMesh* m_targetMesh = nullptr;
    std::array<double, 4> m_patchPlane{0.0, 0.0, 1.0, 0.0};
    Vect m_lastDragPoint;
    int m_state = 0;
    std::vector<Vect> m_anchors;
    Vect m_referenceVector;
    std::vector<CtfPatchImageState> m_history;
};
