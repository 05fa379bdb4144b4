// A dialog or panel that binds its child widgets to data ids group by group:
// children bound between PushGroup and PopGroup share that group.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class CqvView;
class CqvWidget;
class CqvWidgetServer;

class CqvWidgetContainer {
public:
    CqvWidgetContainer();
    CqvWidgetContainer(const CqvWidgetContainer&) = delete;
    CqvWidgetContainer& operator=(const CqvWidgetContainer&) = delete;
    virtual ~CqvWidgetContainer();

    // Refreshes the children for the aspects in mask (the second value is
    // passed on to the container's own refresh).
    virtual void RefreshChildren(std::uint32_t mask, std::int32_t value) = 0;
    virtual void OnViewAttached(CqvView* view);
    virtual bool IsVisible() = 0;
    virtual bool IsEnabled() = 0;
    virtual void OnCreated() = 0;
    virtual void OnBeginLayout();
    virtual void OnEndLayout();
    virtual void OnLayoutChild(std::int32_t first, std::int32_t second);
    virtual void OnShowChildren(bool show);
    virtual CqvWidgetServer* GetWidgetServer() = 0;
    virtual CqvWidget* GetChildWidget(std::int32_t controlId) = 0;

    void PushGroup(std::int32_t group, unsigned char enabledFlag);
    // The first entry (-1, 0) stays.
    void PopGroup();
    void BindChild(std::int32_t controlId, std::int32_t dataId, std::int32_t itemIndex = -1);
    void BindChildCommand(std::int32_t controlId, std::int32_t dataId, std::int32_t commandId,
                          std::int32_t itemIndex = -1);
    void BeginEndLayout();
    void LayoutChild(std::int32_t first, std::int32_t second);
    void ShowChildren(bool show);
    const std::set<std::int32_t>& GetGroups() const { return m_groups; }
    std::pair<std::int32_t, unsigned char> GetTopGroup() const { return m_stack.back(); }

private:
    std::vector<std::pair<std::int32_t, unsigned char>> m_stack;
    std::set<std::int32_t> m_groups;
};
