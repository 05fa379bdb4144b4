/*
 * Keeps the lists of import and export formats, answers the data ids of the dialogs from them, and
 * runs scenes through outside converter programs. The constructor puts the built-in formats first
 * and then appends an entry for each translator found in the descriptors. GetValue and SetValue
 * work on the current export entry, whose settings exportThroughConverter later turns into save
 * flags. A format without a command goes straight to the project files interface. With a command,
 * a temporary file carries the scene: export saves it and then converts it, while import converts
 * first and then loads the result.
 */
#include "kernel/kernels/CqvIOKernel.h"

#include "database/document/CqvCreateShotHandler.h"
#include "database/document/CqvDatabase.h"
#include "database/document/CqvShotLoadedHandler.h"
#include "database/io/CqvioDocument.h"
#include "database/io/CqvioParser.h"
#include "foundation/files/CqvFileSpec.h"
#include "foundation/files/FileTypeTable.h"
#include "foundation/files/PathUtils.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/data/CqvProjectFiles_Itf.h"
#include "qvml/xml/xmlSaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

// POSIX leaves this declaration to the program. runConverter passes it on, so a converter starts
// with this process's environment.
extern char** environ;

namespace {

constexpr std::uint32_t kProjectFileType = MakeFourCharCode("QVTF");
constexpr std::uint32_t kApplicationFileType = MakeFourCharCode("QVAP");

// Indexed by the texture format codes of CqvExporterEntry, so the order must follow those codes.
// Code 0 has no word.
const char* const kFormatWords[7] = {"", "jpg", "png", "pnm", "tga", "tif", "pic"};

// List positions and format codes travel as plain integers in the pointer slot of a request. This
// reads one back and AsPointer packs one; the result is never dereferenced.
std::intptr_t PointerValue(const CqvDataControl& request) {
    return reinterpret_cast<std::intptr_t>(request.GetPointer());
}

void* AsPointer(std::intptr_t value) {
    return reinterpret_cast<void*>(value);
}

bool HoldsQuote(const CqvString& path) {
    return path.Find(CqvString("\"")) >= 0;
}

// Creates the file at path only when nothing is there yet: a file of the
// user's is never taken over.
bool CreateExclusively(const CqvString& path) {
    // O_EXCL makes the test and the creation one step, so two runs cannot both get the same name.
    // The mode lets only the owner read the file, and O_CLOEXEC keeps the descriptor out of
    // programs started meanwhile.
    const int fd = ::open(path.ToCharString(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The temporary file of an import: base + suffix when that name is free,
// else base + "-<n>" + suffix, created empty so that nobody else takes it.
// Empty when no name could be had.
CqvString ReserveTemporary(const CqvString& base, const CqvString& suffix) {
    // For the base "scene.obj" and the suffix ".qvml" the names tried are "scene.obj.qvml",
    // "scene.obj-2.qvml", "scene.obj-3.qvml" and so on, up to 1000.
    for (int n = 1; n <= 1000; ++n) {
        CqvString number;
        if (n > 1)
            number.Format("-%d", n);
        const CqvString path = base + number + suffix;
        if (CreateExclusively(path))
            return path;
        // Only a taken name is worth another try. Any other error, such as a folder that may not
        // be written, would meet the next number as well.
        if (errno != EEXIST)
            return CqvString();
    }
    return CqvString();
}

// An empty path is ignored, so a caller may pass on the result of a failed reservation.
void RemoveFile(const CqvString& path) {
    if (!path.IsEmpty())
        std::remove(path.ToCharString());
}

// For example, 255 becomes -1 and 252 becomes -4, while 251 and 0 stay as they are.
int MapExitCode(int code) {
    // Exit codes travel as one byte: -1 to -4 arrive as 255 to 252.
    return code >= 252 && code <= 255 ? code - 256 : code;
}

} // namespace

CqvIOKernel::CqvIOKernel() : CqvIOKernel(GetProgramFolder()) {}

// The built-in entries must come first: AddBuiltInEntries takes its importers from positions 0 and
// 1, and a search that stops at the first match then prefers them to a descriptor's entry. The
// result of the scan is not kept, so a descriptor that cannot be read does not stop construction.
CqvIOKernel::CqvIOKernel(const CqvString& descriptorFolder) {
    AddBuiltInEntries();
    scanConverterDescriptors(descriptorFolder);
}

CqvIOKernel::~CqvIOKernel() = default;

void CqvIOKernel::AddBuiltInEntries() {
    auto exporter = std::make_unique<CqvExporterEntry>();
    exporter->m_name = "Tessaform Files";
    exporter->m_extension = "qvi";
    exporter->m_command.Empty();
    exporter->m_settings.fill(CqvExporterEntry::kEnabled);
    for (int code = 1; code <= 6; ++code)
        exporter->m_formats[static_cast<std::size_t>(code)] = true;
    exporter->m_defaultTextureFormat = 1;
    m_exporters.push_back(std::move(exporter));

    m_importers.push_back(std::make_unique<CqvConverterEntry>("Tessaform Files", "qvi", ""));
    m_importers.push_back(std::make_unique<CqvConverterEntry>("QVML Camera Files", "cam", ""));
    // The list holds owning pointers, so these addresses stay valid when later entries make the
    // vector grow. They are lost if an entry is removed or replaced.
    m_projectImporter = m_importers[0].get();
    m_cameraFileImporter = m_importers[1].get();
}

void CqvIOKernel::RegisterIds() {
    RegisterIdRanges(18000000, 18000001, 18000002, 18000018, 18000019, 18000020);
}

// ---------------------------------------------------------------------------
// Descriptors

bool CqvIOKernel::scanConverterDescriptors(const CqvString& folder) {
    // A separator is added only where one is missing, because the file names are appended directly
    // to base. An empty folder stays empty and means the current directory.
    CqvString base = folder;
    if (!base.IsEmpty() && !IsPathSeparator(base.GetAt(base.GetLength() - 1)))
        base += kSystemSeparator;
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(base.IsEmpty() ? "." : base.ToCharString())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            // The length test leaves out a file called just ".qvio", which has no name before the
            // extension.
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".qvio") == 0)
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // Name order, so the lists do not depend on how the folder was filled.
    std::sort(names.begin(), names.end());
    bool all = true;
    // The read stands to the left of && so that it runs for each name even after an earlier
    // failure. The answer is false if at least one descriptor failed, and true for a folder that
    // is empty or cannot be opened.
    for (const std::string& name : names)
        all = readConverterDescriptor(base + CqvString(name)) && all;
    return all;
}

// Appends the formats of one descriptor to both lists. False means that the file did not parse,
// and then nothing was added. A document without a root is accepted and adds nothing, and so is an
// exporter or importer without a translator.
bool CqvIOKernel::readConverterDescriptor(const CqvString& path) {
    CqvioParser parser;
    CqvioDocument document;
    if (!parser.Parse(std::string(path.ToCharString()), &document))
        return false;
    const CqvioRoot* root = document.GetRoot();
    if (root == nullptr)
        return true;
    for (int i = 0; i < root->GetExporterCount(); ++i) {
        const CqvioExporter* exporter = root->GetExporter(i);
        const CqvioTranslator* translator = exporter->GetTranslator();
        if (translator == nullptr)
            continue;
        auto entry = std::make_unique<CqvExporterEntry>();
        entry->m_command = CqvString(translator->GetCommand());
        if (const CqvioTargetFormat* target = translator->GetTargetFormat()) {
            // Empty parts leave no stray space between the others: owner "A", title "B" and
            // version "2" give "A B 2", and without an owner the name is "B 2".
            std::string name;
            if (!target->GetOwner().empty())
                name += target->GetOwner() + " ";
            if (!target->GetTitle().empty())
                name += target->GetTitle() + " ";
            name += target->GetVersion();
            entry->m_name = CqvString(name);
            // Only the first extension is used; without one the entry keeps its default "*".
            if (target->GetExtensionCount() > 0)
                entry->m_extension = CqvString(target->GetExtension(0)->GetString());
        }
        for (int f = 0; f < exporter->GetFeatureCount(); ++f) {
            const CqvioFeature* feature = exporter->GetFeature(f);
            const int item = feature->GetItem();
            // Items outside the array are skipped. An item the descriptor does not mention stays
            // unsupported, as the entry's constructor set it.
            if (item >= 0 && item <= 5)
                entry->m_settings[static_cast<std::size_t>(item)] = feature->GetSetting();
        }
        for (int f = 0; f < exporter->GetImageFormatCount(); ++f) {
            const int code = exporter->GetImageFormat(f)->GetFormat();
            if (code < 0 || code > 6)
                continue;
            entry->m_formats[static_cast<std::size_t>(code)] = true;
            // The first nonzero code listed becomes the default: the codes 4, 2, 1 give 4. With no
            // usable code it stays 0.
            if (entry->m_defaultTextureFormat == 0)
                entry->m_defaultTextureFormat = code;
        }
        m_exporters.push_back(std::move(entry));
    }
    for (int i = 0; i < root->GetImporterCount(); ++i) {
        const CqvioTranslator* translator = root->GetImporter(i)->GetTranslator();
        if (translator == nullptr)
            continue;
        auto entry = std::make_unique<CqvConverterEntry>();
        entry->m_command = CqvString(translator->GetCommand());
        if (const CqvioTargetFormat* target = translator->GetTargetFormat()) {
            entry->m_name =
                CqvString(target->GetOwner() + " " + target->GetTitle() + " " + target->GetVersion());
            if (target->GetExtensionCount() > 0)
                entry->m_extension = CqvString(target->GetExtension(0)->GetString());
        }
        m_importers.push_back(std::move(entry));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Data ids

void CqvIOKernel::AnswerExportFeature(int item, CqvDataControl& request) const {
    // The four settings show as follows: unsupported is greyed and unticked, disabled is active
    // and unticked, enabled is active and ticked, and locked is ticked but read-only.
    const int setting = CurrentExporter().m_settings[static_cast<std::size_t>(item)];
    const bool offered = setting >= CqvExporterEntry::kDisabled && setting <= CqvExporterEntry::kLocked;
    request.SetEnabled(offered);
    request.SetBool(setting == CqvExporterEntry::kEnabled || setting == CqvExporterEntry::kLocked);
    request.SetReadOnly(setting == CqvExporterEntry::kLocked);
}

// Stores the state of a check box and answers whether it was taken. Callers send the notices for
// dependent ids only on true, since a refused change leaves those as they were.
bool CqvIOKernel::SetExportFeature(int item, CqvDataControl& request) {
    int& setting = CurrentExporter().m_settings[static_cast<std::size_t>(item)];
    if (setting == CqvExporterEntry::kUnsupported || setting == CqvExporterEntry::kLocked) {
        // The check box shows the stored state again.
        NotifyDataChanged(request.GetId(), CqvDataControl::kAspectAll);
        return false;
    }
    setting = request.GetBool() ? CqvExporterEntry::kEnabled : CqvExporterEntry::kDisabled;
    return true;
}

void CqvIOKernel::GetValue(CqvDataControl& request) {
    const CqvExporterEntry& current = CurrentExporter();
    // A texture belongs to a material and a material to a model, so the texture ids are offered
    // only while both items are ticked.
    const bool texturesOffered =
        current.IsTicked(CqvExporterEntry::kModels) && current.IsTicked(CqvExporterEntry::kMaterials);
    // Builds the filter text of a file dialog, one pair per entry. The built-in project format
    // gives "Tessaform Files (.qvi)|*.qvi|".
    const auto filter = [](const auto& entries) {
        CqvString text;
        for (const auto& entry : entries)
            text += entry->m_name + CqvString(" (.") + entry->m_extension + CqvString(")|*.") +
                    entry->m_extension + CqvString("|");
        return text;
    };
    switch (request.GetId()) {
    case kExportFormatsId:
        request.ClearItems();
        // Items are numbered from 1, as is the current position answered below, and SetValue takes
        // the 1 off again. The first entry is item 1 here and index 0 in the list.
        for (std::size_t i = 0; i < m_exporters.size(); ++i)
            request.SetItemText(static_cast<std::int32_t>(i + 1), m_exporters[i]->m_name + CqvString(" (") +
                                                                      m_exporters[i]->m_extension +
                                                                      CqvString(")"));
        break;
    case kExportFilterId:
        request.SetString(filter(m_exporters));
        break;
    case kCurrentExportFormatId:
        request.SetPointer(AsPointer(m_currentExporter + 1));
        break;
    case kMarkersId:
        // Markers depend on cameras. The camera state is answered first, so with cameras off the
        // box ends up unticked and greyed while the stored marker setting is kept for when cameras
        // come back.
        AnswerExportFeature(CqvExporterEntry::kCameras, request);
        if (current.IsTicked(CqvExporterEntry::kCameras))
            AnswerExportFeature(CqvExporterEntry::kMarkers, request);
        else
            request.SetEnabled(false);
        break;
    case kLocatorsId:
        AnswerExportFeature(CqvExporterEntry::kLocators, request);
        break;
    case kCamerasId:
        AnswerExportFeature(CqvExporterEntry::kCameras, request);
        break;
    case kModelsId:
        AnswerExportFeature(CqvExporterEntry::kModels, request);
        break;
    case kMaterialsId:
        // Materials depend on models in the same way as markers on cameras.
        AnswerExportFeature(CqvExporterEntry::kModels, request);
        if (current.IsTicked(CqvExporterEntry::kModels))
            AnswerExportFeature(CqvExporterEntry::kMaterials, request);
        else
            request.SetEnabled(false);
        break;
    case kTextureFormatId:
        if (texturesOffered) {
            // Without a default the pointer of the request is left as it came.
            if (current.m_defaultTextureFormat != 0)
                request.SetPointer(AsPointer(current.m_defaultTextureFormat));
            request.SetEnabled(true);
        } else {
            request.SetEnabled(false);
        }
        break;
    case kTextureFormatsId:
        request.ClearItems();
        if (texturesOffered)
            for (int code = 0; code <= 6; ++code)
                if (current.m_formats[static_cast<std::size_t>(code)])
                    request.SetItemText(code, kFormatWords[code]);
        break;
    case kImportFilterId:
        request.SetString(filter(m_importers));
        break;
    case kCurrentImportFormatId:
        request.SetPointer(AsPointer(m_currentImporter + 1));
        break;
    case kSpareTextId:
        request.SetString(m_spareText);
        break;
    case kExportFileNameId:
        request.SetString(m_exportFileName);
        break;
    default:
        break;
    }
}

void CqvIOKernel::SetValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    switch (id) {
    case kCurrentExportFormatId: {
        // A position outside the list is refused; the notice below restores the widget.
        const std::intptr_t position = PointerValue(request) - 1;
        if (position < 0 || position >= static_cast<std::intptr_t>(m_exporters.size()))
            break;
        m_currentExporter = static_cast<int>(position);
        // These answers all come from the current entry, so each of them may differ after a
        // switch.
        for (std::int32_t notice : {kMarkersId, kLocatorsId, kCamerasId, kModelsId, kMaterialsId,
                                    kTextureFormatsId, kTextureFormatId})
            NotifyDataChanged(notice, CqvDataControl::kAspectAll);
        break;
    }
    case kMarkersId:
        SetExportFeature(CqvExporterEntry::kMarkers, request);
        break;
    case kLocatorsId:
        SetExportFeature(CqvExporterEntry::kLocators, request);
        break;
    case kCamerasId:
        if (SetExportFeature(CqvExporterEntry::kCameras, request))
            NotifyDataChanged(kMarkersId, CqvDataControl::kAspectAll);
        // The answer for markers depends on whether cameras are ticked, so its widgets must ask
        // again.
        break;
    case kModelsId:
        if (SetExportFeature(CqvExporterEntry::kModels, request))
            for (std::int32_t notice : {kMaterialsId, kTextureFormatsId, kTextureFormatId})
                NotifyDataChanged(notice, CqvDataControl::kAspectAll);
        break;
    case kMaterialsId:
        if (SetExportFeature(CqvExporterEntry::kMaterials, request))
            for (std::int32_t notice : {kTextureFormatsId, kTextureFormatId})
                NotifyDataChanged(notice, CqvDataControl::kAspectAll);
        break;
    case kTextureFormatId:
        CurrentExporter().m_defaultTextureFormat = static_cast<int>(PointerValue(request));
        break;
    case kCurrentImportFormatId: {
        const std::intptr_t position = PointerValue(request) - 1;
        if (position < 0 || position >= static_cast<std::intptr_t>(m_importers.size()))
            break;
        m_currentImporter = static_cast<int>(position);
        break;
    }
    case kSpareTextId:
        m_spareText = request.GetString();
        break;
    case kExportFileNameId:
        m_exportFileName = request.GetString();
        break;
    default:
        break;
    }
    // Reached by each case, including a refused position, so that the widgets of this id read back
    // what is really stored.
    NotifyDataChanged(id, CqvDataControl::kAspectAll);
}

CqvString CqvIOKernel::getCurrentExportExtension() const {
    return CurrentExporter().m_extension;
}

// ---------------------------------------------------------------------------
// Export and import

bool CqvIOKernel::exportThroughConverter(const CqvString& outputPath) {
    // Exports the project in the current format. It needs a main kernel that has project files,
    // and answers true only when each step has succeeded, including the converter's own exit code.
    if (outputPath.IsEmpty())
        return false;
    CqvKernel* kernel = GetMainKernel();
    CqvProjectFiles_Itf* projectFiles = kernel != nullptr ? kernel->GetProjectFiles() : nullptr;
    if (projectFiles == nullptr)
        return false;
    const CqvExporterEntry& entry = CurrentExporter();
    // Each ticked item adds its own bits. Cameras and models alone give 2 + 40 = 42, and all five
    // items give 63.
    int flags = 0;
    if (entry.IsTicked(CqvExporterEntry::kCameras))
        flags += 2;
    if (entry.IsTicked(CqvExporterEntry::kMarkers))
        flags += 4;
    if (entry.IsTicked(CqvExporterEntry::kLocators))
        flags += 1;
    if (entry.IsTicked(CqvExporterEntry::kModels))
        flags += 0x8 + 0x20;
    if (entry.IsTicked(CqvExporterEntry::kMaterials))
        flags += 0x10;
    CqvDatabase& database = *kernel->GetDatabase();

    // The document keeps its own texture files: an export only writes copies.
    if (entry.m_command.IsEmpty()) {
        if (!projectFiles->SaveProject(database, outputPath, entry.m_defaultTextureFormat, flags, true))
            return false;
        // The saved file still has to get its file type, and the outcome of that step is the
        // answer.
        return CqvFileSpec(outputPath, false, kProjectFileType, kUnknownFileType).ApplyFileType();
    }
    // A path the converter's command line could not carry is refused before anything is written.
    if (HoldsQuote(outputPath))
        return false;
    // The scene for the converter: a hidden file beside the output, named
    // after it, locked while this run uses it. What killed runs left under
    // that naming goes first.
    const std::string folder(GetFolderPath(outputPath).ToCharString());
    const std::string prefix = "." + std::string(GetFileName(outputPath).ToCharString()) + "_QVML-";
    xmlRemoveUnownedTemporaries(folder, prefix.c_str());
    std::string temporary = folder + prefix + "XXXXXX";
    // This descriptor stays open until the save is over, so that the reserved name counts as owned
    // and another run's cleanup leaves it alone.
    const int reserved = xmlCreateOwnedTemporary(temporary);
    if (reserved < 0)
        return false;
    // The textures go where they always went: the folder named as the scene
    // file beside the output was named.
    bool done = projectFiles->SaveProject(database, CqvString(temporary), entry.m_defaultTextureFormat, flags,
                                          true, GetFileBaseName(outputPath + CqvString("_QVML")));
    ::close(reserved);
    // The save put a new file under the name: it takes the lock in turn.
    const int lock = done ? xmlLockOwnedTemporary(temporary) : -1;
    // The converter starts only if the save worked and the new file could be locked. The lock is
    // held until the converter has ended and the file is unlinked, which is why it is closed last.
    done = done && lock >= 0 && runConverter(entry.m_command, CqvString(temporary), outputPath);
    ::unlink(temporary.c_str());
    if (lock >= 0)
        ::close(lock);
    return done;
}

bool CqvIOKernel::importThroughConverter(const CqvString& inputPath, CsgGroup* targetGroup) {
    if (inputPath.IsEmpty())
        return false;
    // The current import format follows the file: the entry comes from the path, not from what was
    // chosen in the dialog.
    m_currentImporter = findImportEntry(inputPath);
    if (m_currentImporter < 0)
        return false;
    CqvKernel* kernel = GetMainKernel();
    CqvProjectFiles_Itf* projectFiles = kernel != nullptr ? kernel->GetProjectFiles() : nullptr;
    if (projectFiles == nullptr)
        return false;
    CqvDatabase& database = *kernel->GetDatabase();
    const CqvConverterEntry& entry = *m_importers[static_cast<std::size_t>(m_currentImporter)];
    if (entry.m_command.IsEmpty()) {
        // The project format is recognised by the identity of its entry, not by name or extension,
        // so a descriptor that repeats "qvi" is not mistaken for it.
        if (&entry == m_projectImporter)
            return projectFiles->LoadProject(database, inputPath, 1, targetGroup);
        // Both shot handlers are detached before the load, and this branch does not set them
        // again. The target group is not used here either.
        database.SetCreateShotHandler(nullptr);
        database.SetShotLoadedHandler(nullptr);
        return projectFiles->LoadProject(database, inputPath, -1, nullptr);
    }
    if (HoldsQuote(inputPath))
        return false;
    const CqvString temporary = ReserveTemporary(inputPath, CqvString(".qvml"));
    if (temporary.IsEmpty() || HoldsQuote(temporary)) {
        // The name may have been reserved before it was refused, so the empty file must go.
        RemoveFile(temporary);
        return false;
    }
    // Only a converter that ended well left a file worth reading.
    bool done = runConverter(entry.m_command, inputPath, temporary);
    if (done)
        done = projectFiles->LoadProject(database, temporary, -1, targetGroup);
    // Removed whether or not the conversion and the load worked; from here on the scene lives only
    // in the database.
    RemoveFile(temporary);
    return done;
}

// Runs a converter with the input and output paths as its two arguments and waits until it ends.
// True means that it exited with code 0. When exitCode is given it holds kNotRun unless the
// program ended by a normal exit, so a start that failed or a program killed by a signal can be
// told from a converter that reported an error.
bool CqvIOKernel::runConverter(const CqvString& command, const CqvString& input, const CqvString& output,
                               int* exitCode) {
    if (exitCode != nullptr)
        *exitCode = kNotRun;
    if (command.IsEmpty() || HoldsQuote(input) || HoldsQuote(output))
        return false;
    CqvFileSpec program(command, false, kApplicationFileType, kUnknownFileType);
    if (!FindProgramFile(program, true))
        return false;
    const std::string path = program.GetSystemPath().ToCharString();
    // The strings must outlive the spawn call, because argv only points into them. The first
    // argument is the command as the descriptor gives it, while the program started is the one
    // found at path.
    std::string arguments[3] = {command.ToCharString(), input.ToCharString(), output.ToCharString()};
    char* argv[4] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), nullptr};
    pid_t child = 0;
    // Started directly: no shell reads the paths, so nothing in them can
    // change what runs.
    if (::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    pid_t waited = 0;
    // A signal to this process can interrupt the wait. Without the repeat, the converter would be
    // left running or unreaped while its files are removed.
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != child || !WIFEXITED(status))
        return false;
    const int code = MapExitCode(WEXITSTATUS(status));
    if (exitCode != nullptr)
        *exitCode = code;
    return code == 0;
}

// Finds the importer for a path, first by file type and then by extension, and answers its index
// or -1. In both passes the first match in list order wins.
int CqvIOKernel::findImportEntry(const CqvString& path) const {
    const std::uint32_t fileType = CqvFileSpec(path, false, kUnknownFileType, kUnknownFileType).GetType();
    if (fileType != kUnknownFileType) {
        for (std::size_t i = 0; i < m_importers.size(); ++i) {
            // Entries usually store the extension without its dot, while the type table is asked
            // with one: "cam" is looked up as ".cam".
            CqvString extension = m_importers[i]->m_extension;
            if (extension.IsEmpty() || extension.GetAt(0) != u'.')
                extension = CqvString(".") + extension;
            // An extension the table does not know matches nothing here.
            if (GetFileTypeTable().Lookup(extension) == fileType)
                return static_cast<int>(i);
        }
    }
    // Reached when the type is unknown or no entry has it. The dot is cut off and case is ignored,
    // so "shot.CAM" matches the entry with "cam".
    CqvString drive, folder, base, extension;
    SplitPath(path, drive, folder, base, extension);
    if (!extension.IsEmpty() && extension.GetAt(0) == u'.')
        extension = extension.Mid(1);
    for (std::size_t i = 0; i < m_importers.size(); ++i)
        if (m_importers[i]->m_extension.EqualsNoCase(extension))
            return static_cast<int>(i);
    return -1;
}
