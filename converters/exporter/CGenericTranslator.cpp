/*
 * Turns a QVML document into the indexed tables the format writers read, and looks after the
 * output file they fill. PrepareExport settles the output names, has the scene checked and only
 * then collects it, so a refused document is left unedited. Collecting lists the mesh objects,
 * flattens the hierarchy into nodes and matrices, moves vertices into pivot frames and gives
 * ungrouped faces a default material. A position in a table is the index the queries take, so
 * lists that describe the same things must grow together. On the output side OpenOutput comes
 * first, then FinishOutput, then PublishOutput if publishing is deferred.
 */
#include "converters/exporter/CGenericTranslator.h"

#include "converters/exporter/cvFiles.h"
#include "foundation/files/CqvFileSpec.h"
#include "foundation/files/FileTypeTable.h"
#include "foundation/files/PathUtils.h"
#include "qvml/project/CqvmlBooleanValue.h"
#include "qvml/shots/CqvmlCameraFrame.h"
#include "qvml/shots/CqvmlCameraInfo.h"
#include "qvml/project/CqvmlLocator.h"
#include "qvml/geometry/CqvmlMaterial.h"
#include "qvml/shots/CqvmlShot.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlProject.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sys/stat.h>
#include <unordered_set>

namespace {

// The folder separator of the texture folder name.
const CqvString kTextureFolderSeparator("\\");

// The scene objects of a project, depth-first, parents first.
template <class F> void ForEachSceneObject(CqvmlSceneObject* object, F&& visit) {
    // The same callable is passed down by reference, so what it gathers carries over the whole
    // tree. The recursion goes as deep as the objects are nested.
    visit(object);
    for (int i = 0; i < object->GetSceneObjectCount(); ++i)
        ForEachSceneObject(object->GetSceneObject(i), visit);
}

template <class F> void ForEachSceneObject(CqvmlProject* project, F&& visit) {
    for (int i = 0; i < project->GetSceneObjectCount(); ++i)
        ForEachSceneObject(project->GetSceneObject(i), visit);
}

// Both texts begin with a space because they are appended straight after a name, a number or a
// closing quote.
const char* const kNotFinite = " has a coordinate that is not a finite number";
const char* const kNotFiniteValue = " has a value that is not a finite number";

// A missing transform part, or one whose x, y and z are finite numbers.
template <class T> bool FiniteTriple(const T* part) {
    return !part ||
           (std::isfinite(part->GetX()) && std::isfinite(part->GetY()) && std::isfinite(part->GetZ()));
}

// References in a face count from 1: with 8 vertices, 1 to 8 pass and 0 and 9 fail; with none,
// every reference fails.
bool InRange(int position, int count) {
    return position >= 1 && position <= count;
}

// The visibility flag of a scene object: its last boolean value child named
// "swVisibleTag"; visible when there is none.
bool ReadVisibility(const CqvmlSceneObject* object) {
    bool visible = true;
    for (int i = 0; i < object->GetChildCount(); ++i) {
        // Children of other kinds give null here and are passed over. The loop does not stop at a
        // match, so a later flag overrides an earlier one.
        const auto* value = dynamic_cast<const CqvmlBooleanValue*>(object->GetChild(i));
        if (value && value->GetName() == "swVisibleTag")
            visible = value->GetValue();
    }
    return visible;
}

} // namespace

CGenericTranslator::CGenericTranslator() : m_formatVersion("1.0") {}

CGenericTranslator::~CGenericTranslator() {
    m_meshObjectIndex.clear();
    m_meshObjects.Clear();
    m_nodeIndex.clear();
    m_nodes.Clear();
    m_worldMatrices.Clear();
    m_localMatrices.Clear();
    m_shotIndex.clear();
    m_shots.Clear();
    m_materialIndex.clear();
    m_materials.Clear();
    m_meshObjectVisible.Clear();
}

// With ".zur" wanted, "house.obj" becomes "house.zur"; a path that already ends that way is not
// rebuilt.
void CGenericTranslator::ForceExtension(CqvString& path, const CqvString& ext) {
    CqvString folder, name, extension;
    SplitOutputPath(path, folder, name, extension);
    if (extension != ext)
        path = folder + name + ext;
}

// Folder, name and extension must join back into the path by plain concatenation, since
// ForceExtension and PrepareExport add no separator between them.
void CGenericTranslator::SplitOutputPath(const CqvString& path, CqvString& folder, CqvString& name,
                                         CqvString& extension) {
    CqvString drive, dir;
    SplitPath(path, drive, dir, name, extension);
    folder = drive + dir;
}

void CGenericTranslator::ReplaceChars(std::string& text, const std::string& set, char replacement) {
    // The search goes on behind the character just written, so it ends even when the replacement
    // is itself in the set.
    for (auto pos = text.find_first_of(set); pos != std::string::npos; pos = text.find_first_of(set, pos + 1))
        text[pos] = replacement;
}

bool CGenericTranslator::HasControlCharacter(const std::string& text) {
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
    // negative and pass for control characters.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

std::string CGenericTranslator::OneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    return text;
}

void CGenericTranslator::UnwrapAngle(double reference, double& angle) {
    // Angles that are not numbers, or so far away that stepping by whole
    // turns would take ages or not move them at all, never hang the writer.
    if (!std::isfinite(reference) || !std::isfinite(angle))
        return;
    if (std::fabs(angle - reference) <= HALF_PI)
        return;
    // Beyond 10000 turns the remainder does in one step what the loop would do in many, and also
    // lands within half a turn of the reference.
    if (std::fabs(angle - reference) > 10000 * TWO_PI) {
        angle = reference + std::remainder(angle - reference, TWO_PI);
        return;
    }
    // The body runs at least once. With reference 0, angle 7 becomes about 0.717 and stops; angle
    // 2 goes to about -4.28, which is too far, and comes back to 2.
    do {
        if (reference < angle)
            angle -= TWO_PI;
        else
            angle += TWO_PI;
    } while (std::fabs(angle - reference) > kPi);
}

// Any failure of mkdir gives 1, a missing parent folder included, since only the last folder of
// the path is made.
int CGenericTranslator::CreateFolder(const CqvString& path) {
    // The texture folder is named with a backslash; here it separates folders.
    return ::mkdir(ToSystemPath(path).ToCharString(), 0777) == 0 ? 0 : 1;
}

CqvString CGenericTranslator::ResolveOutputPath(const CqvString& path, bool systemPath) const {
    // The second argument is the reverse of systemPath, so the false given for the folder below
    // marks a system path.
    const CqvFileSpec file(path, !systemPath, kUnknownFileType, kUnknownFileType);
    // The output folder was split off a system path, so it is read as one.
    const CqvFileSpec folder(m_outputDirectory, false, kUnknownFileType, kUnknownFileType);
    return ResolveFileSpec(folder, file).GetSystemPath();
}

CqvString CGenericTranslator::GetTextureFolderPath() const {
    // The texture folder is made from the output path, a system path.
    CqvString folder = ResolveOutputPath(m_textureFolder, true);
    // The empty test must come first, because the last position of an empty string would be -1.
    if (folder.IsEmpty() || !IsPathSeparator(folder.GetAt(folder.GetLength() - 1)))
        folder += CqvString(kSystemSeparator);
    return folder;
}

CqvString CGenericTranslator::TextureExtension(int code) {
    static const char* const kExtensions[] = {".pnm", ".jpg", ".png", ".tga", ".tif", ".ppm", ".pic"};
    // The limits match the seven entries of the table, so a new extension needs the upper one
    // raised too.
    if (code < 0 || code > 6)
        return CqvString(".jpg");
    return CqvString(kExtensions[code]);
}

// The steps depend on each other: the names need the forced extension, the check for a protected
// input needs the final path, and validation needs a project. Collecting comes last because it
// edits the document.
int CGenericTranslator::PrepareExport(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                                      unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                                      int f6) {
    m_document = document;
    m_project = document ? document->GetProject() : nullptr;
    m_feature1 = f1;
    m_feature2 = f2;
    m_feature3 = f3;
    m_feature4 = f4;
    m_feature5 = f5;
    m_textureFormat = f6;
    m_outputPath = outputPath;
    // For an exporter with ".zur", "/out/house.obj" turns into "/out/house.zur" here, and the
    // texture folder below becomes "/out/house_TX\".
    ForceExtension(m_outputPath, DefaultExtension());
    SplitOutputPath(m_outputPath, m_outputDirectory, m_outputName, m_outputExtension);
    m_textureFolder = m_outputDirectory + m_outputName + CqvString("_TX") + kTextureFolderSeparator;
    m_sceneError.clear();
    // The group index is kept for one mesh at a time, and collecting may add groups to that mesh
    // or change their materials, so the kept index is dropped.
    m_groupIndexMesh = nullptr;
    // Never over the file being converted (nor a library it read).
    if (cvFiles::IsProtectedInput(std::string(m_outputPath.ToCharString()))) {
        m_sceneError = "the output \"" + cvFiles::Shown(m_outputPath.ToCharString()) +
                       "\" is a file this run reads; it is not written over";
        return 1;
    }
    if (!m_project) {
        m_sceneError = "the document holds no project";
        return 1;
    }
    if (!ValidateScene())
        return 1;
    CollectScene();
    return 0;
}

// The translator owns the file object, which lets FinishOutput and PublishOutput reach it later.
// Another call replaces it, and references from the earlier call are then no longer valid.
CqvAtomicTextFile& CGenericTranslator::OpenOutput() {
    m_output = std::make_unique<CqvAtomicTextFile>(std::string(m_outputPath.ToCharString()));
    return *m_output;
}

// Without a file opened before, the result is 1 and no reason is added. Otherwise the file's own
// error is kept only if nothing was noted earlier, so the first cause is the one shown.
int CGenericTranslator::FinishOutput() {
    if (!m_output)
        return 1;
    const bool done = m_deferredPublish ? m_output->Close() : m_output->Commit();
    if (!done && m_sceneError.empty())
        m_sceneError = cvFiles::Shown(m_output->GetError());
    return done ? 0 : 1;
}

bool CGenericTranslator::PublishOutput(bool keepOld) {
    // The condition also holds when no file was opened, which is why the pointer is tested again
    // before its error is read.
    if (!m_output || !m_output->Publish(keepOld)) {
        if (m_output && m_sceneError.empty())
            m_sceneError = cvFiles::Shown(m_output->GetError());
        return false;
    }
    return true;
}

// Needs m_project set and m_sceneError empty on entry. The loops over the project's lists also
// stop once m_sceneError has text, so the first problem found decides the message.
bool CGenericTranslator::ValidateScene() {
    // Every camera query reads the shot's first camera frame.
    for (int s = 0; s < m_project->GetShotCount() && m_sceneError.empty(); ++s)
        if (m_project->GetShot(s)->GetCameraFrameCount() == 0)
            m_sceneError =
                "shot \"" + cvFiles::Shown(m_project->GetShot(s)->GetName()) + "\" has no camera frame";
    // Cameras, film backs, locators and opacities reach the writers as the
    // mesh values do: a value that is no finite number is refused as they are.
    const auto frameFinite = [](const CqvmlCameraFrame* f) {
        // Translation and rotation may be missing from a frame and then pass, while the plain
        // numbers are tested in every frame.
        return std::isfinite(f->GetFovx()) && std::isfinite(f->GetRd()) && std::isfinite(f->GetHd()) &&
               std::isfinite(f->GetPr()) && std::isfinite(f->GetPpx()) && std::isfinite(f->GetPpy()) &&
               FiniteTriple(f->GetTranslation()) && FiniteTriple(f->GetRotation());
    };
    for (int s = 0; s < m_project->GetShotCount() && m_sceneError.empty(); ++s) {
        const CqvmlShot* shot = m_project->GetShot(s);
        for (int k = 0; k < shot->GetCameraFrameCount() && m_sceneError.empty(); ++k)
            if (!frameFinite(shot->GetCameraFrame(k)))
                m_sceneError = "camera of shot \"" + cvFiles::Shown(shot->GetName()) + "\"" + kNotFiniteValue;
    }
    for (int c = 0; c < m_project->GetCameraFrameCount() && m_sceneError.empty(); ++c)
        if (!frameFinite(m_project->GetCameraFrame(c)))
            m_sceneError = "camera \"" + cvFiles::Shown(m_project->GetCameraFrame(c)->GetName()) + "\"" + kNotFiniteValue;
    for (int c = 0; c < m_project->GetCameraInfoCount() && m_sceneError.empty(); ++c) {
        const CqvmlCameraInfo* info = m_project->GetCameraInfo(c);
        // This loop runs through all values of the camera, so the empty test inside it keeps the
        // message from being built again.
        for (const double v : {info->GetFbw(), info->GetFbh(), info->GetFovx(), info->GetRd(), info->GetHd(),
                               info->GetPpx(), info->GetPpy(), info->GetA()})
            if (!std::isfinite(v) && m_sceneError.empty())
                m_sceneError = "film back of camera \"" + cvFiles::Shown(info->GetName()) + "\"" + kNotFiniteValue;
    }
    for (int l = 0; l < m_project->GetLocatorCount() && m_sceneError.empty(); ++l)
        if (!FiniteTriple(m_project->GetLocator(l)->GetPosition()))
            m_sceneError = "locator \"" + cvFiles::Shown(m_project->GetLocator(l)->GetName()) + "\"" + kNotFiniteValue;
    for (int m = 0; m < m_project->GetMaterialCount() && m_sceneError.empty(); ++m)
        if (!std::isfinite(m_project->GetMaterial(m)->GetAlpha()))
            m_sceneError =
                "opacity of material \"" + cvFiles::Shown(m_project->GetMaterial(m)->GetName()) + "\"" + kNotFiniteValue;
    // The walk cannot be broken off, so the callback itself tests m_sceneError and does nothing
    // more after the first problem.
    ForEachSceneObject(m_project, [&](CqvmlSceneObject* object) {
        if (const CqvmlTransform* xf = object->GetTransform(); xf && m_sceneError.empty()) {
            // Each part is tested once and paired with its name, so the message can say which part
            // is bad; with several, the first in this order is named.
            const struct {
                const char* name;
                bool finite;
            } parts[] = {{"translation", FiniteTriple(xf->GetTranslation())},
                         {"rotation", FiniteTriple(xf->GetRotation())},
                         {"scaling", FiniteTriple(xf->GetScaling())},
                         {"rotation pivot", FiniteTriple(xf->GetRotationPivot())},
                         {"rotation compensation", FiniteTriple(xf->GetRotationCompensation())},
                         {"rotation axis", FiniteTriple(xf->GetRotationAxis())},
                         {"scaling pivot", FiniteTriple(xf->GetScalingPivot())},
                         {"scaling compensation", FiniteTriple(xf->GetScalingCompensation())}};
            for (const auto& part : parts)
                if (!part.finite && m_sceneError.empty())
                    m_sceneError = "transform of \"" + cvFiles::Shown(object->GetName()) + "\": the " +
                                   part.name + kNotFinite;
        }
        const CqvmlMesh* mesh = object->GetMesh();
        if (!mesh || !m_sceneError.empty())
            return;
        // Built once per mesh, since every message below begins with it. The numbers added to it
        // count from 1, as references in a face do.
        const std::string where = "mesh of \"" + cvFiles::Shown(object->GetName()) + "\": ";
        // Numbers that are not finite (1e400, inf, nan, or text that is no
        // number) would reach every writer's output as "nan" or "inf".
        auto finite = [](std::initializer_list<double> values) {
            for (const double v : values)
                if (!std::isfinite(v))
                    return false;
            return true;
        };
        for (int i = 0; i < mesh->GetVertexCount() && m_sceneError.empty(); ++i) {
            const CqvmlVertex* v = mesh->GetVertex(i);
            if (!finite({v->GetX(), v->GetY(), v->GetZ()}))
                m_sceneError = where + "vertex " + std::to_string(i + 1) + kNotFinite;
        }
        for (int i = 0; i < mesh->GetNormalCount() && m_sceneError.empty(); ++i) {
            const CqvmlNormal* n = mesh->GetNormal(i);
            if (!finite({n->GetX(), n->GetY(), n->GetZ()}))
                m_sceneError = where + "normal " + std::to_string(i + 1) + kNotFinite;
        }
        for (int i = 0; i < mesh->GetTextureCoordinateCount() && m_sceneError.empty(); ++i) {
            const CqvmlTextureCoordinate* t = mesh->GetTextureCoordinate(i);
            if (!finite({t->GetU(), t->GetV()}))
                m_sceneError = where + "texture coordinate " + std::to_string(i + 1) + kNotFinite;
        }
        for (int f = 0; f < mesh->GetFaceCount() && m_sceneError.empty(); ++f) {
            const CqvmlFace* face = mesh->GetFace(f);
            // The three loops of a face run to their end, so a face with several bad references is
            // reported for the last one found.
            for (int k = 0; k < face->GetVertexCount(); ++k)
                if (!InRange(face->GetVertex(k), mesh->GetVertexCount()))
                    m_sceneError = where + "face " + std::to_string(f + 1) + " names a missing vertex";
            for (int k = 0; k < face->GetNormalCount(); ++k)
                if (!InRange(face->GetNormal(k), mesh->GetNormalCount()))
                    m_sceneError = where + "face " + std::to_string(f + 1) + " names a missing normal";
            for (int k = 0; k < face->GetTextureCoordinateCount(); ++k)
                if (!InRange(face->GetTextureCoordinate(k), mesh->GetTextureCoordinateCount()))
                    m_sceneError =
                        where + "face " + std::to_string(f + 1) + " names a missing texture coordinate";
        }
    });
    return m_sceneError.empty();
}

// The order of the steps counts: object and node lists must be complete before their index maps
// are built, materials are found by way of the mesh objects, and visibility is read per finished
// object list.
void CGenericTranslator::CollectScene() {
    // Top-level meshes enter the list before any nested one, so object order differs from node
    // order. With roots A and C and a child B of A, all with meshes, the objects are A, C, B and
    // the nodes are root, A, B, C.
    for (int i = 0; i < m_project->GetSceneObjectCount(); ++i) {
        CqvmlSceneObject* object = m_project->GetSceneObject(i);
        if (HasMesh(object))
            m_meshObjects.Add(object);
    }
    // Entry 0 of the three node lists stands for the root, with identity matrices and a null
    // object. It goes in first so that FlattenObjects numbers real objects from 1.
    m_localMatrices.Add(cv44::Identity());
    m_worldMatrices.Add(cv44::Identity());
    m_nodes.Add(nullptr);
    for (int i = 0; i < m_project->GetSceneObjectCount(); ++i) {
        CqvmlSceneObject* object = m_project->GetSceneObject(i);
        GatherMeshObjects(object);
        // Top-level objects have no parent, so both the parent's pivot part and its world matrix
        // start as identity.
        FlattenObjects(object, cv44::Identity(), cv44::Identity());
    }
    for (int i = 0; i < m_meshObjects.GetCount(); ++i)
        m_meshObjectIndex[m_meshObjects[i]] = static_cast<unsigned>(i);
    // The null root is a key here as well and maps to node 0.
    for (int i = 0; i < m_nodes.GetCount(); ++i)
        m_nodeIndex[m_nodes[i]] = static_cast<unsigned>(i);

    for (int i = 0; i < m_project->GetShotCount(); ++i) {
        m_shotIndex[m_project->GetShot(i)] = static_cast<unsigned>(i);
        m_shots.Add(m_project->GetShot(i));
    }

    // Has to run before the scan below, because it may add the default material and point groups
    // to it.
    CollectMaterials();

    // The materials in use, in the project's order, so that every run writes
    // them in the same order.
    std::unordered_set<const CqvmlMaterial*> used;
    // The set only answers whether a material was met before; the vector keeps the order. Walking
    // a set of pointers instead could give another order on each run.
    std::vector<CqvmlMaterial*> appearance;
    for (int o = 0; o < m_meshObjects.GetCount(); ++o) {
        const CqvmlMesh* mesh = m_meshObjects[o]->GetMesh();
        for (int g = 0; g < mesh->GetMaterialGroupCount(); ++g) {
            CqvmlMaterial* material = GetGroupMaterial(mesh->GetMaterialGroup(g));
            if (material && used.insert(material).second)
                appearance.push_back(material);
        }
    }
    std::unordered_set<const CqvmlMaterial*> placed;
    // Skips materials that no group uses and those already placed. The index is the count before
    // adding, which is the position the material then takes.
    auto place = [&](CqvmlMaterial* material) {
        if (used.count(material) && placed.insert(material).second) {
            m_materialIndex[material] = static_cast<unsigned>(m_materials.GetCount());
            m_materials.Add(material);
        }
    };
    // If the project holds materials 1, 2 and 3 and the groups use 3 and then 1, the list becomes
    // 1, 3 with indices 0 and 1.
    for (int i = 0; i < m_project->GetMaterialCount(); ++i)
        place(m_project->GetMaterial(i));
    // Catches used materials that the project's own list did not give, in the order the groups met
    // them.
    for (CqvmlMaterial* material : appearance)
        place(material);

    for (int o = 0; o < m_meshObjects.GetCount(); ++o)
        m_meshObjectVisible.Add(ReadVisibility(m_meshObjects[o]));
}

// The object itself is left to the caller. Direct children with a mesh are added before going
// deeper, which keeps siblings next to each other in the list.
void CGenericTranslator::GatherMeshObjects(CqvmlSceneObject* object) {
    for (int i = 0; i < object->GetSceneObjectCount(); ++i)
        if (HasMesh(object->GetSceneObject(i)))
            m_meshObjects.Add(object->GetSceneObject(i));
    for (int i = 0; i < object->GetSceneObjectCount(); ++i)
        GatherMeshObjects(object->GetSceneObject(i));
}

// Moves an object's pivot frame into its matrix without moving its points in the world. F goes
// from the pivot frame to object space and G is its inverse: vertices are multiplied by G and the
// matrix by F, so the two cancel. Since the parent's world matrix then holds the parent's F,
// children get the parent's G to take it out again. With a rotation pivot of (2, 0, 0) and no
// other transform, a vertex at x = 5 is stored as 3, the matrix shifts by 2, and the world
// position stays 5.
void CGenericTranslator::FlattenObjects(CqvmlSceneObject* object, CqvMatrix44 parentPivot,
                                        CqvMatrix44 parentWorld) {
    using namespace cv44;
    // An object without a transform keeps these identities: its vertices do not change and its
    // local matrix is just the parent's pivot part.
    CqvMatrix44 L = Identity();
    CqvMatrix44 F = Identity();
    CqvMatrix44 G = Identity();
    if (const CqvmlTransform* xf = object->GetTransform()) {
        ComposeTransform(L, xf);
        CqvMatrix44 RA = Identity(), RAinv = Identity(), RP = Identity(), RPinv = Identity();
        if (const auto* ra = xf->GetRotationAxis()) {
            // The document holds the axis angles in degrees, while the rotation functions are
            // given radians.
            const double x = DegreesToRadians(ra->GetX()), y = DegreesToRadians(ra->GetY()),
                         z = DegreesToRadians(ra->GetZ());
            RA = RotationZYX(x, y, z);
            RAinv = InverseRotationZYX(x, y, z);
        }
        if (const auto* rp = xf->GetRotationPivot()) {
            RP = Translation(rp->GetX(), rp->GetY(), rp->GetZ());
            RPinv = Translation(-rp->GetX(), -rp->GetY(), -rp->GetZ());
        }
        F = Multiply(RP, RA);
        G = Multiply(RAinv, RPinv);
    }
    // The new coordinates overwrite the document's own, so from here on the vertices are right
    // only together with the matrices built below.
    if (CqvmlMesh* mesh = object->GetMesh()) {
        for (int i = 0; i < mesh->GetVertexCount(); ++i) {
            CqvmlVertex* vertex = mesh->GetVertex(i);
            const CqvVect3<double> p = TransformPoint(G, {vertex->GetX(), vertex->GetY(), vertex->GetZ()});
            vertex->SetX(p.x);
            vertex->SetY(p.y);
            vertex->SetZ(p.z);
        }
    }
    // Each object adds one node and one matrix of each kind before its children are visited; that
    // keeps the three lists aligned and parents ahead of their children.
    m_nodes.Add(object);
    const CqvMatrix44 local = Multiply(parentPivot, Multiply(L, F));
    const CqvMatrix44 world = Multiply(parentWorld, local);
    m_localMatrices.Add(local);
    m_worldMatrices.Add(world);
    for (int i = 0; i < object->GetSceneObjectCount(); ++i)
        FlattenObjects(object->GetSceneObject(i), G, world);
}

// Leaves each face of the collected meshes in at least one material group. It changes only what
// lacks a material, so a fully assigned document gains nothing.
void CGenericTranslator::CollectMaterials() {
    // One above the highest id in use, so the default material cannot collide: ids 1 and 4 give 5,
    // and a project without materials gives 1.
    int newId = 1;
    for (int i = 0; i < m_project->GetMaterialCount(); ++i)
        newId = std::max(newId, m_project->GetMaterial(i)->GetId() + 1);
    CqvmlMaterial* fallback = nullptr;
    // Made on first need and then shared by all meshes, so at most one default material is added
    // in a call.
    auto defaultMaterial = [&] {
        if (!fallback) {
            fallback = m_project->AddMaterial();
            fallback->SetId(newId);
            fallback->SetName("Default Material");
            CqvmlColor* color = fallback->AddColor();
            color->SetR(128);
            color->SetG(128);
            color->SetB(128);
            m_document->RegisterElement(static_cast<std::uint32_t>(newId), fallback);
        }
    };
    for (int o = 0; o < m_meshObjects.GetCount(); ++o) {
        CqvmlMesh* mesh = m_meshObjects[o]->GetMesh();
        // Holds face numbers, counted from 1. A face listed twice counts once, and a number beyond
        // the mesh's faces is never asked for below.
        std::set<int> listed;
        for (int g = 0; g < mesh->GetMaterialGroupCount(); ++g) {
            CqvmlMaterialGroup* group = mesh->GetMaterialGroup(g);
            // A group whose material does not exist takes the default material.
            if (!GetGroupMaterial(group)) {
                // The group keeps its faces and only changes its material, so these faces still
                // count as listed.
                defaultMaterial();
                group->SetMaterialId(newId);
            }
            for (int k = 0; k < group->GetFaceCount(); ++k)
                listed.insert(group->GetFace(k));
        }
        CqvmlMaterialGroup* defaultGroup = nullptr;
        // With 5 faces of which 1, 2 and 4 are listed, one new group receives 3 and 5. A mesh with
        // no groups gets one that holds all its faces.
        for (int k = 1; k <= mesh->GetFaceCount(); ++k) {
            if (listed.count(k))
                continue;
            defaultMaterial();
            // Unlike the material, this group belongs to a single mesh, and it is not made when
            // every face is listed.
            if (!defaultGroup) {
                defaultGroup = mesh->AddMaterialGroup();
                defaultGroup->SetMaterialId(newId);
            }
            defaultGroup->AddFace(k);
        }
    }
}
