#include "converters/Qvml2Stl/CStlExporter.h"

#include "converters/exporter/CqvAtomicTextFile.h"
#include "converters/exporter/cvText.h"
#include "qvml/geometry/CqvmlVertex.h"

int CStlExporter::ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                                 unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                                 int f6) {
    if (PrepareExport(document, outputPath, f1, f2, f3, f4, f5, f6) != 0)
        return 1;
    CqvAtomicTextFile& out = OpenOutput();
    out.Write("solid\n");
    for (int o = 0; o < GetObjectCount() && out.IsGood(); ++o)
        writeStlFacets(out, o);
    out.Write("endsolid\n");
    return FinishOutput();
}

int CStlExporter::writeStlFacets(CqvAtomicTextFile& out, int o) {
    const CqvMatrix44 m = GetWorldMatrix(o);
    const int faces = GetFaceCount(o);
    std::string text;
    for (int f = 0; f < faces; ++f) {
        const CqvCollection<CqvTriangle> triangles = GetFaceTriangles(o, f);
        for (int t = 0; t < triangles.GetCount(); ++t) {
            text += "   facet normal 0.00 0.00 0.00\n      outer loop\n";
            for (const CqvmlVertex* corner :
                 {triangles[t].m_first, triangles[t].m_second, triangles[t].m_third}) {
                const CqvVect3<double> p =
                    cv44::TransformPoint(m, {corner->GetX(), corner->GetY(), corner->GetZ()});
                text += "         vertex ";
                cvText::AppendReal(text, p.x);
                text += ' ';
                cvText::AppendReal(text, p.y);
                text += ' ';
                cvText::AppendReal(text, p.z);
                text += '\n';
            }
            text += "      endloop\n   endfacet\n";
        }
        if (text.size() > (1u << 16)) {
            out.Write(text);
            text.clear();
        }
    }
    out.Write(text);
    return 0;
}
