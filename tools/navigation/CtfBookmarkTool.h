// Five view bookmarks (copies of a 3D view's working camera) and five
// selection bookmarks, kept while the program runs. Ctrl with a digit of the
// main keyboard stores, the digit alone recalls: 1 to 5 selections, 6 to 0
// views. The action runs when the key comes up.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "toolkit/core/CqvTool.h"
#include "tools/navigation/CtfSelectionBookmark.h"

#include <array>
#include <memory>

class CsgCamera;
class CsgMesh;
class Ctf3DView_Itf;

class CtfBookmarkTool : public CqvTool {
public:
    // Action codes of the bindings.
    static constexpr std::int32_t kStoreView = 0;
    static constexpr std::int32_t kRestoreView = 1;
    static constexpr std::int32_t kStoreSelection = 2;
    static constexpr std::int32_t kRestoreSelection = 3;
    static constexpr int kViewSlots = 5;
    static constexpr std::int32_t kSelectionTypeId = 8000056;

    CtfBookmarkTool();
    ~CtfBookmarkTool() override;

    const char* GetClassName() const override { return "CtfBookmarkTool"; }
    void OnKeyUp(const CqvToolEvent& event) override;

    // Slots 0 to 4; others are ignored.
    void StoreView(int slot, Ctf3DView_Itf* view);
    void RestoreView(int slot, Ctf3DView_Itf* view);
    // Bookmarks 1 to 5; others are ignored.
    void StoreSelection(int bookmark);
    void RestoreSelection(int bookmark);
    // Before meshes are deleted: the bookmarks let go of them, so that an
    // undone deletion does not bring their components back into a bookmark.
    void ForgetMeshes(const CqvCollection<CsgMesh*>& meshes);

    // Null for an empty slot.
    const CsgCamera* GetViewBookmark(int slot) const;
    // Null outside 1 to 5.
    const CtfSelectionBookmark* GetSelectionBookmark(int bookmark) const;

private:
    std::array<std::unique_ptr<CsgCamera>, kViewSlots> m_views;
    // Ten entries; 1 to 5 are used.
    std::array<CtfSelectionBookmark, 10> m_selections;
};
