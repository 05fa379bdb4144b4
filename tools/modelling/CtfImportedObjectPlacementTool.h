// Inserts the scene objects of a QVML file as one mesh, placed with the four
// clicks of the box: the object fills the box while the points are placed,
// and the object, not the box, is added to the document.
#pragma once

#include "tools/modelling/CtfCubicObjectPlacementTool.h"

#include <cstddef>

class CqvmlDocument;

class CtfImportedObjectPlacementTool : public CtfCubicObjectPlacementTool {
public:
    CtfImportedObjectPlacementTool();

    const char* GetClassName() const override { return "CtfImportedObjectPlacementTool"; }
    void BeginPlacement(std::unique_ptr<CsgTransformed> object) override;
    // The file's scene objects merged into one mesh whose pivots lie at the
    // mean of their origins; null for a file that gives none.
    std::unique_ptr<CsgTransformed> LoadObject(CqvString path) override;
    static std::unique_ptr<CsgTransformed> LoadObjectFromMemory(const char* data, std::size_t size);

    // The end of the import dialog: the chosen path, or null when it was
    // cancelled. A file that gives no object leaves the tool with nothing chosen.
    bool Import(const CqvString* path);

protected:
    // Uses the box's whole transform, not its components: the box turns and
    // scales about its anchor corner through pivot compensations, so its
    // translation alone says nothing of where the corner is.
    void FollowBox(const CsgTransformed& box) override;

private:
    static std::unique_ptr<CsgTransformed> FromDocument(CqvmlDocument& document);
    Vect m_startTranslation;
};
