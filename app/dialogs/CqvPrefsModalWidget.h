// The preferences window: a banner across the top with the selected page's
// title and description, the list of page names on the left, the selected
// page on the right, and Apply, OK and Cancel along the bottom.
#pragma once

#include "foundation/geometry/CqvRect.h"
#include "toolkit/widgets/CgdModalWidget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CgdExtendedStatic;
class CgdListCtrl;
class CgdPicture;
class CgdWidgetSet;
class CpfWnd;
class CqvBitmap;

class CqvPrefsModalWidget : public CgdModalWidget {
public:
    struct Page {
        std::int32_t id; // also the catalogue id of the page's name
        CgdWidget* widget;
        bool showTitle;
        std::int32_t descriptionId; // -1: none
        std::int32_t bannerId;      // -1: the default banner
    };

    explicit CqvPrefsModalWidget(std::int32_t dataGroup);
    ~CqvPrefsModalWidget() override;
    const char* GetClassName() const override { return "CqvPrefsModalWidget"; }

    void AddPage(std::int32_t pageId, CgdWidget* page, bool showTitle, std::int32_t descriptionId,
                 std::int32_t bannerId);
    void SetInitialPage(std::int32_t pageId);
    void SetDefaultBanner(std::int32_t bitmapId) { m_defaultBanner = bitmapId; }
    void SetLabelBackground(unsigned char red, unsigned char green, unsigned char blue);
    void SetTitleRect(const CqvRect& rect) { m_titleRect = rect; }
    void SetDescriptionRect(const CqvRect& rect) { m_descriptionRect = rect; }

    void OnCreated() override;
    void AfterCreate() override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;

    // Shows the page of that id as if picked in the list; false when none.
    bool SelectPage(std::int32_t pageId);

    std::int32_t GetInitialPage() const { return m_initialPage; }
    std::int32_t GetCurrentPage() const { return m_currentPage; }
    const std::vector<Page>& GetPages() const { return m_pages; }
    CgdExtendedStatic* GetTitleLabel() const { return m_title; }
    CgdExtendedStatic* GetDescriptionLabel() const { return m_description; }
    CgdListCtrl* GetPageList() const { return m_list; }
    CgdWidgetSet* GetPageStack() const { return m_stack; }
    std::int32_t GetBannerId() const { return m_bannerId; }

    // Loads a banner bitmap; the program's loader reads the resource, tests
    // count the loads.
    using BannerLoader = std::function<std::unique_ptr<CqvBitmap>(std::int32_t)>;
    static void SetBannerLoader(BannerLoader loader);

    static constexpr int kListId = 1;
    static constexpr int kStackId = 2;
    static constexpr int kPictureId = 3;
    static constexpr int kTitleId = 4;
    static constexpr int kDescriptionId = 5;

private:
    void ShowSelected();
    void SetBanner(std::int32_t bitmapId);
    void SetLabelText(CgdExtendedStatic* label, std::int32_t messageId);

    std::vector<Page> m_pages;
    std::int32_t m_initialPage = -1;
    std::int32_t m_currentPage = -1;
    unsigned char m_labelBackground[3] = {255, 255, 255};
    CqvRect m_titleRect;
    CqvRect m_descriptionRect;
    std::int32_t m_defaultBanner = -1;
    std::unique_ptr<CqvBitmap> m_banner;
    std::int32_t m_bannerId = -1;
    CgdPicture* m_picture = nullptr;
    CgdExtendedStatic* m_title = nullptr;
    CgdExtendedStatic* m_description = nullptr;
    CgdListCtrl* m_list = nullptr;
    CgdWidgetSet* m_stack = nullptr;
};

// Builds the program's preferences window with its seven pages and runs it:
// 1 OK, 0 Cancel, -1 when it could not be shown.
int tfRunPreferencesDialog(CpfWnd* parent);
