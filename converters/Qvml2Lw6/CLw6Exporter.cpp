/*
 * Writes a QVML scene as an LWSC scene text plus one binary LWO2 file per mesh object.
 * ExportDocument starts the scene text with writeLwsScene; writeLwo2Object then appends each
 * object's entry to it and fills a separate byte string. All files are finished before the first
 * is put in place, and a failure while publishing puts back those already replaced. Binary values
 * go out high byte first, and a Chunk fills in its own size when its scope ends, so the nesting of
 * blocks in the code is the nesting in the file. Positions are mirrored in x throughout, so
 * polygon order is reversed to match.
 */
#include "converters/Qvml2Lw6/CLw6Exporter.h"

#include "converters/exporter/CqvAtomicTextFile.h"
#include "converters/exporter/cvText.h"
#include "foundation/geometry/EulerAnglesFromRotation3.h"
#include "qvml/geometry/CqvmlColor.h"
#include "qvml/geometry/CqvmlMesh.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

std::string Int(long long value) {
    std::string text;
    cvText::AppendInt(text, value);
    return text;
}

std::string Real(double value) {
    return cvText::Real(value);
}

// Patches the size field at position at (width 2 or 4) with the bytes that follow it.
void PatchSize(std::string& out, std::size_t at, int width) {
    // The size leaves out the field itself. With the field at offset 4, width 4 and 20 bytes in
    // all, it is 12, stored as 0, 0, 0, 12. A field of width 2 can state at most 65535.
    const std::size_t size = out.size() - at - static_cast<std::size_t>(width);
    for (int b = 0; b < width; ++b)
        out[at + static_cast<std::size_t>(b)] = static_cast<char>((size >> (8 * (width - 1 - b))) & 0xFF);
}

// A chunk (four-byte size) or sub-chunk (two-byte size) whose size is set when it closes.
class Chunk {
public:
    Chunk(std::string& out, const char* id, int width) : m_out(out), m_width(width) {
        CLw6Exporter::writeChunkId(out, id);
        // An offset and not a pointer, because the string's storage moves as it grows.
        m_at = out.size();
        out.append(static_cast<std::size_t>(width), '\0');
    }
    // Whatever was appended since the constructor counts as contents. Inner chunks are destroyed
    // before the ones around them, so a parent is measured when its children are complete.
    ~Chunk() { PatchSize(m_out, m_at, m_width); }
    // A copy would patch the same size field a second time when it was destroyed.
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

private:
    std::string& m_out;
    std::size_t m_at = 0;
    int m_width;
};

// One polygon as written: its points in the file's order, and where its
// corners' texture coordinates come from.
struct Polygon {
    // Point numbers count from 0, in the order PNTS lists them.
    std::vector<std::uint32_t> points;
    std::vector<const CqvmlTextureCoordinate*> uv; // per point, empty when the face has none
    std::size_t material = 0;                      // tag index
};

} // namespace

// Takes exactly four bytes, so the name must have at least four characters.
void CLw6Exporter::writeChunkId(std::string& out, const char* name) {
    out.append(name, 4);
}

// High byte first, so 0x1234 goes out as 12 34. Bits above the lowest 16 are dropped.
void CLw6Exporter::writeU2(std::string& out, std::uint32_t value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void CLw6Exporter::writeU4(std::string& out, std::uint32_t value) {
    writeU2(out, value >> 16);
    writeU2(out, value & 0xFFFF);
}

void CLw6Exporter::writeF4(std::string& out, float value) {
    std::uint32_t bits = 0;
    // The bit pattern is copied, not the value converted: 1.0f goes out as 3F 80 00 00.
    std::memcpy(&bits, &value, sizeof bits);
    writeU4(out, bits);
}

void CLw6Exporter::writeS0(std::string& out, const std::string& text) {
    // Text ends at its first zero byte, as a C string would. Sub-chunk sizes
    // are 16 bits: a longer text is cut (at the start of a character) so that
    // every sub-chunk holding it, with its other fields, stays within them.
    std::string kept = text.substr(0, text.find('\0'));
    if (kept.size() > kMaxS0Length) {
        std::size_t cut = kMaxS0Length;
        // UTF-8 continuation bytes have the form 10xxxxxx. Stepping back over them puts the cut at
        // the first byte of a character, which is then left out whole.
        while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80)
            --cut;
        kept.resize(cut);
    }
    out += kept;
    out += '\0';
    // The text and its zero byte are padded to an even length: "abc" takes 4 bytes as it is, while
    // "ab" takes 3 and gets a second zero.
    if ((kept.size() + 1) % 2)
        out += '\0';
}

// Small indices take two bytes and larger ones four with a leading FF, so the first byte tells a
// reader which form follows. 65279 is written FE FF and 65280 as FF 00 FF 00. The long form leaves
// 24 bits for the value.
void CLw6Exporter::writeVX(std::string& out, std::uint32_t value) {
    if (value < 0xFF00)
        writeU2(out, value);
    else
        writeU4(out, value | 0xFF000000u);
}

// A line break or other control character in a name would break up the line-based scene text. Each
// one is replaced by a single underscore, and bytes from 0x80 up pass through, so UTF-8 names
// survive.
std::string CLw6Exporter::SceneName(std::string text) {
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '"' || c == '{' || c == '}' || c == ',' || c == ';')
            c = '_';
    }
    return text;
}

// The order matters: characters are replaced first, then the name is cut, and the number comes
// after the cut so that it cannot be cut off again.
std::string CLw6Exporter::ObjectFileName(int o) {
    std::string name = GetObjectName(o);
    ReplaceChars(name, " ", '_');
    name = SceneName(name);
    // The file stays in the output folder: no separator, no leading dot.
    ReplaceChars(name, "/\\", '_');
    if (name.empty())
        name = "_";
    else if (name[0] == '.')
        name[0] = '_';
    // A file name holds 255 bytes; room is left for a number and ".lwo".
    // The cut falls on the start of a character, and the numbering below
    // keeps cut names apart.
    constexpr std::size_t kMaxStem = 200;
    if (name.size() > kMaxStem) {
        std::size_t cut = kMaxStem;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    std::string file = name + ".lwo";
    // Numbering starts at 2, so two objects named "box" become box.lwo and box_2.lwo. The set of
    // names is emptied at the start of each export.
    for (int n = 2; m_fileNames.count(file); ++n)
        file = name + "_" + Int(n) + ".lwo";
    m_fileNames.insert(file);
    return file;
}

// Returns 0 on success, 1 when the scene cannot be prepared, and 2 when a file cannot be written
// or put in place.
int CLw6Exporter::ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                                 unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                                 int f6) {
    m_fileNames.clear();
    if (PrepareExport(document, outputPath, f1, f2, f3, f4, f5, f6) != 0)
        return 1;
    // From here FinishOutput only completes the scene file; PublishOutput puts it in place further
    // down, once the object files are there.
    SetDeferredPublish(true);
    CqvAtomicTextFile& out = OpenOutput();
    if (!out.IsGood()) {
        FinishOutput();
        return 2;
    }
    std::string scene;
    // Comes before the objects, so their entries follow the header, locators and camera in the
    // text.
    writeLwsScene(scene);

    // Every object file is finished before any file is put in place.
    std::vector<std::unique_ptr<CqvAtomicTextFile>> objects;
    // With this feature off the scene names no objects at all, because writeLwo2Object is what
    // adds their entries.
    if (m_feature1) {
        const std::string folder = m_outputDirectory.ToCharString();
        for (int o = 0; o < GetObjectCount(); ++o) {
            std::string lwo, file;
            writeLwo2Object(scene, o, lwo, file);
            auto object = std::make_unique<CqvAtomicTextFile>(folder + file);
            object->Write(lwo);
            // Nothing has been published yet at this point, so a plain return is enough and no old
            // file needs restoring.
            if (!object->Close()) {
                SetFailure(object->GetError());
                return 2;
            }
            objects.push_back(std::move(object));
        }
    }
    // Written only now because the loop above was still adding object entries to the text.
    out.Write(scene);
    if (FinishOutput() != 0)
        return 2;

    // The old files are kept until every new one is in place, so that a
    // failure puts them all back.
    std::vector<CqvAtomicTextFile*> published;
    bool done = true;
    for (auto& object : objects) {
        if (!object->Publish(true)) {
            SetFailure(object->GetError());
            done = false;
            break;
        }
        published.push_back(object.get());
    }
    // The scene goes last because it names the object files, which are then already in place.
    if (done && !PublishOutput(true))
        done = false;
    if (!done) {
        // Undone in the reverse order of publishing. The object whose own Publish failed was not
        // added to the list.
        for (auto it = published.rbegin(); it != published.rend(); ++it)
            (*it)->RestoreOld();
        return 2;
    }
    return 0;
}

int CLw6Exporter::writeLwsScene(std::string& scene) {
    const std::string n = Int(GetShotCount());
    scene += "LWSC\n1\n\nFirstFrame 1\nLastFrame " + n +
             "\nFrameStep 1\nPreviewFirstFrame 1\nPreviewLastFrame " + n +
             "\nPreviewFrameStep 1\nFramesPerSecond " + Real(25.0) + "\n\n";
    if (m_feature4)
        for (int i = 0; i < GetLocatorCount(); ++i)
            writeLwsNullObject(scene, i);
    if (m_feature3)
        writeLwsCamera(scene);
    scene += "PixelAspectRatio -1\nCustomPixelRatio " + Real(1.0) +
             "\nResolution 1\nShowMotionPath 1\nLayoutGrid 8\nGridSize 5.0\n\n";
    return 0;
}

int CLw6Exporter::writeLwsNullObject(std::string& scene, int i) {
    const CqvVect3<double> p = GetLocatorPosition(i);
    scene +=
        "AddNullObject " + SceneName(GetLocatorName(i)) + "\nShowObject 1 2\nObjectMotion (unnamed)\n9\n1\n";
    // The x coordinate changes sign here as it does for the camera and the object points, which
    // keeps all three in the same mirrored space.
    scene += Real(-p.x) + " " + Real(p.y) + " " + Real(p.z) + " 0 0 0 1 1 1\n";
    scene += "0 0 0.0 0.0 0.0\nEndBehavior 1\nShadowOptions 7\nLockedChannels 4095\n\n";
    return 0;
}

int CLw6Exporter::writeLwsCamera(std::string& scene) {
    const int n = GetShotCount();
    scene += "ShowCamera 1 4\nCameraMotion (unnamed)\n9\n" + Int(n) + "\n";
    CqvVect3<double> last;
    for (int i = 0; i < n; ++i) {
        const CqvVect3<double> p = GetCameraPosition(i);
        const CqvMatrix33 M = GetCameraRotationMatrix(i);
        // The indices are swapped to pass the transpose, which for a rotation is its inverse.
        const CqvMatrix33 transposed(M.a00, M.a10, M.a20, M.a01, M.a11, M.a21, M.a02, M.a12, M.a22);
        CqvVect3<double> a = EulerAnglesFromRotation3(transposed);
        // Unwrapping against the previous shot keeps the curve from jumping by a full turn between
        // keys. last holds the unwrapped angles, so a correction carries on through the following
        // shots. The first shot has nothing to compare with.
        if (i > 0) {
            UnwrapAngle(last.x, a.x);
            UnwrapAngle(last.y, a.y);
            UnwrapAngle(last.z, a.z);
        }
        last = a;
        // Angles stay in radians until this point. An a.y of a quarter turn, 90 degrees, is
        // written as -90 because of the half turn taken off, and a.z changes sign.
        scene += Real(-p.x) + " " + Real(p.y) + " " + Real(p.z) + " " + Real(RadiansToDegrees(a.y) - 180) +
                 " " + Real(RadiansToDegrees(a.x)) + " " + Real(-RadiansToDegrees(a.z)) + " 1 1 1\n";
        scene += Int(i) + " 0 0 0 0\n";
    }
    scene += "EndBehavior 1\nLockedChannels 4095\nZoomFactor (envelope)\n1\n" + Int(n) + "\n";
    for (int i = 0; i < n; ++i) {
        // The zoom is the cotangent of half the vertical field of view, which is in radians: a
        // field of 90 degrees gives 1, and one of about 53.13 degrees gives 2.
        scene += Real(1 / std::tan(GetVerticalFov(i) / 2)) + "\n";
        scene += Int(i) + " 0 0.0 0.0 0.0\n";
    }
    // One size serves the whole scene and comes from the last shot. Without shots it stays 0 by 0,
    // and fractions are dropped.
    double w = 0, h = 0;
    if (n > 0)
        GetImageSize(n - 1, w, h);
    scene += "EndBehavior 1\nCustomSize " + Int(static_cast<long long>(w)) + " " +
             Int(static_cast<long long>(h)) + "\n";
    return 0;
}

// Adds the object's entry to the scene text and builds the complete object file in lwo. The caller
// writes those bytes under the name returned in file, which must be the name the scene entry uses.
int CLw6Exporter::writeLwo2Object(std::string& scene, int o, std::string& lwo, std::string& file) {
    file = ObjectFileName(o);
    scene += "LoadObject " + file +
             "\nShowObject 4 1\nObjectMotion (unnamed)\n9\n1\n0.0 0.0 0.0 0.0 0.0 0.0 \n"
             "1.0 1.0 1.0 0 0 1.0 0.0 0.0\nEndBehavior 1\nShadowOptions 7\n\n";
    std::string N = GetObjectName(o);
    ReplaceChars(N, " ", '_');
    // Two numberings run through this method: t is a material's position in this object's list,
    // which is also its tag index, while m is its scene-wide index, used for the material queries
    // and for clips.
    const CqvCollection<unsigned int> materials = GetObjectMaterialIndices(o);
    std::vector<std::string> names;
    for (int t = 0; t < materials.GetCount(); ++t) {
        std::string name = GetMaterialName(static_cast<int>(materials[t]));
        ReplaceChars(name, " ", '_');
        names.push_back(name);
    }

    // Points in the world, mirrored in x; polygons reversed to keep their facing.
    const CqvMatrix44 world = GetWorldMatrix(o);
    const CqvCollection<CqvmlVertex*> vertices = GetVertices(o);
    // Numbers the vertices from 0 in the order the PNTS chunk writes them, so both loops must go
    // through the same list.
    std::map<const CqvmlVertex*, std::uint32_t> point;
    for (int k = 0; k < vertices.GetCount(); ++k)
        point.emplace(vertices[k], static_cast<std::uint32_t>(k));
    std::vector<Polygon> polygons;
    // Polygons are gathered material by material, so their numbers follow this order and not the
    // mesh's face order. PTAG and VMAD refer to these numbers.
    for (int t = 0; t < materials.GetCount(); ++t) {
        const int m = static_cast<int>(materials[t]);
        const CqvCollection<unsigned int> faces = GetMaterialFaceIndices(o, m);
        for (int k = 0; k < faces.GetCount(); ++k) {
            const int f = static_cast<int>(faces[k]);
            const CqvCollection<CqvmlVertex*> corners = GetFaceVertices(o, f);
            const CqvCollection<CqvmlTextureCoordinate*> coordinates = GetFaceTextureCoordinates(o, f);
            // A face with fewer coordinates than corners is written without texture mapping rather
            // than partly mapped.
            const bool mapped = coordinates.GetCount() >= corners.GetCount();
            // Keyed by vertex so that the corners of a triangulated face can find their
            // coordinates again. A vertex that occurs twice in the face keeps its first one.
            std::map<const CqvmlVertex*, const CqvmlTextureCoordinate*> uvOf;
            for (int c = 0; mapped && c < corners.GetCount(); ++c)
                uvOf.emplace(corners[c], coordinates[c]);
            auto add = [&](const std::vector<const CqvmlVertex*>& loop) {
                Polygon polygon;
                polygon.material = static_cast<std::size_t>(t);
                // Points and coordinates are filled in the same backward walk, so uv[c] belongs to
                // points[c]. Corners 0, 1, 2 come out as 2, 1, 0.
                for (auto it = loop.rbegin(); it != loop.rend(); ++it) {
                    polygon.points.push_back(point[*it]);
                    if (mapped)
                        polygon.uv.push_back(uvOf[*it]);
                }
                polygons.push_back(polygon);
            };
            if (corners.GetCount() == 0)
                continue;
            // Ten bits remain for the count, and 1023 is the most they hold; a face of 1024
            // corners is written as triangles.
            if (corners.GetCount() <= 1023) {
                std::vector<const CqvmlVertex*> loop;
                for (int c = 0; c < corners.GetCount(); ++c)
                    loop.push_back(corners[c]);
                add(loop);
            } else {
                // The corner count shares its two bytes with six flag bits.
                const CqvCollection<CqvTriangle> triangles = GetFaceTriangles(o, f);
                for (int i = 0; i < triangles.GetCount(); ++i)
                    add({triangles[i].m_first, triangles[i].m_second, triangles[i].m_third});
            }
        }
    }

    lwo.clear();
    {
        // Lives until the end of this block, so its size covers all the chunks written inside.
        Chunk form(lwo, "FORM", 4);
        writeChunkId(lwo, "LWO2");
        {
            Chunk tags(lwo, "TAGS", 4);
            // The surface chunks further down repeat these names with the same prefix, which ties
            // a tag to its surface. Any change has to be made in both places.
            for (const std::string& name : names)
                writeS0(lwo, "SF_" + name);
        }
        {
            Chunk layer(lwo, "LAYR", 4);
            writeU2(lwo, 0);
            writeU2(lwo, 0);
            for (int i = 0; i < 3; ++i)
                writeF4(lwo, 0);
            writeS0(lwo, "L_" + N);
        }
        {
            Chunk points(lwo, "PNTS", 4);
            for (int k = 0; k < vertices.GetCount(); ++k) {
                const CqvmlVertex* v = vertices[k];
                // The world transform goes into the points themselves, so the scene entry gives
                // the object no movement of its own.
                const CqvVect3<double> p = cv44::TransformPoint(world, {v->GetX(), v->GetY(), v->GetZ()});
                writeF4(lwo, static_cast<float>(-p.x));
                writeF4(lwo, static_cast<float>(p.y));
                writeF4(lwo, static_cast<float>(p.z));
            }
        }
        // One UV per point in VMAP; a corner whose UV differs from its point's
        // goes to VMAD, so seams survive.
        struct Seam {
            std::uint32_t point, polygon;
            float u, v;
        };
        // Seams name polygons by number, so they are collected while the maps are written and go
        // out after the polygon list.
        std::vector<std::vector<Seam>> seams(names.size());
        if (m_feature2) {
            for (std::size_t t = 0; t < names.size(); ++t) {
                if (!IsMaterialTextured(static_cast<int>(materials[static_cast<int>(t)])))
                    continue;
                Chunk map(lwo, "VMAP", 4);
                writeChunkId(lwo, "TXUV");
                // The number of values per point, matching the two floats written for each entry
                // below.
                writeU2(lwo, 2);
                writeS0(lwo, "UV_" + names[t]);
                // The first UV met for a point within this material goes into the map. If polygon
                // 2 gives point 7 (0, 0.5) and polygon 9 gives it (1, 0.5), the second becomes a
                // seam of polygon 9. The comparison is made on floats, so differences lost in
                // narrowing do not count.
                std::map<std::uint32_t, std::pair<float, float>> chosen;
                for (std::size_t p = 0; p < polygons.size(); ++p) {
                    const Polygon& polygon = polygons[p];
                    if (polygon.material != t || polygon.uv.empty())
                        continue;
                    for (std::size_t c = 0; c < polygon.points.size(); ++c) {
                        const std::pair<float, float> uv(static_cast<float>(polygon.uv[c]->GetU()),
                                                         static_cast<float>(polygon.uv[c]->GetV()));
                        const auto [it, fresh] = chosen.emplace(polygon.points[c], uv);
                        if (fresh) {
                            writeVX(lwo, polygon.points[c]);
                            writeF4(lwo, uv.first);
                            writeF4(lwo, uv.second);
                        } else if (it->second != uv) {
                            seams[t].push_back(
                                {polygon.points[c], static_cast<std::uint32_t>(p), uv.first, uv.second});
                        }
                    }
                }
            }
            for (std::size_t t = 0; t < names.size(); ++t) {
                const int m = static_cast<int>(materials[static_cast<int>(t)]);
                if (!IsMaterialTextured(m))
                    continue;
                // Clip indices start at 1: an image index of 0 means no image.
                Chunk clip(lwo, "CLIP", 4);
                // Built from the scene-wide index, so material 0 is clip 1. The IMAG sub-chunk of
                // the surface must state the same number.
                writeU4(lwo, static_cast<std::uint32_t>(m + 1));
                // Declared after clip, so it is destroyed and measured first.
                Chunk still(lwo, "STIL", 2);
                std::string image = GetMaterialTextureName(m);
                ReplaceChars(image, "\\", '/');
                writeS0(lwo, image);
            }
        }
        {
            Chunk pols(lwo, "POLS", 4);
            writeChunkId(lwo, "FACE");
            for (const Polygon& polygon : polygons) {
                // Counts are at most 1023 here, which leaves the six flag bits above them at zero.
                writeU2(lwo, static_cast<std::uint32_t>(polygon.points.size()));
                for (const std::uint32_t p : polygon.points)
                    writeVX(lwo, p);
            }
        }
        {
            Chunk ptag(lwo, "PTAG", 4);
            writeChunkId(lwo, "SURF");
            for (std::size_t p = 0; p < polygons.size(); ++p) {
                writeVX(lwo, static_cast<std::uint32_t>(p));
                writeU2(lwo, static_cast<std::uint32_t>(polygons[p].material));
            }
        }
        for (std::size_t t = 0; t < names.size(); ++t) {
            // With m_feature2 off every list is empty, so no VMAD chunk is written at all.
            if (seams[t].empty())
                continue;
            Chunk vmad(lwo, "VMAD", 4);
            writeChunkId(lwo, "TXUV");
            writeU2(lwo, 2);
            writeS0(lwo, "UV_" + names[t]);
            for (const Seam& seam : seams[t]) {
                writeVX(lwo, seam.point);
                writeVX(lwo, seam.polygon);
                writeF4(lwo, seam.u);
                writeF4(lwo, seam.v);
            }
        }
        for (std::size_t t = 0; t < names.size(); ++t) {
            const int m = static_cast<int>(materials[static_cast<int>(t)]);
            const bool textured = IsMaterialTextured(m);
            Chunk surface(lwo, "SURF", 4);
            writeS0(lwo, "SF_" + names[t]);
            writeS0(lwo, "");
            {
                Chunk colour(lwo, "COLR", 2);
                // A material with neither colour nor map takes the default grey.
                const CqvmlColor* color = textured ? nullptr : GetMaterialColor(m);
                // Components from 0 to 255 become 0 to 1, so 51 is written as 0.2. A textured
                // material gets an even 0.5, since its look comes from the image.
                const double r = textured ? 127.5 : color ? color->GetR() : 128;
                const double g = textured ? 127.5 : color ? color->GetG() : 128;
                const double b = textured ? 127.5 : color ? color->GetB() : 128;
                writeF4(lwo, static_cast<float>(r / 255));
                writeF4(lwo, static_cast<float>(g / 255));
                writeF4(lwo, static_cast<float>(b / 255));
                writeVX(lwo, 0);
            }
            for (const auto& [id, value] : std::vector<std::pair<const char*, float>>{
                     {"LUMI", 1.0f}, {"DIFF", 0.0f}, {"SPEC", 0.0f}, {"REFL", 0.0f}, {"GLOS", 0.0f}}) {
                // Destroyed at the end of each pass, so one sub-chunk is closed before the next
                // tag is added.
                Chunk sub(lwo, id, 2);
                writeF4(lwo, value);
                writeVX(lwo, 0);
            }
            // Leaving by continue still destroys surface, so the size of a surface without a
            // texture block is filled in too.
            if (!m_feature2 || !textured)
                continue;
            // This size field has two bytes, so everything up to the end of the loop body,
            // including the texture map's name, has to fit in 65535 bytes.
            Chunk block(lwo, "BLOK", 2);
            {
                Chunk imap(lwo, "IMAP", 2);
                writeS0(lwo, "");
                {
                    Chunk chan(lwo, "CHAN", 2);
                    writeChunkId(lwo, "COLR");
                }
                {
                    Chunk opac(lwo, "OPAC", 2);
                    writeU2(lwo, 0);
                    writeF4(lwo, 1.0f);
                    writeVX(lwo, 0);
                }
                for (const auto& [id, value] : std::vector<std::pair<const char*, std::uint32_t>>{
                         {"ENAB", 1}, {"NEGA", 0}, {"AXIS", 1}}) {
                    Chunk sub(lwo, id, 2);
                    writeU2(lwo, value);
                }
            }
            {
                Chunk tmap(lwo, "TMAP", 2);
                for (const auto& [id, value] : std::vector<std::pair<const char*, float>>{
                         {"CNTR", 0.0f}, {"SIZE", 1.0f}, {"ROTA", 0.0f}}) {
                    Chunk sub(lwo, id, 2);
                    for (int i = 0; i < 3; ++i)
                        writeF4(lwo, value);
                    writeVX(lwo, 0);
                }
                {
                    Chunk fall(lwo, "FALL", 2);
                    writeU2(lwo, 0);
                    for (int i = 0; i < 3; ++i)
                        writeF4(lwo, 0);
                    writeVX(lwo, 0);
                }
                {
                    Chunk oref(lwo, "OREF", 2);
                    writeS0(lwo, "(none)");
                }
                {
                    Chunk csys(lwo, "CSYS", 2);
                    writeU2(lwo, 0);
                }
            }
            for (const auto& [id, value] :
                 std::vector<std::pair<const char*, std::uint32_t>>{{"PROJ", 5}, {"AXIS", 2}}) {
                Chunk sub(lwo, id, 2);
                writeU2(lwo, value);
            }
            {
                Chunk image(lwo, "IMAG", 2);
                // Has to equal the index its CLIP chunk was given above.
                writeVX(lwo, static_cast<std::uint32_t>(m + 1));
            }
            {
                Chunk wrap(lwo, "WRAP", 2);
                writeU2(lwo, 1);
                writeU2(lwo, 1);
            }
            for (const char* id : {"WRPW", "WRPH"}) {
                Chunk sub(lwo, id, 2);
                writeF4(lwo, 1.0f);
                writeVX(lwo, 0);
            }
            {
                Chunk map(lwo, "VMAP", 2);
                // Spelled exactly as in the VMAP and VMAD chunks above, since the surface finds
                // its coordinates by this name.
                writeS0(lwo, "UV_" + names[t]);
            }
            {
                Chunk aast(lwo, "AAST", 2);
                writeF4(lwo, 1.0f);
                writeU2(lwo, 0);
            }
            {
                Chunk pixb(lwo, "PIXB", 2);
                writeU2(lwo, 1);
            }
            for (const auto& [id, value] :
                 std::vector<std::pair<const char*, float>>{{"STCK", 0.0f}, {"TAMP", 1.0f}}) {
                Chunk sub(lwo, id, 2);
                writeF4(lwo, value);
                writeVX(lwo, 0);
            }
        }
    }
    return 0;
}
