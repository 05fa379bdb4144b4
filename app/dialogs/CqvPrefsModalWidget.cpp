/*
 * Builds and runs a preferences window made of a page list, a stack of page widgets and an
 * optional banner with two labels. The pages and the banner and label settings are collected
 * first, because OnCreated reads them once to create the controls. After that a change of the
 * list's selection, or a call to SelectPage, leads to ShowSelected, which switches the stack, the
 * banner and the label texts together. The function at the end fills in the program's own pages
 * and banner and runs the dialog.
 */
#include "app/dialogs/CqvPrefsModalWidget.h"

#include "app/shell/CqvApplication.h"
#include "app/dialogs/CtfDialogRun.h"
#include "app/dialogs/CtfPrefsPages.h"
#include "app/messages/tfMessages.h"
#include "image/model/CqvColor.h"
#include "platform/win/CpfResourceTable.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "toolkit/widgets/CgdExtendedStatic.h"
#include "toolkit/lists/CgdListCtrl.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/widgets/CgdPicture.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/widgets/CgdWidgetSet.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvFont.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QTimer>

namespace {

// Holds the one loader shared by the windows. It reads a bitmap by id until SetBannerLoader
// replaces it; an empty loader makes SetBanner end up without a bitmap.
CqvPrefsModalWidget::BannerLoader& Loader() {
    static CqvPrefsModalWidget::BannerLoader loader = [](std::int32_t id) {
        return std::make_unique<CqvBitmap>(id, false);
    };
    return loader;
}

// The fonts of the banner's labels, shared by every window.
CqvFont& TitleFont() {
    static CqvFont font(CqvString("Arial"), 12, 3);
    return font;
}

CqvFont& DescriptionFont() {
    static CqvFont font(CqvString("Tahoma"), 8, 0);
    return font;
}

// The banner of the preferences window, drawn here: light grey with a green
// emblem (a disc with a lighter ring) on the left, the labels to its right.
constexpr int kBannerId = 239;

// The bitmap is drawn once per process: later calls find it in the resource table and return.
void RegisterBanner() {
    if (CpfResourceTable::FindBitmap(kBannerId) != nullptr)
        return;
    CpfResourceBitmap banner;
    banner.width = 500;
    banner.height = 80;
    // Three bytes per pixel with no padding between rows: 500 x 80 x 3 = 120000 bytes.
    banner.bgr.resize(static_cast<std::size_t>(banner.width) * banner.height * 3);
    for (int y = 0; y < banner.height; ++y)
        for (int x = 0; x < banner.width; ++x) {
            const int dx = x - 45, dy = y - 40;
            // Squared distances from the centre (45, 40) are compared, so no root is needed. At
            // (45, 40) the value is 0 and the pixel gets the disc's green of 150; at (70, 40) it
            // is 625, between 484 and 784, and gets the ring's 190; beyond 784 the grey stays.
            const int d2 = dx * dx + dy * dy;
            unsigned char r = 232, g = 232, b = 232;
            if (d2 <= 28 * 28) {
                r = 40;
                g = d2 >= 22 * 22 ? 190 : 150;
                b = 60;
            }
            // Rows are stored one after another from y = 0, and each pixel is written in the order
            // blue, green, red.
            std::uint8_t* p = &banner.bgr[(static_cast<std::size_t>(y) * banner.width + x) * 3];
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    CpfResourceTable::AddBitmap(kBannerId, std::move(banner));
}

} // namespace

CqvPrefsModalWidget::CqvPrefsModalWidget(std::int32_t dataGroup) {
    SetOwnerGroup(dataGroup);
}

// Defined here, where CqvBitmap is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
CqvPrefsModalWidget::~CqvPrefsModalWidget() = default;

void CqvPrefsModalWidget::SetBannerLoader(BannerLoader loader) {
    Loader() = std::move(loader);
}

// Pages must be added before the window is created, since OnCreated builds the list and the stack
// from them. The first page added becomes the initial one unless SetInitialPage picks another.
void CqvPrefsModalWidget::AddPage(std::int32_t pageId, CgdWidget* page, bool showTitle,
                                  std::int32_t descriptionId, std::int32_t bannerId) {
    m_pages.push_back({pageId, page, showTitle, descriptionId, bannerId});
    if (m_initialPage == -1)
        m_initialPage = pageId;
}

// Only ids of pages already added count, so call this after AddPage. An unknown id leaves the
// earlier choice in place.
void CqvPrefsModalWidget::SetInitialPage(std::int32_t pageId) {
    for (const Page& page : m_pages)
        if (page.id == pageId)
            m_initialPage = pageId;
}

void CqvPrefsModalWidget::SetLabelBackground(unsigned char red, unsigned char green, unsigned char blue) {
    m_labelBackground[0] = red;
    m_labelBackground[1] = green;
    m_labelBackground[2] = blue;
}

void CqvPrefsModalWidget::OnCreated() {
    CgdModalWidget::OnCreated();
    AddDialogButton(kApplyId);
    AddDialogButton(kOkId);
    AddDialogButton(kCancelId);
    const CqvSize size = GetSize();
    const int width = size.width;
    const int height = size.height;
    const int gap = ClfLookAndFeelHandler::GetMetric(49, 7);
    const int buttonHeight = ClfLookAndFeelHandler::GetMetric(35, 23);

    // The banner: the default one, or that of the last page that has its own.
    std::int32_t bannerId = m_defaultBanner;
    for (const Page& page : m_pages)
        if (page.bannerId != -1)
            bannerId = page.bannerId;
    int bannerHeight = 0;
    if (bannerId != -1) {
        SetBanner(bannerId);
        // The height keeps the bitmap's proportions, rounded down: a 500 x 80 bitmap in a window
        // 499 wide gives 499 * 80 / 500 = 79. The width test also prevents a division by zero.
        if (m_banner && m_banner->GetWidth() > 0)
            bannerHeight = width * m_banner->GetHeight() / m_banner->GetWidth();
    }
    if (bannerHeight > 0) {
        m_picture = new CgdPicture;
        m_picture->Create(this, CqvRect(0, 0, width, bannerHeight), kPictureId);
        m_picture->SetImage(m_banner.get());
        const CqvColor background(m_labelBackground[0], m_labelBackground[1], m_labelBackground[2]);
        // A label is created only if some page has text for it and its rectangle was set.
        // Otherwise its pointer stays null, which SetLabelText accepts.
        bool anyTitle = false, anyDescription = false;
        for (const Page& page : m_pages) {
            anyTitle = anyTitle || page.showTitle;
            anyDescription = anyDescription || page.descriptionId != -1;
        }
        if (anyTitle && !m_titleRect.IsEmpty()) {
            m_title = new CgdExtendedStatic;
            m_title->Create(m_picture, m_titleRect, kTitleId);
            m_title->SetFont(&TitleFont());
            m_title->SetBackColor(background);
        }
        if (anyDescription && !m_descriptionRect.IsEmpty()) {
            m_description = new CgdExtendedStatic;
            m_description->Create(m_picture, m_descriptionRect, kDescriptionId);
            m_description->SetFont(&DescriptionFont());
            m_description->SetBackColor(background);
        }
        auto* line = new CgdSeparator;
        line->Create(this, CqvRect(0, bannerHeight, width, bannerHeight + 2), 6);
    }
    // The list and the page area end here, leaving room for the buttons: with a height of 406, a
    // gap of 7 and buttons of 23, that is 369.
    const int bottom = height - 2 * gap - buttonHeight;
    m_list = new CgdListCtrl;
    m_list->SetSingleSelection(true);
    m_list->Create(this, CqvRect(0, bannerHeight + 3, 150, bottom), kListId);
    m_stack = new CgdWidgetSet;
    m_stack->Create(this, CqvRect(150 + 2 * gap, bannerHeight + gap, width - gap, bottom - gap), kStackId);
    auto* line = new CgdSeparator;
    line->Create(this, CqvRect(0, bottom, width, bottom + 2), 7);

    int position = 1;
    for (const Page& page : m_pages) {
        // The page id serves as list item id, catalogue id and stack child id at once.
        // ShowSelected relies on this to get from the picked row to the page.
        m_list->AddItem(new CgdListItem(page.id, tfFormatMessage(page.id)));
        m_stack->AddChild(page.widget, page.id);
        CqvString number;
        number.Format("%d", position++);
        page.widget->SetName(number);
    }
    if (m_initialPage != -1) {
        m_list->ClearSelection();
        m_list->SelectById(m_initialPage);
    }
    // Called directly, so the first page appears without depending on a selection event from the
    // list. The list and the stack must both exist by now.
    ShowSelected();
}

void CqvPrefsModalWidget::AfterCreate() {
    CgdModalWidget::AfterCreate();
    NotifyChange(0xffff, true, false);
    // Painted now: the dialog's loop shows the window before any idle pass.
    RedrawNow(nullptr);
}

// Only the list's selection change is handled here; other events go on to the base class,
// including those of the list itself.
void CqvPrefsModalWidget::OnChildEvent(int childId, int code, int x, int y, void* data) {
    if (childId == kListId && code == CgdListCtrl::kEventSelectionChanged) {
        ShowSelected();
        return;
    }
    CgdModalWidget::OnChildEvent(childId, code, x, y, data);
}

// The id is checked before the selection is touched, so an unknown page changes nothing. Before
// OnCreated there is no list and the answer is false.
bool CqvPrefsModalWidget::SelectPage(std::int32_t pageId) {
    if (m_list == nullptr)
        return false;
    bool known = false;
    for (const Page& page : m_pages)
        known = known || page.id == pageId;
    if (!known)
        return false;
    m_list->ClearSelection();
    m_list->SelectById(pageId);
    ShowSelected();
    return true;
}

// Leaves the shown page as it is when nothing is selected or the item matches no page. Otherwise
// the stack, banner and labels are brought in line with the first selected item.
void CqvPrefsModalWidget::ShowSelected() {
    if (m_list == nullptr)
        return;
    const std::vector<CgdItem*> selection = m_list->GetSelection();
    auto* item = selection.empty() ? nullptr : dynamic_cast<CgdListItem*>(selection.front());
    if (item == nullptr)
        return;
    const Page* page = nullptr;
    for (const Page& candidate : m_pages)
        if (candidate.id == item->GetId())
            page = &candidate;
    if (page == nullptr)
        return;
    m_currentPage = page->id;
    m_stack->ShowChild(page->id);
    // A page without a banner of its own falls back to the default one. The bitmap is loaded again
    // only when the id differs from the current one, so moving between pages that share a banner
    // costs no load.
    const std::int32_t bannerId = page->bannerId != -1 ? page->bannerId : m_defaultBanner;
    if (bannerId != -1 && bannerId != m_bannerId) {
        SetBanner(bannerId);
        if (m_picture) {
            m_picture->SetImage(m_banner.get());
            m_picture->Redraw();
        }
    }
    // The description depends on showTitle too: a page that hides its title shows no description,
    // even if it has an id for one.
    SetLabelText(m_title, page->showTitle ? page->id : -1);
    SetLabelText(m_description, page->showTitle ? page->descriptionId : -1);
}

void CqvPrefsModalWidget::SetBanner(std::int32_t bitmapId) {
    if (bitmapId == m_bannerId && m_banner)
        return;
    // The picture holds a plain pointer to a bitmap owned by m_banner. It is given the new bitmap
    // before the move below destroys the old one; in the other order it would point at freed
    // memory for a moment.
    std::unique_ptr<CqvBitmap> loaded = Loader() ? Loader()(bitmapId) : nullptr;
    // The picture scales the bitmap to its width.
    if (m_picture)
        m_picture->SetImage(loaded.get());
    m_banner = std::move(loaded);
    m_bannerId = bitmapId;
}

void CqvPrefsModalWidget::SetLabelText(CgdExtendedStatic* label, std::int32_t messageId) {
    if (label)
        label->SetName(messageId != -1 ? tfFormatMessage(messageId) : CqvString());
}

// The banner is registered, and the pages and label settings are handed over, before the dialog is
// made, because the window is built from them when it is created.
int tfRunPreferencesDialog(CpfWnd* parent) {
    CtfDialogRun run(CqvPreferencesKernel::kAllCommand);
    auto* host = new CqvPrefsModalWidget(CqvPreferencesKernel::kAllCommand);
    RegisterBanner();
    host->SetDefaultBanner(kBannerId);
    // The same grey as the banner's background, so the labels blend into the picture.
    host->SetLabelBackground(232, 232, 232);
    host->SetTitleRect(CqvRect(96, 10, 400, 29));
    host->SetDescriptionRect(CqvRect(100, 30, 400, 80));
    for (const CtfPrefsPages::Entry& entry : CtfPrefsPages::Make())
        host->AddPage(entry.titleId, entry.page, true, entry.descriptionId, -1);
    // No page has this id: General stays the first shown.
    host->SetInitialPage(-2);
    CtkDialog dialog(CqvPreferencesKernel::kAllCommand, host, CqvRect(0, 0, 499, 406), 0, parent);
    if (!dialog.DoModal(tfFormatMessage(8000004)))
        return -1;
    // Queued with a zero timer, so the hook runs inside the modal loop below, with host and dialog
    // still alive.
    if (const CtfPrefsPages::ShownHook& hook = CtfPrefsPages::GetShownHook())
        QTimer::singleShot(0, [host, &dialog, hook] { hook(*host, dialog); });
    return dialog.RunModalLoop() ? 0 : 1;
}
