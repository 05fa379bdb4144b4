// The open dialog for image files with a preview. The dialogs of the
// application run the real one; the base has none and answers as cancelled.
#pragma once

#include "foundation/CqvString.h"

#include <vector>

class CbnImageBrowser {
public:
    explicit CbnImageBrowser(bool multiple = true) : multipleSelection(multiple) {}
    virtual ~CbnImageBrowser();

    void SetFileName(const CqvString& text) { fileName = text; }
    const CqvString& GetFileNameSetting() const { return fileName; }
    void SetMultipleSelection(bool on) { multipleSelection = on; }
    bool AllowsMultipleSelection() const { return multipleSelection; }

    // True on OK.
    virtual bool DoModalOpen();
    // The n-th chosen file; empty past the last.
    CqvString GetFileName(int n) const;

protected:
    std::vector<CqvString> chosen;

private:
    CqvString fileName;
    bool multipleSelection;
};
