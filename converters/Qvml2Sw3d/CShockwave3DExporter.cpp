#include "converters/Qvml2Sw3d/CShockwave3DExporter.h"

#include "converters/exporter/CqvAtomicTextFile.h"

#include "converters/w3d/author/AuthorMeshGroupInterface.h"
#include "converters/w3d/author/AuthorMeshInterface.h"
#include "converters/w3d/stream/BlockEncoderInterface.h"
#include "converters/w3d/core/CoreServicesInterface.h"
#include "converters/w3d/stream/FileInterface.h"
#include "converters/w3d/scene/GeomCompilerInterface.h"
#include "converters/w3d/base/IFXCharsets.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXImageDescription.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/scene/LightInterface.h"
#include "converters/w3d/scene/LightResourceInterface.h"
#include "converters/w3d/resources/LitTextureShaderInterface.h"
#include "converters/w3d/author/MRMAuthorInterface.h"
#include "converters/w3d/resources/MaterialResourceInterface.h"
#include "converters/w3d/scene/ModelInterface.h"
#include "converters/w3d/scene/ModelResourceInterface.h"
#include "converters/w3d/scene/NodeInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneElementInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/resources/StyleInterface.h"
#include "converters/w3d/resources/TextureImageInterface.h"
#include "converters/w3d/resources/TextureObjectInterface.h"
#include "converters/w3d/scene/ViewInterface.h"
#include "converters/w3d/stream/WriteInterface.h"
#include "converters/w3d/writers/WriteManagerInterface.h"

#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "qvml/geometry/CqvmlColor.h"
#include "qvml/geometry/CqvmlNormal.h"
#include "qvml/shots/CqvmlShot.h"
#include "qvml/geometry/CqvmlTextureCoordinate.h"
#include "qvml/geometry/CqvmlVertex.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <class T> T* Create(const IFXGUID& cid, const IFXGUID& iid) {
    T* object = nullptr;
    if (IFXFAILURE(IFXCreateComponent(cid, iid, &object)))
        return nullptr;
    return object;
}

template <class T> IFXRESULT Bind(T* object, SceneGraphInterface* graph) {
    if (!object)
        return IFX_E_INVALID_POINTER;
    SceneElementInterface* element = nullptr;
    IFXRESULT r = object->GetInterface(IID_SceneElementInterface, reinterpret_cast<void**>(&element));
    if (IFXSUCCESS(r))
        r = element->BindSceneGraph(graph);
    IFXRelease(element);
    return r;
}

// Our matrices act on column vectors with the translation in the last column;
// the file's act on row vectors, so the rows written are our columns.
void ToFileMatrix(const CqvMatrix44& m, double scale, float* out) {
    const cv44::Rows r = cv44::ToRows(m);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[i * 4 + j] = static_cast<float>(r[j][i]);
    for (int j = 0; j < 3; ++j)
        out[12 + j] = static_cast<float>(r[j][3] * scale);
}

// Decodes one UTF-8 sequence at text[i]; a byte that starts none stands for
// itself as an unassignable character.
char32_t NextCharacter(const std::string& text, std::size_t& i) {
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
    if (c >= 0xF5)
        extra = -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) > text.size())
        return 0xFFFD;
    char32_t v = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const unsigned char d = static_cast<unsigned char>(text[i]);
        if ((d & 0xC0) != 0x80)
            return 0xFFFD;
        v = (v << 6) | (d & 0x3F);
        ++i;
    }
    return v;
}

// The texture writer's cube squares: corners of the unit cube by number, each
// face seen from the inside with its picture upright.
const float kCubeCorners[8][3] = {{1, -1, 1},   {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1},
                                  {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}};

} // namespace

CShockwave3DExporter::CShockwave3DExporter() {
    m_coreServices = Create<CoreServicesInterface>(CID_CIFXCoreServices, IID_CoreServicesInterface);
    if (!m_coreServices || IFXFAILURE(m_coreServices->StartUp()) ||
        IFXFAILURE(
            m_coreServices->GetSceneGraph(IID_SceneGraphInterface, reinterpret_cast<void**>(&m_sceneGraph))))
        return;
    m_sceneGraph->GetPalette(kIFXMaterialPalette, &m_materialPalette);
    m_sceneGraph->GetPalette(kIFXModelPalette, &m_modelResourcePalette);
    m_sceneGraph->GetPalette(kIFXNodePalette, &m_nodePalette);
    m_sceneGraph->GetPalette(kIFXShaderPalette, &m_shaderPalette);
    m_sceneGraph->GetPalette(kIFXTexturePalette, &m_texturePalette);
    m_sceneGraph->GetPalette(kIFXLightPalette, &m_lightResourcePalette);
    if (m_nodePalette)
        m_nodePalette->GetResourceInterface(0, IID_NodeInterface, reinterpret_cast<void**>(&m_worldNode));
}

CShockwave3DExporter::~CShockwave3DExporter() {
    for (ViewInterface*& view : m_views)
        IFXRelease(view);
    IFXRelease(m_lightResourcePalette);
    IFXRelease(m_materialPalette);
    IFXRelease(m_modelResourcePalette);
    IFXRelease(m_nodePalette);
    IFXRelease(m_shaderPalette);
    IFXRelease(m_texturePalette);
    IFXRelease(m_worldNode);
    IFXRelease(m_sceneGraph);
    IFXRelease(m_coreServices);
}

void CShockwave3DExporter::setTextureQuality(int percent) {
    const auto v = static_cast<std::uint32_t>(percent);
    m_textureQuality = v > 100 ? 100 : v;
}

void CShockwave3DExporter::setGeometryQuality(int percent) {
    const auto v = static_cast<std::uint32_t>(percent);
    m_geometryQuality = v > 100 ? 100 : v;
}

double CShockwave3DExporter::SceneScale(double nearDistance, double farDistance) {
    // A camera on a vertex (nearest 0) would scale by infinity: the far rule
    // alone then decides.
    if (std::isfinite(nearDistance) && nearDistance > 0 && nearDistance < 10.0)
        return 10.0 / nearDistance;
    if (std::isfinite(farDistance) && farDistance > 10000.0)
        return 10000.0 / farDistance * 0.5;
    return 1.0;
}

std::uint32_t CShockwave3DExporter::TextureSide(std::uint32_t side) {
    std::uint32_t upper = 2;
    while (upper < side && upper < (1u << 30))
        upper <<= 1;
    const std::uint32_t lower = upper / 2;
    if (lower >= 2 && side - lower < upper - side)
        return lower;
    return upper;
}

std::string CShockwave3DExporter::FileName(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size() && out.size() < 65534;) {
        const char32_t c = NextCharacter(utf8, i);
        std::uint8_t byte = '?';
        if (c == 0 || c > 0xFFFF || !IFXUnicodeToWindows1252(static_cast<char16_t>(c), &byte))
            byte = '?';
        out += static_cast<char>(byte);
    }
    return out;
}

bool CShockwave3DExporter::AddEntry(PaletteInterface* palette, const std::string& name, std::uint32_t* id) {
    if (!palette)
        return false;
    return palette->AddText(FileName(name).c_str(), id) == IFX_OK;
}

int CShockwave3DExporter::ExportDocument(CqvmlDocument* document, const CqvString& outputPath,
                                         unsigned char f1, unsigned char f2, unsigned char f3,
                                         unsigned char f4, unsigned char f5, int f6) {
    const int prepared = PrepareExport(document, outputPath, f1, f2, f3, f4, f5, f6);
    if (prepared != 0)
        return prepared;
    if (!m_sceneGraph || !m_worldNode) {
        SetFailure("the Shockwave 3D writer could not be started");
        return 1;
    }
    if (ComputeClippingDistances(0, m_nearest, m_farthest) != 0) {
        m_nearest = 1.0;
        m_farthest = 1.0;
    }
    m_scale = SceneScale(m_nearest, m_farthest);
    // Distinct elements never share an entry: a name held already is added
    // as "<name>-copy1", "-copy2" and so on. One renaming pass per palette
    // keeps the numbers from 1.
    for (PaletteInterface* palette : {m_materialPalette, m_modelResourcePalette, m_nodePalette,
                                      m_shaderPalette, m_texturePalette, m_lightResourcePalette})
        if (palette)
            palette->BeginRenaming();

    CreateAmbientLight();
    if (m_feature5 && GetShotCount() > 0)
        CreateView(0, "Panorama view");
    if (m_feature3)
        for (int s = 0; s < GetShotCount(); ++s)
            CreateView(s, GetShotName(s));

    if (m_feature1 && GetNodeCount() > 0) {
        const CqvCollection<unsigned int> top = GetNodeChildren(0);
        for (int i = 0; i < top.GetCount(); ++i) {
            const int r = ExportNode(static_cast<int>(top[i]), m_worldNode);
            if (r != 0)
                return r;
        }
    }

    if (m_feature5 && GetShotCount() > 0 && HasImagePlane(0)) {
        int r = 0;
        if (IsCubicPanorama(0) || IsSphericalPanorama(0) || IsCylindricalPanorama(0))
            r = CreateCubePanorama();
        if (IsFlatImagePlane(0))
            r = CreatePlanePanorama();
        if (r != 0) {
            SetFailure("the panorama of the first shot cannot be made");
            return r;
        }
    }
    if (WriteScene() != 0)
        return 1;
    // The Mac file type and creator have no place on this system.
    return 0;
}

int CShockwave3DExporter::ExportNode(int n, NodeInterface* parent) {
    NodeInterface* node = nullptr;
    const int o = NodeHasMesh(n) ? GetNodeObjectIndex(n) : -1;
    bool hasTriangles = false;
    if (o >= 0) {
        const CqvCollection<unsigned int> materials = GetObjectMaterialIndices(o);
        for (int i = 0; i < materials.GetCount() && !hasTriangles; ++i)
            hasTriangles = GetTriangleCount(o, GetMaterialFaces(o, static_cast<int>(materials[i]))) > 0;
    }
    if (hasTriangles) {
        const int r = CreateModel(o, parent, &node);
        if (r != 0)
            return r;
    } else {
        // Nothing to compile: a group keeps the children under their parent.
        node = CreateGroup(n, parent);
        if (!node) {
            SetFailure("the group \"" + GetNodeName(n) + "\" cannot be made");
            return 1;
        }
    }
    const CqvCollection<unsigned int> children = GetNodeChildren(n);
    int result = 0;
    for (int i = 0; i < children.GetCount() && result == 0; ++i)
        result = ExportNode(static_cast<int>(children[i]), node);
    IFXRelease(node);
    return result;
}

NodeInterface* CShockwave3DExporter::CreateGroup(int n, NodeInterface* parent) {
    NodeInterface* group = Create<NodeInterface>(CID_CIFXGroup, IID_NodeInterface);
    std::uint32_t id = 0;
    float matrix[16];
    ToFileMatrix(GetNodeMatrix(n), m_scale, matrix);
    if (!group || IFXFAILURE(Bind(group, m_sceneGraph)) || (parent && IFXFAILURE(group->SetParent(parent))) ||
        !AddEntry(m_nodePalette, GetNodeName(n), &id) || IFXFAILURE(m_nodePalette->SetResource(id, group)) ||
        IFXFAILURE(group->SetLocalMatrix(matrix))) {
        IFXRelease(group);
        return nullptr;
    }
    return group;
}

int CShockwave3DExporter::CreateModel(int o, NodeInterface* parent, NodeInterface** out) {
    *out = nullptr;
    const std::string name = GetObjectName(o);
    const CqvCollection<unsigned int> materials = GetObjectMaterialIndices(o);
    const auto count = static_cast<std::uint32_t>(materials.GetCount());
    m_objectShaderIds.clear();
    AuthorMeshGroupInterface* group =
        Create<AuthorMeshGroupInterface>(CID_CIFXAuthorMeshGroup, IID_AuthorMeshGroupInterface);
    if (!group || IFXFAILURE(group->Allocate(count))) {
        IFXRelease(group);
        SetFailure("the meshes of object \"" + name + "\" cannot be made");
        return 1;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        AuthorMeshInterface* mesh = nullptr;
        const int r = GetAuthorMesh(o, static_cast<int>(materials[static_cast<int>(i)]), i, &mesh);
        if (r != 0) {
            IFXRelease(group);
            return r;
        }
        group->SetMesh(i, mesh);
        IFXRelease(mesh);
    }

    GeomCompilerInterface* compiler =
        Create<GeomCompilerInterface>(CID_CIFXAuthorGeomCompiler, IID_GeomCompilerInterface);
    MultiResolutionParams params;
    SetMultiResolutionNormals(&params, 1, 75.0f);
    ModelResourceInterface* resource = nullptr;
    std::uint32_t resourceId = 0, nodeId = 0;
    ModelInterface* model = nullptr;
    int result = 1;
    if (compiler && IFXSUCCESS(compiler->Initialize(m_sceneGraph)) &&
        IFXSUCCESS(compiler->CompileDefault(group, &params, nullptr, &resource)) &&
        AddEntry(m_modelResourcePalette, name + " Resource", &resourceId) &&
        IFXSUCCESS(m_modelResourcePalette->SetResource(resourceId, resource)) &&
        (model = Create<ModelInterface>(CID_CIFXModel, IID_ModelInterface)) != nullptr &&
        IFXSUCCESS(Bind(model, m_sceneGraph)) && AddEntry(m_nodePalette, name, &nodeId) &&
        IFXSUCCESS(m_nodePalette->SetResource(nodeId, model)) &&
        IFXSUCCESS(model->SetResourceId(resourceId)) && AddStyle(resource, model, m_objectShaderIds) == 0) {
        model->SetNodeMode(IsObjectVisible(o) ? 1u : 0u);
        float matrix[16];
        ToFileMatrix(GetLocalMatrix(o), m_scale, matrix);
        if (IFXSUCCESS(model->SetLocalMatrix(matrix)) && (!parent || IFXSUCCESS(model->SetParent(parent))))
            result = 0;
    }
    IFXRelease(compiler);
    IFXRelease(resource);
    IFXRelease(group);
    if (result != 0) {
        IFXRelease(model);
        SetFailure("the model of object \"" + name + "\" cannot be made");
        return result;
    }
    *out = model;
    return 0;
}

int CShockwave3DExporter::GetAuthorMesh(int o, int m, std::uint32_t position, AuthorMeshInterface** out) {
    *out = nullptr;
    const CqvCollection<CqvmlFace*> faces = GetMaterialFaces(o, m);
    std::uint32_t shaderId = 0;
    if (CreateShader(m, &shaderId) != 0) {
        SetFailure("the shader of material \"" + GetMaterialName(m) + "\" cannot be made");
        return 1;
    }
    m_objectShaderIds.push_back(shaderId);

    const CqvCollection<CqvmlVertex*> vertices = GetMaterialVertices(o, m);
    const CqvCollection<CqvmlNormal*> normals = GetMaterialNormals(o, m);
    const bool textured = IsMaterialTextured(m);
    const CqvCollection<CqvmlTextureCoordinate*> coordinates =
        textured ? GetMaterialTextureCoordinates(o, m) : CqvCollection<CqvmlTextureCoordinate*>();
    // The compiler needs a normal at every corner: a face that carries none
    // gets its own plane's normal, after the material's normals.
    std::vector<int> faceNormalAt(static_cast<std::size_t>(faces.GetCount()), -1);
    std::vector<CqvVect3<double>> planeNormals;
    for (int f = 0; f < faces.GetCount(); ++f)
        if (GetFaceNormals(o, faces[f]).GetCount() < GetFaceVertices(o, faces[f]).GetCount()) {
            faceNormalAt[static_cast<std::size_t>(f)] =
                normals.GetCount() + static_cast<int>(planeNormals.size());
            CqvVect3<double> n = ComputeFaceNormal(o, faces[f]);
            if (n.x == 0 && n.y == 0 && n.z == 0)
                n = CqvVect3<double>(0, 0, 1);
            planeNormals.push_back(n);
        }
    AuthorMeshSizes sizes;
    ResetAuthorMeshSizes(&sizes);
    sizes.positionCount = static_cast<std::uint32_t>(vertices.GetCount());
    sizes.faceCount = static_cast<std::uint32_t>(GetTriangleCount(o, faces));
    sizes.normalCount =
        static_cast<std::uint32_t>(normals.GetCount() + static_cast<int>(planeNormals.size()));
    // Faces without texture coordinates have nothing to put in a texture
    // layer: the mesh goes without one, as other texture failures degrade.
    if (textured && sizes.positionCount > 0 && coordinates.GetCount() > 0) {
        sizes.textureLayerCount = 1;
        sizes.texCoordCounts[0] = static_cast<std::uint32_t>(coordinates.GetCount());
    }
    AuthorMeshInterface* mesh = Create<AuthorMeshInterface>(CID_CIFXAuthorMesh, IID_AuthorMeshInterface);
    if (!mesh || IFXFAILURE(mesh->Allocate(&sizes))) {
        IFXRelease(mesh);
        SetFailure("the mesh of object \"" + GetObjectName(o) + "\" cannot be made");
        return 1;
    }
    std::map<const CqvmlVertex*, std::uint32_t> vertexAt;
    for (int i = 0; i < vertices.GetCount(); ++i) {
        float* p = mesh->PositionAt(static_cast<std::uint32_t>(i));
        p[0] = static_cast<float>(vertices[i]->GetX() * m_scale);
        p[1] = static_cast<float>(vertices[i]->GetY() * m_scale);
        p[2] = static_cast<float>(vertices[i]->GetZ() * m_scale);
        vertexAt[vertices[i]] = static_cast<std::uint32_t>(i);
    }
    std::map<const CqvmlNormal*, std::uint32_t> normalAt;
    for (int i = 0; i < normals.GetCount(); ++i) {
        double x = normals[i]->GetX(), y = normals[i]->GetY(), z = normals[i]->GetZ();
        const double length = std::sqrt(x * x + y * y + z * z);
        if (length > 0)
            x /= length, y /= length, z /= length;
        float* p = mesh->NormalAt(static_cast<std::uint32_t>(i));
        p[0] = static_cast<float>(x);
        p[1] = static_cast<float>(y);
        p[2] = static_cast<float>(z);
        normalAt[normals[i]] = static_cast<std::uint32_t>(i);
    }
    for (std::size_t i = 0; i < planeNormals.size(); ++i) {
        float* p =
            mesh->NormalAt(static_cast<std::uint32_t>(normals.GetCount()) + static_cast<std::uint32_t>(i));
        p[0] = static_cast<float>(planeNormals[i].x);
        p[1] = static_cast<float>(planeNormals[i].y);
        p[2] = static_cast<float>(planeNormals[i].z);
    }
    std::map<const CqvmlTextureCoordinate*, std::uint32_t> coordinateAt;
    if (sizes.textureLayerCount > 0)
        for (int i = 0; i < coordinates.GetCount(); ++i) {
            float* t = mesh->TexCoordAt(static_cast<std::uint32_t>(i), 0);
            t[0] = static_cast<float>(coordinates[i]->GetU());
            t[1] = static_cast<float>(coordinates[i]->GetV());
            coordinateAt[coordinates[i]] = static_cast<std::uint32_t>(i);
        }

    std::uint32_t next = 0;
    for (int f = 0; f < faces.GetCount(); ++f) {
        const CqvCollection<CqvmlVertex*> corners = GetFaceVertices(o, faces[f]);
        const CqvCollection<CqvmlNormal*> faceNormals = GetFaceNormals(o, faces[f]);
        const CqvCollection<CqvmlTextureCoordinate*> faceCoordinates =
            sizes.textureLayerCount > 0 ? GetFaceTextureCoordinates(o, faces[f])
                                        : CqvCollection<CqvmlTextureCoordinate*>();
        std::map<const CqvmlVertex*, int> cornerOf;
        for (int c = 0; c < corners.GetCount(); ++c)
            cornerOf.emplace(corners[c], c);
        const CqvCollection<CqvTriangle> triangles = GetFaceTriangles(o, faces[f]);
        for (int t = 0; t < triangles.GetCount() && next < sizes.faceCount; ++t) {
            FaceRef ref;
            if (IFXFAILURE(mesh->FaceAt(next++, &ref)))
                break;
            ref.Material() = position;
            const CqvmlVertex* const tv[3] = {triangles[t].m_first, triangles[t].m_second,
                                              triangles[t].m_third};
            for (int k = 0; k < 3; ++k) {
                ref.Positions()[k] = vertexAt.count(tv[k]) ? vertexAt[tv[k]] : 0;
                const auto corner = cornerOf.find(tv[k]);
                const int c = corner == cornerOf.end() ? -1 : corner->second;
                std::uint32_t normal = 0;
                if (faceNormalAt[static_cast<std::size_t>(f)] >= 0)
                    normal = static_cast<std::uint32_t>(faceNormalAt[static_cast<std::size_t>(f)]);
                else if (c >= 0 && c < faceNormals.GetCount() && normalAt.count(faceNormals[c]))
                    normal = normalAt[faceNormals[c]];
                ref.Normals()[k] = normal;
                if (sizes.textureLayerCount > 0) {
                    std::uint32_t coordinate = 0;
                    if (c >= 0 && c < faceCoordinates.GetCount() && coordinateAt.count(faceCoordinates[c]))
                        coordinate = coordinateAt[faceCoordinates[c]];
                    ref.TexCoords(0)[k] = coordinate;
                }
            }
        }
    }
    *out = mesh;
    return 0;
}

int CShockwave3DExporter::CreateMaterialResource(int m, std::uint32_t* id) {
    auto* material =
        Create<MaterialResourceInterface>(CID_CIFXMaterialResource, IID_MaterialResourceInterface);
    if (!material || IFXFAILURE(Bind(material, m_sceneGraph))) {
        IFXRelease(material);
        return 1;
    }
    material->SetOpacity(static_cast<float>(GetMaterialAlpha(m)));
    float r = m_feature2 ? 1.0f : 0.5f, g = r, b = r;
    if (IsMaterialColored(m)) {
        if (const CqvmlColor* c = GetMaterialColor(m)) {
            r = static_cast<float>(c->GetR() / 255.0);
            g = static_cast<float>(c->GetG() / 255.0);
            b = static_cast<float>(c->GetB() / 255.0);
        }
    }
    material->SetAmbient(r, g, b, 1.0f);
    material->SetDiffuse(r, g, b, 1.0f);
    material->SetSpecular(0.9f, 0.9f, 0.9f, 1.0f);
    const bool added = AddEntry(m_materialPalette, GetMaterialName(m), id) &&
                       IFXSUCCESS(m_materialPalette->SetResource(*id, material));
    IFXRelease(material);
    return added ? 0 : 1;
}

int CShockwave3DExporter::CreateShader(int m, std::uint32_t* shaderId) {
    *shaderId = 0;
    std::uint32_t materialId = 0;
    if (CreateMaterialResource(m, &materialId) != 0)
        return 1;
    std::uint32_t textureId = 0;
    bool textured = false;
    if (IsMaterialTextured(m) && m_feature2) {
        std::unique_ptr<CqvImageT<CqvColor>> image(LoadMaterialTexture(m));
        if (CreateTexture(image.get(), "Texture " + GetMaterialName(m), &textureId) != 0) {
            // The material then goes without a shader; its meshes use shader 0.
            AddWarning("the texture of material \"" + GetMaterialName(m) +
                       "\" cannot be made; it is left out");
            return 0;
        }
        textured = true;
    }
    auto* shader = Create<LitTextureShaderInterface>(CID_CIFXShaderLitTexture, IID_LitTextureShaderInterface);
    if (!shader || IFXFAILURE(Bind(shader, m_sceneGraph))) {
        IFXRelease(shader);
        return 1;
    }
    shader->SetMaterialId(materialId);
    std::uint32_t mask = materialId != 0 ? 1u : 0u;
    if (textured) {
        shader->SetChannelTexture(kIFXChannelLayer0, textureId);
        shader->SetChannelBlend(kIFXChannelLayer0, 0.5f);
        mask += kIFXChannelLayer0;
    }
    shader->SetShaderFlags(mask);
    std::uint32_t id = 0;
    const bool added = AddEntry(m_shaderPalette, GetMaterialName(m), &id) &&
                       IFXSUCCESS(m_shaderPalette->SetResource(id, shader));
    IFXRelease(shader);
    if (!added)
        return 1;
    *shaderId = id;
    return 0;
}

int CShockwave3DExporter::CreateTexture(const CqvImage* image, const std::string& name, std::uint32_t* id) {
    if (!image)
        return 4;
    switch (image->GetType()) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
        break;
    default:
        return 4;
    }
    const std::uint32_t width = TextureSide(static_cast<std::uint32_t>(std::max(image->GetWidth(), 1)));
    const std::uint32_t height = TextureSide(static_cast<std::uint32_t>(std::max(image->GetHeight(), 1)));
    std::unique_ptr<CqvImage> scaled(
        image->Scale(static_cast<int>(width), static_cast<int>(height), nullptr));
    if (!scaled || scaled->GetWidth() != static_cast<int>(width) ||
        scaled->GetHeight() != static_cast<int>(height))
        return 4;
    const CqvImageT<CqvColor> rgb(*scaled);
    std::vector<std::uint8_t> pixels;
    try {
        pixels.resize(std::size_t{width} * height * 3);
    } catch (const std::bad_alloc&) {
        return 4;
    }
    std::size_t at = 0;
    for (int y = static_cast<int>(height); y-- > 0;)
        for (int x = 0; x < static_cast<int>(width); ++x) {
            const CqvColor c = rgb(x, y);
            pixels[at++] = c.red;
            pixels[at++] = c.green;
            pixels[at++] = c.blue;
        }

    auto* manager = Create<TextureManagerInterface>(CID_CIFXTextureManager, IID_TextureManagerInterface);
    TextureObjectInterface* texture = nullptr;
    TextureImageInterface* picture = nullptr;
    CoreServicesUser* user = nullptr;
    IFXImageDescription d;
    d.name.Assign(FileName(name).c_str());
    d.width = width;
    d.height = height;
    d.format = 3;
    d.size = static_cast<std::uint32_t>(pixels.size());
    d.quality = static_cast<std::uint8_t>(m_textureQuality);
    std::uint32_t entry = 0;
    const bool made =
        manager && IFXSUCCESS(manager->CreateTexture(&texture)) && IFXSUCCESS(Bind(texture, m_sceneGraph)) &&
        IFXSUCCESS(manager->AddImage(texture, 5, &picture)) &&
        IFXSUCCESS(picture->GetInterface(IID_CoreServicesUser, reinterpret_cast<void**>(&user))) &&
        IFXSUCCESS(user->Initialize(m_coreServices)) &&
        IFXSUCCESS(picture->SetImageData(&d, pixels.data())) && IFXSUCCESS(picture->SetKeepCompressed(1)) &&
        AddEntry(m_texturePalette, name, &entry) && IFXSUCCESS(m_texturePalette->SetResource(entry, texture));
    IFXRelease(user);
    IFXRelease(picture);
    IFXRelease(texture);
    IFXRelease(manager);
    if (!made)
        return 1;
    *id = entry;
    return 0;
}

int CShockwave3DExporter::AddStyle(BaseInterface* resourceObject, NodeInterface* modelNode,
                                   const std::vector<std::uint32_t>& shaders) {
    auto* resource = static_cast<ModelResourceInterface*>(resourceObject);
    ModelInterface* model = nullptr;
    if (IFXFAILURE(modelNode->GetInterface(IID_ModelInterface, reinterpret_cast<void**>(&model))))
        return 1;
    std::uint32_t nodeId = 0;
    IFXString name;
    PaletteInterface* styles = nullptr;
    StyleInterface* style = Create<StyleInterface>(CID_CIFXStyle, IID_StyleInterface);
    std::uint32_t styleId = 0;
    bool done =
        style && IFXSUCCESS(style->SetupLayers(static_cast<std::uint32_t>(shaders.size()), m_sceneGraph));
    for (std::size_t i = 0; done && i < shaders.size(); ++i)
        done = IFXSUCCESS(style->SetShaderId(static_cast<std::uint32_t>(i), shaders[i]));
    // The style goes in under the model's own name, replacing the one the
    // model's binding made, which is how the model selects it.
    done = done && IFXSUCCESS(m_nodePalette->FindResource(model, &nodeId)) &&
           IFXSUCCESS(m_nodePalette->GetName(nodeId, &name)) &&
           IFXSUCCESS(resource->GetStylePalette(&styles)) && IFXSUCCESS(styles->Add(&name, &styleId)) &&
           IFXSUCCESS(styles->SetResource(styleId, style)) && IFXSUCCESS(model->SetStyleId(styleId));
    IFXRelease(styles);
    IFXRelease(style);
    IFXRelease(model);
    return done ? 0 : 1;
}

void CShockwave3DExporter::CreateAmbientLight() {
    auto* resource = Create<LightResourceInterface>(CID_CIFXLightResource, IID_LightResourceInterface);
    std::uint32_t resourceId = 0, nodeId = 0;
    if (resource && IFXSUCCESS(Bind(resource, m_sceneGraph))) {
        resource->SetLightKind(kIFXAmbientLight);
        resource->SetLightColour(1.0f, 1.0f, 1.0f, 1.0f);
        resource->SetLightFlags(1);
        if (AddEntry(m_lightResourcePalette, "AmbientLightResource", &resourceId))
            m_lightResourcePalette->SetResource(resourceId, resource);
    }
    IFXRelease(resource);
    auto* light = Create<LightInterface>(CID_CIFXLight, IID_LightInterface);
    if (light && IFXSUCCESS(Bind(light, m_sceneGraph)) &&
        AddEntry(m_nodePalette, "QVAmbientLight", &nodeId) &&
        IFXSUCCESS(m_nodePalette->SetResource(nodeId, light))) {
        light->SetLightResourceId(resourceId);
        light->SetParent(m_worldNode);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        light->SetLocalMatrix(identity);
    }
    IFXRelease(light);
}

void CShockwave3DExporter::CreateView(int s, const std::string& name) {
    auto* view = Create<ViewInterface>(CID_CIFXView, IID_ViewInterface);
    std::uint32_t id = 0;
    if (!view || IFXFAILURE(Bind(view, m_sceneGraph)) || !AddEntry(m_nodePalette, name, &id) ||
        IFXFAILURE(m_nodePalette->SetResource(id, view))) {
        IFXRelease(view);
        return;
    }
    view->SetParent(m_worldNode);
    view->SetRenderSize(640, 480);
    view->SetProjectionMode(0);
    view->SetFieldOfView(static_cast<float>(GetVerticalFov(s) * 180 / 3.14159265359));
    // The camera looks along its -z with y up, as the view does.
    float matrix[16];
    ToFileMatrix(GetCameraMatrix(s), m_scale, matrix);
    view->SetLocalMatrix(matrix);
    view->SetFarClip(static_cast<float>(4 * m_farthest * m_scale));
    view->SetRootNode(m_worldNode);
    m_views.push_back(view);
}

int CShockwave3DExporter::CreatePanoramaImage(const CqvImage* image, const std::string& name,
                                              std::uint32_t* shaderId) {
    auto* material =
        Create<MaterialResourceInterface>(CID_CIFXMaterialResource, IID_MaterialResourceInterface);
    std::uint32_t materialId = 0;
    bool made = material && IFXSUCCESS(Bind(material, m_sceneGraph));
    if (made) {
        material->SetAmbient(1, 1, 1, 1);
        material->SetDiffuse(0, 0, 0, 1);
        material->SetSpecular(0, 0, 0, 1);
        made = AddEntry(m_materialPalette, name, &materialId) &&
               IFXSUCCESS(m_materialPalette->SetResource(materialId, material));
    }
    IFXRelease(material);
    if (!made)
        return 1;
    std::uint32_t textureId = 0;
    const int r = CreateTexture(image, "Texture " + name, &textureId);
    if (r != 0)
        return r;
    auto* shader = Create<LitTextureShaderInterface>(CID_CIFXShaderLitTexture, IID_LitTextureShaderInterface);
    made = shader && IFXSUCCESS(Bind(shader, m_sceneGraph)) &&
           IFXSUCCESS(shader->SetMaterialId(materialId)) &&
           IFXSUCCESS(shader->SetChannelTexture(kIFXChannelLayer0, textureId)) &&
           IFXSUCCESS(shader->SetChannelBlend(kIFXChannelLayer0, 0.0f)) &&
           IFXSUCCESS(shader->SetShaderFlags(0x10003)) && AddEntry(m_shaderPalette, name, shaderId) &&
           IFXSUCCESS(m_shaderPalette->SetResource(*shaderId, shader));
    IFXRelease(shader);
    return made ? 0 : 1;
}

// squares: per mesh, four corners of three floats; every mesh is two faces
// (corners 0 1 2 and 0 2 3) with the picture's corners at (0,0) (1,0) (1,1) (0,1).
int CShockwave3DExporter::CreatePanoramaModel(const char* name,
                                              const std::vector<std::vector<float>>& squares) {
    auto* group = Create<AuthorMeshGroupInterface>(CID_CIFXAuthorMeshGroup, IID_AuthorMeshGroupInterface);
    if (!group || IFXFAILURE(group->Allocate(static_cast<std::uint32_t>(squares.size())))) {
        IFXRelease(group);
        return 1;
    }
    bool made = true;
    for (std::size_t i = 0; i < squares.size() && made; ++i) {
        AuthorMeshSizes sizes;
        ResetAuthorMeshSizes(&sizes);
        sizes.positionCount = 4;
        sizes.faceCount = 2;
        sizes.normalCount = 4;
        sizes.textureLayerCount = 1;
        sizes.texCoordCounts[0] = 4;
        auto* mesh = Create<AuthorMeshInterface>(CID_CIFXAuthorMesh, IID_AuthorMeshInterface);
        made = mesh && IFXSUCCESS(mesh->Allocate(&sizes));
        if (made) {
            static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (std::uint32_t c = 0; c < 4; ++c) {
                const float* p = &squares[i][c * 3];
                const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                for (int k = 0; k < 3; ++k) {
                    mesh->PositionAt(c)[k] = p[k];
                    mesh->NormalAt(c)[k] = p[k] / length;
                }
                mesh->TexCoordAt(c, 0)[0] = uv[c][0];
                mesh->TexCoordAt(c, 0)[1] = uv[c][1];
            }
            static const std::uint32_t faces[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (std::uint32_t f = 0; f < 2 && made; ++f) {
                FaceRef ref;
                made = IFXSUCCESS(mesh->FaceAt(f, &ref));
                if (!made)
                    break;
                ref.Material() = static_cast<std::uint32_t>(i);
                for (int k = 0; k < 3; ++k) {
                    ref.Positions()[k] = faces[f][k];
                    ref.Normals()[k] = faces[f][k];
                    ref.TexCoords(0)[k] = faces[f][k];
                }
            }
            if (made)
                group->SetMesh(static_cast<std::uint32_t>(i), mesh);
        }
        IFXRelease(mesh);
    }
    auto* compiler = Create<GeomCompilerInterface>(CID_CIFXAuthorGeomCompiler, IID_GeomCompilerInterface);
    MultiResolutionParams params;
    SetMultiResolutionNormals(&params, 1, 75.0f);
    ModelResourceInterface* resource = nullptr;
    ModelInterface* model = nullptr;
    std::uint32_t resourceId = 0, nodeId = 0;
    made = made && compiler && IFXSUCCESS(compiler->Initialize(m_sceneGraph)) &&
           IFXSUCCESS(compiler->CompileDefault(group, &params, nullptr, &resource)) &&
           AddEntry(m_modelResourcePalette, std::string(name) + " Resource", &resourceId) &&
           IFXSUCCESS(m_modelResourcePalette->SetResource(resourceId, resource)) &&
           (model = Create<ModelInterface>(CID_CIFXModel, IID_ModelInterface)) != nullptr &&
           IFXSUCCESS(Bind(model, m_sceneGraph)) && AddEntry(m_nodePalette, name, &nodeId) &&
           IFXSUCCESS(m_nodePalette->SetResource(nodeId, model)) &&
           IFXSUCCESS(model->SetResourceId(resourceId)) &&
           AddStyle(resource, model, m_panoramaShaderIds) == 0;
    if (made) {
        // Around the first camera, turned as it is, large enough to hold the scene.
        const double size = 2 * m_farthest * m_scale;
        const CqvMatrix44 place = cv44::Multiply(GetCameraMatrix(0), cv44::Scaling(size, size, size));
        float matrix[16];
        ToFileMatrix(place, m_scale, matrix);
        made = IFXSUCCESS(model->SetLocalMatrix(matrix)) && IFXSUCCESS(model->SetParent(m_worldNode));
    }
    IFXRelease(model);
    IFXRelease(resource);
    IFXRelease(compiler);
    IFXRelease(group);
    return made ? 0 : 1;
}

int CShockwave3DExporter::CreatePlanePanorama() {
    CqvImage* loaded = nullptr;
    const int r = LoadBackgroundImage(loaded);
    std::unique_ptr<CqvImage> image(loaded);
    if (r != 0)
        return r;
    if (!image)
        return 0;
    m_panoramaShaderIds.clear();
    std::uint32_t shader = 0;
    const int made = CreatePanoramaImage(image.get(), "ImagePanorama", &shader);
    if (made != 0)
        return made;
    m_panoramaShaderIds.push_back(shader);
    const double t = std::tan(GetVerticalFov(0) / 2);
    const double w = image->GetWidth(), h = image->GetHeight();
    const auto hx = static_cast<float>(w / h * t), hy = static_cast<float>(t);
    return CreatePanoramaModel("Panorama Plane", {{-hx, -hy, -1, hx, -hy, -1, hx, hy, -1, -hx, hy, -1}});
}

int CShockwave3DExporter::CreateCubePanorama() {
    CqvImage* faces[6] = {};
    // Made in the order front, left, back, right, up, down.
    const int r = BuildPanoramaCube(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
    std::unique_ptr<CqvImage> owned[6];
    for (int i = 0; i < 6; ++i)
        owned[i].reset(faces[i]);
    if (r != 0)
        return r;
    static const struct {
        const char* name;
        int face;
        int corners[4];
    } kFaces[6] = {{"Front", 0, {4, 5, 6, 7}}, {"Right", 3, {5, 0, 3, 6}}, {"Back", 2, {0, 1, 2, 3}},
                   {"Left", 1, {1, 4, 7, 2}},  {"Top", 4, {7, 6, 3, 2}},   {"Bottom", 5, {1, 0, 5, 4}}};
    m_panoramaShaderIds.clear();
    std::vector<std::vector<float>> squares;
    for (const auto& f : kFaces) {
        std::uint32_t shader = 0;
        const int made = CreatePanoramaImage(owned[f.face].get(), f.name, &shader);
        owned[f.face].reset();
        if (made != 0)
            return made;
        m_panoramaShaderIds.push_back(shader);
        std::vector<float> square;
        for (int c : f.corners)
            square.insert(square.end(), kCubeCorners[c], kCubeCorners[c] + 3);
        squares.push_back(square);
    }
    return CreatePanoramaModel("Panorama Cube", squares);
}

int CShockwave3DExporter::WriteScene() {
    const std::string target = m_outputPath.ToCharString();
    std::string temp;
    // Locked until it has its final name.
    const int fd = CqvAtomicTextFile::MakeTemporary(target, temp);
    if (fd < 0) {
        SetFailure(target + ": the file cannot be made in its folder");
        return 1;
    }
    struct stat st;
    mode_t mode = 0;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);

    auto* manager = Create<WriteManagerInterface>(CID_CIFXWriteManager, IID_WriteManagerInterface);
    auto* buffer = Create<WriteInterface>(CID_CIFXStdioWriteBuffer, IID_WriteInterface);
    FileInterface* file = nullptr;
    bool written = manager && buffer &&
                   IFXSUCCESS(buffer->GetInterface(IID_FileInterface, reinterpret_cast<void**>(&file))) &&
                   IFXSUCCESS(manager->Initialize(m_coreServices)) &&
                   IFXSUCCESS(manager->SetQuality(m_geometryQuality * 10, kIFXQualityModel)) &&
                   IFXSUCCESS(file->OpenFile(temp.c_str()));
    if (written) {
        written = IFXSUCCESS(m_sceneGraph->StampAll()) && IFXSUCCESS(manager->Write(buffer, kIFXWriteAll));
        written = IFXSUCCESS(file->CloseFile()) && written;
    }
    IFXRelease(file);
    IFXRelease(buffer);
    IFXRelease(manager);
    if (!written || std::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        ::close(fd);
        SetFailure(target + ": the file cannot be written");
        return 1;
    }
    ::close(fd);
    return 0;
}
