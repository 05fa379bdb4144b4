// The seven pages of the preferences window. Each builds its labels and
// controls from a table of rows and binds every control to a value of the
// preferences kernel's working set; a refused value is reported while the
// page is shown.
#pragma once

#include "app/dialogs/CqvDataValidater.h"
#include "toolkit/widgets/CgdWidget.h"

#include <cstdint>
#include <functional>
#include <vector>

class CqvPrefsModalWidget;
class CtkDialog;

class CtfPrefsPage : public CgdWidget, public CqvDataValidater {
public:
    // One label or control of a page.
    struct Row {
        enum Kind { kLabel, kText, kBrowse, kChoice, kInteger, kReal, kCheck, kColor, kPush };
        Kind kind;
        int childId;
        int top;
        int left;  // pixels from the page's left edge, or -1, -2, -3: the margin,
                   // one third, one half of the width
        int width; // 0: to the next column
        std::int32_t textId;   // catalogue text of a label, caption or browse title (0: none)
        std::int32_t dataId;   // bound value (0: not bound)
        std::int32_t listId;   // list of a drop-down (0: none)
        double minimum = 0;    // a refused edit value: below minimum (or not above it when exclusive)
        double maximum = 0;    // ...or above maximum; both 0: no check
        bool exclusive = false;
        int browseKind = 0;
    };

    CtfPrefsPage(const char* className, std::vector<Row> rows);
    ~CtfPrefsPage() override;
    const char* GetClassName() const override { return m_className; }
    void OnCreated() override;
    void Notify(CqvNotifier& notifier) override;
    CqvWidget* FindWidget(std::int32_t dataId) override;
    const std::vector<Row>& GetRows() const { return m_rows; }

private:
    const char* m_className;
    std::vector<Row> m_rows;
};

class CtfPrefsGeneralPage : public CtfPrefsPage {
public:
    CtfPrefsGeneralPage();
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
};

class CtfPrefsDisplayPage : public CtfPrefsPage {
public:
    CtfPrefsDisplayPage();
};

class CtfPrefsColorPage : public CtfPrefsPage {
public:
    CtfPrefsColorPage();
};

class CtfPrefsMagnifierPage : public CtfPrefsPage {
public:
    CtfPrefsMagnifierPage();
};

class CtfPrefsCalibrationPage : public CtfPrefsPage {
public:
    CtfPrefsCalibrationPage();
};

class CtfPrefsMeasurePage : public CtfPrefsPage {
public:
    CtfPrefsMeasurePage();
};

class CtfPrefsTexturePage : public CtfPrefsPage {
public:
    CtfPrefsTexturePage();
};

namespace CtfPrefsPages {

struct Entry {
    CgdWidget* page;
    std::int32_t titleId;
    std::int32_t descriptionId;
};
// The seven pages in the window's order (the caller takes them).
std::vector<Entry> Make();

// Called once each preferences window runs (tests answer it from here).
using ShownHook = std::function<void(CqvPrefsModalWidget&, CtkDialog&)>;
void SetShownHook(ShownHook hook);
const ShownHook& GetShownHook();

} // namespace CtfPrefsPages
