// Builds a drawing in memory and saves it as an ASCII DXF file of release 14
// ("AC1014"): header, tables, blocks (model and paper space, one geometry
// block per dimension), entities and the root dictionary, every object with a
// unique handle.
//
// The calls follow what a drawing kit offers: a polyface mesh is appended to
// model space first, then its vertices, then its face records. Whatever the
// format cannot hold raises CpfDwgError.
#pragma once

#include "platform/dwg/CpfDxfPoint.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CpfDxfWriter {
public:
    // Vertex indices of a face record are 16-bit signed values.
    static constexpr int kMaxMeshVertices = 32767;
    // The counts of a polyface mesh (groups 71 and 72) are 16-bit too.
    static constexpr int kMaxMeshFaces = 32767;

    CpfDxfWriter();

    // $MEASUREMENT: 0 imperial, 1 metric.
    void SetMeasurement(int measurement) { m_measurement = measurement; }

    void AddTextStyle(const std::string& name, double height, double widthFactor, double lastHeight,
                      double obliqueAngle, const std::string& fontFile);

    // Answers the mesh's number for the two calls below.
    int AppendPolyFaceMesh();
    // Raises CpfDwgError after the mesh's first face record or past 32767 vertices.
    void AppendPolyFaceMeshVertex(int mesh, CpfDxfPoint position);
    // 1-based vertex positions, negative for an invisible edge, 0 for none;
    // raises CpfDwgError for a position the mesh does not have or past 32767 records.
    void AppendFaceRecord(int mesh, int v1, int v2, int v3, int v4);

    void AppendAlignedDimension(CpfDxfPoint normal, double elevation, CpfDxfPoint dimensionLinePoint,
                                CpfDxfPoint extensionLine1, CpfDxfPoint extensionLine2);
    void Append3PointAngularDimension(CpfDxfPoint normal, double elevation, CpfDxfPoint extensionLine1,
                                      CpfDxfPoint extensionLine2, CpfDxfPoint angleVertex);

    // The whole file; raises CpfDwgError when a value is not finite.
    std::string SaveDxf() const;

    // Shortest text that reads back as the same double, in the "C" form.
    static std::string FormatReal(double value);

private:
    struct SMesh {
        std::vector<CpfDxfPoint> vertices;
        std::vector<std::array<int, 4>> faces;
    };
    struct SDimension {
        bool angular = false;
        CpfDxfPoint normal;
        double elevation = 0;
        CpfDxfPoint p10, p13, p14, p15;
    };
    struct STextStyle {
        std::string name;
        double height, widthFactor, lastHeight, obliqueAngle;
        std::string fontFile;
    };
    struct SEntity {
        bool dimension = false;
        int index = 0;
    };

    std::vector<SMesh> m_meshes;
    std::vector<SDimension> m_dimensions;
    std::vector<STextStyle> m_styles;
    std::vector<SEntity> m_order;
    int m_measurement = 0;
};
