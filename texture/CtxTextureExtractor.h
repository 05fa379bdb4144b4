// The driver of texture extraction over one mesh object: turns face lists
// into texture patches, computes where each extraction shot sees every
// patch point and face and whether it is visible there, chooses shots per
// face corner and per point, lays each patch out as a texture rectangle and
// has the extraction core gather its colours. One extractor serves one
// extraction run, patch after patch.
//
// Ownership: the extractor owns its patches (each is deleted when it stops
// being the current patch) and the texture image it was given until a
// texture takes it (TakeImage); an image no texture took is freed with the
// patch. Shots, objects and the visibility manager are only pointed to.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "kernel/data/CqvPublisher.h"
#include "scene/kernel/CtxExtractTextureData.h"
#include "texture/TxShotMap.h"

class CqvFace;
class CqvShot;
class CqvTxUVPatch;
class CsgMesh;
class CsgVisibilityManager;

class CtxTextureExtractor : public CqvPublisher {
public:
    CtxTextureExtractor() = default;
    CtxTextureExtractor(const CtxTextureExtractor&) = delete;
    CtxTextureExtractor& operator=(const CtxTextureExtractor&) = delete;
    ~CtxTextureExtractor() override;

    void SetData(const CtxExtractTextureData& data) { m_data = data; }
    CtxExtractTextureData GetData() const { return m_data; }
    // The extraction shots, in order; a shot's tables are keyed by its id.
    void SetShots(const CqvCollection<CqvShot*>& shots) { m_shots = shots; }
    void GetShots(CqvCollection<CqvShot*>& shots) const { shots = m_shots; }
    void SetVisibility(CsgVisibilityManager* visibility) { m_visibility = visibility; }
    CsgVisibilityManager* GetVisibility() const { return m_visibility; }

    // The image the next GatherColours fills; the extractor holds it until
    // TakeImage. An image held and not taken is freed.
    void SetImage(CqvImageT<CqvColor>* image);
    CqvImageT<CqvColor>* GetImage() const { return m_image; }
    // Hands the image over to the caller and forgets it.
    CqvImageT<CqvColor>* TakeImage();

    CqvTxUVPatch* GetCurrentPatch() const { return m_current; }
    int GetPatchCount() const { return m_patches.GetCount(); }

    // Deletes the current patch and frees an image no texture took.
    void ReleasePatch();
    // One patch per face list over the object's mesh, then the visibility
    // pass over all of them. The object's mesh must carry its world matrix.
    void CreatePatches(CsgMesh* object, const CqvCollection<CqvCollection<CqvFace*>>& faceLists);
    // One patch, made current without joining the list, then its visibility pass.
    void CreateSinglePatch(CsgMesh* object, const CqvCollection<CqvFace*>& faces);
    // Makes the patch at index current; null for an index outside the list
    // or a patch already released.
    CqvTxUVPatch* SelectPatch(int index);
    void ComputeVisibility();
    void ComputePatchVisibility();
    void ChooseCornerShots();
    void ChoosePointShots();
    // Radians; faceIndex is left alone when no shot sees any face.
    double ComputeOrientation(int& faceIndex);
    // Status: 0 good, > 0 doubtful, -1 cancelled; width and height in texels.
    void UnfoldPatch(CsgMesh* object, const CtxExtractTextureData& data, int index, int& width, int& height,
                     int& status);
    void UnfoldSinglePatch(CsgMesh* object, const CtxExtractTextureData& data,
                           const CqvCollection<CqvFace*>& faces, int& width, int& height, int& status);
    // 0 done, -1 cancelled.
    int GatherColours();

    // Side of the square texture in texels.
    static int TextureSide(const CtxExtractTextureData& data);
    // Over every face of the object, its largest projected area in pixels
    // over the shots.
    static double EstimateTextureArea(CsgMesh* object, const CqvCollection<CqvShot*>& shots);
    // Copies the object's world matrix into its mesh, so that patch points
    // get world positions.
    static void TakeWorldMatrix(CsgMesh* object);

    // --- The steps of an extraction run under the scene kernel's names.
    // Virtual so that a test can stand in for the steps that read pixels.
    virtual void ResetPatch() { ReleasePatch(); }
    virtual void SetPartition(CsgMesh* object, const CqvCollection<CqvCollection<CqvFace*>>& faceLists) {
        CreatePatches(object, faceLists);
    }
    // Lays out the listed patch at index with the extractor's data.
    virtual void ExtractPatch(int index, int& width, int& height, int& status);
    virtual void SetFaceSet(CsgMesh* object, const CqvCollection<CqvFace*>& faces) {
        CreateSinglePatch(object, faces);
    }
    // Lays out the patch of SetFaceSet.
    virtual void ExtractFaceSet(const CqvCollection<CqvFace*>& faces, int& width, int& height, int& status);
    // 0 done, -1 cancelled.
    virtual int RenderImage() { return GatherColours(); }
    CqvCollection<CqvShot*> GetShots() const { return m_shots; }
    CsgMesh* GetObject() const { return m_object; }
    // Threads of the colour gathering (its default: the processor's cores, at most 4).
    void SetThreadCount(int count) { m_threadCount = count; }
    bool GetKeepCoordinates() const { return m_keepCoordinates; }

private:
    void SetCurrent(CqvTxUVPatch* patch, bool listed);
    void VisibilityPass(const CqvCollection<CqvTxUVPatch*>& patches);
    void Unfold(const CtxExtractTextureData& data, int& width, int& height, int& status, int stepInterval);

    CqvImageT<CqvColor>* m_image = nullptr;
    CqvTxUVPatch* m_current = nullptr;
    // The current patch came from CreateSinglePatch and is in no list.
    bool m_currentUnlisted = false;
    CsgMesh* m_object = nullptr;
    // Released patches leave a null behind.
    CqvCollection<CqvTxUVPatch*> m_patches;
    CqvCollection<CqvShot*> m_shots;
    CsgVisibilityManager* m_visibility = nullptr;
    CtxExtractTextureData m_data;
    bool m_keepCoordinates = false;
    int m_threadCount = 0; // 0: the core's default
    // The visibility pass's projections of every patch point and face; the
    // patches go before it.
    tx::Arena m_projections;
};
