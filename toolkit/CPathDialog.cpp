/*
 * Hands each modal run to one runner shared by all dialogs; while none is set, DoModal answers
 * kCancel.
 */
#include "toolkit/CPathDialog.h"

namespace {

CPathDialog::Runner& BoundRunner() {
    // Built on first call, so SetRunner also works during static initialisation.
    static CPathDialog::Runner runner;
    return runner;
}

} // namespace

CPathDialog::CPathDialog(const CqvString& caption, const CqvString& prompt, const CqvString& initialFolder)
    : caption(caption), prompt(prompt), initialFolder(initialFolder) {}

CPathDialog::~CPathDialog() = default;

int CPathDialog::DoModal() {
    const Runner& runner = BoundRunner();
    return runner ? runner(*this) : kCancel;
}

void CPathDialog::SetRunner(Runner runner) {
    BoundRunner() = std::move(runner);
}
