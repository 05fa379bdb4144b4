/*
 * Writes a scene as VRML 2.0 text: the node tree as nested Transforms with one Shape per material,
 * then a Viewpoint per shot, then the first shot's panorama as a textured cube or plane. The
 * writers append to a shared text buffer, which Flush passes to the output file, so they run only
 * while ExportDocument has that file open. ExportDocument also fixes the scale before the first
 * writer runs, and vertices, node translations and camera positions are multiplied by it alike.
 * Names and strings from the scene are cleaned on the way into the buffer, so that they cannot
 * break the syntax around them.
 */
#include "converters/Qvml2Wrl/CWrlExporter.h"

#include "converters/exporter/CqvAtomicTextFile.h"
#include "converters/exporter/cvText.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "foundation/files/PathUtils.h"
#include "image/model/CqvImage.h"
#include "qvml/geometry/CqvmlColor.h"
#include "qvml/project/CqvmlProject.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80)
        return 1;
    std::size_t n;
    // The second byte has a narrower range after four lead bytes. E0 and F0 raise the lower end to
    // refuse overlong forms, ED lowers the upper end to refuse surrogates, and F4 lowers it to
    // stop at U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            low = 0xA0;
        else if (c == 0xED)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F;
    } else
        return 0;
    // A sequence cut off by the end of the text is refused here, before the reads below could pass
    // that end.
    if (i + n > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return n;
}

// The bytes that are not well-formed UTF-8 made "_", so the file stays UTF-8.
std::string ValidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            // Only one byte is skipped, so that a good character right after a broken sequence is
            // kept: the bytes E2 82 41 become "__A".
            out += '_';
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

std::string Real(double value) {
    return cvText::Real(value);
}

// Values computed in single precision, in the shortest form that reads back.
std::string Single(float value) {
    // The shortest form of a float fits well within 32 characters, so the result's error code is
    // not looked at. to_chars also ignores the locale, so the decimal sign is a point.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Triple(double x, double y, double z) {
    return Real(x) + " " + Real(y) + " " + Real(z);
}

// Gives the four numbers of a VRML rotation, the axis and then the angle, by way of a quaternion.
std::string AxisAngle(const CqvMatrix33& rotation) {
    CqvVect3<double> axis;
    double angle = 0;
    QuaternionFromMatrix(rotation).GetAxisAngle(axis, angle);
    return Triple(axis.x, axis.y, axis.z) + " " + Real(angle);
}

} // namespace

// Makes a name that can follow DEF. Characters that VRML does not allow in a name become "_", and
// a name that is empty, a keyword or starts like a number gets a "_" in front: "2nd floor" becomes
// "_2nd_floor". Bytes from 0x80 up pass, since ValidUtf8 has already made them well-formed.
std::string CWrlExporter::NodeName(const std::string& text) {
    std::string name = ValidUtf8(text);
    for (char& c : name) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F || c == '"' || c == '#' || c == '\'' || c == ',' || c == '.' || c == '[' ||
            c == '\\' || c == ']' || c == '{' || c == '}' || c == '(' || c == ')')
            c = '_';
    }
    static const char* const kKeywords[] = {"DEF",     "EXTERNPROTO", "FALSE",        "IS",   "NULL",
                                            "PROTO",   "ROUTE",       "TO",           "TRUE", "USE",
                                            "eventIn", "eventOut",    "exposedField", "field"};
    bool keyword = false;
    // The comparison is case-sensitive, as VRML keywords are: "TRUE" gets the prefix, "true" does
    // not.
    for (const char* k : kKeywords)
        keyword = keyword || name == k;
    if (name.empty() || keyword || (name[0] >= '0' && name[0] <= '9') || name[0] == '+' || name[0] == '-')
        name.insert(0, "_");
    return name;
}

// Escapes the two characters that have a meaning inside a VRML string. Both are ASCII and never
// occur within a longer UTF-8 sequence, so going byte by byte cannot split a character.
std::string CWrlExporter::StringText(const std::string& text) {
    std::string out;
    for (const char c : ValidUtf8(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

std::string CWrlExporter::UrlText(const std::string& url) const {
    // A UTF-8 file cannot hold a name that is not UTF-8: say so rather than
    // let the reference point at nothing unnoticed.
    if (ValidUtf8(url) != url)
        AddWarning("the image name \"" + ValidUtf8(url) +
                   "\" is not UTF-8 text; it is written with \"_\" for the bytes a VRML file cannot hold");
    return StringText(url);
}

// The near rule puts the nearest vertex at distance 2: 0.5 gives a scale of 4. The far rule puts
// the farthest at 5000: 40000 gives 0.125. The near rule is tried first, so a scene that meets
// both conditions is scaled by its near distance alone.
double CWrlExporter::SceneScale(double nearDistance, double farDistance) {
    // A camera standing on a vertex (nearest distance 0) would scale the
    // scene without bound: the near rule is left out then.
    if (std::isfinite(nearDistance) && nearDistance > 0 && nearDistance < 2.0)
        return (1.0 / nearDistance) * 2.0;
    if (std::isfinite(farDistance) && farDistance > 10000.0)
        return 10000.0 / farDistance * 0.5;
    return 1.0;
}

// Returns 0 on success, 1 when the export cannot be prepared and 2 when the output cannot be
// opened or finished. A panorama that cannot be read or written only adds a warning, and the rest
// of the scene is still exported.
int CWrlExporter::ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                                 unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                                 int f6) {
    if (PrepareExport(document, outputPath, f1, f2, f3, f4, f5, f6) != 0)
        return 1;
    m_depth = 0;
    m_text.clear();
    // The distances belong to the first shot's camera. They must be known before any text is
    // written, because the scale comes from them and the far one also sets the size of the
    // panorama.
    ComputeClippingDistances(0, m_near, m_far);
    m_scale = SceneScale(m_near, m_far);

    CqvAtomicTextFile& out = OpenOutput();
    if (!out.IsGood()) {
        SetFailure(out.GetError());
        return 2;
    }
    m_out = &out;
    m_text += "#VRML V2.0 utf8\n\n\n";
    // The walk starts at the children of node 0, whose own transform is not written.
    if (m_feature1) {
        const CqvCollection<unsigned int> roots = GetNodeChildren(0);
        for (int c = 0; c < roots.GetCount(); ++c)
            WriteNode(static_cast<int>(roots[c]));
    }
    if (m_feature4)
        for (int s = 0; s < GetShotCount(); ++s)
            WriteViewpoint(s, std::string());
    if (m_feature5 && HasImagePlane(0)) {
        // Spherical and cylindrical panoramas are written as a cube too, from the six faces made
        // for them. An image plane that is neither one of these nor flat writes nothing.
        if (IsCubicPanorama(0) || IsSphericalPanorama(0) || IsCylindricalPanorama(0))
            WritePanoramaCube();
        else if (IsFlatImagePlane(0))
            WritePanoramaPlane();
    }
    // The rest of the buffer must go out before the output is finished, however short it is.
    Flush(true);
    m_out = nullptr;
    return FinishOutput() == 0 ? 0 : 2;
}

// Keeps memory use low on large scenes by writing once the buffer holds more than 65536 bytes. The
// limit is checked only at the calls, so one long piece of text may pass it.
void CWrlExporter::Flush(bool always) {
    if (always || m_text.size() > (1u << 16)) {
        m_out->Write(m_text);
        m_text.clear();
    }
}

// Writes a node and, by recursion, the nodes below it inside its children list. The indent is
// taken once at the start, so the closing brackets line up with the opening line after the
// children have changed m_depth and put it back.
void CWrlExporter::WriteNode(int n) {
    const std::string I(m_depth, '\t');
    const int o = GetNodeObjectIndex(n);
    const CqvVect3<double> t = GetNodeTranslation(n);
    const CqvVect3<double> k = GetNodeScaling(n);
    m_text += I + "DEF " + NodeName(GetNodeName(n)) + " Transform {\n";
    // The translation takes the scene scale, the node's own scaling below does not, because the
    // vertices carry it already. With a scene scale of 2, a vertex at 1 under scaling 5 and
    // translation 3 lands at 2 * 5 + 6 = 16, twice the original 8.
    m_text += I + "\ttranslation " + Triple(t.x * m_scale, t.y * m_scale, t.z * m_scale) + "\n";
    m_text += I + "\tscale " + Triple(k.x, k.y, k.z) + "\n";
    m_text += I + "\trotation " + AxisAngle(GetNodeRotationMatrix(n)) + "\n";
    m_text += I + "\tchildren[\n";
    // A node without a visible mesh still gets its Transform, since the nodes below it are placed
    // relative to it.
    if (NodeHasMesh(n) && o >= 0 && IsObjectVisible(o))
        WriteShapes(n, o);
    Flush();
    ++m_depth;
    const CqvCollection<unsigned int> children = GetNodeChildren(n);
    for (int c = 0; c < children.GetCount(); ++c)
        WriteNode(static_cast<int>(children[c]));
    --m_depth;
    m_text += I + "\t]\n";
    m_text += I + "}\n";
}

// Writes one Shape per material of the object. The first one defines the object's points and the
// later ones refer to them with USE, so the first must come before the others in the file. An
// object without materials writes nothing.
void CWrlExporter::WriteShapes(int n, int o) {
    const std::string I(m_depth, '\t');
    const std::string object = std::to_string(o);
    // Faces give their corners as pointers, while the file needs positions in the point lists.
    // These maps are filled while the first shape writes the lists and serve every later shape of
    // the object.
    std::unordered_map<const CqvmlVertex*, int> vertexAt;
    std::unordered_map<const CqvmlTextureCoordinate*, int> coordinateAt;
    // An object without texture coordinates lets the viewer make them.
    const bool hasTexCoord = GetObjectTexturedMaterialCount(o) > 0 && GetTextureCoordinateCount(o) > 0;
    const CqvCollection<unsigned int> materials = GetObjectMaterialIndices(o);
    for (int s = 0; s < materials.GetCount(); ++s) {
        const int m = static_cast<int>(materials[s]);
        const bool textured = IsMaterialTextured(m);
        m_text += I + "\tShape {\n";
        m_text += I + "\t\tgeometry DEF " + NodeName(GetNodeName(n) + "_" + GetMaterialName(m)) +
                  " IndexedFaceSet {\n";
        if (s == 0) {
            m_text += I + "\t\tcoord DEF Vertices_Object_" + object + " Coordinate {\n";
            m_text += I + "\t\t\tpoint [\n";
            const CqvCollection<CqvmlVertex*> vertices = GetVertices(o);
            // The last point closes the bracket in the loop below, so an empty list has to close
            // it here.
            if (vertices.GetCount() == 0)
                m_text += I + "\t\t\t ]\n";
            for (int v = 0; v < vertices.GetCount(); ++v) {
                vertexAt.emplace(vertices[v], v);
                m_text += I + "\t\t\t\t " +
                          Triple(vertices[v]->GetX() * m_scale, vertices[v]->GetY() * m_scale,
                                 vertices[v]->GetZ() * m_scale);
                m_text += v + 1 < vertices.GetCount() ? ",\n" : I + " ]\n";
                Flush();
            }
            m_text += I + "\t\t}\n";
            // The coordinates are defined in the first shape even when its own material has no
            // texture, because a later textured shape refers to them by name.
            if (hasTexCoord) {
                m_text += I + "\t\ttexCoord DEF UVs_Object_" + object + " TextureCoordinate {\n";
                m_text += I + "\t\t\tpoint [\n";
                const CqvCollection<CqvmlTextureCoordinate*> coordinates = GetTextureCoordinates(o);
                for (int c = 0; c < coordinates.GetCount(); ++c) {
                    coordinateAt.emplace(coordinates[c], c);
                    m_text +=
                        I + "\t\t\t\t" + Real(coordinates[c]->GetU()) + " " + Real(coordinates[c]->GetV());
                    m_text += c + 1 < coordinates.GetCount() ? ",\n" : I + " ]\n";
                    Flush();
                }
                m_text += I + "\t\t}\n";
            }
        } else {
            m_text += I + "\t\tcoord USE Vertices_Object_" + object + "\n";
            if (textured && hasTexCoord)
                m_text += I + "\t\ttexCoord USE UVs_Object_" + object + "\n";
        }
        // Each face ends with -1. Two triangles that share an edge come out as "0, 1, 2, -1, 2, 1,
        // 3, -1".
        const CqvCollection<unsigned int> faces = GetMaterialFaceIndices(o, m);
        m_text += I + "\t\tcoordIndex [";
        for (int f = 0; f < faces.GetCount(); ++f) {
            const CqvCollection<CqvmlVertex*> corners = GetFaceVertices(o, static_cast<int>(faces[f]));
            for (int c = 0; c < corners.GetCount(); ++c)
                m_text += " " + std::to_string(vertexAt[corners[c]]) + ",";
            m_text += f + 1 < faces.GetCount() ? " -1," : " -1";
            Flush();
        }
        m_text += " ]\n";
        if (textured && hasTexCoord) {
            // One texture index per corner, face by face as in coordIndex.
            m_text += I + "\t\ttexCoordIndex [";
            for (int f = 0; f < faces.GetCount(); ++f) {
                const int face = static_cast<int>(faces[f]);
                const int cornerCount = GetFaceVertices(o, face).GetCount();
                const CqvCollection<CqvmlTextureCoordinate*> coordinates = GetFaceTextureCoordinates(o, face);
                // The count comes from the face's vertices, so that both index lists have the same
                // layout. A corner without a texture coordinate takes index 0: a face of four
                // corners with coordinates 5, 6 and 7 gives "5,6,7,0,".
                for (int c = 0; c < cornerCount; ++c)
                    m_text +=
                        std::to_string(c < coordinates.GetCount() ? coordinateAt[coordinates[c]] : 0) + ",";
                m_text += f + 1 < faces.GetCount() ? " -1," : " -1";
                Flush();
            }
            m_text += " ]\n";
        }
        m_text += I + "\t\t}\n";
        m_text += I + "\t\tappearance Appearance {\n";
        // VRML stores the opposite of alpha: an alpha of 0.25 becomes a transparency of 0.75.
        const std::string transparency = Real(1 - GetMaterialAlpha(m));
        if (textured) {
            m_text += I + "\t\t\ttexture ImageTexture {\n";
            m_text += I + "\t\t\t\turl [ \"" + UrlText(GetMaterialTextureName(m)) + "\" ]\n";
            m_text += I + "\t\t\t}\n";
            m_text += I + "\t\t\tmaterial Material {\n";
            m_text += I + "\t\t\t\ttransparency " + transparency + "\n";
            m_text += I + "\t\t\t}\n";
        } else {
            m_text += I + "\t\t\tmaterial Material {\n";
            // A material without a colour keeps the viewer's default colour.
            if (const CqvmlColor* color = GetMaterialColor(m)) {
                // This is 1/255, which takes a colour part from 0 to 255 into VRML's range of 0 to
                // 1: 51 becomes 0.2.
                const double k = 0.00392156862745098;
                m_text += I + "\t\t\t\tdiffuseColor " +
                          Triple(color->GetR() * k, color->GetG() * k, color->GetB() * k) + "\n";
            }
            m_text += I + "\t\t\t\ttransparency " + transparency + "\n";
            m_text += I + "\t\t\t}\n";
        }
        m_text += I + "\t\t}\n";
        m_text += I + "\t}\n";
    }
}

// Writes the camera of shot s, named after the shot unless a description is given. The position
// takes the scene scale so that the camera keeps its place among the scaled vertices.
void CWrlExporter::WriteViewpoint(int s, const std::string& description) {
    const std::string d = description.empty() ? GetShotName(s) : description;
    const CqvVect3<double> p = GetCameraPosition(s);
    // VRML takes the field of view as the smaller of the two view angles:
    // the one across the shorter side of the image.
    const CqvmlShot* shot = GetShot(s);
    // A picture of 1920 by 1080 takes the vertical angle. A tall or square one takes the
    // horizontal angle, and so does one whose width or height is not above zero.
    const double fov = shot->GetW() > shot->GetH() && shot->GetW() > 0 && shot->GetH() > 0
                           ? GetVerticalFov(s)
                           : GetHorizontalFov(s);
    m_text += "Viewpoint {\n";
    m_text += "\tfieldOfView " + Real(fov) + "\n";
    m_text += "\torientation " + AxisAngle(GetCameraRotationMatrix(s)) + "\n";
    m_text += "\tposition " + Triple(p.x * m_scale, p.y * m_scale, p.z * m_scale) + "\n";
    m_text += "\tdescription \"" + StringText(d) + "\"\n";
    m_text += "}\n";
}

// Written only ahead of a panorama. Its viewpoint repeats the first shot's camera under a name of
// its own, so that the viewer's list offers the place from which the panorama fits.
void CWrlExporter::WriteNavigation() {
    m_text += "DEF Info NavigationInfo {\n";
    m_text += "  type [ \"FLY\", \"ANY\" ]\n";
    m_text += "}\n\n";
    WriteViewpoint(0, "Panorama view");
}

// Opens a Transform that puts the panorama around the first camera and turns it the same way. The
// children list stays open, and the caller has to close both it and the Transform.
void CWrlExporter::WritePanoramaTransform(const char* name) {
    const CqvVect3<double> p = GetCameraPosition(0);
    // The panorama's shapes lie at distance 1 from their centre, so this puts them twice as far
    // away as the farthest vertex, behind the whole scene. With a far distance of 40000 and a
    // scale of 0.125 the size is 10000, and the farthest vertex lies at 5000.
    const std::string S = Real(2 * m_far * m_scale);
    m_text += std::string("DEF ") + name + " Transform {\n";
    m_text += "\ttranslation " + Triple(p.x * m_scale, p.y * m_scale, p.z * m_scale) + "\n";
    m_text += "\tscale " + S + " " + S + " " + S + "\n";
    m_text += "\trotation " + AxisAngle(GetCameraRotationMatrix(0)) + "\n";
    m_text += "\t\tchildren[\n";
}

namespace {

// The four picture corners, counterclockwise from the bottom left. The text also closes the face
// set and the Shape around it, which have no faces of their own: they only define the points and
// coordinates that the face shapes refer to.
const char* const kPanoramaTexCoords = "\t\t\t\ttexCoord DEF UVs_Panorama TextureCoordinate {\n"
                                       "\t\t\t\t\tpoint [\n"
                                       "\t\t\t\t\t\t0.0 0.0,\n"
                                       "\t\t\t\t\t\t1.0 0.0,\n"
                                       "\t\t\t\t\t\t1.0 1.0,\n"
                                       "\t\t\t\t\t\t0.0 1.0 ]\n"
                                       "\t\t\t\t}\n"
                                       "\t\t\t}\n"
                                       "\t\t}\n";

} // namespace

void CWrlExporter::WritePanoramaCube() {
    CqvString faces[6];
    // The pictures are made before any text is added, so a failure leaves no half-written nodes in
    // the file.
    if (ExportPanoramaFaces(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5], 2) != 0) {
        AddWarning("the panorama of shot \"" + ValidUtf8(GetShotName(0)) +
                   "\" cannot be read or its faces cannot be written; it is left out");
        return;
    }
    WriteNavigation();
    WritePanoramaTransform("Panorama_Cube");
    m_text += "\t\tShape {\n";
    m_text += "\t\t\tgeometry DEF Panorama_Cube IndexedFaceSet {\n";
    m_text += "\t\t\t\tcoord DEF Vertices_Panorama Coordinate {\n";
    m_text += "\t\t\t\t\tpoint [\n";
    static const int kCorners[8][3] = {{1, -1, 1},   {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1},
                                       {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}};
    for (int c = 0; c < 8; ++c)
        m_text += "\t\t\t\t\t\t" + Triple(kCorners[c][0], kCorners[c][1], kCorners[c][2]) +
                  (c < 7 ? ",\n" : " ]\n");
    m_text += "\t\t\t\t}\n";
    m_text += kPanoramaTexCoords;
    // Corners are listed as seen from inside the cube: bottom left, bottom right, top right, top
    // left. That matches the shared texture coordinates and turns each face towards the camera,
    // since VRML shows the side on which the corners run counterclockwise. The last number picks
    // the picture in faces, whose order differs from this table's: the back face uses faces[2],
    // the left one faces[1].
    static const struct {
        const char* name;
        int corners[4];
        int face;
    } kFaces[6] = {{"Panorama_Cube_Front", {4, 5, 6, 7}, 0}, {"Panorama_Cube_Back", {0, 1, 2, 3}, 2},
                   {"Panorama_Cube_Down", {1, 0, 5, 4}, 5},  {"Panorama_Cube_Up", {7, 6, 3, 2}, 4},
                   {"Panorama_Cube_Left", {1, 4, 7, 2}, 1},  {"Panorama_Cube_Right", {5, 0, 3, 6}, 3}};
    for (const auto& face : kFaces)
        WriteFaceShape(face.name, face.corners, faces[face.face]);
    m_text += "\t]\n";
    m_text += "}\n";
}

// Shows a flat background picture as one rectangle in front of the first camera. The picture is
// copied for the file to refer to, then loaded only for its width and height.
void CWrlExporter::WritePanoramaPlane() {
    CqvString copy;
    if (CopyBackgroundImage(copy) != 0) {
        AddWarning("the background image of shot \"" + ValidUtf8(GetShotName(0)) +
                   "\" cannot be copied; it is left out");
        return;
    }
    CqvImage* loaded = nullptr;
    const int read = LoadBackgroundImage(loaded);
    // Takes ownership before the result is checked, so the picture is freed on the early return as
    // well.
    std::unique_ptr<CqvImage> image(loaded);
    if (read != 0 || !image) {
        AddWarning("the background image of shot \"" + ValidUtf8(GetShotName(0)) +
                   "\" cannot be read; it is left out");
        return;
    }
    const float W = static_cast<float>(image->GetWidth());
    const float H = static_cast<float>(image->GetHeight());
    image.reset();
    const float v = static_cast<float>(GetVerticalFov(0));
    // D is the camera's distance from the picture in pixels, and dividing by it gives the half
    // sides at distance 1. A picture of 1500 by 1000 with a vertical angle of 90 degrees gives D =
    // 500, hx = 1.5 and hy = 1.
    const float D = H / (2 * std::tan(v / 2));
    const float hx = W / (2 * D);
    const float hy = H / (2 * D);
    WriteNavigation();
    WritePanoramaTransform("Panorama_Plane");
    m_text += "\t\tShape {\n";
    m_text += "\t\t\tgeometry DEF Panorama_Plane IndexedFaceSet {\n";
    m_text += "\t\t\t\tcoord DEF Vertices_Panorama Coordinate {\n";
    m_text += "\t\t\t\t\tpoint [\n";
    // Same corner order as the texture coordinates, from the bottom left. The points get z = -1
    // because a VRML camera looks along the negative z axis.
    const float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (int c = 0; c < 4; ++c)
        m_text += "\t\t\t\t\t\t" + Single(corners[c][0]) + " " + Single(corners[c][1]) + " -1" +
                  (c < 3 ? ",\n" : " ]\n");
    m_text += "\t\t\t\t}\n";
    m_text += kPanoramaTexCoords;
    WriteFaceShape("Panorama_Plane", {0, 1, 2, 3}, copy);
    m_text += "\t]\n";
    m_text += "}\n";
}

// Writes one textured rectangle of the panorama. The points and texture coordinates it names must
// already be defined in the file, and corners must start at the picture's bottom left and run
// counterclockwise, as the texture indices are fixed at 0 to 3.
void CWrlExporter::WriteFaceShape(const char* name, const int (&corners)[4], const CqvString& image) {
    // The address is relative to the output folder, so the file and its pictures can be moved
    // together.
    const std::string url(MakeRelativeFilePath(image, m_outputDirectory).ToCharString());
    m_text += "\t\tShape {\n";
    m_text += std::string("\t\t\tgeometry DEF ") + name + " IndexedFaceSet {\n";
    m_text += "\t\t\tcoord USE Vertices_Panorama\n";
    m_text += "\t\t\ttexCoord USE UVs_Panorama\n";
    m_text += "\t\t\tcoordIndex [ " + std::to_string(corners[0]) + ", " + std::to_string(corners[1]) + ", " +
              std::to_string(corners[2]) + ", " + std::to_string(corners[3]) + ", -1 ]\n";
    m_text += "\t\t\ttexCoordIndex [ 0, 1, 2, 3, -1 ]\n";
    m_text += "\t\t\t}\n";
    m_text += "\t\t\tappearance Appearance {\n";
    m_text += "\t\t\t\ttexture ImageTexture {\n";
    m_text += "\t\t\t\t\turl [ \"" + UrlText(url) + "\" ]\n";
    m_text += "\t\t\t\t}\n";
    m_text += "\t\t\t\tmaterial Material {\n";
    m_text += "\t\t\t\t\tambientIntensity 1.0\n";
    m_text += "\t\t\t\t\tdiffuseColor 0.0 0.0 0.0\n";
    m_text += "\t\t\t\t\temissiveColor 0.0 0.0 0.0\n";
    m_text += "\t\t\t\t\tshininess 0.0\n";
    m_text += "\t\t\t\t\tspecularColor 0 0 0\n";
    m_text += "\t\t\t\t\ttransparency 0\n";
    m_text += "\t\t\t\t}\n";
    m_text += "\t\t\t}\n";
    m_text += "\t\t}\n";
}
