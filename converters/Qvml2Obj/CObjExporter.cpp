#include "converters/Qvml2Obj/CObjExporter.h"

#include "converters/exporter/CqvAtomicTextFile.h"
#include "converters/exporter/cvFiles.h"
#include "converters/exporter/cvText.h"
#include "qvml/geometry/CqvmlMesh.h"

#include <cmath>

namespace {

// The matrix that carries normals: the cofactors of the upper-left 3 x 3
// block, the inverse transposed times the determinant. Unlike the inverse it
// exists for a singular block too; the sign keeps normals on their side.
CqvMatrix33 NormalMatrix(const CqvMatrix44& w) {
    const CqvMatrix33 a = cv44::UpperLeft(w);
    CqvMatrix33 c(a.a11 * a.a22 - a.a12 * a.a21, a.a12 * a.a20 - a.a10 * a.a22, a.a10 * a.a21 - a.a11 * a.a20,
                  a.a02 * a.a21 - a.a01 * a.a22, a.a00 * a.a22 - a.a02 * a.a20, a.a01 * a.a20 - a.a00 * a.a21,
                  a.a01 * a.a12 - a.a02 * a.a11, a.a02 * a.a10 - a.a00 * a.a12,
                  a.a00 * a.a11 - a.a01 * a.a10);
    const double det = a.a00 * c.a00 + a.a01 * c.a01 + a.a02 * c.a02;
    if (det < 0)
        c = CqvMatrix33(-c.a00, -c.a01, -c.a02, -c.a10, -c.a11, -c.a12, -c.a20, -c.a21, -c.a22);
    return c;
}

void AppendTriple(std::string& text, const char* key, const CqvVect3<double>& p) {
    text += key;
    cvText::AppendReal(text, p.x);
    text += ' ';
    cvText::AppendReal(text, p.y);
    text += ' ';
    cvText::AppendReal(text, p.z);
    text += '\n';
}

} // namespace

int CObjExporter::ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                                 unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                                 int f6) {
    if (PrepareExport(document, outputPath, f1, f2, f3, f4, f5, f6) != 0)
        return 1;
    // The library's line names the MTL file beside this one; a name that
    // cannot stand on one line cannot be named there.
    const std::string libraryName = std::string(m_outputName.ToCharString()) + ".mtl";
    if (HasControlCharacter(libraryName)) {
        SetFailure("the output name \"" + cvFiles::Shown(libraryName) +
                   "\" holds a control character, which the mtllib line cannot name");
        return 1;
    }
    CqvAtomicTextFile& out = OpenOutput();
    out.Write("mtllib " + libraryName + "\n");

    // Running numbers over the whole file: the corners of a face name the
    // elements of its own object, offset by those written before it.
    long long vertexBase = 0, normalBase = 0, textureBase = 0;
    std::string text;
    for (int o = 0; o < GetObjectCount() && out.IsGood(); ++o) {
        const CqvmlMesh* mesh = GetObjectMesh(o);
        const std::string name = OneLine(GetObjectName(o));
        std::string group = name;
        ReplaceChars(group, " ", '_');
        text += "#\n# " + name + "\n#\n#\n# ";
        cvText::AppendInt(text, GetVertexCount(o));
        text += " vertices\n#\n";

        const CqvMatrix44 w = GetWorldMatrix(o);
        for (int i = 0; i < mesh->GetVertexCount(); ++i) {
            const CqvmlVertex* v = mesh->GetVertex(i);
            AppendTriple(text, "v ", cv44::TransformPoint(w, {v->GetX(), v->GetY(), v->GetZ()}));
        }
        const CqvMatrix33 normalMatrix = NormalMatrix(w);
        for (int i = 0; i < mesh->GetNormalCount(); ++i) {
            const CqvmlNormal* n = mesh->GetNormal(i);
            CqvVect3<double> d = normalMatrix.Transform({n->GetX(), n->GetY(), n->GetZ()});
            const double length = std::sqrt(d.Dot(d));
            // A normal that the transform flattens to nothing stays a zero vector.
            d = length > 0 && std::isfinite(length) ? d.Divide(length) : CqvVect3<double>();
            AppendTriple(text, "vn ", d);
        }
        for (int i = 0; i < mesh->GetTextureCoordinateCount(); ++i) {
            const CqvmlTextureCoordinate* t = mesh->GetTextureCoordinate(i);
            text += "vt ";
            cvText::AppendReal(text, t->GetU());
            text += ' ';
            cvText::AppendReal(text, t->GetV());
            text += '\n';
        }
        text += "#\n# ";
        cvText::AppendInt(text, GetFaceCount(o));
        text += " faces\n#\ng " + group + "\ns 1\n";

        const CqvCollection<unsigned int> materials = GetObjectMaterialIndices(o);
        for (int i = 0; i < materials.GetCount(); ++i) {
            const int m = static_cast<int>(materials[i]);
            std::string materialName = OneLine(GetMaterialName(m));
            ReplaceChars(materialName, " ", '_');
            text += "usemtl " + materialName + "\n";
            const bool colored = IsMaterialColored(m);
            const CqvCollection<unsigned int> faces = GetMaterialFaceIndices(o, m);
            for (int k = 0; k < faces.GetCount(); ++k) {
                const CqvmlFace* face = mesh->GetFace(static_cast<int>(faces[k]));
                const int corners = face->GetVertexCount();
                // One corner shape per face: a list shorter than the corners is left out.
                const bool withNormals = face->GetNormalCount() >= corners;
                const bool withTexture = !colored && face->GetTextureCoordinateCount() >= corners;
                text += 'f';
                for (int c = 0; c < corners; ++c) {
                    text += ' ';
                    cvText::AppendInt(text, vertexBase + face->GetVertex(c));
                    if (withTexture) {
                        text += '/';
                        cvText::AppendInt(text, textureBase + face->GetTextureCoordinate(c));
                    }
                    if (withNormals) {
                        text += withTexture ? "/" : "//";
                        cvText::AppendInt(text, normalBase + face->GetNormal(c));
                    }
                }
                text += '\n';
                if (text.size() > (1u << 16)) {
                    out.Write(text);
                    text.clear();
                }
            }
        }
        vertexBase += mesh->GetVertexCount();
        normalBase += mesh->GetNormalCount();
        textureBase += mesh->GetTextureCoordinateCount();
        out.Write(text);
        text.clear();
    }
    return FinishOutput();
}
