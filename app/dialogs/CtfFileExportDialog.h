// The first step of an export: the output file, the export format among the
// converters found at start-up, the kinds of data to export and the image
// format of the textures, all values of the import/export sub-kernel.
#pragma once

#include "toolkit/widgets/CgdModalWidget.h"

#include <functional>

class CgdBrowserButton;
class CpfWnd;
class CqvIOKernel;
class CtkDialog;

class CtfFileExportDialog : public CgdModalWidget {
public:
    explicit CtfFileExportDialog(CqvIOKernel& io) : m_io(io) {}
    const char* GetClassName() const override { return "CtfFileExportDialog"; }
    void OnCreated() override;
    void AfterCreate() override;

    // The chosen file in its folder with the current exporter's extension in
    // place of any typed one; empty when the path names no file.
    CqvString GetFilePath() const;
    CgdBrowserButton* GetBrowseButton() const { return m_browse; }

    // Runs the dialog (360 x 270, "Export Scene"): the output path on OK,
    // empty on Cancel or when the dialog could not be shown.
    static CqvString Run(CqvIOKernel& io, CpfWnd* parent);
    using ShownHook = std::function<void(CtfFileExportDialog&, CtkDialog&)>;
    static void SetShownHook(ShownHook hook);

private:
    CqvIOKernel& m_io;
    CgdBrowserButton* m_browse = nullptr;
};
