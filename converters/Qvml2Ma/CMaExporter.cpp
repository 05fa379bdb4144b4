/*
 * Turns a QVML scene into one Maya ASCII file by appending MEL statements to a text buffer and
 * handing it to the output in pieces. ExportDocument drives the run: it reserves node names, then
 * writes locators, cameras, shading networks and meshes, each under its own feature flag. NodeBase
 * gives out the node names and shares one set of used names across all these writers, so whoever
 * asks first keeps the plain name. Material names must be settled before the networks and meshes
 * are written, because both look them up by material index to connect nodes.
 */
#include "converters/Qvml2Ma/CMaExporter.h"

#include "converters/exporter/CqvAtomicTextFile.h"
#include "converters/exporter/cvText.h"
#include "foundation/geometry/RotationParameters.h"
#include "qvml/geometry/CqvmlColor.h"
#include "qvml/project/CqvmlLocator.h"
#include "qvml/geometry/CqvmlMesh.h"

#include <algorithm>
#include <map>

namespace {

std::string Int(long long value) {
    std::string text;
    cvText::AppendInt(text, value);
    return text;
}

std::string Real(double value) {
    return cvText::Real(value);
}

// MEL string text without its quotes.
std::string Escaped(const std::string& text) {
    return cvText::CEscaped(text, false);
}

// Nodes that a new Maya scene already holds.
const char* const kDefaultNodes[] = {"persp",
                                     "perspShape",
                                     "top",
                                     "topShape",
                                     "front",
                                     "frontShape",
                                     "side",
                                     "sideShape",
                                     "time1",
                                     "lambert1",
                                     "particleCloud1",
                                     "initialShadingGroup",
                                     "initialParticleSE",
                                     "initialMaterialInfo",
                                     "defaultLightSet",
                                     "defaultObjectSet",
                                     "renderPartition",
                                     "defaultShaderList1",
                                     "defaultTextureList1"};

} // namespace

// Replaces each byte outside letters, digits and underscore, so "a b.c" becomes "a_b_c" and a
// multi-byte character becomes several underscores. Different names can end up equal; NodeBase
// resolves that afterwards.
void CMaExporter::SanitizeName(std::string& name) {
    static const char kKept[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    for (auto pos = name.find_first_not_of(kKept); pos != std::string::npos;
         pos = name.find_first_not_of(kKept, pos + 1))
        name[pos] = '_';
}

// For text that goes into the file as a MEL string value, such as a texture path. Node names are
// placed between plain quotes instead, since sanitizing leaves nothing in them to escape.
std::string CMaExporter::Quote(const std::string& text) {
    return "\"" + Escaped(text) + "\"";
}

// Returns a base for which every prefix + base + suffix in forms is still unused, and reserves all
// of those names at once. Callers must list each node name they will build from the base, or a
// later node could take one of them.
std::string CMaExporter::NodeBase(const std::string& name,
                                  const std::vector<std::pair<std::string, std::string>>& forms) {
    std::string base = name;
    SanitizeName(base);
    // A node name begins with a letter or "_".
    if (base.empty() || (base[0] >= '0' && base[0] <= '9'))
        base = "_" + base;
    // One taken form rejects the whole base: a material "Wall" is refused if only "WallSG" exists.
    auto free = [&](const std::string& b) {
        for (const auto& [prefix, suffix] : forms)
            if (m_nodes.count(prefix + b + suffix))
                return false;
        return true;
    };
    std::string chosen = base;
    if (!free(chosen)) {
        // Numbers below the one last given to this base and forms are all
        // taken for good: resuming there keeps many equal names linear.
        std::string key = base;
        // The forms belong to the key because a number taken for one set of forms may be free for
        // another. The zero bytes separate the parts and cannot occur in a sanitized base, so
        // different combinations give different keys.
        for (const auto& [prefix, suffix] : forms)
            key += '\0' + prefix + '\0' + suffix;
        int& next = m_nextNumber[key];
        // A new key starts at 0, so the first duplicate is numbered 2: a second "Wall" becomes
        // "Wall_2" and a third "Wall_3". If "Wall_2" already exists as a name of its own, the loop
        // moves on to 3.
        int n = std::max(next, 2);
        for (chosen = base + "_" + Int(n); !free(chosen); chosen = base + "_" + Int(n))
            ++n;
        next = n + 1;
    }
    for (const auto& [prefix, suffix] : forms)
        m_nodes.insert(prefix + chosen + suffix);
    return chosen;
}

int CMaExporter::ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                                unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                                int f6) {
    // A refused document returns here, before the output is opened.
    if (PrepareExport(document, outputPath, f1, f2, f3, f4, f5, f6) != 0)
        return 1;
    CqvAtomicTextFile& out = OpenOutput();
    if (!out.IsGood()) {
        FinishOutput();
        return 2;
    }
    // Names, counters and material nodes belong to one export; left over from an earlier run they
    // would force needless numbers and shift the material indices.
    m_nodes.clear();
    m_nextNumber.clear();
    m_materialNodes.clear();
    for (const char* node : kDefaultNodes)
        m_nodes.insert(node);
    // The camera writer builds these names from the shot index without asking NodeBase, so they
    // are reserved up front. An object called "qvCameraShape0" therefore becomes
    // "qvCameraShape0_2" when shot 0 exists.
    for (int s = 0; s < GetShotCount(); ++s) {
        m_nodes.insert("qvCameraShape" + Int(s));
        m_nodes.insert("qvImagePlane" + Int(s));
    }

    std::string text = "//Maya ASCII 2.0 scene\n";
    text += "//Created by QUARVEL Qvml2Ma.exe version " + Escaped(m_formatVersion.ToCharString()) + "\n";
    text += "//Name: " + Escaped(m_outputName.ToCharString()) + "\n";
    text += "requires maya \"2.0\";\n"
            "// edit this line to change the current time unit\n"
            "currentUnit -l meter -a degree -t film;\n";
    if (m_feature3)
        writeLocators(text);
    if (m_feature4)
        for (int s = 0; s < GetShotCount(); ++s)
            writeCamera(text, s);
    out.Write(text);
    text.clear();
    if (m_feature1) {
        // Material nodes are named before any mesh so that the connections of
        // the meshes find them, with or without the networks.
        for (int m = 0; m < GetMaterialCount(); ++m)
            m_materialNodes.push_back(
                NodeBase(GetMaterialName(m),
                         {{"", ""}, {"", "SG"}, {"groupId_", ""}, {"file_", ""}, {"materialInfo_", ""}}));
        if (m_feature2)
            writeShadingNetworks(text);
        // Each mesh is written out and the buffer emptied before the next, so memory holds the
        // text of one mesh at a time. The loop stops once the output has failed.
        for (int o = 0; o < GetObjectCount() && out.IsGood(); ++o) {
            writeMesh(text, o);
            out.Write(text);
            text.clear();
        }
    }
    out.Write(text);
    // A write failure at any point above shows up here as result 2.
    return FinishOutput() == 0 ? 0 : 2;
}

// Writes each locator that has a position as a transform with a locator shape below it.
void CMaExporter::writeLocators(std::string& text) {
    for (int k = 0; k < GetLocatorCount(); ++k) {
        if (!GetLocator(k)->GetPosition())
            continue;
        // The suffix carries the locator's index, not a running count, so skipped locators leave
        // gaps. Locator 3 named "P" gives "P" and "PShape3", both reserved by NodeBase.
        const std::string shape = "Shape" + Int(k);
        const std::string name = NodeBase(GetLocatorName(k), {{"", ""}, {"", shape}});
        const CqvVect3<double> p = GetLocatorPosition(k);
        text += "createNode transform -n \"" + name + "\";\n";
        text += "\tsetAttr \".t\" -type \"double3\" " + Real(p.x) + " " + Real(p.y) + " " + Real(p.z) + ";\n";
        text += "createNode locator -n \"" + name + shape + "\" -p \"" + name + "\";\n";
        text += "\tsetAttr -k off \".v\";\n";
    }
}

// Writes one shot as a transform, a camera shape and an image plane connected to it. Only the
// transform takes its name from the shot; the other two use the index names reserved in
// ExportDocument.
void CMaExporter::writeCamera(std::string& text, int s) {
    CqvString folder, base, extension;
    SplitOutputPath(CqvString(GetShotName(s)), folder, base, extension);
    const std::string name = NodeBase(base.ToCharString(), {{"", ""}});
    const std::string index = Int(s);
    const CqvVect3<double> p = GetCameraPosition(s);
    const CqvVect3<double> a = AnglesFromRotationA(GetCameraRotationMatrix(s));
    double fbw = 0, fbh = 0, w = 0, h = 0, nearDepth = 0, farDepth = 0;
    GetFilmBack(s, fbw, fbh);
    // Maya stores the film aperture in inches, so 25.4 mm is written as 1. The focal length below
    // stays unconverted, as Maya takes it in millimetres.
    fbw = MillimetresToInches(fbw);
    fbh = MillimetresToInches(fbh);
    GetImageSize(s, w, h);
    ComputeClippingPlanes(s, nearDepth, farDepth);
    // The same text sets the camera aperture and the image plane size, which keeps the plane as
    // large as the film back.
    const std::string film = Real(fbw) + " " + Real(fbh);
    const std::string shape = "qvCameraShape" + index;
    const std::string plane = "qvImagePlane" + index;
    text += "createNode transform -n \"" + name + "\";\n";
    text += "\tsetAttr \".t\" -type \"double3\" " + Real(p.x) + " " + Real(p.y) + " " + Real(p.z) + ";\n";
    // The angles are negated and turned from radians into degrees, the unit declared in the file
    // header.
    text += "\tsetAttr \".r\" -type \"double3\" " + Real(RadiansToDegrees(-a.x)) + " " +
            Real(RadiansToDegrees(-a.y)) + " " + Real(RadiansToDegrees(-a.z)) + ";\n";
    text += "createNode camera -n \"" + shape + "\" -p \"" + name + "\";\n";
    text += "\tsetAttr -k off \".v\";\n\tsetAttr \".rnd\" no;\n";
    text += "\tsetAttr \".cap\" -type \"double2\" " + film + ";\n";
    text += "\tsetAttr \".fl\" " + Real(GetFocalLength(s)) + ";\n";
    text += "\tsetAttr \".ff\" 0;\n";
    text += "\tsetAttr \".ncp\" " + Real(nearDepth) + ";\n";
    text += "\tsetAttr \".fcp\" " + Real(farDepth) + ";\n";
    text += "\tsetAttr \".ow\" 30;\n";
    text += "\tsetAttr \".imn\" -type \"string\" " + Quote(name) + ";\n";
    text += "\tsetAttr \".den\" -type \"string\" " + Quote(name + "_depth") + ";\n";
    text += "\tsetAttr \".man\" -type \"string\" " + Quote(name + "_mask") + ";\n";
    text += "createNode imagePlane -n \"" + plane + "\";\n";
    text += "\tsetAttr \".dic\" true;\n\tsetAttr \".f\" 4;\n";
    // The leading slashes make this line a comment in the Maya file, so the image path is recorded
    // there without being set on the plane.
    text += "//\tsetAttr \".imn\" -type \"string\" " + Quote(GetShotImageFile(s).ToCharString()) + ";\n";
    // The attribute is a pair of short integers, so any fraction of the image size is cut off.
    text += "\tsetAttr \".cov\" -type \"short2\" " + Int(static_cast<long long>(w)) + " " +
            Int(static_cast<long long>(h)) + ";\n";
    text += "\tsetAttr \".s\" -type \"double2\" " + film + ";\n";
    // The plane lies at twice the far clipping depth: a far depth of 50 puts it at 100.
    text += "\tsetAttr \".d\" " + Real(2 * farDepth) + ";\n";
    text += "connectAttr \"" + plane + ".msg\" \"" + shape + ".ip\" -na;\n";
}

// Writes a group id, a material info, a lambert and a shading engine per material, plus a file
// node when it is textured. It relies on m_materialNodes holding one name per material, in
// material order. Each material's nodes are created before its connections, since connectAttr
// needs both ends to exist.
void CMaExporter::writeShadingNetworks(std::string& text) {
    const int c = GetMaterialCount();
    if (c > 0) {
        // The -s values announce array sizes, while the -na connections below pick the next free
        // element themselves. Three materials give 4, 4 and 3.
        text += "select -ne :renderPartition;\n\tsetAttr -s " + Int(c + 1) + " \".st\";\n";
        text += "select -ne :defaultShaderList1;\n\tsetAttr -s " + Int(c + 1) + " \".s\";\n";
        text += "select -ne :defaultTextureList1;\n\tsetAttr -s " + Int(c) + " \".tx\";\n";
    }
    for (int m = 0; m < c; ++m) {
        const std::string& M = m_materialNodes[static_cast<std::size_t>(m)];
        const bool textured = IsMaterialTextured(m);
        text += "createNode groupId -n \"groupId_" + M + "\";\n\tsetAttr \".ihi\" 0;\n";
        if (textured) {
            text += "createNode file -n \"file_" + M + "\";\n";
            text += "\tsetAttr \".ftn\" -type \"string\" " + Quote(GetMaterialTextureName(m)) + ";\n";
        }
        text += "createNode materialInfo -n \"materialInfo_" + M + "\";\n";
        text += "createNode lambert -n \"" + M + "\";\n";
        if (!textured) {
            // A material with neither colour nor map takes the default grey.
            constexpr double kScale = 0.00392156862745098;
            const CqvmlColor* color = GetMaterialColor(m);
            // Channels from 0 to 255 are scaled to 0 to 1: 51 becomes 0.2, and the default 128
            // about 0.502.
            const int r = color ? color->GetR() : 128, g = color ? color->GetG() : 128,
                      b = color ? color->GetB() : 128;
            text += "\tsetAttr \".c\" -type \"float3\" " + Real(r * kScale) + " " + Real(g * kScale) + " " +
                    Real(b * kScale) + ";\n";
        }
        text +=
            "createNode shadingEngine -n \"" + M + "SG\";\n\tsetAttr \".ihi\" 0;\n\tsetAttr \".ro\" yes;\n";
        if (textured)
            text += "connectAttr \"file_" + M + ".oc\" \"" + M + ".c\";\n";
        text += "connectAttr \"" + M + ".oc\" \"" + M + "SG.ss\";\n";
        text += "connectAttr \"groupId_" + M + ".msg\" \"" + M + "SG.gn\" -na;\n";
        text += "connectAttr \"" + M + "SG.msg\" \"materialInfo_" + M + ".sg\";\n";
        text += "connectAttr \"" + M + "SG.pa\" \":renderPartition.st\" -na;\n";
        text += "connectAttr \"" + M + ".msg\" \":defaultShaderList1.s\" -na;\n";
        if (textured)
            text += "connectAttr \"file_" + M + ".msg\" \":defaultTextureList1.tx\" -na;\n";
    }
}

// Writes one object as a transform and a mesh shape whose faces refer to numbered edges, not to
// vertices. Three numberings must agree throughout: vertices by their place in GetVertices, edges
// by first appearance, and faces by their place in the material groups.
void CMaExporter::writeMesh(std::string& text, int o) {
    // Leaving before NodeBase means a skipped object does not use up a name.
    if (GetVertexCount(o) == 0 || GetFaceCount(o) == 0)
        return;
    const std::string X = NodeBase(GetObjectName(o), {{"", ""}, {"", "Shape"}});
    const CqvCollection<unsigned int> materials = GetObjectMaterialIndices(o);
    // Faces in the order they are written: material by material.
    std::vector<std::vector<int>> groups;
    int written = 0;
    for (int i = 0; i < materials.GetCount(); ++i) {
        // The slot i of a material in this object also becomes its group index g below;
        // materials[i] is its index in the whole scene.
        const CqvCollection<unsigned int> faces = GetMaterialFaceIndices(o, static_cast<int>(materials[i]));
        groups.emplace_back();
        for (int k = 0; k < faces.GetCount(); ++k)
            groups.back().push_back(static_cast<int>(faces[k]));
        written += faces.GetCount();
    }

    const CqvMatrix44 world = GetWorldMatrix(o);
    // The image of the origin is the translation part of the world matrix, and it is all the
    // transform node receives.
    const CqvVect3<double> t = cv44::TransformPoint(world, {0, 0, 0});
    text += "createNode transform -n \"" + X + "\";\n";
    text += "\tsetAttr \".t\" -type \"double3\" " + Real(t.x) + " " + Real(t.y) + " " + Real(t.z) + ";\n";
    text += "createNode mesh -n \"" + X + "Shape\" -p \"" + X + "\";\n";
    text += "\tsetAttr -k off \".v\";\n\tsetAttr \".vir\" yes;\n\tsetAttr \".vif\" yes;\n";
    if (m_feature2) {
        text += "\tsetAttr -s " + Int(materials.GetCount()) + "\".iog[0].og\";\n";
        int n = 0;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // Here n counts faces in written order across all groups, matching the face list
            // further down, and not the object's own face indices. Groups of 2 and 3 faces get
            // f[0] to f[1] and f[2] to f[4].
            text += "\tsetAttr \".iog[0].og[" + Int(static_cast<long long>(g)) +
                    "].gcl\" -type \"componentList\" " + Int(static_cast<long long>(groups[g].size()));
            for (std::size_t k = 0; k < groups[g].size(); ++k)
                text += " \"f[" + Int(n++) + "]\"";
            text += ";\n";
        }
    }

    // Vertices in the world, less the transform's translation.
    const CqvCollection<CqvmlVertex*> vertices = GetVertices(o);
    std::map<const CqvmlVertex*, int> position;
    text += "\tsetAttr -s " + Int(vertices.GetCount()) + " \".vt[0:" + Int(vertices.GetCount() - 1) + "]\"";
    for (int k = 0; k < vertices.GetCount(); ++k) {
        const CqvmlVertex* v = vertices[k];
        position.emplace(v, k);
        // Rotation and scale are baked into the points. With a translation of (10, 0, 0), a world
        // point (12, 1, 0) is written as (2, 1, 0), and the transform adds the rest back.
        const CqvVect3<double> p = cv44::TransformPoint(world, {v->GetX(), v->GetY(), v->GetZ()});
        text += "\n\t\t" + Real(p.x - t.x) + "\t" + Real(p.y - t.y) + "\t" + Real(p.z - t.z);
    }
    text += ";\n";

    // Edges, walked face by face from the last corner to the first.
    std::map<std::pair<int, int>, int> edgeNumber;
    std::vector<std::pair<int, int>> edges;
    // Yields a face's edges as pairs of vertex numbers, starting with the one that closes the
    // loop: corners 0, 1, 2 give (2,0), (0,1), (1,2). Edge numbering and face writing both use it,
    // so their directions and order agree.
    auto walk = [&](int f) {
        const CqvCollection<CqvmlVertex*> corners = GetFaceVertices(o, f);
        std::vector<std::pair<int, int>> pairs;
        const int K = corners.GetCount();
        for (int k = 0; k < K; ++k)
            pairs.emplace_back(position[corners[(k + K - 1) % K]], position[corners[k]]);
        return pairs;
    };
    for (int f = 0; f < GetFaceCount(o); ++f)
        for (const auto& [a, b] : walk(f))
            if (!edgeNumber.count({a, b}) && !edgeNumber.count({b, a})) {
                edgeNumber[{a, b}] = static_cast<int>(edges.size());
                edges.emplace_back(a, b);
            }
    text += "\tsetAttr -s " + Int(static_cast<long long>(edges.size())) +
            " \".ed[0:" + Int(static_cast<long long>(edges.size()) - 1) + "]\"";
    for (const auto& [a, b] : edges)
        text += "\n\t\t" + Int(a) + " " + Int(b) + " 1";
    text += ";\n";

    std::map<const CqvmlTextureCoordinate*, int> uv;
    const int U = GetTextureCoordinateCount(o);
    if (U > 0) {
        const CqvCollection<CqvmlTextureCoordinate*> coordinates = GetTextureCoordinates(o);
        text += "\tsetAttr -s " + Int(U) + "\".uv[0:" + Int(U - 1) + "]\"";
        for (int k = 0; k < coordinates.GetCount(); ++k) {
            // Coordinates are numbered by pointer, so equal values held in separate objects stay
            // separate entries.
            uv.emplace(coordinates[k], k);
            text += "\n\t\t" + Real(coordinates[k]->GetU()) + " " + Real(coordinates[k]->GetV());
        }
        text += ";\n";
    }

    text += "\tsetAttr -s " + Int(written) + "\".fc[0:" + Int(written - 1) + "]\" -type \"polyFaces\"";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const bool textured = IsMaterialTextured(static_cast<int>(materials[static_cast<int>(g)]));
        for (const int f : groups[g]) {
            const auto pairs = walk(f);
            const int K = static_cast<int>(pairs.size());
            text += "\n\t\tf  " + Int(K);
            for (const auto& [a, b] : pairs) {
                const auto found = edgeNumber.find({a, b});
                // An edge used against its stored direction is written as -1 minus its number,
                // which keeps a reversed edge 0 distinct from edge 0. In the two-triangle example
                // the second face uses edge 2 backwards and reads 3 -3 4.
                text += " " + Int(found != edgeNumber.end() ? found->second : -1 - edgeNumber[{b, a}]);
            }
            // Texture corners only for a face that has one per vertex.
            const CqvCollection<CqvmlTextureCoordinate*> corners = GetFaceTextureCoordinates(o, f);
            if (textured && K > 0 && corners.GetCount() >= K) {
                // The last corner goes first because the edge list starts at that corner; this
                // pairs each texture corner with the vertex its edge starts from.
                text += "\n\t\tmf " + Int(K) + " " + Int(uv[corners[K - 1]]);
                for (int k = 0; k + 1 < K; ++k)
                    text += " " + Int(uv[corners[k]]);
            }
        }
    }
    text += ";\n";

    if (m_feature2)
        for (int g = 0; g < materials.GetCount(); ++g) {
            const std::string& M = m_materialNodes[materials[g]];
            // The index g must be the one used for the component list above, so that each face
            // group is linked to its own material. The nodes named here come from
            // writeShadingNetworks, which runs earlier under the same flag.
            const std::string og = X + "Shape.iog.og[" + Int(g) + "]";
            text += "connectAttr \"groupId_" + M + ".id\" \"" + og + ".gid\";\n";
            text += "connectAttr \"" + M + "SG.mwc\" \"" + og + ".gco\";\n";
            text += "connectAttr \"" + og + "\" \"" + M + "SG.dsm\" -na;\n";
        }
}
