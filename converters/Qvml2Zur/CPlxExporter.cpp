#include "converters/Qvml2Zur/CPlxExporter.h"

#include "converters/exporter/cvFiles.h"
#include "converters/zurclient/CPlxMgrHolder.h"
#include "converters/zurclient/CSimpleFeedback.h"
#include "qvml/geometry/CqvmlColor.h"
#include "qvml/geometry/CqvmlFace.h"
#include "qvml/geometry/CqvmlMaterial.h"
#include "qvml/geometry/CqvmlVertex.h"

#include <stdexcept>
#include <string>

using namespace AvZur;

namespace {

CPlxColor Color(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    CPlxColor color;
    color[1] = r;
    color[2] = g;
    color[3] = b;
    return color;
}

template <class T>
T* Append(CPlxObjectList<T>* list)
{
    T* element = list ? list->newZurObject(-1) : nullptr;
    if (!element)
        throw std::runtime_error("Unable to add to the scene");
    return element;
}

} // namespace

int CPlxExporter::ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                                 unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5, int f6)
{
    if (PrepareExport(document, outputPath, f1, f2, f3, f4, f5, f6) != 0)
        return 1;
    try {
        CSimpleFeedback feedback;
        CPlxMgrHolder holder(&feedback, nullptr);
        // The path as the caller gave it: the library's container keeps its
        // own name.
        const std::string path(outputPath.ToCharString());
        // The extension forced above may differ from the name written.
        if (cvFiles::IsProtectedInput(path)) {
            SetFailure("the output \"" + cvFiles::Shown(path) + "\" is a file this run reads; it is not written over");
            return 1;
        }
        BuildScene(*holder.GetMgr());
        holder.WriteFile(path.c_str());
    } catch (const std::exception& failure) {
        SetFailure(failure.what());
        return 1;
    }
    return 0;
}

void CPlxExporter::BuildScene(CPlxMgr& manager)
{
    CBackground* background = manager.GetBackground();
    background->setKind(0);
    const CPlxColor black;
    background->setColor(&black);
    m_zurMaterial.assign(static_cast<std::size_t>(m_materials.GetCount()), -1);
    if (m_feature1)
        WriteGeometry(manager, m_feature2 != 0);
    // Cameras (switch 4) write no view.
    CLight* light = Append(manager.GetLights());
    light->setName("L1");
    light->setColour(Color(255, 255, 255));
    light->setPosition(Vector3D{});
    light->setOn(true);
    light->setKind(0);
    light->setPower(2.0);
}

void CPlxExporter::WriteMaterials(CPlxMgr& manager)
{
    CPlxObjectList<CPlxProperty>* list = manager.GetMaterials();
    for (int i = 0; i < GetObjectCount(); ++i) {
        const CqvCollection<CqvmlMaterial*> materials = GetObjectMaterials(i);
        const CqvCollection<unsigned int> indices = GetObjectMaterialIndices(i);
        for (int k = 0; k < materials.GetCount() && k < indices.GetCount(); ++k) {
            const unsigned int m = indices[k];
            if (m >= m_zurMaterial.size() || m_zurMaterial[m] >= 0)
                continue;
            const CqvmlMaterial* material = materials[k];
            CPlxProperty* property = Append(list);
            property->setName(material ? material->GetName().c_str() : "");
            property->setOptionB(true);
            CPlxColor color = Color(100, 100, 100);
            if (IsMaterialColored(static_cast<int>(m)) && material && material->GetColor()) {
                const CqvmlColor* c = material->GetColor();
                color = Color(c->GetR(), c->GetG(), c->GetB());
            }
            property->setColorA(color);
            property->setColorB(color);
            property->setValueA(100.0);
            m_zurMaterial[m] = list->GetCount() - 1;
        }
    }
}

void CPlxExporter::WriteGeometry(CPlxMgr& manager, bool withMaterials)
{
    if (withMaterials)
        WriteMaterials(manager);
    CPlxObjectList<Vector3D>* points = manager.GetPoints();
    CPlxObjectList<CPlxPolygon>* polygons = manager.GetPolygons();
    int offset = 0;
    for (int i = 0; i < GetObjectCount(); ++i) {
        const CqvCollection<CqvmlVertex*> vertices = GetVertices(i);
        const CqvMatrix44 m = GetWorldMatrix(i);
        for (int k = 0; k < vertices.GetCount(); ++k) {
            const double x = vertices[k]->GetX(), y = vertices[k]->GetY(), z = vertices[k]->GetZ();
            Vector3D* point = Append(points);
            point->x = m(0, 0) * x + m(0, 1) * y + m(0, 2) * z + m(0, 3);
            point->y = m(1, 0) * x + m(1, 1) * y + m(1, 2) * z + m(1, 3);
            // The scene's z axis points the other way.
            point->z = -(m(2, 0) * x + m(2, 1) * y + m(2, 2) * z + m(2, 3));
        }
        const CqvCollection<unsigned int> indices = GetObjectMaterialIndices(i);
        for (int k = 0; k < indices.GetCount(); ++k) {
            const unsigned int material = indices[k];
            const CqvCollection<CqvmlFace*> faces = GetMaterialFaces(i, static_cast<int>(material));
            for (int f = 0; f < faces.GetCount(); ++f) {
                CPlxPolygon* polygon = Append(polygons);
                if (withMaterials && material < m_zurMaterial.size() && m_zurMaterial[material] >= 0)
                    polygon->setPropertyIndex(m_zurMaterial[material]);
                CIndexList* corners = polygon->getPointIndices();
                for (int c = 0; c < faces[f]->GetVertexCount(); ++c) {
                    const int vertex = faces[f]->GetVertex(c);
                    if (vertex < 1 || vertex > vertices.GetCount())
                        throw std::runtime_error("A face names a vertex outside its mesh");
                    std::int32_t* index = corners ? corners->newZurObject(-1) : nullptr;
                    if (!index)
                        throw std::runtime_error("Unable to add to the scene");
                    *index = vertex - 1 + offset;
                }
            }
        }
        offset += GetVertexCount(i);
    }
}
