// "F": a polygonal face of a mesh: positions (from 1) of its vertices, and of a
// normal and a texture coordinate per corner.
#pragma once

#include "qvml/geometry/CqvmlFaceLists.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/CxmlFormatter.h"
#include "qvml/xml/CxmlTranscoder.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CqvmlFace : public CxmlElement
{
public:
    CqvmlFace();
    // A face of a mesh, its lists kept in the mesh's shared arrays.
    explicit CqvmlFace(CqvmlFaceLists* shared);
    ~CqvmlFace() override;

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;
    // The element of these lists as WriteElement writes it, with no element
    // made: for children streamed while the document is written. "t" only
    // when there is one.
    static void WriteValues(CxmlFormatter& formatter, const int* vertices, std::size_t vertexCount,
                            const int* normals, std::size_t normalCount, const int* textureCoordinates,
                            std::size_t textureCoordinateCount);
    // The elements' fixed text, laid out once for a run of faces.
    struct Layouts {
        Layouts();
        CxmlFlatLayout withoutTextureCoordinates;
        CxmlFlatLayout withTextureCoordinates;
    };
    // The same as WriteValues above, in one of those layouts.
    static void WriteValues(CxmlFormatter& formatter, Layouts& layouts, const int* vertices,
                            std::size_t vertexCount, const int* normals, std::size_t normalCount,
                            const int* textureCoordinates, std::size_t textureCoordinateCount);
    // Takes in "v", "n" and "t"; other names are not the face's.
    EqvmlRead ReadAttribute(const std::string& name, const std::string& text, CxmlTranscoder& transcoder);
    // The same for a one-letter name over the parser's 16-bit text.
    EqvmlRead ReadAttribute(char name, const char16_t* text, std::size_t length, CxmlTranscoder& transcoder);

    void AddVertex(int position) { Append(CqvmlFaceLists::kVertices, position); }
    int GetVertexCount() const { return static_cast<int>(m_count[CqvmlFaceLists::kVertices]); }
    int GetVertex(int index) const { return At(CqvmlFaceLists::kVertices, index); }
    void AddNormal(int position) { Append(CqvmlFaceLists::kNormals, position); }
    int GetNormalCount() const { return static_cast<int>(m_count[CqvmlFaceLists::kNormals]); }
    int GetNormal(int index) const { return At(CqvmlFaceLists::kNormals, index); }
    void AddTextureCoordinate(int position) { Append(CqvmlFaceLists::kTextureCoordinates, position); }
    int GetTextureCoordinateCount() const { return static_cast<int>(m_count[CqvmlFaceLists::kTextureCoordinates]); }
    int GetTextureCoordinate(int index) const { return At(CqvmlFaceLists::kTextureCoordinates, index); }

private:
    static int ListOf(char name);
    template <class Read>
    EqvmlRead ReadList(int list, Read read);
    void Append(int list, int position);
    void AppendAll(int list, const std::vector<int>& positions);
    int At(int list, int index) const;
    // Moves the face's lists into lists of its own.
    void TakeOwnLists();

    CqvmlFaceLists* m_lists = nullptr; // null while every list is empty and the face has no mesh
    std::uint32_t m_begin[3] = {};
    std::uint32_t m_count[3] = {};
};
