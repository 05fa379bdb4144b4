// The scene queries of the exporter base: objects, meshes, faces, materials and
// the hierarchy, all by index into the collected tables.
#include "converters/exporter/CGenericTranslator.h"
#include "converters/exporter/cvFiles.h"

#include "image/files/CqvImageLoader.h"
#include "image/model/CqvImageT.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlProject.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Elements of a face's index lists, each at most once, in first appearance.
template <class T>
void AddDistinct(CqvCollection<T*>& out, std::unordered_set<T*>& seen, const CqvCollection<T*>& in) {
    // The caller keeps seen across several calls, so an element is dropped even when an earlier
    // face brought it in. insert().second is true only for a pointer not met before, which keeps
    // out in order of first appearance.
    for (int i = 0; i < in.GetCount(); ++i)
        if (seen.insert(in[i]).second)
            out.Add(in[i]);
}

} // namespace

// An index outside the table gives null here. The other queries that take o use it to index
// m_meshObjects directly, so their callers must pass 0 to GetObjectCount() - 1.
CqvmlSceneObject* CGenericTranslator::GetObject(int o) const {
    return o >= 0 && o < m_meshObjects.GetCount() ? m_meshObjects[o] : nullptr;
}

// The result can be null for an object without a mesh, which is why the count and list queries
// below test it before use.
CqvmlMesh* CGenericTranslator::GetObjectMesh(int o) const {
    return m_meshObjects[o]->GetMesh();
}

std::string CGenericTranslator::GetObjectName(int o) const {
    return m_meshObjects[o]->GetName();
}

// An object without a mesh counts as 0, so GetTotalVertexCount can add up the objects without a
// test of its own.
int CGenericTranslator::GetVertexCount(int o) const {
    const CqvmlMesh* mesh = GetObjectMesh(o);
    return mesh ? mesh->GetVertexCount() : 0;
}

int CGenericTranslator::GetFaceCount(int o) const {
    const CqvmlMesh* mesh = GetObjectMesh(o);
    return mesh ? mesh->GetFaceCount() : 0;
}

int CGenericTranslator::GetNormalCount(int o) const {
    const CqvmlMesh* mesh = GetObjectMesh(o);
    return mesh ? mesh->GetNormalCount() : 0;
}

int CGenericTranslator::GetTextureCoordinateCount(int o) const {
    const CqvmlMesh* mesh = GetObjectMesh(o);
    return mesh ? mesh->GetTextureCoordinateCount() : 0;
}

// Adds the counts per object, so a mesh that two objects share is counted once for each of them.
int CGenericTranslator::GetTotalVertexCount() const {
    int total = 0;
    for (int o = 0; o < GetObjectCount(); ++o)
        total += GetVertexCount(o);
    return total;
}

int CGenericTranslator::GetTotalFaceCount() const {
    int total = 0;
    for (int o = 0; o < GetObjectCount(); ++o)
        total += GetFaceCount(o);
    return total;
}

int CGenericTranslator::GetTotalNormalCount() const {
    int total = 0;
    for (int o = 0; o < GetObjectCount(); ++o)
        total += GetNormalCount(o);
    return total;
}

// The list holds the mesh's own vertex pointers in mesh order, so position i in it matches
// GetVertex(i). Without a mesh the list is empty.
CqvCollection<CqvmlVertex*> CGenericTranslator::GetVertices(int o) const {
    CqvCollection<CqvmlVertex*> list;
    if (CqvmlMesh* mesh = GetObjectMesh(o))
        for (int i = 0; i < mesh->GetVertexCount(); ++i)
            list.Add(mesh->GetVertex(i));
    return list;
}

CqvCollection<CqvmlNormal*> CGenericTranslator::GetNormals(int o) const {
    CqvCollection<CqvmlNormal*> list;
    if (CqvmlMesh* mesh = GetObjectMesh(o))
        for (int i = 0; i < mesh->GetNormalCount(); ++i)
            list.Add(mesh->GetNormal(i));
    return list;
}

CqvCollection<CqvmlTextureCoordinate*> CGenericTranslator::GetTextureCoordinates(int o) const {
    CqvCollection<CqvmlTextureCoordinate*> list;
    if (CqvmlMesh* mesh = GetObjectMesh(o))
        for (int i = 0; i < mesh->GetTextureCoordinateCount(); ++i)
            list.Add(mesh->GetTextureCoordinate(i));
    return list;
}

// Position f in the list is the same zero-based face index that GetFace takes, and the same that
// GetMaterialFaceIndices returns.
CqvCollection<CqvmlFace*> CGenericTranslator::GetFaces(int o) const {
    CqvCollection<CqvmlFace*> list;
    if (CqvmlMesh* mesh = GetObjectMesh(o))
        for (int i = 0; i < mesh->GetFaceCount(); ++i)
            list.Add(mesh->GetFace(i));
    return list;
}

// Both indices are zero-based and must be valid, and the object must have a mesh, since the mesh
// is used without a test.
CqvmlFace* CGenericTranslator::GetFace(int o, int f) const {
    return GetObjectMesh(o)->GetFace(f);
}

// The points come object by object and, within an object, in mesh order. A vertex of object 1
// therefore sits at its own index plus the vertex count of object 0.
CqvCollection<CqvVect3<double>> CGenericTranslator::GetWorldVertices() const {
    CqvCollection<CqvVect3<double>> points;
    for (int o = 0; o < GetObjectCount(); ++o) {
        // Fetched once per object, because one matrix places all vertices of its mesh.
        const CqvMatrix44 world = GetWorldMatrix(o);
        const CqvmlMesh* mesh = GetObjectMesh(o);
        for (int i = 0; i < mesh->GetVertexCount(); ++i) {
            const CqvmlVertex* v = mesh->GetVertex(i);
            points.Add(cv44::TransformPoint(world, {v->GetX(), v->GetY(), v->GetZ()}));
        }
    }
    return points;
}

// A face stores one-based vertex indices while the mesh counts from zero, hence the minus one: a
// stored 1 means GetVertex(0). The corners keep the order of the face, on which ComputeFaceNormal
// and the triangulation depend. A vertex the face names twice is listed twice.
CqvCollection<CqvmlVertex*> CGenericTranslator::GetFaceVertices(int o, const CqvmlFace* face) const {
    CqvCollection<CqvmlVertex*> list;
    CqvmlMesh* mesh = GetObjectMesh(o);
    for (int k = 0; k < face->GetVertexCount(); ++k)
        list.Add(mesh->GetVertex(face->GetVertex(k) - 1));
    return list;
}

// Same shift from one-based to zero-based as in GetFaceVertices. The loop runs over the face's own
// normal count, so the list is empty for a face without normals and need not be as long as the
// corner list.
CqvCollection<CqvmlNormal*> CGenericTranslator::GetFaceNormals(int o, const CqvmlFace* face) const {
    CqvCollection<CqvmlNormal*> list;
    CqvmlMesh* mesh = GetObjectMesh(o);
    for (int k = 0; k < face->GetNormalCount(); ++k)
        list.Add(mesh->GetNormal(face->GetNormal(k) - 1));
    return list;
}

// Texture coordinate indices are one-based in the face as well. The list follows the face's own
// count of them, which is read separately from its corner count.
CqvCollection<CqvmlTextureCoordinate*>
CGenericTranslator::GetFaceTextureCoordinates(int o, const CqvmlFace* face) const {
    CqvCollection<CqvmlTextureCoordinate*> list;
    CqvmlMesh* mesh = GetObjectMesh(o);
    for (int k = 0; k < face->GetTextureCoordinateCount(); ++k)
        list.Add(mesh->GetTextureCoordinate(face->GetTextureCoordinate(k) - 1));
    return list;
}

// Newell's method: each edge adds its share to the three components, so the result also holds for
// concave faces and averages out corners that are not quite in one plane. The unit square (0,0,0),
// (1,0,0), (1,1,0), (0,1,0) sums to (0,0,2), twice its area, and is scaled to (0,0,1). Reversing
// the corner order flips the sign.
CqvVect3<double> CGenericTranslator::ComputeFaceNormal(int o, const CqvmlFace* face) const {
    const CqvCollection<CqvmlVertex*> corners = GetFaceVertices(o, face);
    CqvVect3<double> n;
    const int count = corners.GetCount();
    for (int i = 0; i < count; ++i) {
        const CqvmlVertex* a = corners[i];
        // The modulo closes the loop by pairing the last corner with the first. A face without
        // corners does not enter the loop, so count is not zero here.
        const CqvmlVertex* b = corners[(i + 1) % count];
        n.x += (a->GetY() - b->GetY()) * (a->GetZ() + b->GetZ());
        n.y += (a->GetZ() - b->GetZ()) * (a->GetX() + b->GetX());
        n.z += (a->GetX() - b->GetX()) * (a->GetY() + b->GetY());
    }
    // Faces without area, such as those with all corners on one line, can sum to exactly zero.
    // They return the zero vector, because dividing by the length would give NaN components.
    if (n.x == 0 && n.y == 0 && n.z == 0)
        return n;
    return n.Divide(std::sqrt(n.Dot(n)));
}

int CGenericTranslator::GetFaceVertexCount(int o, int f) const {
    return GetFace(o, f)->GetVertexCount();
}

// Returns zero-based face positions, ready for GetFace, although the groups store them one-based.
// With 4 faces, a group holding 0, 3 and 5 yields only position 2. The order is that of the groups
// and their entries, and a face listed twice appears twice.
CqvCollection<unsigned int> CGenericTranslator::GetMaterialFaceIndices(int o, int m) const {
    CqvCollection<unsigned int> list;
    const CqvmlMesh* mesh = GetObjectMesh(o);
    const std::vector<int>* groups = GroupsOfMaterial(mesh, GetMaterial(m));
    // No group of this mesh uses the material, which is an ordinary case and gives an empty list.
    if (!groups)
        return list;
    for (const int g : *groups) {
        const CqvmlMaterialGroup* group = mesh->GetMaterialGroup(g);
        // Positions past the face count (or below 1) name no face and are passed over.
        for (int k = 0; k < group->GetFaceCount(); ++k)
            if (group->GetFace(k) >= 1 && group->GetFace(k) <= mesh->GetFaceCount())
                list.Add(static_cast<unsigned>(group->GetFace(k) - 1));
    }
    return list;
}

// Keeps an index from material to group numbers for one mesh at a time, so that asking for each
// material of a mesh in turn scans its groups once. The returned pointer leads into that index and
// dangles after a rebuild, so use it up before querying another mesh. The rebuild changes members
// although the method is const, so two threads must not query one translator at the same time.
const std::vector<int>* CGenericTranslator::GroupsOfMaterial(const CqvmlMesh* mesh,
                                                              const CqvmlMaterial* material) const {
    // The groups stand still once the scene is collected; the count guards
    // against a mesh that gained one since.
    if (mesh != m_groupIndexMesh || mesh->GetMaterialGroupCount() != m_groupIndexCount) {
        // Entries of the previous mesh must go first, because its group numbers mean nothing in
        // the new one.
        m_groupIndex.clear();
        for (int g = 0; g < mesh->GetMaterialGroupCount(); ++g)
            m_groupIndex[GetGroupMaterial(mesh->GetMaterialGroup(g))].push_back(g);
        // The mesh and its group count together form the key of the cached index, so both are
        // stored once it is complete.
        m_groupIndexMesh = mesh;
        m_groupIndexCount = mesh->GetMaterialGroupCount();
    }
    const auto found = m_groupIndex.find(material);
    return found == m_groupIndex.end() ? nullptr : &found->second;
}

// The positions are already checked against the face count and shifted to zero-based, so they go
// to GetFace unchanged.
CqvCollection<CqvmlFace*> CGenericTranslator::GetMaterialFaces(int o, int m) const {
    const CqvCollection<unsigned int> positions = GetMaterialFaceIndices(o, m);
    CqvCollection<CqvmlFace*> list;
    CqvmlMesh* mesh = GetObjectMesh(o);
    for (int i = 0; i < positions.GetCount(); ++i)
        list.Add(mesh->GetFace(static_cast<int>(positions[i])));
    return list;
}

// Vertices shared by neighbouring faces appear once. Sameness is that of the pointer, not of the
// coordinates: two mesh vertices at the same point both stay in the list.
CqvCollection<CqvmlVertex*> CGenericTranslator::GetMaterialVertices(int o, int m) const {
    CqvCollection<CqvmlVertex*> list;
    // Declared outside the loop so that it spans all faces of the material. Two triangles sharing
    // an edge give 4 vertices, not 6.
    std::unordered_set<CqvmlVertex*> seen;
    const CqvCollection<CqvmlFace*> faces = GetMaterialFaces(o, m);
    for (int i = 0; i < faces.GetCount(); ++i)
        AddDistinct(list, seen, GetFaceVertices(o, faces[i]));
    return list;
}

// Collects as GetMaterialVertices does, but through the normal indices of the faces. The length
// and order can therefore differ from the vertex list, and positions in the two lists do not
// correspond.
CqvCollection<CqvmlNormal*> CGenericTranslator::GetMaterialNormals(int o, int m) const {
    CqvCollection<CqvmlNormal*> list;
    std::unordered_set<CqvmlNormal*> seen;
    const CqvCollection<CqvmlFace*> faces = GetMaterialFaces(o, m);
    for (int i = 0; i < faces.GetCount(); ++i)
        AddDistinct(list, seen, GetFaceNormals(o, faces[i]));
    return list;
}

CqvCollection<CqvmlTextureCoordinate*> CGenericTranslator::GetMaterialTextureCoordinates(int o, int m) const {
    CqvCollection<CqvmlTextureCoordinate*> list;
    std::unordered_set<CqvmlTextureCoordinate*> seen;
    const CqvCollection<CqvmlFace*> faces = GetMaterialFaces(o, m);
    for (int i = 0; i < faces.GetCount(); ++i)
        AddDistinct(list, seen, GetFaceTextureCoordinates(o, faces[i]));
    return list;
}

// Gives the indices of the materials the object's groups use, ascending and without repeats:
// groups using materials 3, 1 and 3 give 1, 3. A group whose material has no entry in
// m_materialIndex adds nothing.
CqvCollection<unsigned int> CGenericTranslator::GetObjectMaterialIndices(int o) const {
    std::vector<unsigned> indices;
    const CqvmlMesh* mesh = GetObjectMesh(o);
    for (int g = 0; g < mesh->GetMaterialGroupCount(); ++g) {
        CqvmlMaterial* material = GetGroupMaterial(mesh->GetMaterialGroup(g));
        const auto found = m_materialIndex.find(material);
        if (found != m_materialIndex.end())
            indices.push_back(found->second);
    }
    // std::unique removes only neighbouring repeats, so the sort has to come first.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    CqvCollection<unsigned int> list;
    for (unsigned index : indices)
        list.Add(index);
    return list;
}

// Inherits the ascending order and the absence of repeats from GetObjectMaterialIndices, so
// position i in one list belongs to position i in the other.
CqvCollection<CqvmlMaterial*> CGenericTranslator::GetObjectMaterials(int o) const {
    const CqvCollection<unsigned int> indices = GetObjectMaterialIndices(o);
    CqvCollection<CqvmlMaterial*> list;
    for (int i = 0; i < indices.GetCount(); ++i)
        list.Add(GetMaterial(static_cast<int>(indices[i])));
    return list;
}

// Kind 1 is textured and kind 0 is coloured. A material of another kind would be in neither this
// list nor that of GetObjectColoredMaterials.
CqvCollection<CqvmlMaterial*> CGenericTranslator::GetObjectTexturedMaterials(int o) const {
    const CqvCollection<CqvmlMaterial*> all = GetObjectMaterials(o);
    CqvCollection<CqvmlMaterial*> list;
    for (int i = 0; i < all.GetCount(); ++i)
        if (all[i]->GetKind() == 1)
            list.Add(all[i]);
    return list;
}

CqvCollection<CqvmlMaterial*> CGenericTranslator::GetObjectColoredMaterials(int o) const {
    const CqvCollection<CqvmlMaterial*> all = GetObjectMaterials(o);
    CqvCollection<CqvmlMaterial*> list;
    for (int i = 0; i < all.GetCount(); ++i)
        if (all[i]->GetKind() == 0)
            list.Add(all[i]);
    return list;
}

// GroupsOfMaterial and GetObjectMaterialIndices both resolve a group's id through this lookup, so
// they agree on which material a group belongs to. The result serves as a map key in both.
CqvmlMaterial* CGenericTranslator::GetGroupMaterial(const CqvmlMaterialGroup* group) const {
    return m_document->FindMaterial(static_cast<std::uint32_t>(group->GetMaterialId()));
}

bool CGenericTranslator::IsMaterialTextured(int m) const {
    return GetMaterial(m)->GetKind() == 1;
}

bool CGenericTranslator::IsMaterialColored(int m) const {
    return GetMaterial(m)->GetKind() == 0;
}

// Textured and coloured are separate tests on the kind, so this count and CountColoredMaterials
// add up to GetMaterialCount() only if every material is of kind 0 or 1.
int CGenericTranslator::CountTexturedMaterials() const {
    int count = 0;
    for (int m = 0; m < GetMaterialCount(); ++m)
        count += IsMaterialTextured(m) ? 1 : 0;
    return count;
}

int CGenericTranslator::CountColoredMaterials() const {
    int count = 0;
    for (int m = 0; m < GetMaterialCount(); ++m)
        count += IsMaterialColored(m) ? 1 : 0;
    return count;
}

std::string CGenericTranslator::GetMaterialName(int m) const {
    return GetMaterial(m)->GetName();
}

double CGenericTranslator::GetMaterialAlpha(int m) const {
    return GetMaterial(m)->GetAlpha();
}

CqvmlColor* CGenericTranslator::GetMaterialColor(int m) const {
    return GetMaterial(m)->GetColor();
}

// A material without a texture map yields an empty name rather than an error, so coloured
// materials may be asked too.
std::string CGenericTranslator::GetMaterialTextureName(int m) const {
    const CqvmlTextureMap* map = GetMaterial(m)->GetTextureMap();
    return map ? map->GetImage() : std::string();
}

// The caller owns the returned image, which is not null: if the file does not load or converts to
// nothing, a 32 by 32 image takes its place. A missing texture therefore does not stop
// SaveTextures.
CqvImageT<CqvColor>* CGenericTranslator::LoadMaterialTexture(int m) const {
    const CqvString path = ResolveOutputPath(CqvString(GetMaterialTextureName(m)), true);
    if (CqvImage* loaded = cvFiles::LoadImageFile(path)) {
        // The conversion makes a separate colour image, so the loaded one is released straight
        // away.
        auto* image = new CqvImageT<CqvColor>(*loaded);
        delete loaded;
        // Pixel types without a conversion to colour give an empty image.
        if (image->GetWidth() > 0 && image->GetHeight() > 0)
            return image;
        delete image;
    }
    return new CqvImageT<CqvColor>(32, 32, true);
}

int CGenericTranslator::GetLocatorCount() const {
    return m_project->GetLocatorCount();
}

CqvmlLocator* CGenericTranslator::GetLocator(int i) const {
    return m_project->GetLocator(i);
}

CqvCollection<CqvmlLocator*> CGenericTranslator::GetLocators() const {
    CqvCollection<CqvmlLocator*> list;
    for (int i = 0; i < GetLocatorCount(); ++i)
        list.Add(GetLocator(i));
    return list;
}

std::string CGenericTranslator::GetLocatorName(int i) const {
    return GetLocator(i)->GetName();
}

// A locator without a position gives the default vector, so the caller cannot tell this case from
// a locator placed there.
CqvVect3<double> CGenericTranslator::GetLocatorPosition(int i) const {
    const CqvmlPosition* p = GetLocator(i)->GetPosition();
    return p ? CqvVect3<double>(p->GetX(), p->GetY(), p->GetZ()) : CqvVect3<double>();
}

int CGenericTranslator::GetRulerCount() const {
    return m_project->GetRulerCount();
}

CqvmlRuler* CGenericTranslator::GetRuler(int i) const {
    return m_project->GetRuler(i);
}

CqvCollection<CqvmlRuler*> CGenericTranslator::GetRulers() const {
    CqvCollection<CqvmlRuler*> list;
    for (int i = 0; i < GetRulerCount(); ++i)
        list.Add(GetRuler(i));
    return list;
}

// The box is in the mesh's own coordinates, as GetWorldMatrix is not applied. An empty or missing
// mesh sets both corners to the default vector, and the return value is 0 in that case as well.
int CGenericTranslator::GetObjectBounds(int o, CqvVect3<double>& min, CqvVect3<double>& max) const {
    const CqvmlMesh* mesh = GetObjectMesh(o);
    if (!mesh || mesh->GetVertexCount() == 0) {
        min = max = CqvVect3<double>();
        return 0;
    }
    const CqvmlVertex* first = mesh->GetVertex(0);
    // Starting from a real vertex keeps the origin out of the box: x values 5 and 7 give 5 to 7,
    // where a start at zero would give 0 to 7.
    min = max = CqvVect3<double>(first->GetX(), first->GetY(), first->GetZ());
    for (int i = 0; i < mesh->GetVertexCount(); ++i) {
        const CqvmlVertex* v = mesh->GetVertex(i);
        min = CqvVect3<double>(std::min(min.x, v->GetX()), std::min(min.y, v->GetY()),
                               std::min(min.z, v->GetZ()));
        max = CqvVect3<double>(std::max(max.x, v->GetX()), std::max(max.y, v->GetY()),
                               std::max(max.z, v->GetZ()));
    }
    return 0;
}

// Joins the boxes of GetObjectBounds, so these bounds too are in mesh coordinates. With no objects
// both corners keep the default vector set at the start.
int CGenericTranslator::GetSceneBounds(CqvVect3<double>& min, CqvVect3<double>& max) const {
    min = max = CqvVect3<double>();
    for (int o = 0; o < GetObjectCount(); ++o) {
        CqvVect3<double> lo, hi;
        GetObjectBounds(o, lo, hi);
        // The first box replaces the starting value instead of being joined with it, for otherwise
        // the starting point would count as part of the scene.
        if (o == 0) {
            min = lo;
            max = hi;
            continue;
        }
        min = CqvVect3<double>(std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z));
        max = CqvVect3<double>(std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z));
    }
    return 0;
}

// Node 0 stands for the scene itself and has a fixed name. The other nodes take theirs from their
// scene object.
std::string CGenericTranslator::GetNodeName(int n) const {
    return n == 0 ? std::string("Root") : GetNode(n)->GetName();
}

bool CGenericTranslator::HasMesh(const CqvmlSceneObject* object) {
    return object && object->GetMesh();
}

// Children are returned as node indices in the order of the project. For node 0 they are the
// project's top-level objects, for other nodes the objects directly below. A child without an
// entry in m_nodeIndex is left out, so the list can be shorter than the object's own child count.
CqvCollection<unsigned int> CGenericTranslator::GetNodeChildren(int n) const {
    CqvCollection<unsigned int> list;
    auto add = [&](CqvmlSceneObject* child) {
        const auto found = m_nodeIndex.find(child);
        if (found != m_nodeIndex.end())
            list.Add(found->second);
    };
    if (n == 0) {
        for (int i = 0; i < m_project->GetSceneObjectCount(); ++i)
            add(m_project->GetSceneObject(i));
    } else {
        CqvmlSceneObject* node = GetNode(n);
        for (int i = 0; i < node->GetSceneObjectCount(); ++i)
            add(node->GetSceneObject(i));
    }
    return list;
}

// Looks at direct children only. A mesh lying under a child without a mesh is found by asking for
// that child's children.
CqvCollection<unsigned int> CGenericTranslator::GetNodeMeshChildren(int n) const {
    const CqvCollection<unsigned int> all = GetNodeChildren(n);
    CqvCollection<unsigned int> list;
    for (int i = 0; i < all.GetCount(); ++i)
        if (NodeHasMesh(static_cast<int>(all[i])))
            list.Add(all[i]);
    return list;
}

// Translates a node index into the object index that the mesh queries take, and gives -1 for a
// node that is no mesh object. Test for -1 before passing the result on, as those queries do not.
int CGenericTranslator::GetNodeObjectIndex(int n) const {
    const auto found = m_meshObjectIndex.find(GetNode(n));
    return found == m_meshObjectIndex.end() ? -1 : static_cast<int>(found->second);
}
