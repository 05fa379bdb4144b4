#include "converters/importer/CqvMeshParsed.h"

#include <algorithm>

CqvMeshParsed::~CqvMeshParsed() = default;

void CqvMeshParsed::OnSyntaxError(int, std::string) {}

bool CqvMeshParsed::OnVertex(double, double, double, double) {
    ++m_vertexCount;
    return true;
}

bool CqvMeshParsed::OnNormal(double, double, double) {
    ++m_normalCount;
    return true;
}

bool CqvMeshParsed::OnTextureVertex(double, double, double) {
    ++m_textureVertexCount;
    return true;
}

void CqvMeshParsed::OnStatementRead(int) {}

bool CqvMeshParsed::OnFace(int count, const std::int32_t* vertices, const std::int32_t* textureVertices,
                           const std::int32_t* normals) {
    return OnMaterialFace(count, vertices, textureVertices, normals, m_currentMaterial);
}

bool CqvMeshParsed::OnPolyline(int, const std::int32_t*, const std::int32_t*) {
    return false;
}
bool CqvMeshParsed::OnPoints(int, const std::int32_t*) {
    return false;
}
bool CqvMeshParsed::OnMergingGroup(int, const std::string*) {
    return false;
}
bool CqvMeshParsed::OnSmoothingGroup(int, const std::string*) {
    return false;
}
bool CqvMeshParsed::OnGroup(int, const std::string*) {
    return false;
}
bool CqvMeshParsed::OnObject(int, const std::string*) {
    return false;
}

bool CqvMeshParsed::OnMaterialFace(int, const std::int32_t*, const std::int32_t*, const std::int32_t*, int) {
    return false;
}

bool CqvMeshParsed::OnMaterialLibrary(CqvString&) {
    return false;
}
bool CqvMeshParsed::OnMergingGroupWithoutName() {
    return false;
}
bool CqvMeshParsed::OnSmoothingGroupWithoutName() {
    return false;
}
bool CqvMeshParsed::OnGroupWithoutName() {
    return false;
}
bool CqvMeshParsed::OnObjectWithoutName() {
    return false;
}
void CqvMeshParsed::OnReservedText(CqvString) {}
void CqvMeshParsed::OnReserved() {}

void CqvMeshParsed::EndFace() {
    // The pending lists are reversed where they stand (the parser adds the
    // last element first) and kept for the next statement, so a face costs
    // no allocation.
    if (!m_vertexIndices.empty()) {
        std::reverse(m_vertexIndices.begin(), m_vertexIndices.end());
        std::reverse(m_textureIndices.begin(), m_textureIndices.end());
        std::reverse(m_normalIndices.begin(), m_normalIndices.end());
        OnFace(static_cast<int>(m_vertexIndices.size()), m_vertexIndices.data(),
               m_textureIndices.empty() ? nullptr : m_textureIndices.data(),
               m_normalIndices.empty() ? nullptr : m_normalIndices.data());
    }
    m_vertexIndices.clear();
    m_textureIndices.clear();
    m_normalIndices.clear();
}

void CqvMeshParsed::EndPolyline() {
    if (!m_vertexIndices.empty()) {
        std::reverse(m_vertexIndices.begin(), m_vertexIndices.end());
        std::reverse(m_textureIndices.begin(), m_textureIndices.end());
        OnPolyline(static_cast<int>(m_vertexIndices.size()), m_vertexIndices.data(),
                   m_textureIndices.empty() ? nullptr : m_textureIndices.data());
    }
    m_vertexIndices.clear();
    m_textureIndices.clear();
}

void CqvMeshParsed::EndPoints() {
    if (!m_vertexIndices.empty()) {
        std::reverse(m_vertexIndices.begin(), m_vertexIndices.end());
        OnPoints(static_cast<int>(m_vertexIndices.size()), m_vertexIndices.data());
    }
    m_vertexIndices.clear();
}

void CqvMeshParsed::EndGroup() {
    if (m_names.empty())
        OnGroupWithoutName();
    else
        OnGroup(static_cast<int>(m_names.size()), m_names.data());
    m_names.clear();
}

void CqvMeshParsed::EndObject() {
    if (m_names.empty())
        OnObjectWithoutName();
    else
        OnObject(static_cast<int>(m_names.size()), m_names.data());
    m_names.clear();
}

void CqvMeshParsed::EndSmoothingGroup() {
    if (m_names.empty())
        OnSmoothingGroupWithoutName();
    else
        OnSmoothingGroup(static_cast<int>(m_names.size()), m_names.data());
    m_names.clear();
}

void CqvMeshParsed::EndMergingGroup() {
    if (m_names.empty())
        OnMergingGroupWithoutName();
    else
        OnMergingGroup(static_cast<int>(m_names.size()), m_names.data());
    m_names.clear();
}

void CqvMeshParsed::EndMaterialLibraries() {
    const std::vector<std::string> names = std::move(m_names);
    m_names.clear();
    for (const std::string& name : names) {
        CqvString fileName(name);
        OnMaterialLibrary(fileName);
    }
}

void CqvMeshParsed::UseMaterial(const std::string& name) {
    m_currentMaterial = 0;
    for (const auto& [index, known] : m_materialNames)
        if (known == name) {
            m_currentMaterial = index;
            break;
        }
}

void CqvMeshParsed::AddMaterialNames(const std::map<std::int32_t, std::string>& names) {
    for (const auto& [index, name] : names)
        m_materialNames[index] = name;
}
