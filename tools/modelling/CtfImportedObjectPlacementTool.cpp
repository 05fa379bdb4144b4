#include "tools/modelling/CtfImportedObjectPlacementTool.h"

#include "foundation/geometry/CqvMatrix4.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "platform/win/CpfClassRegistry.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/geometry/CqvmlMesh.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/geometry/CqvmlSceneObject.h"
#include "qvml/geometry/CqvmlTransform.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/files/qvProjectQvml.h"
#include "tools/core/tfToolHost.h"

#include <cmath>
#include <vector>

namespace {

using Vect = CqvVect3<double>;

// One scene object as a mesh; null when it has no mesh to read.
std::unique_ptr<CsgMesh> BuildImportedMesh(CqvmlSceneObject& element, CqvDatabase* database) {
    CqvmlMesh* meshElement = element.GetMesh();
    if (meshElement == nullptr)
        return nullptr;
    auto mesh = std::make_unique<CsgMesh>();
    if (!mesh->ImportFromQvml(meshElement, database, 0))
        return nullptr;
    mesh->SetName(CqvString(element.GetName().c_str()));
    // Each component as the file stores it: the setters would move the
    // pivots to keep the object in place, and a scaled object with moved
    // pivots would come in moved.
    if (const CqvmlTransform* xf = element.GetTransform(); xf != nullptr)
        ReadTransform(*xf, *mesh);
    // The imported faces keep no material reference, whatever ids the
    // reader gave the material groups.
    const CqvCollection<int> none;
    for (int i = 0; i < mesh->GetFaceCount(); ++i)
        if (CqvFace* f = mesh->GetFace(i); f != nullptr)
            f->SetMaterialIds(none);
    return mesh;
}

bool Finite(const Vect& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

namespace {

const bool g_CtfImportedObjectPlacementToolRegistered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfImportedObjectPlacementTool>(
        "CtfImportedObjectPlacementTool");

} // namespace

CtfImportedObjectPlacementTool::CtfImportedObjectPlacementTool() {
    (void)g_CtfImportedObjectPlacementToolRegistered;
    m_pointsNeeded = 4;
    ResetPlacement();
}

std::unique_ptr<CsgTransformed> CtfImportedObjectPlacementTool::FromDocument(CqvmlDocument& document) {
    CqvmlProject* project = document.GetProject();
    if (project == nullptr)
        return nullptr;
    std::vector<std::unique_ptr<CsgMesh>> meshes;
    Vect sum;
    for (int i = 0; i < project->GetSceneObjectCount(); ++i) {
        CqvmlSceneObject* element = project->GetSceneObject(i);
        std::unique_ptr<CsgMesh> mesh = element != nullptr ? BuildImportedMesh(*element, nullptr) : nullptr;
        if (mesh == nullptr)
            continue;
        const Vect origin = mesh->LocalToWorld(Vect());
        if (!Finite(origin))
            continue;
        sum = sum + origin;
        meshes.push_back(std::move(mesh));
    }
    if (meshes.empty())
        return nullptr;
    const Vect mean = sum * (1.0 / static_cast<double>(meshes.size()));
    auto merged = std::make_unique<CsgMesh>();
    // Own origin (and so both pivots) at the mean; the vertices stay where
    // the file put them.
    merged->GetTransformParams().SetTranslation(mean);
    CqvCollection<CsgMesh*> sources;
    for (const auto& m : meshes)
        sources.Add(m.get());
    merged->MergeMeshes(sources);
    return merged;
}

std::unique_ptr<CsgTransformed> CtfImportedObjectPlacementTool::LoadObject(CqvString path) {
    CqvmlDocument document;
    CqvmlParser parser;
    // Paths are UTF-8 (with escaped bytes kept) on this platform.
    if (!parser.Parse(std::string(path.ToCharString()), &document))
        return nullptr;
    return FromDocument(document);
}

std::unique_ptr<CsgTransformed> CtfImportedObjectPlacementTool::LoadObjectFromMemory(const char* data,
                                                                                     std::size_t size) {
    CqvmlDocument document;
    CqvmlParser parser;
    if (data == nullptr || !parser.ParseMemory(data, size, &document))
        return nullptr;
    return FromDocument(document);
}

bool CtfImportedObjectPlacementTool::Import(const CqvString* path) {
    std::unique_ptr<CsgTransformed> object = path != nullptr ? LoadObject(*path) : nullptr;
    if (object == nullptr) {
        ResetPlacement();
        UpdateStatus();
        return false;
    }
    BeginPlacement(std::move(object));
    return true;
}

void CtfImportedObjectPlacementTool::BeginPlacement(std::unique_ptr<CsgTransformed> object) {
    if (object == nullptr) {
        // Nothing to place: nothing chosen.
        ResetPlacement();
        UpdateStatus();
        return;
    }
    CsgTransformed& placed = *object;
    CtfCubicObjectPlacementTool::BeginPlacement(std::move(object));
    m_kind = kImported;
    m_startTranslation = placed.GetTransformParams().GetTranslation();
    // The object's extent in its own space, which the box is fitted to.
    auto* mesh = dynamic_cast<CsgMesh*>(&placed);
    CqvEntityList<CqvVertex>& vertices = mesh->GetTopoMesh().Vertices();
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const Vect p(vertices[i]->x, vertices[i]->y, vertices[i]->z);
        if (i == 0)
            m_objectBoxMin = m_objectBoxMax = p;
        m_objectBoxMin = Vect(std::min(m_objectBoxMin.x, p.x), std::min(m_objectBoxMin.y, p.y),
                              std::min(m_objectBoxMin.z, p.z));
        m_objectBoxMax = Vect(std::max(m_objectBoxMax.x, p.x), std::max(m_objectBoxMax.y, p.y),
                              std::max(m_objectBoxMax.z, p.z));
    }
    UpdateStatus();
}

void CtfImportedObjectPlacementTool::FollowBox(const CsgTransformed& box) {
    if (m_objectToPlace == nullptr)
        return;
    // The object's own box mapped onto the box primitive's own unit cube
    // (centred, size 1), then placed as the box is.
    const Vect size = m_objectBoxMax - m_objectBoxMin;
    const Vect centre = (m_objectBoxMax + m_objectBoxMin) * 0.5;
    const double k[3] = {size.x > 1e-10 ? 1.0 / size.x : 1.0, size.y > 1e-10 ? 1.0 / size.y : 1.0,
                         size.z > 1e-10 ? 1.0 / size.z : 1.0};
    CqvMatrix4 fit = CqvMatrix4::Identity;
    fit.a00 = k[0];
    fit.a11 = k[1];
    fit.a22 = k[2];
    fit.a03 = -centre.x * k[0];
    fit.a13 = -centre.y * k[1];
    fit.a23 = -centre.z * k[2];
    const CqvMatrix4 boxMatrix = box.GetTransformParams().GetMatrix();
    // A mirrored box (while a height is negative) has no such placement;
    // the object waits for the next one.
    if (!(Determinant4x4(boxMatrix) > 0.0))
        return;
    CqvMatrix4 m;
    m.SetProduct(fit, boxMatrix);
    m_objectToPlace->GetTransformParams() = CsgTransformParams(m);
    m_objectToPlace->OnPropertyChanged(15000000);
}
