/*
 * Checks and prints an axis defined by one, two or three point ids. The kind decides how many of
 * the stored ids count, and the checks ignore the values of the rest.
 */
#include "calibration/graph/nodes/CqvCoordAxis.h"

#include <algorithm>

namespace {

int UsedCount(int kind) {
    return kind == 0 ? 1 : (kind == 1 ? 2 : 3);
}

} // namespace

bool CqvCoordAxis::UsesPoint(int id, bool all) const {
    // Clamped to the list's length, so the search never runs past the end of a list shorter than
    // three.
    const int count = std::min<int>(all ? 3 : UsedCount(m_kind), static_cast<int>(m_pointIds.size()));
    return std::find(m_pointIds.begin(), m_pointIds.begin() + count, id) != m_pointIds.begin() + count;
}

bool CqvCoordAxis::IsValid(int origin) const {
    // The length is tested before ids are indexed below. Only used ids are searched for -1: kind 0
    // with ids 5, -1, -1 gets through, and is then valid unless the origin is 5.
    if (m_pointIds.size() < 3 || UsesPoint(-1, false))
        return false;
    const std::vector<int>& ids = m_pointIds;
    switch (m_kind) {
    case 0:
        return ids[0] != origin;
    case 1:
        return ids[0] != ids[1];
    case 2:
        return ids[0] != ids[1] && ids[0] != ids[2] && ids[1] != ids[2];
    default:
        return true;
    }
}

void CqvCoordAxis::PrintBody(std::ostream& out, int indentation) const {
    static const char* const kinds[3] = {"OnePoint", "TwoPoints", "ThreePoints"};
    static const char* const axes[3] = {"X", "Y", "Z"};
    WriteIndent(out, indentation) << "Type: " << (m_kind >= 0 && m_kind < 3 ? kinds[m_kind] : "")
                                  << " ; Coord: " << (m_axis >= 0 && m_axis < 3 ? axes[m_axis] : "")
                                  << " ;  Id's:";
    // A kind without a name prints no ids: there is no count to read.
    if (m_kind >= 0 && m_kind < 3)
        for (int i = 0; i <= m_kind && i < static_cast<int>(m_pointIds.size()); ++i)
            out << " " << m_pointIds[static_cast<std::size_t>(i)];
    out << std::endl;
}
