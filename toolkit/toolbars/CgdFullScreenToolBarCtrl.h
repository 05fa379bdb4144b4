// The tool bar of full-screen mode: one picture button that toggles it.
#pragma once

#include "toolkit/toolbars/CgdToolBarCtrl.h"

class CgdFullScreenToolBarCtrl : public CgdToolBarCtrl {
public:
    // The frame's full-screen command and its catalogue message.
    static constexpr std::int32_t kFullScreenCommand = 815;
    static constexpr std::int32_t kFullScreenMessage = 100007;

    CgdFullScreenToolBarCtrl();
    ~CgdFullScreenToolBarCtrl() override;
    const char* GetClassName() const override { return "CgdFullScreenToolBarCtrl"; }

    void OnCreated() override;
};
