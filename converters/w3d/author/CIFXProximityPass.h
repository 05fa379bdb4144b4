// Joins positions that lie close together but share no edge by edges without
// faces, so that the multi-resolution author can merge separate parts.
#pragma once

#include <cstdint>
#include <vector>

class CIFXProximityPass {
public:
    // What the pass needs of the author's vertices.
    class Host {
    public:
        virtual ~Host() = default;
        virtual std::uint32_t VertexCount() const = 0;
        virtual const float* Position(std::uint32_t vertex) const = 0;
        // The vertices joined to this one by an edge.
        virtual void Neighbours(std::uint32_t vertex, std::vector<std::uint32_t>* out) const = 0;
        virtual void FindOrMakeEdge(std::uint32_t a, std::uint32_t b) = 0;
        virtual bool StopRequested() const = 0;
    };

    // 0 when stopped, else 1.
    static int Run(Host& host, float mergeDistance, bool joinAnyParts, void (*progress)(int),
                   std::int32_t progressInterval);
};
