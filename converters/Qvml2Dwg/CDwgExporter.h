// Writes the meshes and rulers of a QVML scene as a CAD drawing: each mesh
// object one polyface mesh in model space (several when it has more vertices
// than 16-bit face indices reach), each ruler of two points an aligned
// dimension and of three or more a three-point angular one, plus the text
// style "OdtStyle". Drawings are written as ASCII DXF of release 14; DWG is
// refused.
#pragma once

#include "converters/exporter/CGenericTranslator.h"

class CpfDxfWriter;
struct CpfDxfPoint;

class CDwgExporter : public CGenericTranslator {
public:
    CDwgExporter() = default;
    ~CDwgExporter() override = default;

    // 0 when the drawing was written; 1 when the scene cannot be served, the
    // drawing layer refused something (DWG asked for, a value the format
    // cannot hold) or the file could not be written. Nothing is written then.
    int ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                       unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                       int f6) override;
    CqvString DefaultExtension() const override { return CqvString(m_fileFormat == 1 ? ".dxf" : ".dwg"); }

    // 0 DWG, 1 DXF.
    void setFileFormat(int format) { m_fileFormat = format; }

    int exportMesh(CpfDxfWriter& modelSpace, int o);
    void exportRulers(CpfDxfWriter& modelSpace);

    // The unit normal of the plane spanned by u and v; when they span none,
    // the arbitrary-axis perpendicular of the longer one, and (0, 0, 1) when
    // both vanish.
    static CpfDxfPoint PlaneNormal(const CpfDxfPoint& u, const CpfDxfPoint& v);

private:
    int m_fileFormat = 0;
};
