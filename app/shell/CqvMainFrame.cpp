/*
 * Answers the kernels' notifiers with prompts and dialogs. The constructor subscribes to them, and
 * Notify picks the case by the notifier's dynamic type and writes the outcome back into the
 * notifier, where its sender can read it. Missing files go through FindMissing, which remembers
 * the folder of the last file chosen and looks there before asking again. The dialogs come from
 * replaceable makers shared by all frames.
 */
#include "app/shell/CqvMainFrame.h"

#include "app/shell/CqvApplication.h"
#include "app/dialogs/CqvFormatOptionsDlg.h"
#include "app/kernels/CqvPromptOverwriteFileNotifier.h"
#include "app/dialogs/CtfFileDialog.h"
#include "app/messages/tfMessages.h"
#include "foundation/files/PathUtils.h"
#include "kernel/notices/CqvFileNotFoundNotifier.h"
#include "kernel/notices/CqvImageFormatSetupNotifier.h"
#include "kernel/notices/CqvMessageNoticeNotifier.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/notices/CqvPreferencesNameChangedNotifier.h"
#include "kernel/notices/CqvPreferencesSaveImpossibleNotifier.h"
#include "kernel/notices/CqvShotNotFoundNotifier.h"
#include "toolkit/dialogs/CbnImageBrowser.h"
#include "toolkit/controls/CqvMessagePrompter.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

constexpr const char* kCubeFaceTitle = "Get down Image";

// While these are empty, the program's own dialogs are made.
CqvMainFrame::FileDialogMaker g_fileDialogMaker;
CqvMainFrame::ImageBrowserMaker g_imageBrowserMaker;

std::unique_ptr<CbnFileDialog> MakeFileDialog() {
    if (g_fileDialogMaker)
        return g_fileDialogMaker();
    return std::make_unique<CtfFileDialog>();
}

std::unique_ptr<CbnImageBrowser> MakeImageBrowser() {
    if (g_imageBrowserMaker)
        return g_imageBrowserMaker();
    return std::make_unique<CbnImageBrowser>(true);
}

// A regular file that opens for reading: a folder of that name does not count.
bool IsReadableFile(const CqvString& path) {
    const char* name = path.ToCharString();
    struct stat info {};
    // The type is tested before the open, because opening a FIFO for reading would wait for a
    // writer.
    if (::stat(name, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

// Both kinds of slash count as an ending: "/a" and "/a/" with "b.png" both give "/a/b.png". An
// empty folder gives the bare name.
CqvString JoinFolder(const CqvString& folder, const CqvString& name) {
    std::string joined = folder.ToCharString();
    if (!joined.empty() && joined.back() != '/' && joined.back() != '\\')
        joined += '/';
    joined += name.ToCharString();
    return CqvString(joined.c_str());
}

} // namespace

CqvMainFrame::CqvMainFrame() {
    Subscribe(CqvMessagePromptNotifier::kClassId);
    Subscribe(CqvShotNotFoundNotifier::kClassId);
    Subscribe(CqvFileNotFoundNotifier::kClassId);
    Subscribe(CqvPromptOverwriteFileNotifier::kClassId);
    Subscribe(CqvImageFormatSetupNotifier::kClassId);
    // These two are subscribed with a sub-id as well as the class, unlike the ones above.
    Subscribe(CqvPreferencesSaveImpossibleNotifier::kClassId, CqvPreferencesSaveImpossibleNotifier::kSubId);
    Subscribe(CqvPreferencesNameChangedNotifier::kClassId, CqvPreferencesNameChangedNotifier::kSubId);
}

CqvMainFrame::~CqvMainFrame() = default;

// Takes effect from the next dialog on; passing an empty maker brings the default dialog back.
void CqvMainFrame::SetDialogMakers(FileDialogMaker fileDialog, ImageBrowserMaker imageBrowser) {
    g_fileDialogMaker = std::move(fileDialog);
    g_imageBrowserMaker = std::move(imageBrowser);
}

// Answers the path of a replacement, or an empty string when the user cancels. The cube face flag
// counts only together with the image flag.
CqvString CqvMainFrame::FindMissing(const CqvString& path, bool image, bool cubeFace) {
    const CqvString name = GetFileName(path);
    // Spares the user a dialog per file when several have moved together: once /b/one.png was
    // chosen for /a/one.png, a missing /a/two.png is taken from /b/two.png if that can be read.
    if (!m_lastFoundFolder.IsEmpty()) {
        const CqvString candidate = JoinFolder(m_lastFoundFolder, name);
        if (IsReadableFile(candidate))
            return candidate;
    }
    const CqvString title = tfFormatMessage(kMsgLookingForFile, {name});
    CqvString chosen;
    if (image && cubeFace) {
        // Any one face names the whole cube: no filter of the missing face's name.
        std::unique_ptr<CbnImageBrowser> browser = MakeImageBrowser();
        browser->SetTitle(CqvString(kCubeFaceTitle));
        browser->SetMultipleSelection(false);
        if (browser->DoModalOpen())
            chosen = browser->GetFileName(0);
    } else if (image) {
        std::unique_ptr<CbnImageBrowser> browser = MakeImageBrowser();
        browser->SetTitle(title);
        // The missing file's name first, so that the browser offers only it.
        browser->AddSpecificFilter(name);
        // Several files may be marked, but only the first is taken as the answer.
        browser->SetMultipleSelection(true);
        if (browser->DoModalOpen())
            chosen = browser->GetFileName(0);
    } else {
        std::unique_ptr<CbnFileDialog> dialog = MakeFileDialog();
        dialog->SetTitle(title);
        if (dialog->DoModal(true))
            chosen = dialog->GetFileName(0);
    }
    // A cancelled dialog keeps the folder remembered before.
    if (!chosen.IsEmpty())
        m_lastFoundFolder = GetFolderPath(chosen);
    return chosen;
}

// The first matching type wins, so a type derived from another one handled here would have to be
// tested before it. A notifier of no listed type is left as it came.
void CqvMainFrame::Notify(CqvNotifier& notifier) {
    if (auto* notice = dynamic_cast<CqvMessageNoticeNotifier*>(&notifier)) {
        ShowNotice(notice->GetMessage());
    } else if (auto* prompt = dynamic_cast<CqvMessagePromptNotifier*>(&notifier)) {
        CqvApplication* app = CqvApplication::GetApplication();
        const CqvString attention =
            tfFormatMessage(kMsgAttentionRequired, {CqvApplication::GetApplicationName()});
        // Without an application the prompt is shown all the same. When attention is refused, no
        // answer is set and the notifier keeps the one it had.
        if (app == nullptr || app->RequestAttention(attention, 1))
            // With the notifier's own icon: a note of success is no warning.
            prompt->SetAnswer(CqvMessagePrompter::GetInstance()->Prompt(
                prompt->GetMessage(), prompt->GetIconKind(), prompt->GetButtonSet(), prompt->GetRememberKey(),
                -1, 0, -1));
    } else if (auto* overwrite = dynamic_cast<CqvPromptOverwriteFileNotifier*>(&notifier)) {
        const CqvString text = tfFormatMessage(kMsgOverwriteFile, {GetFileName(overwrite->GetPath())});
        // Only answer 3 permits the overwrite; whatever else the prompt returns counts as a
        // refusal.
        overwrite->SetAnswer(CqvMessagePrompter::GetInstance()->Prompt(text, 2, -1) == 3);
    } else if (auto* shot = dynamic_cast<CqvShotNotFoundNotifier*>(&notifier)) {
        const CqvString found = FindMissing(shot->GetFile(), true, shot->IsCubeFace());
        // The flag is set in both cases, but the file only when there is a new one, so after a
        // cancel the notifier still names the missing file.
        shot->SetFound(!found.IsEmpty());
        if (!found.IsEmpty())
            shot->SetFile(found);
    } else if (auto* file = dynamic_cast<CqvFileNotFoundNotifier*>(&notifier)) {
        // Neither an image nor a cube face, so this takes the plain file dialog.
        const CqvString found = FindMissing(file->GetPath(), false);
        file->SetFound(!found.IsEmpty());
        if (!found.IsEmpty())
            file->SetPath(found);
    } else if (auto* format = dynamic_cast<CqvImageFormatSetupNotifier*>(&notifier)) {
        // The dialog keeps its values in the preferences; its answer is not needed.
        if (format->GetFormat() == 2)
            CqvFormatOptionsDlg::RunJPEGOptions();
        else if (std::unique_ptr<CqvFormatOptionsDlg> dialog =
                     CqvFormatOptionsDlg::Make(format->GetFormat(), nullptr))
            dialog->DoModal();
    } else if (auto* unsaved = dynamic_cast<CqvPreferencesSaveImpossibleNotifier*>(&notifier)) {
        // The user is first told that saving failed, then asked for another place.
        CqvMessagePrompter::GetInstance()->Prompt(tfFormatMessage(kMsgPreferencesSaveError), 0, -1);
        std::unique_ptr<CbnFileDialog> dialog = MakeFileDialog();
        dialog->SetTitle(tfFormatMessage(kMsgChoosePreferencesFile));
        dialog->AddFilter(tfFormatMessage(kMsgPreferencesFileType), CqvString("*.ini"));
        dialog->AddAllFilesFilter();
        // The dialog starts from the path that failed, so the user can change just a part of it.
        dialog->SetFileName(unsaved->GetPath());
        // Cancelling leaves the notifier's path as it was. The false asks for a saving dialog,
        // where FindMissing passes true to open a file.
        if (dialog->DoModal(false)) {
            const CqvString chosen = dialog->GetFileName(0);
            if (!chosen.IsEmpty())
                unsaved->SetPath(chosen);
        }
    } else if (dynamic_cast<CqvPreferencesNameChangedNotifier*>(&notifier)) {
        // The kernel already holds the new name; passing it on writes it into the profile, so that
        // the next start loads that file. Without an application there is no profile to update.
        if (CqvApplication* app = CqvApplication::GetApplication())
            app->SetPreferencesFile(CqvApplication::GetPreferencesKernel()->GetFilePath());
    }
}
