// The open and save dialog with named filters: the caller sets it up, runs it
// and reads the chosen files. The dialogs of the application run the real
// dialog; the base has none and answers as cancelled.
#pragma once

#include "foundation/CqvString.h"

#include <cstdint>
#include <utility>
#include <vector>

class CbnFileDialog {
public:
    // The overwrite prompt of the save dialog, on by default.
    static constexpr std::uint32_t kOverwritePrompt = 2;

    virtual ~CbnFileDialog();

    void SetTitle(const CqvString& text) { title = text; }
    void SetFileName(const CqvString& text) { fileName = text; }
    void SetInitialFolder(const CqvString& text) { initialFolder = text; }
    void SetDefaultExtension(const CqvString& text) { defaultExtension = text; }
    void AddFilter(const CqvString& name, const CqvString& pattern) { filters.emplace_back(name, pattern); }
    void AddAllFilesFilter() { AddFilter(CqvString("All Files (*.*)"), CqvString("*.*")); }
    void ModifyFlags(std::uint32_t clear, std::uint32_t set) { flags = (flags & ~clear) | set; }

    const CqvString& GetTitle() const { return title; }
    const CqvString& GetFileNameSetting() const { return fileName; }
    const CqvString& GetInitialFolder() const { return initialFolder; }
    const CqvString& GetDefaultExtension() const { return defaultExtension; }
    const std::vector<std::pair<CqvString, CqvString>>& GetFilters() const { return filters; }
    std::uint32_t GetFlags() const { return flags; }

    // Runs the dialog in open or save mode; true on OK.
    virtual bool DoModal(bool open);
    // The n-th chosen file; empty past the last.
    CqvString GetFileName(int n) const;

protected:
    std::vector<CqvString> chosen;

private:
    CqvString title;
    CqvString fileName;
    CqvString initialFolder;
    CqvString defaultExtension;
    std::vector<std::pair<CqvString, CqvString>> filters;
    std::uint32_t flags = kOverwritePrompt;
};
