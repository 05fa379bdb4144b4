// Builds a QVML document from the model space of a CAD drawing (ASCII DXF):
// polyface meshes, polygon meshes, closed polylines and 3D faces become mesh
// geometry, dimensions rulers, points locators, and ACIS solids, bodies and
// regions the vertices of their topology (a face of one loop also a mesh
// face). Everything else is reported on standard error and skipped. A trace
// of what is read goes to standard output.
#pragma once

#include "converters/importer/CqvMeshParsed.h"
#include "foundation/text/CqvString.h"
#include "platform/dwg/CpfDxfDrawing.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CqvmlDocument;
class CqvmlProject;
class CqvmlSceneObject;

class CDwgImporter : public CqvMeshParsed {
public:
    CDwgImporter() = default;
    ~CDwgImporter() override;

    // 0 when the drawing was read and translated; 1 when it could not be read
    // (the reason in GetFailure) or translating it failed. The document holds
    // a partial project then and must not be written.
    int importDrawing(CqvmlDocument* document, const CqvString& path);
    void translateModelSpace(const CpfDxfDrawing& database);
    void importSolid(const std::string& sat, const CpfDxfEntity& entity);

    const std::string& GetFailure() const { return m_failure; }

    // The entities that repeated passes over the model space may visit in
    // all: this many per entity of the drawing, plus the floor.
    static constexpr std::size_t kExpansionPerEntity = 16;
    static constexpr std::size_t kExpansionFloor = 4096;

private:
    struct SInsertRecord {
        double translation[3];
        double scale[3];
        double rotation[3]; // radians
    };

    CqvmlSceneObject* NewSceneObject();
    void AddRuler(std::initializer_list<CpfDxfPoint> points);
    void ImportPolyline(const CpfDxfEntity& entity);
    void ImportPolyFaceMesh(const CpfDxfEntity& entity);
    void ImportPolygonMesh(const CpfDxfEntity& entity);
    void ImportFace(const CpfDxfEntity& entity);
    void ImportPoint(const CpfDxfEntity& entity);
    void ImportBlockReference(const CpfDxfEntity& entity);

    CqvmlProject* m_project = nullptr;
    CqvmlSceneObject* m_current = nullptr;
    bool m_passStarted = false;
    std::vector<std::uint32_t> m_pendingIndices;
    std::map<std::string, SInsertRecord> m_insertRecords;
    std::string m_failure;
};
