// A QuickTime atom container: a tree of QT atoms (type, id, and either data
// or child atoms) under the root atom 'sean', as movie samples and sample
// descriptions carry them.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

class CpfQtAtomContainer {
public:
    struct Atom {
        std::uint32_t type = 0;
        std::uint32_t id = 0;
        std::vector<std::uint8_t> data; // leaf atoms only
        std::deque<Atom> children;      // stable addresses while children are added
    };

    CpfQtAtomContainer();

    Atom& GetRoot() { return m_root; }
    // A child of parent; an atom with children writes no data of its own.
    static Atom& AddChild(Atom& parent, std::uint32_t type, std::uint32_t id,
                          std::vector<std::uint8_t> data = {});

    // The container as stored: a 12-byte header, then the root atom.
    std::vector<std::uint8_t> Serialize() const;

private:
    Atom m_root;
};
