#include "converters/Qvml2Xsi/CXsiExporter.h"

#include "converters/exporter/CqvAtomicTextFile.h"
#include "foundation/geometry/EulerAnglesFromRotation3.h"
#include "image/model/CqvImageT.h"
#include "qvml/geometry/CqvmlColor.h"
#include "qvml/geometry/CqvmlMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// The C formats of the file; numbers are always written in the "C" form (the
// programs never change the locale).
__attribute__((format(printf, 2, 3))) void Append(std::string& out, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return;
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(n));
        return;
    }
    // Huge numbers in %f can be long.
    std::vector<char> large(static_cast<std::size_t>(n) + 1);
    va_start(args, format);
    std::vsnprintf(large.data(), large.size(), format, args);
    va_end(args);
    out.append(large.data(), static_cast<std::size_t>(n));
}

std::string Int(long long value) {
    return std::to_string(value);
}

template <class T> std::map<const T*, int> Positions(const CqvCollection<T*>& list) {
    std::map<const T*, int> positions;
    for (int i = 0; i < list.GetCount(); ++i)
        positions.emplace(list[i], i);
    return positions;
}

// One index line: each corner's output index followed by a comma; a corner
// past the end of the face's list gets index 0.
template <class T>
void AppendIndexLine(std::string& out, const CqvCollection<T*>& list,
                     const std::map<const T*, int>& positions, int corners) {
    out += "\t\t";
    for (int k = 0; k < corners; ++k) {
        int index = 0;
        if (k < list.GetCount()) {
            const auto found = positions.find(list[k]);
            index = found == positions.end() ? 0 : found->second;
        }
        Append(out, "%d,", index);
    }
    out += "\n";
}

} // namespace

std::string CXsiExporter::XsiText(std::string text) {
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '"' || c == '{' || c == '}' || c == ',' || c == ';')
            c = '_';
    }
    return text;
}

std::string CXsiExporter::XsiName(std::string text) {
    ReplaceChars(text, " ", '_');
    return XsiText(text);
}

int CXsiExporter::Export(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                         unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5, int f6,
                         int version, const char* originator) {
    if (PrepareExport(document, outputPath, f1, f2, f3, f4, f5, f6) != 0)
        return 1;
    CqvAtomicTextFile& file = OpenOutput();
    if (!file.IsGood()) {
        FinishOutput();
        return 2;
    }
    std::string out = version == 2 ? "xsi 0200txt 0032\n" : "xsi 0300txt 0032\n";
    out += "SI_FileInfo\n{\n\t\"" + XsiText(m_outputName.ToCharString()) + "\",\n";
    out += "\t\"QUARVEL\",\n\t\"\",\n\t\"" + std::string(originator) + "\",\n}\n";
    out += "SI_CoordinateSystem coord { \n\t1;\n\t0;\n\t1;\n\t0;\n\t2;\n\t5;\n}\n\n";
    out += "SI_Angle {\n\t0;\n}\n\n";
    if (m_feature3)
        writeXsiScene(out, version);
    if (m_feature4)
        writeXsiHelpers(out);
    file.Write(out);
    out.clear();
    if (m_feature1) {
        writeXsiMaterialsAndModels(out, version);
        file.Write(out);
    }
    return FinishOutput() == 0 ? 0 : 2;
}

int CXsiExporter::writeXsiScene(std::string& out, int version) {
    const int n = GetShotCount();
    if (n == 0)
        return 0;
    out += "SI_Scene QVScene {\n\t\"FRAMES\",\n\t0, " + Int(n - 1) + ",\n\t25.0,\n}\n\n";
    out +=
        "SI_Camera QVCamera { \n\t0.0; 0.0; 0.0;;\n\t0.0; 0.0; 10.0;;\n\t0.0;\n\t90.0;\n\t1.0;\n\t100.0;\n\n";
    if (version == 2)
        out += "\tSI_CameraAnimation CAMANIM-QVCamera {\n\t\t6,\n";

    std::vector<CqvVect3<double>> position, interest;
    std::vector<double> roll, fov, nearDepth, farDepth;
    double lastRoll = 0, lastFov = 0;
    for (int i = 0; i < n; ++i) {
        const CqvVect3<double> p = GetCameraPosition(i);
        const CqvMatrix33 R = GetCameraRotationMatrix(i);
        const double d = std::sqrt(p.Dot(p)) + 1;
        const CqvVect3<double> axis(R.a02, R.a12, R.a22);
        position.push_back(p);
        interest.push_back(CqvVect3<double>(p.x - d * axis.x, p.y - d * axis.y, p.z - d * axis.z));
        const CqvMatrix33 transposed(R.a00, R.a10, R.a20, R.a01, R.a11, R.a21, R.a02, R.a12, R.a22);
        double r = -EulerAnglesFromRotation3(transposed).z;
        double f = GetVerticalFov(i);
        if (i > 0) {
            UnwrapAngle(lastRoll, r);
            UnwrapAngle(lastFov, f);
        }
        lastRoll = r;
        lastFov = f;
        roll.push_back(RadiansToDegrees(r));
        fov.push_back(RadiansToDegrees(f));
        double nearValue = 0, farValue = 0;
        ComputeClippingPlanes(i, nearValue, farValue);
        nearDepth.push_back(nearValue);
        farDepth.push_back(farValue);
    }
    auto curve = [&](const char* parameter, const std::vector<CqvVect3<double>>* points,
                     const std::vector<double>* values, bool last) {
        out += "\t\tSI_FCurve QVCamera-" + std::string(parameter) + " {\n";
        out += "\t\t\t\"QVCamera\",\n\t\t\t\"" + std::string(parameter) + "\",\n\t\t\t\"CONSTANT\",\n";
        out += points ? "\t\t\t3,\n" : "\t\t\t1,\n";
        out += "\t\t\t1,\n\t\t\t" + Int(n) + ",\n";
        for (int i = 0; i < n; ++i) {
            if (points) {
                const CqvVect3<double>& p = (*points)[static_cast<std::size_t>(i)];
                Append(out, "\t\t\t%d, %8.6f, %8.6f, %8.6f,\n", i, p.x, p.y, p.z);
            } else {
                Append(out, "\t\t\t%d, %8.6f,\n", i, (*values)[static_cast<std::size_t>(i)]);
            }
        }
        out += last ? "\t\t}\n" : "\t\t}\n\n";
    };
    curve("POSITION-XYZ", &position, nullptr, false);
    curve("INTEREST-XYZ", &interest, nullptr, false);
    curve("ROLL", nullptr, &roll, false);
    curve("FOV", nullptr, &fov, false);
    curve("NEAR", nullptr, &nearDepth, false);
    curve("FAR", nullptr, &farDepth, true);
    if (version == 2)
        out += "\t}\n";
    out += "}\n\n";
    return 0;
}

int CXsiExporter::writeXsiHelpers(std::string& out) {
    out += "SI_Model MDL-Helpers { \n\n";
    out += "\tSI_Transform SRT-Helpers { \n\t1.0, 1.0, 1.0,\n\t0.0, 0.0, 0.0,\n\t0.0, 0.0, 0.0\n\t}\n\n";
    for (int k = 0; k < GetLocatorCount(); ++k) {
        const std::string name = XsiName(GetLocatorName(k));
        const CqvVect3<double> p = GetLocatorPosition(k);
        out += "\tSI_Model MDL-" + name + " { \n";
        out += "\t\tSI_Transform SRT-" + name + " {\n\t\t1.0, 1.0, 1.0,\n\t\t0.0, 0.0, 0.0,\n";
        Append(out, "\t\t%8.6f,%8.6f,%8.6f,\n", p.x, p.y, p.z);
        out += "\t\t}\n\t}\n";
    }
    out += "}\n\n";
    return 0;
}

int CXsiExporter::writeXsiMaterialsAndModels(std::string& out, int version) {
    out += "\nSI_Ambience {\n\t0.0; 0.0; 0.0;;\n}\n";
    out += "\nSI_MaterialLibrary MATLIB-QVMatLib {\n\t" + Int(GetMaterialCount()) + ",\n";
    // Polygon lists name their material: names that the file would make
    // equal ("a b" and "a_b") or empty get numbers, so each names one material.
    m_materialNames.clear();
    std::set<std::string> taken;
    std::map<std::string, int> next;
    for (int i = 0; i < GetMaterialCount(); ++i) {
        std::string base = XsiName(GetMaterialName(i));
        if (base.empty())
            base = "Material";
        std::string name = base;
        if (taken.count(name)) {
            int& n = next[base];
            n = std::max(n, 2);
            for (name = base + "_" + Int(n); taken.count(name); name = base + "_" + Int(n))
                ++n;
            ++n;
        }
        taken.insert(name);
        m_materialNames.push_back(name);
    }
    for (int i = 0; i < GetMaterialCount(); ++i) {
        out += "\n\tSI_Material " + m_materialNames[static_cast<std::size_t>(i)] + " {\n";
        const bool textured = IsMaterialTextured(i) && m_feature2;
        if (textured) {
            out += "\t\t1.0,1.0,1.0,1.0,\n";
        } else {
            // A material with neither colour nor map takes the default grey.
            const CqvmlColor* color = GetMaterialColor(i);
            const int r = color ? color->GetR() : 128, g = color ? color->GetG() : 128,
                      b = color ? color->GetB() : 128;
            Append(out, "\t\t%f,%f,%f,1.0,\n", r / 255.0, g / 255.0, b / 255.0);
        }
        out += "\t\t100.0,\n\t\t0.75,0.75,0.75,\n\t\t0.0,0.0,0.0,\n\t\t2,\n\t\t0.5,0.5,0.5,\n";
        if (!textured) {
            out += "\t}\n";
            continue;
        }
        const std::unique_ptr<CqvImageT<CqvColor>> image(LoadMaterialTexture(i));
        const long long w = image->GetWidth(), h = image->GetHeight();
        out += "\t\tSI_Texture2D {\n";
        if (version == 3)
            out += "\t\t\t\"" +
                   XsiText(ResolveOutputPath(CqvString(GetMaterialTextureName(i)), true).ToCharString()) +
                   "\";\n";
        else if (version == 2)
            out += "\t\t\t\"" + XsiText(GetMaterialTextureName(i)) + "\";\n";
        out += "\t\t\t3;\n\t\t\t" + Int(w) + "; " + Int(h) + ";\n\t\t\t0; " + Int(w - 1) + ";\n\t\t\t0; " +
               Int(h - 1) + ";\n";
        out += "\t\t\t0;\n\t\t\t1; 1;\n\t\t\t0; 0;\n\t\t\t1.0; 1.0;\n\t\t\t0.0; 0.0;\n";
        out += "\t\t\t1.0, 0.0, 0.0, 0.0,\n\t\t\t0.0, 1.0, 0.0, 0.0,\n\t\t\t0.0, 0.0, 1.0, 0.0,\n"
               "\t\t\t0.0, 0.0, 0.0, 1.0;;\n";
        out +=
            "\t\t\t3;\n\t\t\t1.0;\n\t\t\t0.75;\n\t\t\t1.0;\n\t\t\t0.0;\n\t\t\t0.0;\n\t\t\t0.0;\n\t\t\t0.0;\n";
        out += "\t\t}\n\t}\n";
    }
    out += "}\n";
    if (GetTotalVertexCount() > 0 && GetTotalFaceCount() > 0)
        for (int o = 0; o < GetObjectCount(); ++o)
            writeXsiModel(out, o, version);
    return 0;
}

int CXsiExporter::writeXsiModel(std::string& out, int o, int version) {
    const std::string N = XsiName(GetObjectName(o));
    const char* name = N.c_str();
    out += "\nSI_Model MDL-" + N + " {\n";
    if (version == 3) {
        const CqvVect3<double> s = GetWorldScaling(o), r = ExtractRotationWithoutScaling(GetWorldMatrix(o)),
                               t = GetWorldTranslation(o);
        Append(out, "\n\tSI_Transform SRT-%s {\n\t\t%f,%f,%f,\n\t\t%f,%f,%f,\n\t\t%f,%f,%f,\n\t}\n", name,
               s.x, s.y, s.z, RadiansToDegrees(r.x), RadiansToDegrees(r.y), RadiansToDegrees(r.z), t.x, t.y,
               t.z);
    } else if (version == 2) {
        const cv44::Rows m = cv44::ToRows(GetWorldMatrix(o));
        Append(out, "\n\tFrameTransformMatrix {\n");
        for (int r = 0; r < 4; ++r)
            Append(out, "\t\t%f,%f,%f,%f%s\n", m[0][r], m[1][r], m[2][r], m[3][r], r < 3 ? "," : ";;");
        out += "\t}\n";
    }
    Append(out, "\n\tSI_Mesh MSH-%s {\n\t\tSI_Shape SHP-%s-ORG {\n\t\t3,\n\t\t\"ORDERED\",\n", name, name);

    const CqvCollection<CqvmlVertex*> vertices = GetVertices(o);
    out += "\t\t" + Int(vertices.GetCount()) + ",\n\t\t\"POSITION\",\n";
    for (int i = 0; i < vertices.GetCount(); ++i)
        Append(out, "\t\t%f,%f,%f,\n", vertices[i]->GetX(), vertices[i]->GetY(), vertices[i]->GetZ());
    const CqvCollection<CqvmlNormal*> normals = GetNormals(o);
    out += "\t\t" + Int(normals.GetCount()) + ",\n\t\t\"NORMAL\",\n";
    for (int i = 0; i < normals.GetCount(); ++i)
        Append(out, "\t\t%f,%f,%f,\n", normals[i]->GetX(), normals[i]->GetY(), normals[i]->GetZ());
    const CqvCollection<CqvmlTextureCoordinate*> coordinates = GetTextureCoordinates(o);
    out += "\t\t" + Int(coordinates.GetCount()) + ",\n\t\t\"TEX_COORD_UV\",\n";
    for (int i = 0; i < coordinates.GetCount(); ++i)
        Append(out, "\t\t%f,%f,\n", coordinates[i]->GetU(), coordinates[i]->GetV());
    out += "\t\t}\n";

    const auto vertexIndex = Positions(vertices);
    const auto normalIndex = Positions(normals);
    const auto coordinateIndex = Positions(coordinates);
    const CqvCollection<unsigned int> materials = GetObjectMaterialIndices(o);
    for (int i = 0; i < materials.GetCount(); ++i) {
        const int m = static_cast<int>(materials[i]);
        const bool textured = IsMaterialTextured(m);
        const CqvCollection<unsigned int> faces = GetMaterialFaceIndices(o, m);
        long long corners = 0;
        for (int k = 0; k < faces.GetCount(); ++k)
            corners += GetFaceVertexCount(o, static_cast<int>(faces[k]));
        out += "\t\tSI_PolygonList {\n\t\t" + Int(faces.GetCount()) + ",\n";
        out += textured ? "\t\t\"NORMAL|TEX_COORD_UV\",\n" : "\t\t\"NORMAL\",\n";
        out += "\t\t\"" + m_materialNames.at(static_cast<std::size_t>(m)) + "\",\n\t\t" + Int(corners) + ",\n";
        for (int k = 0; k < faces.GetCount(); ++k)
            out += "\t\t" + Int(GetFaceVertexCount(o, static_cast<int>(faces[k]))) + ",\n";
        for (int k = 0; k < faces.GetCount(); ++k) {
            const int f = static_cast<int>(faces[k]);
            AppendIndexLine(out, GetFaceVertices(o, f), vertexIndex, GetFaceVertexCount(o, f));
        }
        for (int k = 0; k < faces.GetCount(); ++k) {
            const int f = static_cast<int>(faces[k]);
            AppendIndexLine(out, GetFaceNormals(o, f), normalIndex, GetFaceVertexCount(o, f));
        }
        if (textured)
            for (int k = 0; k < faces.GetCount(); ++k) {
                const int f = static_cast<int>(faces[k]);
                AppendIndexLine(out, GetFaceTextureCoordinates(o, f), coordinateIndex,
                                GetFaceVertexCount(o, f));
            }
        out += "\t\t}\n";
    }
    out += "\t}\n}\n";
    return 0;
}
