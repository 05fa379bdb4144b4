/*
 * Reads a scene file through the library's manager and copies it into a new project of the given
 * document in one pass: materials, then points, then polygons. Polygons come last because each is
 * checked against the material and point counts taken before. List positions start at 0 in the
 * scene and at 1 in the document, so ids and references gain one on the way. A scene problem found
 * here is thrown as an exception, which ends the copy, leaves its text in m_failure and turns the
 * result into 1.
 */
#include "converters/Zur2Qvml/CPlxSceneConverter.h"

#include "converters/zurclient/CPlxMgrHolder.h"
#include "converters/zurclient/CSimpleFeedback.h"
#include "qvml/geometry/CqvmlColor.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/geometry/CqvmlFace.h"
#include "qvml/geometry/CqvmlMaterial.h"
#include "qvml/geometry/CqvmlMaterialGroup.h"
#include "qvml/geometry/CqvmlMesh.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/geometry/CqvmlSceneObject.h"
#include "qvml/geometry/CqvmlVertex.h"

#include <stdexcept>
#include <unordered_map>

using namespace AvZur;

int CPlxSceneConverter::Convert(CqvmlDocument* document, const CqvString& path)
{
    // Emptied first, so that a converter used again does not give the reason of an earlier run.
    m_failure.clear();
    try {
        if (!document)
            throw std::runtime_error("No document to fill");
        // The project is added before the file is read, so a failed read leaves it in the
        // document, partly filled.
        m_project = document->NewProject();
        m_project->SetApplication("Zur2Qvml");
        m_object = m_project->AddSceneObject();
        m_object->AddMesh();
        CqvmlMesh* mesh = m_object->GetMesh();

        CSimpleFeedback feedback;
        // The feedback object is declared before the holder that points to it, so it is destroyed
        // after the holder.
        CPlxMgrHolder holder(&feedback, nullptr);
        const std::string input(path.ToCharString());
        holder.ReadFile(input.c_str());
        CPlxMgr& manager = *holder.GetMgr();
        CPlxObjectList<CPlxProperty>* materials = manager.GetMaterials();
        CPlxObjectList<CCamera>* views = manager.GetViews();
        CPlxObjectList<CLight>* lights = manager.GetLights();
        CPlxObjectList<Vector3D>* points = manager.GetPoints();
        CPlxObjectList<CPlxPolygon>* polygons = manager.GetPolygons();

        (void)views->GetCount();
        for (int l = 0; l < lights->GetCount(); ++l)
            (void)lights->getZurObject(l);

        const int materialCount = materials->GetCount();
        for (int a = 0; a < materialCount; ++a) {
            CPlxProperty* property = materials->getZurObject(a);
            if (!property)
                throw std::runtime_error("A material of the scene cannot be read");
            const CPlxColor color = property->getColorA();
            CqvmlMaterial* material = m_project->AddMaterial();
            // Scene material 0 gets id 1; the groups below name materials by the same shift.
            material->SetId(a + 1);
            material->SetName(property->getName() ? property->getName() : "");
            CqvmlColor* qvmlColor = material->AddColor();
            // Component 0 of the colour is not red: components 1 to 3 are red, green and blue, and
            // component 0 goes into the alpha below.
            qvmlColor->SetR(color[1]);
            qvmlColor->SetG(color[2]);
            qvmlColor->SetB(color[3]);
            // The factor is 1/255 and component 0 counts as transparency: 0 gives alpha 1, 51
            // gives 0.8 and 255 gives 0 within rounding.
            material->SetAlpha(1 - color[0] * 0.00392156862745098);
        }

        const int pointCount = points->GetCount();
        for (int p = 0; p < pointCount; ++p) {
            const Vector3D* point = points->getZurObject(p);
            if (!point)
                throw std::runtime_error("A point of the scene cannot be read");
            CqvmlVertex* vertex = mesh->AddVertex();
            vertex->SetX(point->x);
            vertex->SetY(point->y);
            vertex->SetZ(-point->z);
        }

        // One group per material, faces in polygon order.
        std::unordered_map<int, CqvmlMaterialGroup*> groups;
        for (int i = 0; i < polygons->GetCount(); ++i) {
            CPlxPolygon* polygon = polygons->getZurObject(i);
            if (!polygon)
                throw std::runtime_error("A polygon of the scene cannot be read");
            CIndexList* corners = polygon->getPointIndices();
            CqvmlFace* face = mesh->AddFace();
            // A polygon without a corner list still keeps its empty face, because face numbers
            // must follow polygon numbers.
            for (int c = 0; corners && c < corners->getCount(); ++c) {
                const std::int32_t* entry = corners->getZurObject(c);
                // Entries count from 0: with 8 points, 0 to 7 pass and are stored as 1 to 8, while
                // 8 ends the conversion.
                if (!entry || *entry < 0 || *entry >= pointCount)
                    throw std::runtime_error("Polygon " + std::to_string(i + 1) +
                                             " names a point the scene does not have");
                face->AddVertex(*entry + 1);
            }
            const int property = polygon->getPropertyIndex();
            // A polygon without a valid material is no failure; its face stays in the mesh,
            // outside every group.
            if (property < 0 || property >= materialCount)
                continue;
            // The reference points into the map, so assigning to it below stores the new group. If
            // polygons 0 and 2 use property 1, one group with material id 2 lists faces 1 and 3.
            CqvmlMaterialGroup*& group = groups[property];
            if (!group) {
                group = mesh->AddMaterialGroup();
                group->SetMaterialId(property + 1);
            }
            group->AddFace(i + 1);
        }
    } catch (const std::exception& failure) {
        m_failure = failure.what();
        return 1;
    }
    return 0;
}
