// Extraction runs and the texture files of extracted materials.
#include "texture/CtxTextureCommands.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvCamera.h"
#include "database/shots/CqvShot.h"
#include "foundation/files/PathUtils.h"
#include "kernel/data/CqvAction.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/preferences/CqvPreferences.h"
#include "mesh/CqvFace.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgFileTextureExtracted.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/kernel/CsgKernelAction.h"
#include "scene/kernel/CtxExtractErrorNotifier.h"
#include "scene/kernel/CtxExtractTextureData.h"
#include "scene/kernel/CtxFaceExtractedNotifier.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CtxReExtractTextureAction.h"
#include "texture/CtxSimpleMeshPartitioner.h"
#include "texture/CtxTextureExtractor.h"
#include "texture/CtxUpdateMeshAction.h"
#include "texture/TxWorkers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// Error code that ExtractTexture publishes, with a result of -1, when the run has no shot ids.
constexpr int kNoShotChosen = 9;
// Meshes with at least this many faces are split by angle alone, even when unfolding is on; at
// 1999 faces unfolding still gets the greedy partition.
constexpr int kAngleOnlyFaceCount = 2000;
const char* const kPatchWarning = "Warning: this patch might be not correctly unfolded.";

// Progress notices of a run.
void PublishKind(int kind) {
    // In objects mode a mesh that yields patches sends kind 1 at its start and 2 once its
    // partition is set. Each patch then sends 5 and 3 before its extraction and 4 after it.
    // Listeners that track progress depend on this order.
    CtxFaceExtractedNotifier notifier(kind);
    CqvPublisher::Publish(notifier);
}

// The kind 1 notice. Objects mode passes the number of requested shot ids, the other callers the
// number of shots the extractor holds.
void PublishStart(int shotCount) {
    CtxFaceExtractedNotifier notifier(1);
    notifier.m_shotCount = shotCount;
    CqvPublisher::Publish(notifier);
}

// The kind 5 notice. The patch index counts from 0; the text is the object's name in a run and the
// material's name when a texture is extracted again.
void PublishPatchBegins(int patchCount, int patchIndex, const CqvString& text) {
    CtxFaceExtractedNotifier notifier(5);
    notifier.m_patchCount = patchCount;
    notifier.m_patchIndex = patchIndex;
    notifier.m_text = text;
    CqvPublisher::Publish(notifier);
}

void PublishExtractionBegins(int faceCount, int shotCount) {
    CtxFaceExtractedNotifier notifier(3);
    notifier.m_faceCount = faceCount;
    notifier.m_shotCount = shotCount;
    CqvPublisher::Publish(notifier);
}

// Takes null, so the result of SelectPatch or GetCurrentPatch can be passed straight in and a
// missing patch counts as 0 faces.
int PatchFaceCount(const CqvTxUVPatch* patch) {
    return patch != nullptr ? patch->Faces().GetCount() : 0;
}

int ShotCount(const CtxTextureExtractor& extractor) {
    return extractor.GetShots().GetCount();
}

// Every face of the mesh in objects mode, its selected faces otherwise.
CqvCollection<CqvFace*> FacesToExtract(CsgMesh* mesh, int selectionMode) {
    CqvCollection<CqvFace*> faces;
    if (selectionMode == 4)
        faces = mesh->GetFaces().ToCollection();
    else
        mesh->GetSelectedFaces(faces);
    return faces;
}

double AreaOf(const CqvCollection<CqvFace*>& faces) {
    double area = 0.0;
    for (int i = 0; i < faces.GetCount(); ++i)
        area += faces[i]->GetArea();
    return area;
}

// The share of the mesh's texture estimate that the faces take.
int PixelEstimate(CsgMesh* mesh, const CqvCollection<CqvFace*>& faces, const CqvCollection<CqvShot*>& shots) {
    // With a whole-mesh estimate of 1000000 pixels and faces covering 2 of 8 area units, the
    // result is 250000. A mesh without area gives 0, which also avoids the division by zero.
    const double whole = AreaOf(mesh->GetFaces().ToCollection());
    if (!(whole > 0.0))
        return 0;
    const double estimate = CtxTextureExtractor::EstimateTextureArea(mesh, shots) * AreaOf(faces) / whole;
    // Checked before the cast, since converting a double outside the int range is undefined. The
    // negated comparison also catches NaN, which ends at the largest int.
    if (!(estimate < 2147483647.0))
        return 2147483647;
    return estimate > 0.0 ? static_cast<int>(estimate) : 0;
}

// Null when the material is null, is of another type, or carries no file texture. The methods
// below use this as their test for whether a material has anything to work on.
CsgFileTexture* FileTextureOf(CsgMaterial* material) {
    auto* user = dynamic_cast<CsgTexturableColorMaterial*>(material);
    return user != nullptr ? dynamic_cast<CsgFileTexture*>(user->GetTexturableColor().GetTexture()) : nullptr;
}

// The material's name as one file name inside a folder, as project files
// name their textures: no separators, control bytes or leading point.
std::string SafeFileName(const CqvString& materialName) {
    // The name "../a" becomes "_._a": the leading point and the slash are replaced, while the
    // second point may stay.
    std::string name = materialName.ToCharString();
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Compared as unsigned, because where char is signed the bytes of UTF-8 letters would be
        // negative, fall below 0x20 and be replaced.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f || (i == 0 && c == '.'))
            name[i] = '_';
    }
    // An empty name would otherwise produce a file called just ".png".
    if (name.empty())
        name = "_";
    return name;
}

// An empty folder stays empty, as adding a slash would turn it into the root folder.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The folder part of a path, with its slash; empty without one.
std::string FolderOf(const std::string& path) {
    // The slash is kept, so "/a/b.png" gives "/a/" and compares equal to folders that went through
    // WithSlash.
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool HasPngExtension(const std::string& path) {
    // Without this check size() - 4 would wrap around for a short path and substr would throw.
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".png";
}

// Gives a list of faces of other meshes another material, undoably: the ids
// each face carried come back on undo. Faces are found again by mesh and
// place at each step, as a whole-mesh copy's undo replaces the face objects.
class CtxMoveFacesToMaterialAction : public CsgKernelAction {
public:
    // The mesh list is moved into m_meshes before the body runs, and PlaceOf searches that member.
    // The faces must belong to these meshes; one that is not found gets an empty place and is
    // passed over when ids are put back.
    CtxMoveFacesToMaterialAction(CsgTexturableColorMaterial* material, std::vector<CsgMesh*> meshes,
                                 const CqvCollection<CqvFace*>& faces)
        : m_material(material), m_meshes(std::move(meshes)) {
        for (int i = 0; i < faces.GetCount(); ++i)
            m_places.push_back(PlaceOf(faces[i]));
    }

    CqvString Label() const override { return CqvString("Assign Material to Faces"); }
    // Records the ids on both sides of the change. Redo then puts back the very ids that the first
    // pass gave instead of asking the kernel to assign the material again.
    void Do() override {
        CsgKernel* kernel = GetKernel();
        // With no kernel nothing is recorded, so a later Undo or Redo has no ids to put back.
        if (kernel == nullptr)
            return;
        Record(m_before);
        kernel->SetFacesMaterial(m_material, Faces());
        Record(m_after);
        Changed();
    }
    void Undo() override { Put(m_before); }
    void Redo() override { Put(m_after); }

private:
    // A face's position as mesh and index, which stays usable when the face object itself is
    // replaced. The defaults mean no place.
    struct Place {
        CsgMesh* mesh = nullptr;
        int index = -1;
    };
    // Tries the slot stored in the face first and accepts it only if that mesh really holds this
    // face there, as the same slot number exists in other meshes too. Otherwise it searches every
    // listed mesh face by face, which is slower but does not rely on the stored slot.
    Place PlaceOf(CqvFace* face) const {
        for (CsgMesh* mesh : m_meshes) {
            CqvEntityList<CqvFace>& all = mesh->GetFaces();
            const int slot = face != nullptr ? face->meshSlot : -1;
            if (slot >= 0 && slot < all.GetCount() && all[slot] == face)
                return Place{mesh, slot};
        }
        for (CsgMesh* mesh : m_meshes) {
            CqvEntityList<CqvFace>& all = mesh->GetFaces();
            for (int k = 0; face != nullptr && k < all.GetCount(); ++k)
                if (all[k] == face)
                    return Place{mesh, k};
        }
        return Place{};
    }
    // The faces now at the places, null where none is.
    CqvCollection<CqvFace*> Faces() const {
        CqvCollection<CqvFace*> faces;
        for (const Place& place : m_places) {
            CqvFace* face = nullptr;
            if (place.mesh != nullptr && place.index < place.mesh->GetFaces().GetCount())
                face = place.mesh->GetFaces()[place.index];
            // Null is added too, so that entry i of this list, of m_places and of the recorded ids
            // all mean the same face.
            faces.Add(face);
        }
        return faces;
    }
    // A missing face records an empty list to hold its position; leaving it out would shift the
    // ids of all later faces by one.
    void Record(std::vector<CqvCollection<int>>& ids) {
        const CqvCollection<CqvFace*> faces = Faces();
        ids.clear();
        for (int i = 0; i < faces.GetCount(); ++i)
            ids.push_back(faces[i] != nullptr ? faces[i]->GetMaterialIds() : CqvCollection<int>());
    }
    // Bounded by both lists, so it does nothing when no ids were recorded. A place that no longer
    // has a face is skipped.
    void Put(const std::vector<CqvCollection<int>>& ids) {
        const CqvCollection<CqvFace*> faces = Faces();
        for (int i = 0; i < faces.GetCount() && i < static_cast<int>(ids.size()); ++i)
            if (faces[i] != nullptr)
                faces[i]->SetMaterialIds(ids[static_cast<std::size_t>(i)]);
        Changed();
    }
    // Marks every listed mesh, since the faces carry material ids that the meshes' drawn geometry
    // depends on.
    void Changed() {
        for (CsgMesh* mesh : m_meshes)
            mesh->SetGeometryChanged();
    }

    CsgTexturableColorMaterial* m_material;
    std::vector<CsgMesh*> m_meshes;
    std::vector<Place> m_places;
    std::vector<CqvCollection<int>> m_before;
    std::vector<CqvCollection<int>> m_after;
};

} // namespace

// Uses the factory when one is set, and falls back to a plain extractor when there is none or it
// returns null, so callers need not test the result.
std::unique_ptr<CtxTextureExtractor> CtxTextureCommands::MakeExtractor() {
    if (m_extractorFactory)
        if (std::unique_ptr<CtxTextureExtractor> extractor = m_extractorFactory())
            return extractor;
    return std::make_unique<CtxTextureExtractor>();
}

// The default partition, used when m_partition is not set. The patches are returned by value
// because the partitioner ends with this call.
CtxTextureCommands::FaceLists CtxTextureCommands::PartitionObject(CsgMesh* object, bool byAngle,
                                                                  double degrees) {
    CtxSimpleMeshPartitioner partitioner(object);
    if (byAngle)
        partitioner.PartitionSimple(degrees);
    else
        partitioner.PartitionGreedy(degrees);
    return partitioner.GetPatches();
}

void CtxTextureCommands::PublishPatchWarning() {
    CqvMessagePromptNotifier prompt(CqvString(kPatchWarning), CqvMessagePromptNotifier::kIconInformation,
                                    CqvMessagePromptNotifier::kButtonsOk);
    CqvPublisher::Publish(prompt);
}

// Copies the kernel's committed options onto an extracted texture, so the texture carries the
// settings it was made with. Other texture types and null are ignored, as dynamic_cast turns both
// into null.
void CtxTextureCommands::StoreCommittedSettings(CsgFileTexture* texture) {
    auto* extracted = dynamic_cast<CsgFileTextureExtracted*>(texture);
    if (extracted == nullptr)
        return;
    const CsgTextureExtractionOptions& options = m_kernel.GetCommittedExtractionOptions();
    extracted->SetUseUnfold(options.m_useUnfold);
    extracted->SetUseHiddenObjectsForVisibility(options.m_useHiddenObjectsForVisibility);
    extracted->SetTextureSizeMode(options.m_textureSizeMode);
    extracted->SetCustomSquareSide(options.m_customSquareSide);
}

// Returns false when some face cannot be laid out, either because it has no area or because the
// patch count fails. In that case data may hold sums from earlier objects. Without a database, or
// without a scene for a material, it returns true with both sums at 0.
bool CtxTextureCommands::EstimateTextureExtraction(CtxExtractTextureData& data, CsgMaterial* material) {
    data.faceCount = 0;
    data.estimatedArea = 0;
    CqvDatabase* database = m_kernel.GetDatabase();
    if (database == nullptr)
        return true;
    CqvCollection<CqvShot*> shots;
    // The estimate uses the calibrated shots of the whole database, not the shot ids listed in
    // data.
    CqvMapIterator<CqvShot*> it = database->GetShotIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (it.GetCurrent()->GetCamera().IsCalibrated())
            shots.Add(it.GetCurrent());

    const auto add = [&](CsgMesh* mesh, const CqvCollection<CqvFace*>& faces) {
        // A face of no area has no place in a texture (the caller's message
        // says so), whatever the patch build makes of it.
        for (int f = 0; f < faces.GetCount(); ++f)
            if (!(faces[f]->GetArea() > 0.0))
                return false;
        // The patch's faces counted as its build would make them, without
        // building it: the extraction builds it again anyway.
        const int count = CqvTxUVPatch::CountFaces(&mesh->GetTopoMesh(), faces);
        if (count < 0)
            return false;
        data.faceCount += count;
        // Added in 64 bits, as two large ints could overflow: 2000000000 plus 1000000000 is held
        // at 2147483647.
        const long long pixels = static_cast<long long>(data.estimatedArea) + PixelEstimate(mesh, faces, shots);
        data.estimatedArea = static_cast<int>(std::min<long long>(pixels, 2147483647));
        return true;
    };

    if (material != nullptr) {
        CsgScene* scene = m_kernel.GetScene();
        if (scene == nullptr)
            return true;
        CqvCollection<CsgMesh*> meshes = m_kernel.GetDocumentMeshes(false);
        for (int m = 0; m < meshes.GetCount(); ++m) {
            CqvCollection<CqvFace*> faces;
            CqvEntityList<CqvFace>& all = meshes[m]->GetFaces();
            for (int f = 0; f < all.GetCount(); ++f)
                if (scene->MaterialHasFace(material, all[f]))
                    faces.Add(all[f]);
            // Stops at the first mesh with faces of the material, which is the same mesh that
            // ReExtractTexture extracts for; faces on later meshes are not part of the estimate.
            if (faces.GetCount() > 0)
                return add(meshes[m], faces);
        }
        return true;
    }
    for (int i = 0; i < data.objects.GetCount(); ++i) {
        CsgMesh* mesh = data.objects[i];
        if (mesh == nullptr)
            continue;
        const CqvCollection<CqvFace*> faces = FacesToExtract(mesh, data.selectionMode);
        // An object with nothing to extract has nothing to lay out.
        if (faces.GetCount() == 0)
            continue;
        if (!add(mesh, faces))
            return false;
    }
    return true;
}

// Returns -1 when no shots are given, 1 when the run completed and 0 when it was stopped and
// rolled back. All changes of the run lie in one action group, while the files written, which the
// group does not cover, are tracked in m_runFiles and removed by hand.
std::int32_t CtxTextureCommands::ExtractTexture(CtxExtractTextureData data) {
    if (data.shotIds.empty()) {
        CtxExtractErrorNotifier notifier(kNoShotChosen);
        CqvPublisher::Publish(notifier);
        return -1;
    }
    std::unique_ptr<CtxTextureExtractor> extractor = MakeExtractor();
    extractor->SetData(data);
    // Comes after SetData, so the shots and visibility chosen here are the ones the extractor
    // works with.
    SetExtractorShots(data, *extractor, data.visibility);

    m_kernel.BeginActionGroup(CqvString("Extract Texture"));
    // While this is set, UpdateMesh hands its saves to threads and notes its materials, and each
    // newly written file is listed for a possible rollback.
    m_inRun = true;
    m_runMaterials.clear();
    m_runFiles.clear();
    const bool completed = ExtractObjects(data, *extractor);
    // Must come before m_inRun is cleared, because FinishSave lists a file for the run only while
    // it is set. It must also come before the group is aborted, since the saving threads still use
    // the run's textures.
    FinishSaves();
    m_inRun = false;
    if (completed) {
        m_kernel.EndActionGroup();
        m_runMaterials.clear();
        m_runFiles.clear();
        return 1;
    }
    m_kernel.AbortActionGroup();
    // The aborted group took the run's materials with it; their files go too.
    for (const std::string& path : m_runFiles) {
        // m_runFiles holds only paths that were not already in m_writtenFiles, so a file from
        // before the run is not deleted here.
        if (m_writtenFiles.erase(path) != 0)
            std::remove(path.c_str());
    }
    for (CsgMaterial* material : m_runMaterials) {
        // The material pointer serves purely as a map key and must not be dereferenced, because
        // the abort has already taken the material away.
        const auto found = m_fileNames.find(material);
        if (found == m_fileNames.end())
            continue;
        // Frees the name for later use. If the run had produced Wall_TX.png, the next run can use
        // that name again instead of going on to Wall_TX_2.png.
        m_usedFileNames.erase(found->second.fileName);
        m_fileNames.erase(found);
    }
    m_runMaterials.clear();
    m_runFiles.clear();
    return 0;
}

// Works through the objects until one fails. Mode 4 splits an object into patches and gives each
// its own material; mode 3 treats the selected faces as one set with one material. Returns false
// when an extraction reports -1 or UpdateMesh returns null, which makes ExtractTexture roll back
// the run.
bool CtxTextureCommands::ExtractObjects(CtxExtractTextureData& data, CtxTextureExtractor& extractor) {
    bool go = true;
    for (int i = 0; i < data.objects.GetCount() && go; ++i) {
        data.objects.Seek(i);
        CsgMesh* object = data.objects[i];
        // Clears the previous object's patch before any of the skips below, so it cannot be taken
        // for a patch of this object.
        extractor.ResetPatch();
        if (object == nullptr)
            continue;
        // Done before the faces are partitioned or extracted, so that work on them starts from the
        // object's current matrix.
        CtxTextureExtractor::TakeWorldMatrix(object);
        const CqvCollection<CqvFace*> faces = FacesToExtract(object, data.selectionMode);
        if (faces.GetCount() == 0)
            continue;
        if (data.selectionMode == 4) {
            // The greedy partition grows a trial patch per candidate face:
            // large meshes are split by angle alone.
            const bool byAngle = object->GetFaces().GetCount() >= kAngleOnlyFaceCount || !data.useUnfold;
            FaceLists patches = m_partition ? m_partition(object, byAngle, data.degreesPerTexture)
                                            : PartitionObject(object, byAngle, data.degreesPerTexture);
            if (data.useUnfold) {
                // A patch that no flat map fits (a spiral ramp's turns) would
                // overlap itself or stretch without measure: it is split.
                CtxSimpleMeshPartitioner splitter(object);
                splitter.GetPatches() = patches;
                splitter.SplitUnflattenable();
                patches = splitter.GetPatches();
            }
            // The number of lists after splitting, empty ones included. It is therefore taken
            // after SplitUnflattenable, which can change the number.
            const int count = patches.GetCount();
            PublishStart(static_cast<int>(data.shotIds.size()));
            extractor.SetPartition(object, patches);
            PublishKind(2);
            // Counts the patches really extracted. With an empty list at index 1, the patch at
            // index 2 is announced with index 1.
            int done = 0;
            for (int j = 0; j < count; ++j) {
                if (patches[j].GetCount() == 0)
                    continue;
                PublishPatchBegins(count, done, object->GetName());
                extractor.ResetPatch();
                // Tells the update action where the patch stands in the object: 3 for a lone
                // patch, otherwise 0 for the first, 1 for those between and 2 for the last. Four
                // patches get 0, 1, 1, 2.
                const int position = count == 1 ? 3 : j == 0 ? 0 : j == count - 1 ? 2 : 1;
                // SelectPatch is called here as an argument, but it also makes patch j the current
                // one; the notice needs its face count before the extraction begins.
                PublishExtractionBegins(PatchFaceCount(extractor.SelectPatch(j)), ShotCount(extractor));
                int width = 0, height = 0, status = 0;
                extractor.ExtractPatch(j, width, height, status);
                // A positive status means the patch was laid out with doubts. The user is told and
                // the status is reset to 0, as the test below accepts nothing else.
                if (status > 0) {
                    PublishPatchWarning();
                    status = 0;
                } else if (status == -1) {
                    go = false;
                }
                // UpdateMesh is reached only with a real size and a clean status. A patch of size
                // 0 with status 0 gets no material, but it does not fail the run.
                if (width > 0 && height > 0 && status == 0 &&
                    UpdateMesh(extractor, width, height, object, position, data.saveTextureFile) == nullptr) {
                    go = false;
                    break;
                }
                PublishKind(4);
                ++done;
            }
        } else if (data.selectionMode == 3 && !data.faceModeOff) {
            PublishStart(ShotCount(extractor));
            // The selected faces are not partitioned: they form a single patch, so the notice
            // reports one patch at index 0 and the update uses position 3.
            extractor.SetFaceSet(object, faces);
            PublishKind(2);
            PublishPatchBegins(1, 0, object->GetName());
            PublishExtractionBegins(PatchFaceCount(extractor.GetCurrentPatch()), ShotCount(extractor));
            int width = 0, height = 0, status = 0;
            extractor.ExtractFaceSet(faces, width, height, status);
            if (status > 0) {
                PublishPatchWarning();
                status = 0;
            } else if (status == -1) {
                go = false;
            }
            if (width > 0 && height > 0 && status == 0 &&
                UpdateMesh(extractor, width, height, object, 3, data.saveTextureFile) == nullptr)
                go = false;
            PublishKind(4);
        }
        object->SetGeometryChanged();
    }
    return go;
}

void CtxTextureCommands::SetExtractorShots(const CtxExtractTextureData& data, CtxTextureExtractor& extractor,
                                           CsgVisibilityManager* visibility) {
    CqvDatabase* database = m_kernel.GetDatabase();
    CqvCollection<CqvShot*> shots;
    // Ids that no longer name a shot in the database are skipped. If none is left, SetShots is not
    // called and the extractor keeps the shots it already has.
    if (database != nullptr)
        for (const int id : data.shotIds)
            if (CqvShot* shot = database->GetShot(id))
                shots.Add(shot);
    if (shots.GetCount() > 0)
        extractor.SetShots(shots);
    extractor.SetVisibility(visibility);
}

// Renders the current patch and hangs the result on the object as a new texture and material.
// Returns null when there is no object, when a side is negative or when rendering fails, all
// before anything is added to the document.
CsgTexturableColorMaterial* CtxTextureCommands::UpdateMesh(CtxTextureExtractor& extractor, int width, int height,
                                                           CsgMesh* object, int position, bool save) {
    if (object == nullptr)
        return nullptr;
    // A size of 0 means no new image: rendering then goes into the one the extractor already
    // holds.
    if (width != 0 && height != 0) {
        if (width < 0 || height < 0)
            return nullptr;
        extractor.SetImage(new Image(width, height, true));
    }
    if (extractor.RenderImage() == -1)
        return nullptr;

    auto* texture = new CsgFileTextureExtracted;
    texture->SetShots(extractor.GetShots());
    // The texture takes the rendered image out of the extractor, which can then be given a fresh
    // image for the next patch.
    texture->SetImage(extractor.TakeImage());
    m_kernel.AddObject(texture, false, false);

    auto* material = new CsgTexturableColorMaterial;
    material->SetTexture(texture);
    // An object called Wall gives Wall_TX. The name has to be set before any save, because the
    // file name is built from it.
    CqvString name = object->GetName();
    name += CqvString("_TX");
    material->SetName(name);
    m_kernel.AddObject(material, false, false);
    if (m_inRun)
        m_runMaterials.push_back(material);

    m_kernel.PerformAction(new CtxUpdateMeshAction(object, &extractor, material, position), false);
    // Inside a run the PNG is written on another thread, so the next patch need not wait for it;
    // ExtractTexture collects those writes at its end. Outside a run nobody would collect them, so
    // the file is written at once.
    if (save && m_inRun)
        SaveTextureImageLater(material);
    else if (save)
        SaveTextureImage(material);
    StoreCommittedSettings(texture);
    return material;
}

void CtxTextureCommands::ApplyPatchMapping(CtxTextureExtractor& extractor, CsgTexturableColorMaterial* material) {
    CsgScene* scene = m_kernel.GetScene();
    CqvTxUVPatch* patch = extractor.GetCurrentPatch();
    if (scene == nullptr || patch == nullptr || material == nullptr)
        return;
    // A new face group is made for this patch's mapping, and the patch then writes its coordinates
    // under that group, keeping existing ones if the extractor says so.
    const int group = scene->NewFaceGroupForMaterial(material);
    patch->Apply(group, extractor.GetKeepCoordinates());
}

// Extracts a material's texture again for the first mesh that uses it. One image cannot fit the
// patches of several meshes, so faces elsewhere are first given a copy of the material. Number
// counts from 1 up to count when several materials are done in a row.
void CtxTextureCommands::ReExtractTexture(CsgMaterial* material, const CtxExtractTextureData& data, int number,
                                          int count) {
    CsgScene* scene = m_kernel.GetScene();
    if (material == nullptr || scene == nullptr)
        return;
    CqvCollection<CsgMesh*> meshes = m_kernel.GetDocumentMeshes(false);
    CsgMesh* mesh = nullptr;
    CqvCollection<CqvFace*> faces;
    // Faces of the material on meshes after the first.
    CqvCollection<CqvFace*> others;
    std::vector<CsgMesh*> otherMeshes;
    for (int m = 0; m < meshes.GetCount(); ++m) {
        CqvEntityList<CqvFace>& all = meshes[m]->GetFaces();
        // The list that may grow for this mesh is measured first, so growth shows whether the mesh
        // uses the material. Faces go to the first list until a mesh is found and to the others
        // after that.
        const int before = mesh == nullptr ? faces.GetCount() : others.GetCount();
        for (int f = 0; f < all.GetCount(); ++f)
            if (scene->MaterialHasFace(material, all[f]))
                (mesh == nullptr ? faces : others).Add(all[f]);
        if (mesh == nullptr && faces.GetCount() > before) {
            mesh = meshes[m];
            mesh->SetGeometryChanged();
        } else if (mesh != nullptr && others.GetCount() > before) {
            otherMeshes.push_back(meshes[m]);
        }
    }
    if (mesh == nullptr)
        return;
    CsgFileTexture* texture = FileTextureOf(material);
    if (texture == nullptr)
        return;
    // The other meshes keep the image they show: their faces move to a copy
    // of the material before the image changes.
    if (others.GetCount() > 0)
        if (CsgTexturableColorMaterial* copy = m_kernel.DuplicateMaterial(material))
            m_kernel.PerformAction(new CtxMoveFacesToMaterialAction(copy, otherMeshes, others), false);
    // Writes the image as it now stands and points the texture at that file, before the action
    // below runs.
    SaveTextureImage(material);
    // The same position values as in a run, but counted over materials: for three of them 0, 1, 2,
    // and 3 for a single one.
    const int position = count == 1 ? 3 : number == 1 ? 0 : number == count ? 2 : 1;
    m_kernel.PerformAction(new CtxReExtractTextureAction(texture, material, data, mesh, faces, position), false);
}

// Lays out and renders the faces again and hands the image to the caller. The null returns all
// come before the mapping is applied, so after a failure the faces keep the coordinates that fit
// their old image.
CtxTextureCommands::Image* CtxTextureCommands::ReExtractPatchImage(CsgMaterial* material,
                                                                   const CtxExtractTextureData& data,
                                                                   CsgMesh* mesh,
                                                                   const CqvCollection<CqvFace*>& faces) {
    CsgScene* scene = m_kernel.GetScene();
    if (material == nullptr || mesh == nullptr || scene == nullptr)
        return nullptr;
    std::unique_ptr<CtxTextureExtractor> extractor = MakeExtractor();
    extractor->SetData(data);
    CtxTextureExtractor::TakeWorldMatrix(mesh);
    extractor->ResetPatch();
    SetExtractorShots(data, *extractor, data.visibility);

    PublishStart(ShotCount(*extractor));
    extractor->SetFaceSet(mesh, faces);
    PublishKind(2);
    PublishPatchBegins(0, 0, material->GetName());
    PublishExtractionBegins(PatchFaceCount(extractor->GetCurrentPatch()), ShotCount(*extractor));

    int width = 0, height = 0, status = 0;
    extractor->ExtractFaceSet(faces, width, height, status);
    if (status == -1)
        return nullptr;
    if (status > 0)
        PublishPatchWarning();
    if (width <= 0 || height <= 0)
        return nullptr;
    extractor->SetImage(new Image(width, height, true));
    if (extractor->RenderImage() == -1)
        return nullptr;
    // Applied only after rendering succeeded, as the new coordinates match the new image alone.
    // The caller has to put the returned image on the texture to go with them.
    if (CqvTxUVPatch* patch = extractor->GetCurrentPatch())
        patch->Apply(scene->NewFaceGroupForMaterial(material), extractor->GetKeepCoordinates());
    mesh->SetGeometryChanged();
    StoreCommittedSettings(FileTextureOf(material));
    return extractor->TakeImage();
}

// --- Texture files.

bool CtxTextureCommands::EnsureTextureFolder() {
    // The folder is made once, on first need, and kept in m_textureFolder for later calls. A
    // failure leaves the member empty, so the next call tries again.
    if (!m_textureFolder.empty())
        return true;
    std::string base;
    if (const CqvPreferences* preferences = m_kernel.GetPreferences())
        base = preferences->GetTmpDir().ToCharString();
    if (base.empty())
        base = GetTempFolder().ToCharString();
    if (base.empty())
        return false;
    // mkdtemp needs the six X characters at the very end and overwrites them in place with a
    // unique suffix. That is why it gets a writable buffer and the closing slash is added only
    // afterwards.
    std::string pattern = WithSlash(base) + "tftextures-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return false;
    m_textureFolder = WithSlash(pattern);
    return true;
}

// Returns the same path for a material as long as its name and id stay the same, and an empty
// string for null or when no folder can be made. It settles the name only; no file is written
// here.
CqvString CtxTextureCommands::GetTextureFilePath(CsgMaterial* material) {
    if (material == nullptr || !EnsureTextureFolder())
        return CqvString();
    const std::string materialName = material->GetName().ToCharString();
    // The map is keyed by address, so a hit counts only if the stored name and id still agree with
    // the material.
    auto found = m_fileNames.find(material);
    if (found != m_fileNames.end() &&
        (found->second.materialName != materialName || found->second.materialId != material->GetId())) {
        // Renamed, or another material at a freed one's address: a new
        // name, the old one left to its file.
        m_fileNames.erase(found);
        found = m_fileNames.end();
    }
    if (found == m_fileNames.end()) {
        const std::string safe = SafeFileName(material->GetName());
        std::string candidate = safe;
        // Two materials both named Wall_TX get Wall_TX.png and Wall_TX_2.png. Names given up by a
        // rename stay in m_usedFileNames, so their files are not overwritten.
        for (int n = 2; m_usedFileNames.count(candidate) != 0; ++n)
            candidate = safe + "_" + std::to_string(n);
        m_usedFileNames.insert(candidate);
        found = m_fileNames.emplace(material, FileName{materialName, candidate, material->GetId()}).first;
    }
    return CqvString(m_textureFolder + found->second.fileName + ".png");
}

// Writes the PNG at once on the calling thread. Returns false, with the texture's path as it was,
// when there is no file texture, no path or the write fails.
bool CtxTextureCommands::SaveTextureImage(CsgMaterial* material) {
    CsgFileTexture* texture = FileTextureOf(material);
    if (texture == nullptr)
        return false;
    const CqvString path = GetTextureFilePath(material);
    if (path.IsEmpty())
        return false;
    const CqvString former = texture->GetPath();
    // SaveAsPng is given no path, so the texture must carry the new one before the call; on
    // failure the former path comes back.
    texture->SetPath(path);
    if (!texture->SaveAsPng()) {
        texture->SetPath(former);
        return false;
    }
    const std::string written = path.ToCharString();
    // Only a path written for the first time is listed for the run. A file that is merely written
    // again existed earlier and must survive a rollback.
    if (m_writtenFiles.insert(written).second && m_inRun)
        m_runFiles.push_back(written);
    return true;
}

void CtxTextureCommands::SaveTextureImageLater(CsgMaterial* material) {
    CsgFileTexture* texture = FileTextureOf(material);
    if (texture == nullptr)
        return;
    const CqvString path = GetTextureFilePath(material);
    if (path.IsEmpty())
        return;
    // As many writes at once as the gathering has threads.
    while (!m_pendingSaves.empty() && static_cast<int>(m_pendingSaves.size()) >= AvailableCores(4)) {
        FinishSave(m_pendingSaves.front());
        m_pendingSaves.erase(m_pendingSaves.begin());
    }
    PendingSave pending;
    pending.texture = texture;
    pending.former = texture->GetPath();
    pending.written = path.ToCharString();
    // Set before the thread starts, because the thread reads the texture. The texture must stay
    // alive until FinishSave has taken the result.
    texture->SetPath(path);
    try {
        pending.saved = std::async(std::launch::async, [texture] { return texture->SaveAsPng(); });
    } catch (const std::system_error&) {
        // No thread to be had: written here and now.
        std::promise<bool> now;
        // The result is wrapped in a future as well, so FinishSave treats this save like one done
        // on a thread.
        now.set_value(texture->SaveAsPng());
        pending.saved = now.get_future();
    }
    m_pendingSaves.push_back(std::move(pending));
}

void CtxTextureCommands::FinishSave(PendingSave& pending) {
    // Blocks until the write is done. A future gives its result once, so each pending save must
    // pass through here a single time and then be dropped.
    if (!pending.saved.get()) {
        pending.texture->SetPath(pending.former);
        return;
    }
    if (m_writtenFiles.insert(pending.written).second && m_inRun)
        m_runFiles.push_back(pending.written);
}

// Waits for all outstanding writes in the order they were started, then empties the list so that
// no result is asked for twice.
void CtxTextureCommands::FinishSaves() {
    for (PendingSave& pending : m_pendingSaves)
        FinishSave(pending);
    m_pendingSaves.clear();
}

// Deletes a file only if it is recorded as written here; for any other path it does nothing.
void CtxTextureCommands::ForgetFile(const std::string& path) {
    if (m_writtenFiles.erase(path) != 0)
        std::remove(path.c_str());
}

void CtxTextureCommands::DeleteTextureFile(CsgMaterial* material) {
    if (FileTextureOf(material) == nullptr)
        return;
    // A material never given a path has no file of ours.
    const auto found = m_fileNames.find(material);
    // The id is compared because the address may now belong to a different material. The stored
    // file name is used rather than GetTextureFilePath, which would pick a new name after a rename
    // and miss the file. The entry stays, so a later save gets the same path.
    if (found != m_fileNames.end() && found->second.materialId == material->GetId() && !m_textureFolder.empty())
        ForgetFile(m_textureFolder + found->second.fileName + ".png");
}

// Collects the materials first and deletes afterwards, so the walk over the database is finished
// by then. Materials that have no file name stored are passed over by DeleteTextureFile.
void CtxTextureCommands::DeleteAllTextureFiles() {
    CqvDatabase* database = m_kernel.GetDatabase();
    if (database == nullptr)
        return;
    std::vector<CsgMaterial*> materials;
    CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(it.GetCurrent()))
            materials.push_back(material);
    for (CsgMaterial* material : materials)
        DeleteTextureFile(material);
}

// True for a PNG lying directly in the temporary texture folder or in the project's own texture
// folder. Folders are compared as exact text, so a file in a subfolder does not count.
bool CtxTextureCommands::IsDocumentTextureFile(const CsgFileTexture& texture) {
    const std::string path = texture.GetPath().ToCharString();
    if (!HasPngExtension(path))
        return false;
    const std::string folder = FolderOf(path);
    if (folder.empty())
        return false;
    if (!m_textureFolder.empty() && folder == m_textureFolder)
        return true;
    const CqvKernel* main = m_kernel.GetMainKernel();
    // A document without a name has no project folder, which leaves the temporary folder as the
    // only place that counts.
    if (main == nullptr || main->GetDocumentName().IsEmpty())
        return false;
    const CqvString document = main->GetDocumentName();
    CqvString projectFolder = GetFolderPath(document);
    // A document with the base name house keeps its textures in a folder house_TX beside it.
    projectFolder += GetFileBaseName(document);
    projectFolder += CqvString("_TX");
    return folder == WithSlash(projectFolder.ToCharString());
}
