// The scene browser: a tree of the open document in nine categories
// (cameras, locators for calibration and for modeling, calibration
// constraints, camera devices, objects, materials and measures) above a
// property area that shows the sheet of the selected element, or the strip
// of the document's shots for the Cameras category. Its selection and the
// document's follow each other both ways. It reaches the document through
// the installed tool host, so it works in any frame that installs one.
#pragma once

#include "app/dialogs/CbnDataChooser.h"
#include "kernel/data/CqvSubscriber.h"

#include <array>

class CqvEntity;
class CsgGroup;
class CtfSBEntityItem;
class CtfSBItem;
class Ctf2DShotsView;

class CtfSceneBrowser : public CbnDataChooser, public CqvSubscriber {
public:
    // The categories, in the order of their remembered state.
    enum Category {
        kCameras,
        kLocators,
        kCalibration,
        kModeling,
        kConstraints,
        kCameraDevices,
        kObjects,
        kMaterials,
        kMeasures,
        kCategoryCount
    };

    static constexpr int kDefaultMenu = 212;
    static constexpr int kObjectMenu = 210;
    static constexpr int kMaterialMenu = 211;
    static constexpr int kCameraMenu = 213;
    static constexpr int kLocatorMenu = 214;
    static constexpr int kMeasureMenu = 215;
    static constexpr int kCameraDeviceMenu = 216;
    static constexpr int kConstraintMenu = 264;
    static constexpr int kMappingGroupMenu = 268;
    // The kind that shows the shot strip instead of a sheet, and the kind
    // of a camera without a shot.
    static constexpr int kShotsKind = 7;
    static constexpr int kFreeCameraKind = 11;
    static constexpr int kDividerPosition = 450;
    // The height kept below the divider when the panel is short: a row of
    // photographs with its margins.
    static constexpr int kLowerPaneMinimum = 160;

    CtfSceneBrowser();
    ~CtfSceneBrowser() override;
    const char* GetClassName() const override { return "CtfSceneBrowser"; }

    // Creation of the window: the tree, the property sheets and the strip.
    void OnCreated() override;
    void CreateChildren();
    CgdTreeCtrl* CreateTree() override;
    void Init();

    // The tree.
    // Empties the tree, builds it again, shows the current row's sheet and repaints.
    void Rebuild();
    void BuildTree();
    CtfSBItem* AddCategory(const CqvString& text, CtfSBItem* parent);
    CtfSBEntityItem* AddEntityItem(CqvEntity* entity, CtfSBItem* parent);
    void AddObjectItems(CsgGroup* group, CtfSBItem* parent);
    static int GetSheetKindOf(CqvEntity* entity);
    void UpdateIcons();
    void UpdateCameraIcons();
    void UpdateLocatorIcons();
    void UpdateLocatorIcon(CtfSBEntityItem* item, bool calibration);
    void UpdateMaterialIcons();
    void UpdateObjectIcons(CtfSBItem* item);
    void UpdateMeasureIcons();
    void UpdateConstraintIcons();
    void SaveCategoryState();
    void ExpandGrownCategories();
    void ClearCategoryState();

    // Selection and notifications.
    void Notify(CqvNotifier& notifier) override;
    void OnSelectionChanged() override { OnTreeSelectionChanged(); }
    void OnTreeSelectionChanged();
    void SelectFromDocument();
    void OnItemActivated(CgdItem* item) override;
    void DisableMeasures();
    void EnableMeasures();

    // The property area.
    void ShowSheetForCurrentItem();
    void ShowSheet(std::int32_t kind) override;
    void RefreshSheet();
    void OnRelayout() override { OnLayout(); }
    void OnLayout();
    void OnSized(int width, int height) override;
    Ctf2DShotsView* GetShotsView() const { return m_shotsView; }
    bool IsShotsViewShown() const { return m_shotsViewShown; }
    bool IsDividerPlaced() const { return m_dividerPlaced; }

    // The category node of the last build; null when it was not built.
    CtfSBItem* GetCategory(Category category) const { return m_nodes[category]; }

private:
    CtfSBItem* Node(Category category) const { return m_nodes[category]; }
    void SubscribeToSelection();
    void UnsubscribeFromSelection();
    void RepaintTree();

    // The nine category nodes of the last build, filed by category.
    std::array<CtfSBItem*, kCategoryCount> m_nodes{};
    bool m_shotsViewShown = false;
    Ctf2DShotsView* m_shotsView = nullptr;
    std::array<bool, kCategoryCount> m_expanded{};
    std::array<int, kCategoryCount> m_childCounts{};
    bool m_dividerPlaced = false;
    int m_placedDivider = -1; // where the browser put it; -1 once the user moved it
    bool m_selectionMuted = false;
    bool m_keepShots = false;
};
