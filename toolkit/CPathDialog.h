// The folder chooser. The application binds what runs it; without a binding
// it answers as cancelled.
#pragma once

#include "foundation/CqvString.h"

#include <functional>

class CPathDialog {
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    // Runs the chooser; kOk after SetPathName of the chosen folder.
    using Runner = std::function<int(CPathDialog&)>;

    CPathDialog(const CqvString& caption, const CqvString& prompt, const CqvString& initialFolder);
    virtual ~CPathDialog();

    virtual int DoModal();
    const CqvString& GetCaption() const { return caption; }
    const CqvString& GetPrompt() const { return prompt; }
    const CqvString& GetInitialFolder() const { return initialFolder; }
    const CqvString& GetPathName() const { return pathName; }
    void SetPathName(const CqvString& path) { pathName = path; }

    // An empty runner restores the unbound chooser.
    static void SetRunner(Runner runner);

private:
    CqvString caption;
    CqvString prompt;
    CqvString initialFolder;
    CqvString pathName;
};
