// Turns a Wavefront OBJ file, with the MTL libraries it names, into a QVML
// project: one scene object with a mesh per named group, its vertices, texture
// coordinates and faces, one material group per face, and the libraries'
// materials.
//
// Faces name the file's vertices by their number in the whole file. Each
// object receives the vertices read for it (at its group statement, or before
// its faces), and a face that names a vertex its object does not hold yet, as
// in files that list one shared vertex pool before their groups, gets a copy of
// it; so every object's indices count within its own mesh.
#pragma once

#include "converters/importer/CqvMeshParsed.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

class CqvmlDocument;
class CqvmlProject;
class CqvmlSceneObject;
class CqvmlMesh;
class CqvObjParser;

class CObjImporter : public CqvMeshParsed {
public:
    CObjImporter() = default;
    ~CObjImporter() override = default;

    // 0 when the file was read without error; 1 when it cannot be opened, has
    // a syntax error, cannot be scanned, or a face names a vertex or texture
    // vertex the file does not have. The document keeps what was built.
    int Import(CqvmlDocument* document, const CqvString& inputPath);
    // The same over an open file; inputPath only locates the material libraries.
    int Import(CqvmlDocument* document, std::FILE* file, const CqvString& inputPath);
    void SetOneObjectPerGroup(bool on) { m_oneObjectPerGroup = on; }
    // Why the last import failed, with the file and line; empty when it did not.
    const std::string& GetFailure() const { return m_failure; }
    // What the import passed over without failing (material libraries that
    // cannot be read or stop early), one line each.
    const std::vector<std::string>& GetWarnings() const { return m_warnings; }

    void OnSyntaxError(int line, std::string lastToken) override;
    bool OnVertex(double x, double y, double z, double w) override;
    bool OnNormal(double x, double y, double z) override;
    bool OnTextureVertex(double u, double v, double w) override;
    void OnStatementRead(int line) override;
    bool OnPolyline(int count, const std::int32_t* vertices, const std::int32_t* textureVertices) override;
    bool OnPoints(int count, const std::int32_t* vertices) override;
    bool OnGroup(int count, const std::string* names) override;
    bool OnMaterialFace(int count, const std::int32_t* vertices, const std::int32_t* textureVertices,
                        const std::int32_t* normals, int material) override;
    bool OnMaterialLibrary(CqvString& fileName) override;
    void OnReservedText(CqvString text) override;

private:
    void MovePending();
    // The position in the current mesh (from 1) of the file's vertex (from 1),
    // copied in when the mesh lacks it; 0 for a number the file does not have.
    std::int32_t LocalVertex(std::int32_t fileIndex);
    std::int32_t LocalTexture(std::int32_t fileIndex);
    void Fail(const std::string& why);
    // "<file>:<line>: " for the statement being read.
    std::string Where() const;
    bool CheckFinite(const char* what, std::initializer_list<double> values);

    CqvmlDocument* m_document = nullptr;
    CqvmlProject* m_project = nullptr;
    CqvmlSceneObject* m_object = nullptr;
    CqvmlMesh* m_mesh = nullptr;
    std::uint32_t m_objectSerial = 0;
    CqvString m_inputPath;
    bool m_oneObjectPerGroup = true;
    bool m_groupsOnly = true;
    bool m_failed = false;
    std::string m_failure;
    std::vector<std::string> m_warnings;
    const CqvObjParser* m_parser = nullptr;

    // Every vertex and texture vertex of the file, and for each the object that
    // holds it last and its position there.
    std::vector<std::array<double, 3>> m_vertices;
    std::vector<std::array<double, 2>> m_textures;
    std::vector<std::uint32_t> m_vertexOwner, m_vertexLocal;
    std::vector<std::uint32_t> m_textureOwner, m_textureLocal;
    // The first file element not yet moved into an object (0-based).
    std::size_t m_pendingVertexFrom = 0;
    std::size_t m_pendingTextureFrom = 0;
};
