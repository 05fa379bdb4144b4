#include "converters/Qvml2Ms/CMsExporter.h"

#include "converters/exporter/CqvAtomicTextFile.h"
#include "converters/exporter/cvText.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "qvml/geometry/CqvmlColor.h"
#include "qvml/geometry/CqvmlMesh.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void AppendPoint(std::string& text, const CqvVect3<double>& p) {
    text += '[';
    cvText::AppendReal(text, p.x);
    text += ',';
    cvText::AppendReal(text, p.y);
    text += ',';
    cvText::AppendReal(text, p.z);
    text += ']';
}

std::string Int(long long value) {
    std::string text;
    cvText::AppendInt(text, value);
    return text;
}

} // namespace

std::string CMsExporter::Quote(const std::string& text) {
    return "\"" + cvText::CEscaped(text, true) + "\"";
}

std::string CMsExporter::Label(std::string text) const {
    ReplaceChars(text, m_labelChars, '_');
    return text;
}

std::string CMsExporter::Identifier(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 0x7F)
            c = '_';
    return out;
}

std::string CMsExporter::Variable(const std::string& key, const std::string& prefix,
                                  const std::string& name) {
    const auto found = m_variables.find(key);
    if (found != m_variables.end())
        return found->second;
    // The identifier characters of the format (" -+()") are a subset of what
    // Identifier replaces; both give the same names for plain text.
    const std::string base = prefix + Identifier(name);
    std::string var = base;
    if (m_taken.count(Lower(var))) {
        // Numbers below the one last given to this base are all taken, and
        // stay so: the search resumes there, so many equal names cost linear time.
        int& next = m_nextNumber[Lower(base)];
        int n = std::max(next, 2);
        for (var = base + "_" + Int(n); m_taken.count(Lower(var)); var = base + "_" + Int(n))
            ++n;
        next = n + 1;
    }
    m_taken.insert(Lower(var));
    m_variables[key] = var;
    return var;
}

int CMsExporter::ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                                unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                                int f6) {
    m_variables.clear();
    m_nextNumber.clear();
    m_taken = {"qvsmoother", "c"};
    if (PrepareExport(document, outputPath, f1, f2, f3, f4, f5, f6) != 0)
        return 1;
    m_labelChars = "-+()";
    CqvAtomicTextFile& out = OpenOutput();
    if (!out.IsGood()) {
        FinishOutput();
        return 2;
    }
    std::string text = "-- QUARVEL software exported file\n"
                       "-- Exported by Tessaform\n"
                       "-- The Models\n"
                       "qvSmoother = smooth autosmooth:TRUE\n"
                       "\n";
    for (int o = 0; o < GetObjectCount() && out.IsGood(); ++o) {
        writeMesh(text, o);
        out.Write(text);
        text.clear();
    }
    writePoints(text);
    writeCameras(text);
    out.Write(text);
    return FinishOutput() == 0 ? 0 : 2;
}

void CMsExporter::writeMesh(std::string& text, int o) {
    const int vertexCount = GetVertexCount(o);
    const int faceCount = GetFaceCount(o);
    if (vertexCount == 0 || faceCount == 0)
        return;
    const std::string name = Label(GetObjectName(o));
    const std::string var = Variable("object " + Int(o), "qv", name);

    text += "-- New Mesh --\n-- " + Int(vertexCount) + " vertices\n-- " + Int(faceCount) + " faces\n";
    text += var + " = mesh \\\nvertices:#(\n";
    // World placement: nested objects land where their parents put them.
    const CqvMatrix44 world = GetWorldMatrix(o);
    const CqvCollection<CqvmlVertex*> vertices = GetVertices(o);
    std::map<const CqvmlVertex*, int> number;
    for (int k = 0; k < vertices.GetCount(); ++k) {
        const CqvmlVertex* v = vertices[k];
        number.emplace(v, k + 1);
        text += '\t';
        AppendPoint(text, cv44::TransformPoint(world, {v->GetX(), v->GetY(), v->GetZ()}));
        text += k + 1 < vertices.GetCount() ? ",\n" : ") \\\n";
    }
    text += "faces:#(\n";
    bool first = true;
    const CqvCollection<unsigned int> materials = GetObjectMaterialIndices(o);
    for (int i = 0; i < materials.GetCount(); ++i) {
        const CqvCollection<unsigned int> faces = GetMaterialFaceIndices(o, static_cast<int>(materials[i]));
        for (int k = 0; k < faces.GetCount(); ++k) {
            const CqvCollection<CqvTriangle> triangles = GetFaceTriangles(o, static_cast<int>(faces[k]));
            for (int t = 0; t < triangles.GetCount(); ++t) {
                text += first ? "\t[" : ",\n\t[";
                first = false;
                text += Int(number[triangles[t].m_first]) + "," + Int(number[triangles[t].m_second]) + "," +
                        Int(number[triangles[t].m_third]) + "]";
            }
        }
    }
    text += ")\n";
    text += var + ".name = " + Quote(name) + "\n";
    if (m_feature2)
        writeTextureBlock(text, o, var);
    text += "addModifier " + var + " qvSmoother\n";
    if (m_feature2)
        writeMaterialBlock(text, o, var);
}

void CMsExporter::writeTextureBlock(std::string& text, int o, const std::string& var) {
    std::map<const CqvmlTextureCoordinate*, int> tnumber;
    if (GetObjectTexturedMaterialCount(o) > 0) {
        text += "setNumTVerts " + var + " " + Int(GetTextureCoordinateCount(o)) + " true\n";
        text += "buildTVFaces " + var + "\n";
        const CqvCollection<CqvmlTextureCoordinate*> coordinates = GetTextureCoordinates(o);
        for (int k = 0; k < coordinates.GetCount(); ++k) {
            tnumber.emplace(coordinates[k], k + 1);
            text += "setTVert " + var + " " + Int(k + 1) + " ";
            cvText::AppendReal(text, coordinates[k]->GetU());
            text += ' ';
            cvText::AppendReal(text, coordinates[k]->GetV());
            text += " 1.0\n";
        }
    }
    const CqvCollection<unsigned int> materials = GetObjectMaterialIndices(o);
    long long F = 1;
    for (int i = 0; i < materials.GetCount(); ++i) {
        const int m = static_cast<int>(materials[i]);
        const std::string n = Int(i + 1);
        const bool textured = IsMaterialTextured(m);
        const CqvCollection<unsigned int> faces = GetMaterialFaceIndices(o, m);
        for (int k = 0; k < faces.GetCount(); ++k) {
            const int f = static_cast<int>(faces[k]);
            // Each corner's texture coordinate; a face short of them gets none.
            std::map<const CqvmlVertex*, int> paired;
            bool mapped = false;
            if (textured) {
                const CqvCollection<CqvmlVertex*> corners = GetFaceVertices(o, f);
                const CqvCollection<CqvmlTextureCoordinate*> coordinates = GetFaceTextureCoordinates(o, f);
                mapped = coordinates.GetCount() >= corners.GetCount();
                for (int c = 0; mapped && c < corners.GetCount(); ++c)
                    paired.emplace(corners[c], tnumber[coordinates[c]]);
            }
            const CqvCollection<CqvTriangle> triangles = GetFaceTriangles(o, f);
            for (int t = 0; t < triangles.GetCount(); ++t, ++F) {
                text += "setFaceMatId " + var + " " + Int(F) + " " + n + "\n";
                if (mapped)
                    text += "setTVFace " + var + " " + Int(F) + " " + Int(paired[triangles[t].m_first]) +
                            " " + Int(paired[triangles[t].m_second]) + " " +
                            Int(paired[triangles[t].m_third]) + "\n";
            }
        }
    }
}

void CMsExporter::writeMaterialBlock(std::string& text, int o, const std::string& var) {
    const std::string group = GetObjectName(o) + " Materials";
    const std::string mvar = Variable("materials " + Int(o), "qm", group);
    const std::string mlabel = Label(group);
    const std::string slot = Int(o % 24 + 1);
    text += mvar + " = multimaterial ()\n";
    text += mvar + ".numSubs = " + Int(GetObjectMaterialCount(o)) + "\n";
    const CqvCollection<unsigned int> materials = GetObjectMaterialIndices(o);
    for (int i = 0; i < materials.GetCount(); ++i) {
        const int m = static_cast<int>(materials[i]);
        const std::string N = Int(i + 1);
        const std::string mname = Label(GetMaterialName(m));
        if (IsMaterialTextured(m)) {
            const std::string tvar = Variable("texture " + Int(m), "qt", mname);
            text += tvar + " = bitmapTexture name:" + Quote("Mat_" + mname) +
                    " filename:" + Quote(GetMaterialTextureName(m)) + "\n";
            text += mvar + "[" + N + "] = standardMaterial diffusemap:" + tvar + " selfillum:100\n";
            text += "showTextureMap " + mvar + "[" + N + "] " + tvar + " on\n";
        } else {
            // A material with neither colour nor map takes the default grey.
            const CqvmlColor* color = GetMaterialColor(m);
            const int r = color ? color->GetR() : 128, g = color ? color->GetG() : 128,
                      b = color ? color->GetB() : 128;
            text += mvar + "[" + N + "].diffuse = color " + Int(r) + " " + Int(g) + " " + Int(b) + "\n";
        }
        text += mvar + ".name = " + Quote("Mat_" + mname) + "\n";
        text += mvar + "[" + N + "].name = " + Quote(mname) + "\n";
    }
    text += "setMeditMaterial " + slot + " " + mvar + "\n";
    text += mvar + ".name = " + Quote(mlabel) + "\n";
    text += var + ".material = getMeditMaterial " + slot + "\n";
    text += "update " + var + "\n";
}

void CMsExporter::writePoints(std::string& text) {
    text += "-- The 3D Points\n";
    for (int k = 0; k < GetLocatorCount(); ++k) {
        text += "point pos:";
        AppendPoint(text, GetLocatorPosition(k));
        text += " name:" + Quote(Label(GetLocatorName(k))) + "\n";
    }
    text += "\n";
}

void CMsExporter::writeCameras(std::string& text) {
    text += "-- The cameras\n";
    for (int s = 0; s < GetShotCount(); ++s) {
        text += "c = freecamera name:" + Quote(GetShotName(s)) + "\n";
        const CqvQuaternion q = QuaternionFromMatrix(GetCameraRotationMatrix(s));
        text += "c.rotation = quat ";
        for (const double value : {q.x, q.y, q.z}) {
            cvText::AppendReal(text, value);
            text += ' ';
        }
        cvText::AppendReal(text, q.w);
        text += "\nc.position = ";
        AppendPoint(text, GetCameraPosition(s));
        text += "\nc.fov = ";
        cvText::AppendReal(text, RadiansToDegrees(GetHorizontalFov(s)));
        text += "\n";
    }
    text += "\n";
}
