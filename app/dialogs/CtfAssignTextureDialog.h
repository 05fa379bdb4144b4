// Picks one of the document's textured materials, with a preview of its
// texture, to assign to the selected objects; two options of the scene-graph
// sub-kernel beside it.
#pragma once

#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/widgets/CgdModalWidget.h"

#include <memory>

class CgdListCtrl;
class CgdPicture;
class CpfWnd;
class CqvDatabase;
class CsgTexturableColorMaterial;

class CtfAssignTextureDialog : public CgdModalWidget {
public:
    static constexpr int kListId = 10;
    static constexpr int kPictureId = 11;
    static constexpr int kShareId = 12;
    static constexpr int kOpenEditorId = 13;

    explicit CtfAssignTextureDialog(CqvDatabase* database) : m_database(database) {}
    ~CtfAssignTextureDialog() override;
    const char* GetClassName() const override { return "CtfAssignTextureDialog"; }
    void OnCreated() override;
    void AfterCreate() override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    bool CanOk() override { return true; }

    // The material picked in the list; null before a pick or without one.
    CsgTexturableColorMaterial* GetChosenMaterial() const { return m_chosen; }
    CgdListCtrl* GetList() const { return m_list; }
    CgdPicture* GetPicture() const { return m_picture; }

    // Runs the dialog (280 x 220, "Assign Texture"): true on OK, with the
    // picked material (null when the document has none).
    static bool Run(CqvDatabase* database, CpfWnd* parent, CsgTexturableColorMaterial*& chosen);

private:
    // The textured material at that position among the document's, in the
    // database's entity order; null when there is none.
    CsgTexturableColorMaterial* MaterialAt(int position) const;
    void ShowSelected();

    CqvDatabase* m_database;
    CsgTexturableColorMaterial* m_chosen = nullptr;
    // Children of the dialog: the widget tree deletes them.
    CgdListCtrl* m_list = nullptr;
    CgdPicture* m_picture = nullptr;
    std::unique_ptr<CqvBitmap> m_preview;
};
