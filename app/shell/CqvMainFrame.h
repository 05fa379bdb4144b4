// The answers of the shell to the kernels' questions: a message prompt is
// shown with the message prompter and its answer written back; the question
// whether a file may be overwritten gets Yes or No; a new preferences file
// path goes into the profile, and when the preferences cannot be written the
// user chooses another file; a missing image or file is looked for by the
// user, and the folder where one was found answers for the next ones; an
// output format's options are asked with that format's options dialog. A
// notice, which asks for nothing, goes where it does not stop the user.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/CqvSubscriber.h"

#include <functional>
#include <memory>

class CbnFileDialog;
class CbnImageBrowser;

class CqvMainFrame : public CqvSubscriber {
public:
    CqvMainFrame();
    ~CqvMainFrame() override;

    void Notify(CqvNotifier& notifier) override;

    // The dialogs the answers open; the program's own unless replaced.
    using FileDialogMaker = std::function<std::unique_ptr<CbnFileDialog>()>;
    using ImageBrowserMaker = std::function<std::unique_ptr<CbnImageBrowser>()>;
    static void SetDialogMakers(FileDialogMaker fileDialog, ImageBrowserMaker imageBrowser);

    // Shows a notice without stopping the user; the frame's status bar does.
    virtual void ShowNotice(const CqvString&) {}

    // The folder where the user last found a missing file; empty at first.
    const CqvString& GetLastFoundFolder() const { return m_lastFoundFolder; }

private:
    // The path chosen for the missing file name; empty when the search was
    // cancelled. One face of a cube shot is asked for as any of its faces.
    CqvString FindMissing(const CqvString& path, bool image, bool cubeFace = false);

    CqvString m_lastFoundFolder;
};
