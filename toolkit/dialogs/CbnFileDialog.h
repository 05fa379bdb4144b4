// The open and save dialog with named filters: the caller sets it up, runs it
// and reads the chosen files. The dialog is Qt's own; tests and embedding
// programs may bind a runner that takes the place of its event loop.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QFileDialog;

class CbnFileDialog {
public:
    // The overwrite prompt of the save dialog, on by default.
    static constexpr std::uint32_t kOverwritePrompt = 2;
    // Special patterns: the union of the other entries, and a file name.
    static constexpr const char* kAllKnown = "all_known";
    static constexpr const char* kSpecific = "specific";

    // Runs the configured dialog in place of its own loop; true for OK, with
    // the dialog's selection as the chosen files.
    using Runner = std::function<bool(CbnFileDialog&, QFileDialog&)>;

    CbnFileDialog() = default;
    virtual ~CbnFileDialog();

    void SetTitle(const CqvString& text) { title = text; }
    void SetFileName(const CqvString& text) { fileName = text; }
    void SetInitialFileName(const CqvString& text) { fileName = text; }
    void SetInitialFolder(const CqvString& text) { initialFolder = text; }
    void SetDefaultExtension(const CqvString& text) { defaultExtension = text; }
    void SetMultipleSelection(bool on) { multipleSelection = on; }
    void AddFilter(const CqvString& name, const CqvString& pattern) { filters.emplace_back(name, pattern); }
    void AddAllKnownFilter(const CqvString& name) { AddFilter(name, CqvString(kAllKnown)); }
    void AddSpecificFilter(const CqvString& file) { AddFilter(file, CqvString(kSpecific)); }
    void AddAllFilesFilter();
    void ModifyFlags(std::uint32_t clear, std::uint32_t set) { flags = (flags & ~clear) | set; }

    const CqvString& GetTitle() const { return title; }
    const CqvString& GetFileNameSetting() const { return fileName; }
    const CqvString& GetInitialFolder() const { return initialFolder; }
    const CqvString& GetDefaultExtension() const { return defaultExtension; }
    const std::vector<std::pair<CqvString, CqvString>>& GetFilters() const { return filters; }
    std::uint32_t GetFlags() const { return flags; }
    bool AllowsMultipleSelection() const { return multipleSelection; }

    // The filter rows joined, each "|" a zero byte: the platform's filter string.
    std::string BuildFilterString() const;
    // The same rows as Qt's name filters ("Description (*.a *.b)"); a file
    // name's row matches exactly that name, blanks and wildcard signs too.
    std::vector<CqvString> BuildNameFilters() const;
    // The initial file name: that of the first "specific" entry, if any.
    CqvString GetEffectiveFileName() const;

    // Runs the dialog in open or save mode; true on OK.
    virtual bool DoModal(bool open);
    int GetFileCount() const { return static_cast<int>(chosen.size()); }
    // The n-th chosen file; empty past the last.
    CqvString GetFileName(int n) const;
    void GetFileNames(std::vector<CqvString>& files) const { files = chosen; }

    // An empty runner restores the dialog's own loop.
    static void SetRunner(Runner runner);

protected:
    // Called with the configured dialog before it runs.
    virtual void PrepareDialog(QFileDialog&) {}
    std::vector<CqvString> chosen;

private:
    CqvString title;
    CqvString fileName;
    CqvString initialFolder;
    CqvString defaultExtension;
    std::vector<std::pair<CqvString, CqvString>> filters;
    std::uint32_t flags = kOverwritePrompt;
    bool multipleSelection = false;
};
