// The image area of the mapping editor: the selected textured material's
// image with, over it, the UV layout of its faces on one mesh and one face
// group, and a frame of handles around that layout. Dragging the frame moves,
// scales or turns the layout; Ctrl-dragging moves one UV point. Every drag
// is previewed from the coordinates recorded at the last commit and ends as
// one undoable step of the scene kernel.
#pragma once

#include "toolkit/views/CqvImage2DView.h"

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"

#include <cstdint>
#include <map>

class CqvFace;
class CqvUV;
class CsgMesh;
class CsgTexturableColorMaterial;

class CtfTextureUVView : public CqvImage2DView {
public:
    // Frame parts, as the hit test answers them.
    enum Handle {
        kTopLeft = 0,
        kTopRight = 1,
        kBottomLeft = 2,
        kBottomRight = 3,
        kCentre = 4,
        kLeftSide = 5,
        kRightSide = 6,
        kTopSide = 7,
        kBottomSide = 8,
        kInside = 9,
        kOutside = 10
    };
    // Cursor resources.
    static constexpr std::int32_t kMoveCursor = 253;
    static constexpr std::int32_t kRotateCursor = 258;
    static constexpr std::int32_t kDiagonalCursor = 259;
    static constexpr std::int32_t kAntiDiagonalCursor = 260;
    static constexpr std::int32_t kHorizontalCursor = 261;
    static constexpr std::int32_t kVerticalCursor = 262;
    static constexpr std::int32_t kZoomCursor = 10006;

    using BaseMap = std::map<CqvUV*, CqvVect3<double>>;

    CtfTextureUVView();
    ~CtfTextureUVView() override;
    const char* GetClassName() const override { return "CtfTextureUVView"; }

    // Everything rebuilt from the current selection; always true.
    bool Reload();
    // The mesh at the kernel's mapping-mesh index becomes current.
    void SelectMappingMesh();
    // The faces of the current group again; also after any UV change.
    void SelectMappingGroup();
    // A quarter turn of the texture image, the UVs following; 1 one way, 0 the other.
    void RotateTexture(int direction);
    // Degrees about the rotation centre; a preview is not recorded.
    void SetRotation(double degrees, bool preview);
    // About the scale centre; a preview is not recorded.
    void SetScale(double factor, bool preview);
    // Axis 1 mirrors v, axis 0 mirrors u.
    void FlipUVs(int axis);
    // The current scale factor along u, 1 outside a preview.
    double GetScaleValue() const { return m_scale[0]; }

    // The first selected entity when it is a textured material; null otherwise.
    static CsgTexturableColorMaterial* GetSelectedMaterial();

    // The frame part under a point in pane (logical) pixels.
    int HitTestFrame(double x, double y) const;
    // Between texture coordinates and pane (logical) pixels.
    void UVToPane(double u, double v, double& x, double& y) const;
    void PaneToUV(double x, double y, double& u, double& v) const;

    CsgTexturableColorMaterial* GetMaterial() const { return m_material; }
    CsgMesh* GetCurrentMesh() const { return m_currentMesh; }
    const CqvCollection<CsgMesh*>& GetMeshes() const { return m_meshes; }
    const CqvCollection<CqvFace*>& GetFaces() const { return m_faces; }
    const BaseMap& GetBaseCoordinates() const { return m_base; }
    // Left, right, bottom, top in UV units.
    void GetFrame(double frame[4]) const;
    // False while no UV point of a shown face bounds the frame.
    bool HasFrame() const;
    void GetRotationCentre(double& u, double& v) const {
        u = m_rotationCentre[0];
        v = m_rotationCentre[1];
    }
    void GetScaleCentre(double& u, double& v) const {
        u = m_scaleCentre[0];
        v = m_scaleCentre[1];
    }
    int GetHandle() const { return m_handle; }
    CqvUV* GetHoveredUV() const { return m_hoveredUV; }
    bool IsDragging() const { return m_dragging; }

    // The 2-D area and the tool.
    // The texture's image can be replaced under the view (an undo of a turn),
    // and the drawing set-up measures the image before any paint.
    void SetDC(CpfDC* dc) override;
    void PaintContent(Cqv2DDraw* draw) override;
    void Paint(Cqv2DDraw* draw) override;
    using CqvImage2DView::Paint;
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnMouseWheel(const CqvToolEvent& event) override;

private:
    using Matrix = double[3][3];

    void ResetTransform();
    void FindMappingMeshes();
    void BuildFaceGroups();
    void BuildGroupFaces();
    void RecordBaseUVs();
    void FitFrameToUVs(bool keepCentre);
    void DrawHandleFrame(Cqv2DDraw* draw);
    void DrawOverlay(Cqv2DDraw* draw);
    // The texture's current image, or none; shown again when it changed.
    void SyncImage();
    void ApplyTransform(bool commit);
    // Records the drag of single UV points as one undoable step.
    void CommitPointDrag();
    void SetRotationMatrix();
    void SetScaleMatrix();
    void SetTranslationMatrix();
    void RepaintAll();
    // A recorded UV change is a change of the document.
    void MarkModified();
    // The cursor in image pixels.
    void EventToImage(const CqvToolEvent& event, CqvPoint client, double& x, double& y) const;
    int ImageWidth() const;
    int ImageHeight() const;

    CqvCollection<CqvFace*> m_faces;
    BaseMap m_base;
    CqvUV* m_hoveredUV = nullptr;
    CqvFace* m_hoveredFace = nullptr;
    CsgMesh* m_currentMesh = nullptr;
    CqvCollection<CsgMesh*> m_meshes;
    CsgTexturableColorMaterial* m_material = nullptr;
    int m_handle = kOutside;
    double m_offset[2] = {0.0, 0.0};
    double m_scale[2] = {1.0, 1.0};
    double m_angle = 0.0;
    Matrix m_matrix = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    double m_pendingScale[2] = {1.0, 1.0};
    double m_pendingAngle = 0.0;
    double m_pendingOffset[2] = {0.0, 0.0};
    double m_frame[4] = {1e20f, -1e20f, 1e20f, -1e20f};
    double m_pressFrame[4] = {1e20f, -1e20f, 1e20f, -1e20f};
    double m_rotationCentre[2] = {0.5, 0.5};
    double m_scaleCentre[2] = {0.5, 0.5};
    bool m_dragging = false;
    // Each Ctrl-dragged UV point with its coordinates before the drag.
    BaseMap m_pointDragStart;
};
