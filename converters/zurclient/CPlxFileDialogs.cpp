/*
 * Builds the open and save dialogs' requests and hands them to one process-wide hook. Each
 * function fills a filter from the library's file types, puts an initial name into the caller's
 * buffer and then shows the dialog. The hook works on that same buffer, so the chosen path comes
 * back in it. A zero result becomes an exception, so callers that get a return value have a chosen
 * file.
 */
#include "converters/zurclient/CPlxFileDialogs.h"

#include "zur/manager/CPlx.h"

#include <cstring>
#include <stdexcept>

namespace {

PlxFileDialogHook& Hook()
{
    // Being a local static, the hook is constructed on first use, so installing one during static
    // initialisation is also in order.
    static PlxFileDialogHook hook;
    return hook;
}

void AddType(std::string& filter, const AvZur::CPlxFileType& type)
{
    // Appends one label and pattern pair, each ended by its own NUL; a null label or extension
    // counts as empty, which leaves the pattern "*".
    filter += type.label ? type.label : "";
    filter += '\0';
    filter += '*';
    filter += type.extension ? type.extension : "";
    filter += '\0';
}

int Show(SPlxFileDialog& dialog) { return Hook() ? Hook()(dialog) : 0; }

} // namespace

void SetPlxFileDialogHook(PlxFileDialogHook hook) { Hook() = std::move(hook); }

int CPlxOpenFileDialog(char* file, int size)
{
    const AvZur::CPlxFileType* const* types = AvZur::CPlxMgr::getFileTypeList();
    SPlxFileDialog dialog{"Open ZUR File", std::string(), std::string(), file, size};
    for (int i = 0; types && types[i]; ++i)
        AddType(dialog.filter, *types[i]);
    // Ends the list; with no file types the filter is just these two NULs.
    dialog.filter.append(2, '\0');
    if (types && types[0]) {
        const std::string pattern = std::string("*") + (types[0]->extension ? types[0]->extension : "");
        // The open dialog starts with the first type's pattern as its name; an extension of four
        // characters gives a pattern of five and needs a buffer of at least six.
        if (!file || size < 1 || pattern.size() + 1 > static_cast<std::size_t>(size))
            throw std::runtime_error("filepath too small");
        std::memcpy(file, pattern.c_str(), pattern.size() + 1);
        dialog.defaultExtension = pattern;
    }
    const int result = Show(dialog);
    if (result == 0)
        throw std::runtime_error("User don't choose source file");
    return result;
}

int CPlxSaveFileDialog(const char* baseName, char* file, int size)
{
    const AvZur::CPlxFileType* const* types = AvZur::CPlxMgr::getFileTypeList();
    SPlxFileDialog dialog{"Save ZUR File", std::string(), std::string(), file, size};
    const char* extension = types && types[0] && types[0]->extension ? types[0]->extension : "";
    if (types && types[0])
        AddType(dialog.filter, *types[0]);
    dialog.filter.append(2, '\0');
    const std::string name = std::string(baseName ? baseName : "") + extension;
    // A negative size counts as 0 here, since the cast alone would turn it into a huge limit.
    // Using >= leaves room for the NUL: nine characters need a size of 10.
    if (!file || name.size() >= static_cast<std::size_t>(size < 0 ? 0 : size))
        throw std::runtime_error("filepath too small");
    std::memcpy(file, name.c_str(), name.size() + 1);
    const int result = Show(dialog);
    if (result == 0)
        throw std::runtime_error("User don't choose destination file");
    return result;
}
