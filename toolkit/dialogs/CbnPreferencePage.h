// A page of preferences: every data id its widgets show is under edit while
// the page lives. The page locks each id's group when it registers its
// widgets, so that a change of the command elsewhere leaves the edited value
// alone; OK applies the page's group and holds each id; the page's end
// unlocks and releases them. The page is left only when its group may be
// applied.
#pragma once

#include "toolkit/dialogs/CbnPage.h"

#include <cstdint>
#include <set>

class CqvWidgetServer;

class CbnPreferencePage : public CbnPage {
public:
    using CbnPage::CbnPage;
    ~CbnPreferencePage() override;

    bool InitDialog() override;
    bool OnKillActive() override;
    void OnOK() override;

    // The data ids under edit.
    const std::set<std::int32_t>& GetEditedIds() const { return m_ids; }

private:
    CqvWidgetServer* m_server = nullptr;
    std::set<std::int32_t> m_ids;
    bool m_held = false;
};
