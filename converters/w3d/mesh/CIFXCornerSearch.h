// Searches over the corners of the faces that a resolution step touches, so
// that each new vertex and each corner of a new face finds its reference
// corner without a pass over all of them. Corners are numbered in the order
// the step writes them (3 * touched face + corner); among equally good
// corners the lowest numbered one is the answer, as a pass in that order
// keeping only strictly better ones would give.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class CIFXNearestCorner {
public:
    struct Point {
        double x = 0, y = 0, z = 0;
    };

    // values[n] is corner n's value. False, and nothing indexed, when a value
    // is not finite: such values compare in ways a search cannot prune.
    bool Build(const std::vector<Point>& values);
    // The corner whose squared distance ((dx * dx + dy * dy) + dz * dz) from
    // value is least; with a value that is not finite, corner 0, which no
    // later distance can beat. False when there are no corners.
    bool Find(const Point& value, std::uint32_t* corner, Point* found) const;

private:
    struct Entry {
        Point p;
        std::uint32_t corner;
    };
    // A k-d tree over the distinct values, each kept with the first corner
    // that has it; node [begin, end) splits at its middle entry, along the
    // axis kept at that entry's place.
    void Split(std::size_t begin, std::size_t end);
    void Search(std::size_t begin, std::size_t end, const Point& value, double* best,
                const Entry** chosen) const;

    std::vector<Entry> m_entries;
    std::vector<std::uint8_t> m_axis;
    Point m_firstValue;
};

// The corner whose vertex index is the largest not above a given index.
class CIFXLowerCorner {
public:
    // vertices[n] is corner n's vertex index.
    void Build(const std::vector<std::uint32_t>& vertices);
    // False when every corner's vertex lies above vertex.
    bool Find(std::uint32_t vertex, std::uint32_t* corner, std::uint32_t* delta) const;

private:
    // (vertex, first corner with it), ascending by vertex.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_first;
};
