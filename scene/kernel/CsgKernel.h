// The scene-graph sub-kernel of a document: the one way the rest of the
// program reads and changes the 3D scene. It serves the scene's block of data
// ids, performs every scene change as an undoable action, and gives those
// actions the entity services they call back. It owns no scene object: the
// entities belong to the database, the scene root to the document; the kernel
// keeps pointers and the settings the dialogs edit.
#pragma once

#include "calibration/facade/CydDQualityReport.h"
#include "foundation/text/CqvString.h"
#include "kernel/kernels/CqvSubKernel.h"
#include "scene/kernel/CsgCalibrator.h"
#include "scene/kernel/CsgTextureExtractionOptions.h"
#include "scene/graph/CsgTransformParams.h"

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "scene/objects/CsgManipTransformLink.h"
#include "scene/kernel/CsgTextureCommands_Itf.h"
#include "scene/graph/CsgTransformTarget.h"

#include <map>
#include <vector>

class CqvEdge;
class CqvFace;
class CqvUV;
class CqvVertex;
class CsgTransformed;

class CqvDataControl;
class CqvEntity;
class CqvLocatorKernel;
class CsgAddEntityNotifier;
class CsgMesh;
class CsgScene;
class CsgWorldSpace;

class CsgKernel : public CqvSubKernel {
public:
    // The block: one command id, the value ids from the base up, no action id.
    static constexpr std::int32_t kBlockBase = 15000000;
    static constexpr std::int32_t kExtractionOptionsCommandId = 15000001;
    static constexpr std::int32_t kFirstPropertyId = 15000000;
    static constexpr std::int32_t kNamedPropertyId = 15000499;
    static constexpr std::int32_t kFirstKernelValueId = 15000500;
    static constexpr std::int32_t kLastKernelValueId = 15000566;
    static constexpr std::int32_t kFirstViewOptionId = 15000568;
    static constexpr std::int32_t kLastViewOptionId = 15000594;
    static constexpr std::int32_t kFaceCountId = 15000554;
    // Never answered: only the notice that the scene as shown changed.
    static constexpr std::int32_t kSceneChangedId = 15000596;
    // Every change notice of the scene asks for every aspect.
    static constexpr std::uint32_t kAllAspects = 31;

    CsgKernel();
    ~CsgKernel() override;

    void RegisterIds() override;
    // Property ids, the kernel's own values and the view options, each range
    // to its own handler.
    void SetValue(CqvDataControl& request) override;
    void GetValue(CqvDataControl& request) override;
    void SetActionValue(CqvDataControl& request) override;
    // Served and enabled.
    void GetActionValue(CqvDataControl& request) override;
    // Command 15000001 only: working options into the committed ones, and back.
    void ApplyCommand(std::int32_t id) override;
    void ResetCommand(std::int32_t id) override;

    // The entity property ids 15000000 to 15000499 of the selected entities.
    virtual void SetPropertyValue(CqvDataControl& request);
    virtual void GetPropertyValue(CqvDataControl& request);

    // Scene root and coordinate system; neither is owned.
    void SetScene(CsgScene* scene) { m_scene = scene; }
    CsgScene* GetScene() const { return m_scene; }
    CsgWorldSpace* GetWorldSpace() const { return m_worldSpace; }
    void SetWorldSpace(CsgWorldSpace* worldSpace) { m_worldSpace = worldSpace; }
    CqvLocatorKernel* GetLocatorKernel() const { return m_locatorKernel; }
    void SetLocatorKernel(CqvLocatorKernel* locatorKernel) { m_locatorKernel = locatorKernel; }

    // Puts the entity (with recursive, a group's whole subtree) into the
    // database under id, or under a new id for -1, publishes one add notifier
    // with every id inserted, and with select makes the entity the only
    // selected one. Answers the entity's id; -1 for a null entity or without
    // a database.
    std::int32_t InsertEntity(CqvEntity* entity, bool select, bool recursive, std::int32_t id);
    // The insertion step of InsertEntity. An id that names no entity (-1
    // among them), or that another entity already holds, gets a new id; an
    // entity that the database already holds under its own id stays as it
    // is. Each inserted id goes into the notifier. Answers the entity's id.
    std::int32_t AssignEntityIds(CqvEntity* entity, bool recursive, std::int32_t id,
                                 CsgAddEntityNotifier& notifier);
    // Takes the entity of id (with recursive, a group's subtree, parent
    // before children) out of the database without deleting it, each
    // announced before and after; the caller owns what is returned. Null,
    // and nothing published, when no entity has that id.
    CqvEntity* RemoveEntity(std::int32_t id, bool recursive);

    // The entity stored under exactly that id; null for -1, which the
    // database would read as "the first entity".
    CqvEntity* FindEntity(std::int32_t id);

    // Undoable object operations.
    void AddObject(CqvEntity* entity, bool select, bool withChildren);
    void DeleteObject(std::int32_t entityId);
    // In the group "Duplicate": a copy of each mesh of the list, added and
    // selected in turn (so the last copy ends selected); other entities are
    // skipped.
    void Duplicate(const CqvCollection<CqvEntity*>& entities);
    // In the group "Mirror object": the mesh's mirror image in the plane,
    // on duplicates of the materials its faces use, added and selected.
    // Answers the new mesh; null for no mesh.
    CsgMesh* MirrorObject(CsgMesh* mesh, const CqvVect3<double>& planePoint, const CqvVect3<double>& planeNormal);

    // --- Selection: each operation performs one undoable selection action.
    // Components are named by a mesh and an index into its collection of the
    // kind; the list forms take two parallel lists. Select false deselects.
    void EditFacesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices, bool select = true);
    void EditFacesSelection(CsgMesh* mesh, int index, bool select = true);
    void ResetFacesSelection();
    void NewFacesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices);
    void NewFacesSelection(CsgMesh* mesh, int index);
    void EditEdgesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices, bool select = true);
    void EditEdgesSelection(CsgMesh* mesh, int index, bool select = true);
    void ResetEdgesSelection();
    void NewEdgesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices);
    void NewEdgesSelection(CsgMesh* mesh, int index);
    void EditVerticesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices,
                               bool select = true);
    void EditVerticesSelection(CsgMesh* mesh, int index, bool select = true);
    void ResetVerticesSelection();
    void NewVerticesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices);
    void NewVerticesSelection(CsgMesh* mesh, int index);
    void EditTransformedSelection(const CqvCollection<CqvEntity*>& entities, bool select = true);
    void EditTransformedSelection(CqvEntity* entity, bool select = true);
    // Deselects the scene's selected entities.
    void ResetTransformedSelection();
    void NewTransformedSelection(const CqvCollection<CqvEntity*>& entities);
    void NewTransformedSelection(CqvEntity* entity);
    // In object mode every mesh, in locator mode every locator, becomes the
    // selection; in any other mode, or with nothing to select, nothing is
    // performed. Always inside one group.
    void SelectAll();
    // The meshes among the database's entities in database order; with
    // selectedOnly, those selected as entities.
    CqvCollection<CsgMesh*> GetDocumentMeshes(bool selectedOnly);
    // --- End of selection.

    // --- Entity properties. Reads answer the type's zero when the entity has
    // no such property. Writes store the value, tell the entity, send
    // data-changed for the id (15000499 by name) and mark the document
    // modified; a missing property is left alone.
    static std::int32_t GetIntProperty(const CqvEntity* entity, std::int32_t id);
    static double GetDoubleProperty(const CqvEntity* entity, std::int32_t id);
    static bool GetBoolProperty(const CqvEntity* entity, std::int32_t id);
    static CqvString GetStringProperty(const CqvEntity* entity, std::int32_t id);
    static CsgTransformParams GetTransformProperty(const CqvEntity* entity, std::int32_t id);
    static std::int32_t GetIntPropertyByName(const CqvEntity* entity, const CqvString& name);
    static double GetDoublePropertyByName(const CqvEntity* entity, const CqvString& name);
    static bool GetBoolPropertyByName(const CqvEntity* entity, const CqvString& name);
    static CqvString GetStringPropertyByName(const CqvEntity* entity, const CqvString& name);
    void SetIntPropertyValue(CqvEntity* entity, std::int32_t id, std::int32_t value);
    void SetDoublePropertyValue(CqvEntity* entity, std::int32_t id, double value);
    void SetBoolPropertyValue(CqvEntity* entity, std::int32_t id, bool value);
    void SetStringPropertyValue(CqvEntity* entity, std::int32_t id, const CqvString& value);
    // The entity is told before the transform changes.
    void SetTransformPropertyValue(CqvEntity* entity, std::int32_t id, const CsgTransformParams& value);
    virtual void SetStringProperty(CqvEntity* entity, const CqvString& name, const CqvString& value);
    virtual void SetBoolProperty(CqvEntity* entity, const CqvString& name, bool value);
    virtual void SetIntProperty(CqvEntity* entity, const CqvString& name, std::int32_t value);
    virtual void SetDoubleProperty(CqvEntity* entity, const CqvString& name, double value);
    // Undoable: one property action each.
    void ChangeIntProperty(CqvEntity* entity, std::int32_t id, std::int32_t value);
    void ChangeDoubleProperty(CqvEntity* entity, std::int32_t id, double value);
    void ChangeTransformProperty(CqvEntity* entity, std::int32_t id, const CsgTransformParams& value);
    void ChangeBoolProperty(CqvEntity* entity, std::int32_t id, bool value);
    void ChangeStringProperty(CqvEntity* entity, std::int32_t id, const CqvString& value);
    void ChangeIntPropertyByName(CqvEntity* entity, const CqvString& name, std::int32_t value);
    void ChangeDoublePropertyByName(CqvEntity* entity, const CqvString& name, double value);
    void ChangeBoolPropertyByName(CqvEntity* entity, const CqvString& name, bool value);
    void ChangeStringPropertyByName(CqvEntity* entity, const CqvString& name, const CqvString& value);

private:
    // One entity's share of a property edit; false when the value is refused.
    bool ChangeEntityProperty(CqvEntity* entity, CqvDataControl& request);
    // Data-changed for the id and the modified flag, after a write.
    void AfterPropertyWrite(std::int32_t id);

public:
    // --- End of entity properties.

    // --- Mesh edits, manipulator drags and pivots. Each operation builds its
    // action and performs it; the few that make several open a named group.
    // Components are the caller's picks; positions are in world space unless
    // said otherwise. The manipulator's transform is passed as its link.
    void Split(CsgMesh* mesh, CqvFace* face, CqvEdge* firstEdge, const CqvVect3<double>& firstPoint,
               CqvEdge* secondEdge, const CqvVect3<double>& secondPoint,
               const CqvCollection<CqvVect3<double>>& path);
    void Split(CsgMesh* mesh, CqvFace* face, CqvEdge* firstEdge, const CqvVect3<double>& firstPoint,
               CqvVertex* second, const CqvCollection<CqvVect3<double>>& path);
    void Split(CsgMesh* mesh, CqvFace* face, CqvVertex* first, CqvEdge* secondEdge,
               const CqvVect3<double>& secondPoint, const CqvCollection<CqvVect3<double>>& path);
    void Split(CsgMesh* mesh, CqvFace* face, CqvVertex* first, CqvVertex* second,
               const CqvCollection<CqvVect3<double>>& path);
    void SplitEdge(CsgMesh* mesh, CqvEdge* edge, const CqvVect3<double>& point);
    // Inside the group "Subdivide edges": each mesh's edges selected before
    // its first split, each split at its middle.
    void SubdivideEdges(const CqvCollection<CsgMesh*>& meshes);
    void Subdivide(const CqvCollection<CsgMesh*>& meshes, bool wholeMeshes, std::int32_t scheme);
    void Triangulate(const CqvCollection<CsgMesh*>& meshes, bool wholeMeshes);
    // A null mesh makes a new one.
    void CreateFace(CsgMesh* mesh, const CqvCollection<CqvVertex*>& vertices);
    // Inside a group labelled " ", even for an empty list.
    void DeleteEntities(const CqvCollection<CqvEntity*>& entities);
    // Item kind 0 vertices, 1 edges, 2 faces.
    void DeleteMeshSelectedItems(const CqvCollection<CsgMesh*>& meshes, std::int32_t itemKind);
    void InvertNormals(const CqvCollection<CsgMesh*>& meshes);
    // The selected edges made sharp or smooth; or sharp where their faces
    // meet at the angle (degrees) or more.
    void EditSharpEdges(const CqvCollection<CsgMesh*>& meshes, bool sharp);
    void EditSharpEdges(const CqvCollection<CsgMesh*>& meshes, std::int32_t angleDegrees);
    // The outline is in the mesh's space.
    void CutFaces(CsgMesh* mesh, const CqvCollection<CqvFace*>& faces,
                  const CqvCollection<CqvVect3<double>>& outline);
    void MergeFaces(CsgMesh* mesh);
    // Only with exactly two selected vertices; otherwise nothing is performed.
    void GlueVertices(CsgMesh* mesh);
    void Extrude(CsgMesh* mesh, double distance);
    // The selected edges bevelled: size the fraction of the room beside
    // each edge, segments at least 1.
    void Bevel(CsgMesh* mesh, double size, std::int32_t segments);
    // Listed vertices of a mesh (by index) from one set of positions to
    // another, object space; the mesh already shows the second.
    void MoveVertices(CsgMesh* mesh, const CqvCollection<int>& indices,
                      const CqvCollection<CqvVect3<double>>& before,
                      const CqvCollection<CqvVect3<double>>& after);
    void MergeMesh(const CqvCollection<CsgMesh*>& meshes);
    void TranslatePivots(CsgTransformed* object, const CsgManipTransformLink& manipulator,
                         const CqvVect3<double>& offset);
    // The point is in the object's space; the manipulator has already moved.
    void TransformPivot(CsgTransformed* object, const CsgTransformParams& manipulatorBefore,
                        const CqvVect3<double>& pivotPoint, const CsgManipTransformLink& manipulator);
    // Each record's coordinates at the start of the drag; it holds its new
    // ones now.
    void TransformUV(CsgMesh* mesh, const std::map<CqvUV*, CqvVect3<double>>& start);
    void SetGlobalTransform(CsgTransformed* object, const CsgTransformParams& newTransform);
    // The ends of the manipulators' drags: the caller has put everything back
    // where the drag began.
    void TranslateTransformed(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator,
                              const CqvVect3<double>& offset);
    void TranslateVertices(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator,
                           const CqvVect3<double>& offset);
    void RotateTransformed(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator,
                           const CqvVect3<double>& newRotation);
    void RotateVertices(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator,
                        const CqvVect3<double>& newRotation);
    void ScaleTransformed(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator,
                          const CqvVect3<double>& newScaling);
    void ScaleVertices(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator,
                       const CqvVect3<double>& newScaling);
    // --- End of mesh edits, drags and pivots.

    // --- Texture and material commands: forwarded to the installed
    // implementation (CsgKernelTexture.cpp); without one each answers
    // failure (false, -1, null, nothing done; ExtractTexture 0).
    using TextureImage = CsgTextureCommands_Itf::Image;
    void SetTextureCommands(std::unique_ptr<CsgTextureCommands_Itf> commands);
    CsgTextureCommands_Itf* GetTextureCommands() const { return m_textureCommands.get(); }
    bool EstimateTextureExtraction(CtxExtractTextureData& data, CsgMaterial* material);
    std::int32_t ExtractTexture(CtxExtractTextureData data);
    void SetExtractorShots(const CtxExtractTextureData& data, CtxTextureExtractor& extractor,
                           CsgVisibilityManager* visibility);
    CsgTexturableColorMaterial* UpdateMesh(CtxTextureExtractor& extractor, int width, int height,
                                           CsgMesh* object, int position, bool save);
    void ApplyPatchMapping(CtxTextureExtractor& extractor, CsgTexturableColorMaterial* material);
    void ReExtractTexture(CsgMaterial* material, const CtxExtractTextureData& data, int number, int count);
    TextureImage* ReExtractPatchImage(CsgMaterial* material, const CtxExtractTextureData& data, CsgMesh* mesh,
                                      const CqvCollection<CqvFace*>& faces);
    CqvString GetTextureFilePath(CsgMaterial* material);
    bool SaveTextureImage(CsgMaterial* material);
    void DeleteTextureFile(CsgMaterial* material);
    void DeleteAllTextureFiles();
    bool IsDocumentTextureFile(const CsgFileTexture& texture);
    void ReloadTexture(CsgMaterial* material);
    void ScaleTexture(float factor, CsgMaterial* material);
    void RotateTexture(CsgMaterial* material, bool left);
    void FlipTexture(CsgMaterial* material, bool rows);
    void ResizeAllTextures(float factor);
    TextureImage* LoadTextureImage(CsgFileTexture& texture);
    TextureImage* ScaleImage(const TextureImage& image, float factor);
    TextureImage* RotateImage(const TextureImage& image, bool left);
    TextureImage* FlipImage(const TextureImage& image, bool rows);
    void RotateMaterialMapping(CsgMaterial* material, bool left);
    void FlipMaterialMapping(CsgMaterial* material, bool rows);
    void SetFacesMaterial(CsgTexturableColorMaterial* material, const CqvCollection<CqvFace*>& faces);
    std::int32_t AssignMaterial(std::int32_t selectionMode, std::uint32_t color);
    std::int32_t ApplyMaterialToSelection(CsgMaterial* material);
    std::int32_t ApplyImageAsMaterial(TextureImage* image);
    CsgTexturableColorMaterial* DuplicateMaterial(CsgMaterial* material);
    void DeleteFaceGroup(std::int32_t faceGroup);
    void DeleteMaterials(const CqvCollection<CsgMaterial*>& materials);
    void GetUnusedMaterials(CqvCollection<CsgMaterial*>& out);
    void GetUnusedFaceGroups(CqvCollection<std::int32_t>& out);
    bool PurgeUnusedMaterials();
    bool RefreshTextures() { return PurgeUnusedMaterials(); }
    // --- End of texture and material commands.

    // Calibration state.
    void InvalidateCalibration();
    void SetFirstCalibrationPending() { m_announceFirstCalibration = true; }
    void OnDocumentLoaded() { InvalidateCalibration(); }
    bool NeedsRecalibration() const { return m_needsRecalibration; }
    void SetNeedsRecalibration(bool needs) { m_needsRecalibration = needs; }
    bool IsCalibrating() const { return m_calibrating; }
    void SetCalibrating(bool calibrating) { m_calibrating = calibrating; }
    bool IsFirstCalibrationPending() const { return m_announceFirstCalibration; }
    void ClearFirstCalibrationPending() { m_announceFirstCalibration = false; }
    CydDQualityReport& GetCalibrationQuality() { return m_calibrationQuality; }
    const CydDQualityReport& GetCalibrationQuality() const { return m_calibrationQuality; }

    // --- Calibration runs and the coordinate system (CsgKernelCalibration.cpp).
    using CalibratorFactory = std::function<std::unique_ptr<CsgCalibrator>()>;
    // Interactive: may retry, ask and tell. Quiet: installs good runs only.
    void CalibrateFromCommand();
    void CalibrateAfterEdit();
    // 0 interactive, 1 quiet; another mode runs but installs nothing.
    void Calibrate(std::int32_t mode);
    // At least 2 shots, 8 computed locators and 2 shots of 7 markers each.
    bool CanCalibrate();
    // The mean of every length; -1 when there is none.
    static double MeanResidual(const CsgCalibrator::Residuals& residuals);
    // Refreshes the per-shot quality once per change, then copies it out.
    void RecalibrateCameras(CydDQualityReport& quality);
    // Where the calibrations get their calibrator; empty restores the plain one.
    void SetCalibratorFactory(CalibratorFactory factory) { m_calibratorFactory = std::move(factory); }
    std::unique_ptr<CsgCalibrator> CreateCalibrator() const;
    // Moves the document into the coordinate system placed by the transform
    // (only translation and rotation read), lengths times scale, or back.
    void ApplyWorldSpaceTransform(CsgScene* scene, CsgWorldSpace* worldSpace, CsgTransformParams transform,
                                  double scale, bool inverse);
    // Makes the coordinate system's pending placement permanent, undoably.
    void ValidateWorldSpace();

private:
    void InstallCalibration(const CsgCalibrator::Points& points, const CsgCalibrator::Cameras& cameras,
                            const CsgCalibrator::Residuals& residuals);
    void PromptCalibration(const CqvString& text, bool question, std::int32_t& answer);
    CalibratorFactory m_calibratorFactory;

public:
    // --- End of calibration runs.

    // Four times the pixel count of the largest shot.
    void UpdateLargestShotSize();
    std::int32_t GetLargestShotSize() const { return m_largestShotSize; }

    // Settings of the texture dialogs.
    CsgTextureExtractionOptions& GetWorkingExtractionOptions() { return m_workingOptions; }
    CsgTextureExtractionOptions& GetCommittedExtractionOptions() { return m_committedOptions; }
    std::int32_t GetTextureScaleFactor() const { return m_textureScaleFactor; }
    void SetTextureScaleFactor(std::int32_t percent) { m_textureScaleFactor = percent; }
    bool GetShareTextureImage() const { return m_shareTextureImage; }
    void SetShareTextureImage(bool share) { m_shareTextureImage = share; }
    bool GetOpenMappingEditor() const { return m_openMappingEditor; }
    void SetOpenMappingEditor(bool open) { m_openMappingEditor = open; }
    bool GetSeveralMaterials() const { return m_severalMaterials; }
    void SetSeveralMaterials(bool several) { m_severalMaterials = several; }
    std::int32_t GetRequiredTexturePixels() const { return m_requiredTexturePixels; }
    void SetRequiredTexturePixels(std::int32_t pixels) { m_requiredTexturePixels = pixels; }
    std::int32_t GetMappingMeshChoice() const { return m_mappingMeshChoice; }
    void SetMappingMeshChoice(std::int32_t choice) { m_mappingMeshChoice = choice; }
    std::int32_t GetMappingFaceGroupChoice() const { return m_mappingFaceGroupChoice; }
    void SetMappingFaceGroupChoice(std::int32_t choice) { m_mappingFaceGroupChoice = choice; }
    std::int32_t GetMaterialChoice() const { return m_materialChoice; }
    void SetMaterialChoice(std::int32_t choice) { m_materialChoice = choice; }

    // Settings of the snapshot dialog.
    const CqvString& GetSnapshotFileName() const { return m_snapshotFileName; }
    void SetSnapshotFileName(const CqvString& name) { m_snapshotFileName = name; }
    std::int32_t GetSnapshotWidth() const { return m_snapshotWidth; }
    void SetSnapshotWidth(std::int32_t width) { m_snapshotWidth = width; }
    std::int32_t GetSnapshotHeight() const { return m_snapshotHeight; }
    void SetSnapshotHeight(std::int32_t height) { m_snapshotHeight = height; }

private:
    // The kernel's own values and the active view's display options.
    void SetKernelValue(CqvDataControl& request);
    void GetKernelValue(CqvDataControl& request);
    void SetViewOptionValue(CqvDataControl& request);
    void GetViewOptionValue(CqvDataControl& request);
    // The selected scene entities, first selected first.
    std::vector<CqvEntity*> SelectedEntities();
    void MarkDocumentModified();
    // Each through the main kernel; several in one group "Change labels".
    void RenameEntities(const std::vector<CqvEntity*>& entities, const CqvString& name);
    std::int32_t m_textureScaleFactor = 50;
    CsgScene* m_scene = nullptr;
    CsgTextureExtractionOptions m_workingOptions;
    CsgTextureExtractionOptions m_committedOptions;
    bool m_shareTextureImage = true;
    bool m_openMappingEditor = false;
    bool m_severalMaterials = false;
    std::int32_t m_requiredTexturePixels = 0;
    std::int32_t m_largestShotSize = 0;
    std::int32_t m_mappingMeshChoice = 0;
    std::int32_t m_mappingFaceGroupChoice = 0;
    std::int32_t m_materialChoice = 0;
    CsgWorldSpace* m_worldSpace = nullptr;
    CydDQualityReport m_calibrationQuality;
    bool m_needsRecalibration = true;
    bool m_calibrating = false;
    bool m_announceFirstCalibration = true;
    CqvString m_snapshotFileName;
    std::int32_t m_snapshotWidth = 1600;
    std::int32_t m_snapshotHeight = 1200;
    CqvLocatorKernel* m_locatorKernel = nullptr;
    std::unique_ptr<CsgTextureCommands_Itf> m_textureCommands;
};
