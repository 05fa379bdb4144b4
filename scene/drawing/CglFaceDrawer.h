// Face drawer: tesselates each face into triangles and keeps them as one
// interleaved array of 32-bit floats (positions only here). The subclasses
// change what a vertex carries: a colour word, or a texture coordinate and
// a smooth normal.
#pragma once

#include "foundation/geometry/CqvTesselator.h"
#include "scene/drawing/CglDrawer.h"

#include <cstdint>
#include <vector>

class CqvHalfEdge;

class CglFaceDrawer : public CglDrawer, public CqvTesselator {
public:
    // The interleaved array formats, with OpenGL's values.
    static constexpr unsigned kFormatV3F = 0x2A21;
    static constexpr unsigned kFormatC4UB_V3F = 0x2A23;
    static constexpr unsigned kFormatN3F_V3F = 0x2A25;
    static constexpr unsigned kFormatT2F_N3F_V3F = 0x2A2B;
    // Floats per vertex of a format; 0 for one the drawers do not know.
    static int FloatsPerVertex(unsigned format);

    CglFaceDrawer();
    ~CglFaceDrawer() override;

    bool Build(CqvTopoMesh& mesh, CglSubDrawer* filter) override;
    bool Draw() override;
    bool Add(CqvFace* face) override { return AddFace(face); }
    bool Add(CqvEdge*) override { return false; }
    // Keeps the array and its capacity; the first reset makes an array of 32.
    void Reset() override;

    // The tesselator's answer for the face (false for a face without a loop).
    bool AddFace(CqvFace* face);
    // The common step of every Draw: false when nothing was built.
    bool DrawArrays(unsigned format);

    // Draws vertices of an interleaved array in whole primitives, with only
    // the format's client arrays enabled; the client state is restored.
    // With indices, the vertices are the array's entries they name.
    static void DrawInterleaved(unsigned format, int floats, unsigned primitive, int perPrimitive,
                                const float* array, std::int64_t vertices, const std::uint32_t* indices = nullptr);

    const float* GetArray() const { return m_array; }
    std::int64_t GetUsedCount() const { return m_used; }
    std::int64_t GetCapacity() const { return m_capacity; }
    // The array's format, one of the kFormat values.
    virtual unsigned GetFormat() const { return kFormatV3F; }

protected:
    // For a subclass that fills the array itself; capacity stays as it is.
    float* GetWritableArray() { return m_array; }
    void SetUsedCount(std::int64_t used) { m_used = used; }
    // Tesselates the chosen faces into the array, in their order; Build has
    // made room for all their triangles, GetChosenCorners() corners.
    virtual void AddFaces(const std::vector<CqvFace*>& chosen);
    std::int64_t GetChosenCorners() const { return m_chosenCorners; }
    virtual void AddVertex(CqvFace* face, CqvHalfEdge* halfEdge);
    virtual void SetFaceAttributes(CqvFace*) {}
    // Appends the floats of one tesselator vertex, then makes room for one
    // more vertex; nothing without an array.
    virtual void EmitVertex(int index, float*& array, std::int64_t& used, std::int64_t& capacity);
    // The tesselator's triangles go to the array.
    void AddTriangle(int a, int b, int c) override;

    // Doubles the array when the next count floats might not fit. A failed
    // growth throws std::bad_alloc and leaves the array whole.
    static void MakeRoom(float*& array, std::int64_t used, std::int64_t& capacity, int count);
    // Makes the capacity at least wanted floats, the same way.
    static void Grow(float*& array, std::int64_t& capacity, std::int64_t wanted);
    // Growths of at least this many bytes ask for large pages.
    static constexpr std::int64_t kLargeArrayBytes = std::int64_t{8} << 20;

private:
    float* m_array = nullptr;
    std::int64_t m_used = 0;
    std::int64_t m_capacity = 0;
    std::int64_t m_chosenCorners = 0;
};
