/*
 * Sets up the loading step's two buttons, keeps the empty tool's texts filled in and carries out
 * the step's two choices. The empty tool is the one active in this step, so the instruction and
 * key hints are written into it and not shown by the bar. Choice 0 opens a help page; choice 1
 * runs a file dialog and passes the chosen paths to the command handler.
 */
#include "app/toolbars/CtfPhotographingToolbarCtrl.h"

#include "app/commands/CtfCommandHandler.h"

#include "app/messages/tfMessages.h"
#include "app/toolbars/tfStepTools.h"
#include "foundation/files/PathUtils.h"
#include "toolkit/dialogs/CbnImageBrowser.h"
#include "toolkit/dialogs/CbnLauncher.h"
#include "tools/core/CtfEmptyTool.h"
#include "tools/manipulators/CtfToolController.h"
#include "tools/core/tfToolHost.h"

#include <vector>

namespace {
constexpr std::int32_t kInstructionMessage = 8001067;
constexpr std::int32_t kKeyHintsMessage = 8001068;
constexpr std::int32_t kLoadImagesTitle = 8000062;
// The help folder beside the program is spelt in lower case.
constexpr const char* kTakingPicturesPage = "help/TakingPictures.htm";
} // namespace

void CtfPhotographingToolbarCtrl::OnCreated() {
    CtfToolBarGenericCtrl::OnCreated();
    SetButtonSize(CqvSize(kButtonSize, kButtonSize));
    AddStripButton(*this, kPhotographingStrips, 32890, 3, 8000013);
    AddSeparator();
    AddStripButton(*this, kPhotographingStrips, 10230, 2, 8000012);
    // The help message id is given only here, while the key hints are written again each time the
    // step is activated. Without a document there is no empty tool and the block is skipped.
    if (CtfEmptyTool* empty = tfFindEmptyTool()) {
        empty->keyHintsText = tfFormatMessage(kKeyHintsMessage);
        empty->helpMessageId = kInstructionMessage;
    }
}

void CtfPhotographingToolbarCtrl::OnStepActivated() {
    ShowPage(0);
    // The texts go in before the tool is activated, so they are already in place when it becomes
    // the active one.
    if (CtfEmptyTool* empty = tfFindEmptyTool()) {
        empty->instructionText = tfFormatMessage(kInstructionMessage);
        empty->keyHintsText = tfFormatMessage(kKeyHintsMessage);
    }
    tfSelectManipulator(CtfToolController::kNone);
    tfActivateTool("CtfEmptyTool");
}

bool CtfPhotographingToolbarCtrl::SelectTool(int choice) {
    if (choice == 0) {
        CqvString page = GetProgramFolder();
        // The empty test also keeps the index from becoming -1. A folder "/opt/app" gives
        // "/opt/app/help/TakingPictures.htm", one that already ends in a slash gets no second, and
        // an empty folder leaves the page's relative path.
        if (!page.IsEmpty() && page[page.GetLength() - 1] != u'/')
            page += CqvString("/");
        page += CqvString(kTakingPicturesPage);
        // A failed open is not reported.
        CbnLauncher::Open(page, CqvString());
        return true;
    }
    if (choice != 1)
        return false;
    CbnImageBrowser browser(true);
    browser.SetTitle(tfFormatMessage(kLoadImagesTitle));
    browser.SetFileName(CqvString());
    browser.SetMultipleSelection(true);
    // A dialog that is not confirmed and an empty list both return false before any request is
    // made.
    if (!browser.DoModalOpen())
        return false;
    std::vector<CqvString> files;
    browser.GetFileNames(files);
    if (files.empty())
        return false;
    // The photographs become shots with a new camera device of their own,
    // loaded with the progress dialog like the wizard's.
    if (CtfCommandHandler* handler = GetCommandHandler()) {
        CtfCommandHandler::LoadImagesRequest request;
        // The list is moved, not copied, so nothing after this line may read it.
        request.paths = std::move(files);
        handler->LoadImages(std::move(request));
    }
    return true;
}
