// The ZUR file dialogs. Their filters come from the library's list of file
// types; the dialog itself is a hook the application installs, and without
// one the dialog answers as a cancelled one.
#pragma once

#include <functional>
#include <string>

struct SPlxFileDialog {
    std::string title;
    std::string filter;           // description NUL pattern NUL ... NUL NUL
    std::string defaultExtension; // empty: none
    char* file;                   // the caller's file buffer, initial name in it
    int fileSize;
};

// Answers the dialog's result: non-zero when a file was chosen.
using PlxFileDialogHook = std::function<int(SPlxFileDialog& dialog)>;
void SetPlxFileDialogHook(PlxFileDialogHook hook);

// Throw std::runtime_error "User don't choose source file" / "User don't
// choose destination file" on a zero result, and "filepath too small" when
// the save dialog's initial name does not fit.
int CPlxOpenFileDialog(char* file, int size);
int CPlxSaveFileDialog(const char* baseName, char* file, int size);
