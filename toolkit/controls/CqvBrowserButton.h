// A button that browses for a path in one of four ways (kinds 0 to 3).
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>

class CqvBrowserButton {
public:
    virtual ~CqvBrowserButton();
    virtual void SetPath(const CqvString& path) = 0;
    virtual void GetPath(CqvString& path) const = 0;
    // Each answers true when the user chose a path, given back in path.
    virtual bool BrowseKind0(CqvString& path) = 0;
    virtual bool BrowseKind1(CqvString& path) = 0;
    virtual bool BrowseKind2(CqvString& path) = 0;
    virtual bool BrowseKind3(CqvString& path) = 0;

    void SetBrowseKind(std::int32_t kind) { m_kind = kind; }
    std::int32_t GetBrowseKind() const { return m_kind; }
    void SetOption(std::int32_t value) { m_option = value; }
    std::int32_t GetOption() const { return m_option; }
    void SetShowsFileName(bool on) { m_showFileName = on; }
    // Runs the browse of the current kind on the current path and takes the
    // chosen path; other kinds do nothing and answer false.
    bool Browse();
    // File name and extension of the path.
    CqvString GetFileDisplayName() const;
    bool ShowsFileName() const;

private:
    CqvString m_path;
    std::int32_t m_kind = 0;
    bool m_showFileName = true;
    std::int32_t m_option = 0;
};
