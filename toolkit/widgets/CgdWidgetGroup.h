// The registration groups a widget opened with the widget server. Widgets bound
// while a group is open join the innermost one, so a dialog's widgets are
// validated and committed together.
#pragma once

#include <cstdint>
#include <vector>

class CqvWidgetServer;

class CgdWidgetGroup {
public:
    CgdWidgetGroup() = default;
    CgdWidgetGroup(const CgdWidgetGroup&) = delete;
    CgdWidgetGroup& operator=(const CgdWidgetGroup&) = delete;
    virtual ~CgdWidgetGroup();

    // The widget server all owner-drawn widgets register with (the application's).
    static void SetServer(CqvWidgetServer* server) { s_server = server; }
    static CqvWidgetServer* GetServer() { return s_server; }

    // Opens the group on the process-wide stack and remembers it as this
    // widget's; the server's commit flag of the group becomes the given one.
    void BeginGroup(std::int32_t group, bool commitFlag);
    // Closes the innermost group when it is one of this widget's.
    void EndGroup();
    const std::vector<std::int32_t>& GetGroups() const { return m_groups; }

    // The innermost open group, -1 when none; its commit flag, false when none.
    static std::int32_t GetOpenGroup();
    static bool GetOpenGroupCommitFlag();
    // A fresh group key for an owner object that has none of its own.
    static std::int32_t MakeGroupKey();

private:
    struct Open {
        std::int32_t group;
        bool commit;
        const CgdWidgetGroup* opener;
    };
    static std::vector<Open>& Stack();
    static CqvWidgetServer* s_server;
    std::vector<std::int32_t> m_groups;
};
