#include "converters/fuzz/QvmlIndexCheck.h"

#include "qvml/project/CqvmlDocument.h"
#include "qvml/geometry/CqvmlFace.h"
#include "qvml/geometry/CqvmlMaterial.h"
#include "qvml/geometry/CqvmlMaterialGroup.h"
#include "qvml/geometry/CqvmlMesh.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/geometry/CqvmlSceneObject.h"

#include <set>

namespace {

bool MeshIndicesNameElements(const std::set<int>& materials, const CqvmlSceneObject& object) {
    if (const CqvmlMesh* mesh = object.GetMesh()) {
        for (int f = 0; f < mesh->GetFaceCount(); ++f) {
            const CqvmlFace* face = mesh->GetFace(f);
            for (int k = 0; k < face->GetVertexCount(); ++k)
                if (face->GetVertex(k) < 1 || face->GetVertex(k) > mesh->GetVertexCount())
                    return false;
            for (int k = 0; k < face->GetTextureCoordinateCount(); ++k)
                if (face->GetTextureCoordinate(k) < 1 ||
                    face->GetTextureCoordinate(k) > mesh->GetTextureCoordinateCount())
                    return false;
        }
        for (int g = 0; g < mesh->GetMaterialGroupCount(); ++g) {
            const CqvmlMaterialGroup* group = mesh->GetMaterialGroup(g);
            if (!materials.count(group->GetMaterialId()))
                return false;
            for (int k = 0; k < group->GetFaceCount(); ++k)
                if (group->GetFace(k) < 1 || group->GetFace(k) > mesh->GetFaceCount())
                    return false;
        }
    }
    for (int c = 0; c < object.GetSceneObjectCount(); ++c)
        if (!MeshIndicesNameElements(materials, *object.GetSceneObject(c)))
            return false;
    return true;
}

} // namespace

bool qvmlIndicesNameElements(const CqvmlDocument& document) {
    const CqvmlProject* project = document.GetProject();
    if (!project)
        return false;
    // The project's own list: a document built in memory indexes no ids.
    std::set<int> materials;
    for (int m = 0; m < project->GetMaterialCount(); ++m)
        materials.insert(project->GetMaterial(m)->GetId());
    for (int o = 0; o < project->GetSceneObjectCount(); ++o)
        if (!MeshIndicesNameElements(materials, *project->GetSceneObject(o)))
            return false;
    return true;
}
