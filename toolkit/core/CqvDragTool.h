// The tool that takes every window's mouse events while a drag is under way:
// it asks the pane under the cursor whether it takes the drop, shows the
// matching cursor, and hands the drop over at the release.
#pragma once

#include "toolkit/core/CqvTool.h"

#include <cstdint>

class CqvDragTool : public CqvTool {
public:
    CqvDragTool() = default;
    ~CqvDragTool() override;
    const char* GetClassName() const override;

    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void OnKeyUp(const CqvToolEvent& event) override;

    std::int32_t GetDropAllowed() const { return m_dropAllowed; }

private:
    std::int32_t m_dropAllowed = 1;
};
