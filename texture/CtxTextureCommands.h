// The scene kernel's texture and material commands: extraction runs and the
// texture files of extracted materials (CtxTextureCommandsExtract.cpp),
// texture image changes (CtxTextureCommandsImage.cpp) and material
// assignment, duplication and deletion (CtxTextureCommandsMaterial.cpp).
// One object per scene kernel; the document installs it into its kernel.
#pragma once

#include "scene/kernel/CsgTextureCommands_Itf.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CsgFileTexture;
class CsgKernel;
class CtxTextureExtractor;

class CtxTextureCommands : public CsgTextureCommands_Itf {
public:
    explicit CtxTextureCommands(CsgKernel& kernel);
    CtxTextureCommands(const CtxTextureCommands&) = delete;
    CtxTextureCommands& operator=(const CtxTextureCommands&) = delete;
    ~CtxTextureCommands() override;

    CsgKernel& GetKernel() const { return m_kernel; }

    // --- Extraction and texture files.
    bool EstimateTextureExtraction(CtxExtractTextureData& data, CsgMaterial* material) override;
    std::int32_t ExtractTexture(CtxExtractTextureData data) override;
    void SetExtractorShots(const CtxExtractTextureData& data, CtxTextureExtractor& extractor,
                           CsgVisibilityManager* visibility) override;
    CsgTexturableColorMaterial* UpdateMesh(CtxTextureExtractor& extractor, int width, int height,
                                           CsgMesh* object, int position, bool save) override;
    void ApplyPatchMapping(CtxTextureExtractor& extractor, CsgTexturableColorMaterial* material) override;
    void ReExtractTexture(CsgMaterial* material, const CtxExtractTextureData& data, int number,
                          int count) override;
    Image* ReExtractPatchImage(CsgMaterial* material, const CtxExtractTextureData& data, CsgMesh* mesh,
                               const CqvCollection<CqvFace*>& faces) override;
    CqvString GetTextureFilePath(CsgMaterial* material) override;
    bool SaveTextureImage(CsgMaterial* material) override;
    void DeleteTextureFile(CsgMaterial* material) override;
    void DeleteAllTextureFiles() override;
    bool IsDocumentTextureFile(const CsgFileTexture& texture) override;

    // --- Texture images.
    void ReloadTexture(CsgMaterial* material) override;
    void ScaleTexture(float factor, CsgMaterial* material) override;
    void RotateTexture(CsgMaterial* material, bool left) override;
    void FlipTexture(CsgMaterial* material, bool rows) override;
    void ResizeAllTextures(float factor) override;
    Image* LoadTextureImage(CsgFileTexture& texture) override;
    Image* ScaleImage(const Image& image, float factor) override;
    Image* RotateImage(const Image& image, bool left) override;
    Image* FlipImage(const Image& image, bool rows) override;
    void RotateMaterialMapping(CsgMaterial* material, bool left) override;
    void FlipMaterialMapping(CsgMaterial* material, bool rows) override;

    // --- Materials.
    void SetFacesMaterial(CsgTexturableColorMaterial* material,
                          const CqvCollection<CqvFace*>& faces) override;
    std::int32_t AssignMaterial(std::int32_t selectionMode, std::uint32_t color) override;
    std::int32_t ApplyMaterialToSelection(CsgMaterial* material) override;
    std::int32_t ApplyImageAsMaterial(Image* image) override;
    CsgTexturableColorMaterial* DuplicateMaterial(CsgMaterial* material) override;
    void DeleteFaceGroup(std::int32_t faceGroup) override;
    void DeleteMaterials(const CqvCollection<CsgMaterial*>& materials) override;
    void GetUnusedMaterials(CqvCollection<CsgMaterial*>& out) override;
    void GetUnusedFaceGroups(CqvCollection<std::int32_t>& out) override;
    bool PurgeUnusedMaterials() override;

private:
    CsgKernel& m_kernel;

    // --- State of extraction and texture files.
public:
    // Makes the extractor of each run; tests give one whose pixel steps are
    // stand-ins.
    using ExtractorFactory = std::function<std::unique_ptr<CtxTextureExtractor>()>;
    void SetExtractorFactory(ExtractorFactory factory) { m_extractorFactory = std::move(factory); }
    // Splits an object's faces into patches: by angle alone, or for
    // unfolding; tests may stand in for the partitioner.
    using FaceLists = CqvCollection<CqvCollection<CqvFace*>>;
    using Partition = std::function<FaceLists(CsgMesh* object, bool byAngle, double degrees)>;
    void SetPartition(Partition partition) { m_partition = std::move(partition); }
    static FaceLists PartitionObject(CsgMesh* object, bool byAngle, double degrees);
    // The kernel's own texture folder, made on first use; empty while none
    // could be made.
    const std::string& GetTextureFolder() const { return m_textureFolder; }

private:
    std::unique_ptr<CtxTextureExtractor> MakeExtractor();
    bool EnsureTextureFolder();
    void ForgetFile(const std::string& path);
    // One extraction run's work, the group handled by ExtractTexture.
    bool ExtractObjects(CtxExtractTextureData& data, CtxTextureExtractor& extractor);
    // The kernel's four committed extraction settings, into the texture.
    void StoreCommittedSettings(CsgFileTexture* texture);
    void PublishPatchWarning();

    ExtractorFactory m_extractorFactory;
    Partition m_partition;
    std::string m_textureFolder;
    // File name (in the texture folder) of each material that asked for one,
    // with the material name it was made from and the material's id: a
    // material freed for good may leave its address to a new one, which
    // must not take over its file.
    struct FileName {
        std::string materialName;
        std::string fileName;
        std::int32_t materialId = 0;
    };
    std::map<const CsgMaterial*, FileName> m_fileNames;
    std::set<std::string> m_usedFileNames;
    // Full paths this kernel wrote; only these are ever deleted.
    std::set<std::string> m_writtenFiles;
    // Materials and files of the run in progress, forgotten when it aborts.
    std::vector<CsgMaterial*> m_runMaterials;
    std::vector<std::string> m_runFiles;
    bool m_inRun = false;
    // Within a run, a texture's PNG is written on a thread of its own while
    // the next patch is gathered: writing it takes longer than gathering.
    // Until it is finished nothing else reads or sets the texture's path or
    // image; every save of a run is finished before the run ends.
    struct PendingSave {
        CsgFileTexture* texture = nullptr;
        CqvString former;
        std::string written;
        std::future<bool> saved;
    };
    std::vector<PendingSave> m_pendingSaves;
    void SaveTextureImageLater(CsgMaterial* material);
    // The path kept or restored and the file recorded, as SaveTextureImage does.
    void FinishSave(PendingSave& pending);
    void FinishSaves();

    // --- State of images and materials.
    // Lays the faces out for a square texture of the side and gives them the
    // new coordinates through an undoable change; their material ids stay
    // as they were. False, nothing changed, when a face cannot be laid out.
    bool MapFacesForMaterial(CsgMesh* mesh, const CqvCollection<CqvFace*>& faces, CsgMaterial* material,
                             int side);
};
