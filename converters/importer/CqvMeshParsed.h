// Receiver of a polygon mesh read statement by statement. The parser hands the
// pieces of a statement (names, indices) to the collecting operations and ends
// it with a closing operation, which calls the virtual callback. Every callback
// has a harmless default, so a derived class takes only what it needs.
//
// The base keeps the counts that relative (negative) indices are resolved
// against; a derived class that overrides OnVertex, OnNormal or
// OnTextureVertex calls the base version to keep them.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CqvMeshParsed {
public:
    CqvMeshParsed() = default;
    CqvMeshParsed(const CqvMeshParsed&) = delete;
    CqvMeshParsed& operator=(const CqvMeshParsed&) = delete;
    virtual ~CqvMeshParsed();

    virtual void OnSyntaxError(int line, std::string lastToken);
    virtual bool OnVertex(double x, double y, double z, double w);
    virtual bool OnNormal(double x, double y, double z);
    virtual bool OnTextureVertex(double u, double v, double w);
    virtual void OnStatementRead(int line);
    // Arrays are valid for the call only; a null array means the statement
    // gave no indices of that kind.
    virtual bool OnFace(int count, const std::int32_t* vertices, const std::int32_t* textureVertices,
                        const std::int32_t* normals);
    virtual bool OnPolyline(int count, const std::int32_t* vertices, const std::int32_t* textureVertices);
    virtual bool OnPoints(int count, const std::int32_t* vertices);
    // Names come in the order they were added: the statement's last name first.
    virtual bool OnMergingGroup(int count, const std::string* names);
    virtual bool OnSmoothingGroup(int count, const std::string* names);
    virtual bool OnGroup(int count, const std::string* names);
    virtual bool OnObject(int count, const std::string* names);
    virtual bool OnMaterialFace(int count, const std::int32_t* vertices, const std::int32_t* textureVertices,
                                const std::int32_t* normals, int material);
    virtual bool OnMaterialLibrary(CqvString& fileName);
    virtual bool OnMergingGroupWithoutName();
    virtual bool OnSmoothingGroupWithoutName();
    virtual bool OnGroupWithoutName();
    virtual bool OnObjectWithoutName();
    virtual void OnReservedText(CqvString text);
    virtual void OnReserved();

    // Collecting, called by the parser.
    void AddName(const std::string& name) { m_names.push_back(name); }
    // A negative index counts back from the last element defined (-1 is the last).
    void AddVertexIndex(std::int32_t index) { m_vertexIndices.push_back(Resolve(index, m_vertexCount)); }
    void AddTextureVertexIndex(std::int32_t index) {
        m_textureIndices.push_back(Resolve(index, m_textureVertexCount));
    }
    void AddNormalIndex(std::int32_t index) { m_normalIndices.push_back(Resolve(index, m_normalCount)); }

    // Closing, called by the parser. The parser adds list elements from the
    // last to the first; index arrays are handed over in statement order.
    void EndFace();
    void EndPolyline();
    void EndPoints();
    void EndGroup();
    void EndObject();
    void EndSmoothingGroup();
    void EndMergingGroup();
    void EndMaterialLibraries();
    // The first material index (ascending) whose name matches exactly; 0 when none.
    void UseMaterial(const std::string& name);
    void AddMaterialNames(const std::map<std::int32_t, std::string>& names);

    std::int32_t GetVertexCount() const { return m_vertexCount; }
    std::int32_t GetNormalCount() const { return m_normalCount; }
    std::int32_t GetTextureVertexCount() const { return m_textureVertexCount; }
    std::int32_t GetCurrentMaterial() const { return m_currentMaterial; }
    const std::map<std::int32_t, std::string>& GetMaterialNameMap() const { return m_materialNames; }

private:
    static std::int32_t Resolve(std::int32_t index, std::int32_t count) {
        return index < 0 ? static_cast<std::int32_t>(static_cast<std::int64_t>(count) + 1 + index) : index;
    }

    std::vector<std::string> m_names;
    std::vector<std::int32_t> m_vertexIndices;
    std::vector<std::int32_t> m_textureIndices;
    std::vector<std::int32_t> m_normalIndices;
    std::map<std::int32_t, std::string> m_materialNames;
    std::int32_t m_currentMaterial = 0;
    std::int32_t m_vertexCount = 0;
    std::int32_t m_normalCount = 0;
    std::int32_t m_textureVertexCount = 0;
};
