/*
 * Builds a tree of atoms in memory and flattens it depth first into bytes. The caller adds
 * children below the root and serializes at the end, which leaves the tree unchanged.
 */
#include "platform/movie/CpfQtAtomContainer.h"

#include "platform/movie/CpfQtAtomBuffer.h"

#include <utility>

namespace {

// Each atom has a 20-byte header, so a leaf with 4 bytes of data has size 24. The size covers all
// descendants, hence EndAtom after the recursion.
void WriteAtom(CpfQtAtomBuffer& out, const CpfQtAtomContainer::Atom& atom) {
    const std::size_t start = out.BeginAtom(atom.type);
    out.Put32(atom.id);
    out.Put16(0); // reserved
    out.Put16(static_cast<std::uint16_t>(atom.children.size()));
    out.Put32(0); // reserved
    if (atom.children.empty())
        out.PutBytes(atom.data);
    for (const CpfQtAtomContainer::Atom& child : atom.children)
        WriteAtom(out, child);
    out.EndAtom(start);
}

} // namespace

CpfQtAtomContainer::CpfQtAtomContainer() {
    m_root.type = CpfQtAtomBuffer::FourCC("sean");
    m_root.id = 1;
}

// The returned reference can serve as the parent of further atoms.
CpfQtAtomContainer::Atom& CpfQtAtomContainer::AddChild(Atom& parent, std::uint32_t type, std::uint32_t id,
                                                       std::vector<std::uint8_t> data) {
    Atom& child = parent.children.emplace_back();
    child.type = type;
    child.id = id;
    child.data = std::move(data);
    return child;
}

std::vector<std::uint8_t> CpfQtAtomContainer::Serialize() const {
    CpfQtAtomBuffer out;
    out.PutZeros(10); // reserved
    out.Put16(0);     // lock count
    WriteAtom(out, m_root);
    return out.TakeBytes();
}
