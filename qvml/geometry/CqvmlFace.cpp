#include "qvml/geometry/CqvmlFace.h"

#include <limits>
#include <stdexcept>

CqvmlFace::CqvmlFace() : CxmlElement(xmlConstantTag<"F">()) {}

CqvmlFace::CqvmlFace(CqvmlFaceLists* shared) : CxmlElement(xmlConstantTag<"F">()), m_lists(shared) {}

CqvmlFace::~CqvmlFace()
{
    if (m_lists && m_lists->m_owner == this)
        delete m_lists;
}

void CqvmlFace::TakeOwnLists()
{
    auto* own = new CqvmlFaceLists(this);
    if (m_lists)
        for (int k = 0; k < 3; ++k) {
            const int* first = m_lists->m_lists[k].data() + m_begin[k];
            own->m_lists[k].assign(first, first + m_count[k]);
        }
    m_lists = own;
    for (std::uint32_t& begin : m_begin)
        begin = 0;
}

void CqvmlFace::Append(int list, int position)
{
    if (!m_lists) {
        m_lists = new CqvmlFaceLists(this);
    } else if (m_lists->m_owner != this) {
        // Shared arrays grow only at their end, where the last face's runs are.
        const std::vector<int>& shared = m_lists->m_lists[list];
        if (m_count[list] == 0)
            m_begin[list] = static_cast<std::uint32_t>(std::min<std::size_t>(shared.size(), UINT32_MAX));
        if (m_begin[list] + std::size_t(m_count[list]) != shared.size() || shared.size() >= UINT32_MAX)
            TakeOwnLists();
    }
    if (m_count[list] == std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("face list too long");
    m_lists->m_lists[list].push_back(position);
    ++m_count[list];
}

void CqvmlFace::AppendAll(int list, const std::vector<int>& positions)
{
    for (const int position : positions)
        Append(list, position);
}

int CqvmlFace::At(int list, int index) const
{
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_count[list])
        xmlThrowSubscript();
    return m_lists->m_lists[list][m_begin[list] + static_cast<std::uint32_t>(index)];
}

int CqvmlFace::ListOf(char name)
{
    switch (name) {
    case 'v':
        return CqvmlFaceLists::kVertices;
    case 'n':
        return CqvmlFaceLists::kNormals;
    case 't':
        return CqvmlFaceLists::kTextureCoordinates;
    default:
        return -1;
    }
}

EqvmlRead CqvmlFace::ReadAttribute(const std::string& name, const std::string& text, CxmlTranscoder& transcoder)
{
    const int list = name.size() == 1 ? ListOf(name[0]) : -1;
    if (list < 0)
        return EqvmlRead::Unknown;
    return ReadList(list, [&](std::vector<int>& values) { return transcoder.ReadIndexList(text, values); });
}

EqvmlRead CqvmlFace::ReadAttribute(char name, const char16_t* text, std::size_t length, CxmlTranscoder& transcoder)
{
    const int list = ListOf(name);
    if (list < 0)
        return EqvmlRead::Unknown;
    return ReadList(list,
                    [&](std::vector<int>& values) { return transcoder.ReadIndexList(text, length, values); });
}

template <class Read>
EqvmlRead CqvmlFace::ReadList(int list, Read read)
{
    // The usual case: the face is the mesh's last, so its list is read
    // straight onto the end of the shared array.
    if (m_lists && m_lists->m_owner != this) {
        std::vector<int>& shared = m_lists->m_lists[list];
        if (shared.size() < UINT32_MAX / 2 &&
            (m_count[list] == 0 || m_begin[list] + std::size_t(m_count[list]) == shared.size())) {
            if (m_count[list] == 0)
                m_begin[list] = static_cast<std::uint32_t>(shared.size());
            const std::size_t before = shared.size();
            const bool taken = read(shared);
            if (shared.size() - m_begin[list] >= UINT32_MAX / 2) {
                // More than a face can hold: refused like a list past the budget.
                shared.resize(before);
                return EqvmlRead::Refused;
            }
            m_count[list] = static_cast<std::uint32_t>(shared.size() - m_begin[list]);
            return taken ? EqvmlRead::Taken : EqvmlRead::Refused;
        }
    }
    // Else read as a list of its own, then kept: what a refused list read
    // up to its failing range stays, as it would in a plain list.
    thread_local std::vector<int> positions;
    positions.clear();
    const bool taken = read(positions);
    AppendAll(list, positions);
    return taken ? EqvmlRead::Taken : EqvmlRead::Refused;
}

void CqvmlFace::WriteAttributes(CxmlFormatter& formatter) const
{
    static const char* const names[3] = {"v", "n", "t"};
    for (int k = 0; k < 3; ++k) {
        // "t" only when there is one; "v" and "n" always.
        if (k == CqvmlFaceLists::kTextureCoordinates && m_count[k] == 0)
            continue;
        const int* first = m_count[k] ? m_lists->m_lists[k].data() + m_begin[k] : nullptr;
        formatter.WriteIndexList(names[k], first, m_count[k], false);
    }
}

void CqvmlFace::WriteValues(CxmlFormatter& formatter, const int* vertices, std::size_t vertexCount,
                            const int* normals, std::size_t normalCount, const int* textureCoordinates,
                            std::size_t textureCoordinateCount)
{
    const SxmlIndexList lists[3] = {{"v", vertices, vertexCount},
                                    {"n", normals, normalCount},
                                    {"t", textureCoordinates, textureCoordinateCount}};
    formatter.WriteIndexListElement("F", lists, textureCoordinateCount > 0 ? 3 : 2);
}

CqvmlFace::Layouts::Layouts() : withoutTextureCoordinates("F", {"v", "n"}), withTextureCoordinates("F", {"v", "n", "t"})
{
}

void CqvmlFace::WriteValues(CxmlFormatter& formatter, Layouts& layouts, const int* vertices, std::size_t vertexCount,
                            const int* normals, std::size_t normalCount, const int* textureCoordinates,
                            std::size_t textureCoordinateCount)
{
    const std::span<const int> lists[3] = {{vertices, vertexCount},
                                           {normals, normalCount},
                                           {textureCoordinates, textureCoordinateCount}};
    formatter.WriteIndexListElement(
        textureCoordinateCount > 0 ? layouts.withTextureCoordinates : layouts.withoutTextureCoordinates, lists);
}
