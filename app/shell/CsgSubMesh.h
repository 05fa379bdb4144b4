// A mesh object that shows a smoothed form of its own mesh. The object's
// mesh is the control cage, edited, picked and selected like any mesh; beside
// it the object owns the smooth result, which each subdivision step turns
// into quads around every face centre with smoothed positions (Catmull-Clark
// with border and crease rules; an interior edge point is the mean of the
// edge's midpoint and its two face centroids). The result is not part of the
// scene graph: only DrawLocal shows it. Creases are the cage's edges and
// vertices listed here; a vertex or edge whose crease flag (the third flag
// byte) is set is smoothed like a border.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/objects/CsgMesh.h"

#include <cstdint>
#include <memory>
#include <unordered_set>

class CqvEdge;
class CqvFace;
class CqvVertex;

class CsgSubMesh : public CsgMesh {
public:
    // Yellow, as red, green, blue.
    static constexpr unsigned char kCreaseColour[3] = {255, 255, 0};

    // No smooth result.
    CsgSubMesh();
    // The source's placement, a copy of its mesh as the cage, and as the
    // result the copy the source's Clone makes.
    explicit CsgSubMesh(CsgMesh& source);
    CsgSubMesh(const CsgSubMesh&) = delete;
    CsgSubMesh& operator=(const CsgSubMesh&) = delete;
    ~CsgSubMesh() override;

    // The level count's number of subdivision steps on the result.
    void Smooth();
    // One step on the result; false, the result as it was, when there is no
    // result or a split fails.
    bool SubdivideOnce();
    // Replaces a face of the result by quads on its loop and its centroid;
    // false for a null face, one not of the result, or a quad that cannot be
    // built.
    bool SplitFaceIntoQuads(CqvFace* face);
    // The second half of the result's edge split at its middle, the new
    // vertex and edge listed in the result; null for a null edge, one not of
    // the result, or one that cannot be split.
    virtual CqvEdge* SplitEdgeInHalf(CqvEdge* edge);

    // The cage as a wire frame with its creases while selected, then the
    // result.
    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;
    void DrawCreases();
    // Whether DrawLocal shows the cage now.
    bool IsCageShown() const { return m_showCage && IsSelected(); }

    // A fresh result from the cage with the crease flags of the lists, then
    // Smooth.
    void Rebuild();

    // The crease lists. Appending does not look for duplicates; removing
    // takes out every occurrence.
    void AddSelectedCreaseEdges();
    void RemoveSelectedCreaseEdges();
    void AddAllCreaseEdges();
    void AddSelectedFaceCreaseEdges();
    void RemoveSelectedCreaseFaces();
    void AddSelectedCreaseVertices();
    void RemoveSelectedCreaseVertices();
    void ClearCreases();
    CqvCollection<CqvEdge*>& GetCreaseEdges() { return m_creaseEdges; }
    CqvCollection<CqvVertex*>& GetCreaseVertices() { return m_creaseVertices; }
    CqvCollection<CqvFace*>& GetCreaseFaces() { return m_creaseFaces; }

    CsgMesh* GetSmoothResult() { return m_result.get(); }
    int GetSmoothFaceCount() const { return m_result ? m_result->GetFaceCount() : 0; }
    int GetLevelCount() const { return m_levelCount; }
    // The result becomes a copy of the other's (none when it has none).
    void CopySmoothResult(CsgSubMesh& other);

private:
    // A mesh copied from source as its Clone copies it, outside any group.
    static std::unique_ptr<CsgMesh> CloneOutsideScene(const CsgMesh& source);
    // The list entries that are still elements of the cage: an edit of the
    // cage may have deleted listed ones.
    template <class T> CqvCollection<T*> LiveEntries(const CqvCollection<T*>& list, CqvEntityList<T>& cage);

    CqvCollection<CqvEdge*> m_creaseEdges;
    CqvCollection<CqvVertex*> m_creaseVertices;
    CqvCollection<CqvFace*> m_creaseFaces;
    std::int32_t m_levelCount = 1;
    bool m_showCage = true;
    std::unique_ptr<CsgMesh> m_result;
    // The mesh a step works on, and the vertices the step's edge splits made
    // (a face loop starting at one of them begins one place earlier).
    CsgMesh* m_working = nullptr;
    std::unordered_set<const CqvVertex*> m_stepVertices;
};
