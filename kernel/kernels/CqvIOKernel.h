// The sub-kernel of import and export: the export and import formats (the
// built-in ones for the program's own files, then one per converter that a
// descriptor of the program folder names), the data ids of the export and
// import dialogs, and the runs of the converter programs over temporary QVML
// files. A converter is started directly, never through a shell, with the
// argument vector {command, input path, output path}, and waited for.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/kernels/CqvConverterEntry.h"
#include "kernel/kernels/CqvExporterEntry.h"
#include "kernel/kernels/CqvSubKernel.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

class CsgGroup;

class CqvIOKernel : public CqvSubKernel {
public:
    // Value ids.
    static constexpr std::int32_t kExportFormatsId = 18000003;
    static constexpr std::int32_t kExportFilterId = 18000004;
    static constexpr std::int32_t kCurrentExportFormatId = 18000005;
    static constexpr std::int32_t kMarkersId = 18000007;
    static constexpr std::int32_t kLocatorsId = 18000008;
    static constexpr std::int32_t kCamerasId = 18000009;
    static constexpr std::int32_t kModelsId = 18000010;
    static constexpr std::int32_t kMaterialsId = 18000011;
    static constexpr std::int32_t kTextureFormatId = 18000012;
    static constexpr std::int32_t kTextureFormatsId = 18000013;
    static constexpr std::int32_t kImportFilterId = 18000014;
    static constexpr std::int32_t kCurrentImportFormatId = 18000015;
    static constexpr std::int32_t kSpareTextId = 18000016;
    static constexpr std::int32_t kExportFileNameId = 18000017;

    // The exit code answered when the converter did not run to its end.
    static constexpr int kNotRun = INT_MIN;

    // The built-in formats, then the descriptors of the program folder.
    CqvIOKernel();
    ~CqvIOKernel() override;

    void RegisterIds() override;
    void SetValue(CqvDataControl& request) override;
    void GetValue(CqvDataControl& request) override;

    // Reads every "*.qvio" file of the folder, in name order; true when each
    // one parsed.
    bool scanConverterDescriptors(const CqvString& folder);
    // False, adding nothing, when the file does not parse.
    bool readConverterDescriptor(const CqvString& path);

    // Both answer false on any failure, for the shell to report.
    bool exportThroughConverter(const CqvString& outputPath);
    bool importThroughConverter(const CqvString& inputPath, CsgGroup* targetGroup);

    // Runs the converter named by command (relative to the program folder)
    // on the two paths and waits for it; true only for exit code 0. The exit
    // code comes back in exitCode, 255 to 252 as -1 to -4, kNotRun when the
    // program was not started or did not end by itself.
    bool runConverter(const CqvString& command, const CqvString& input, const CqvString& output,
                      int* exitCode = nullptr);

    // Position of the import format of the file, or -1.
    int findImportEntry(const CqvString& path) const;
    CqvString getCurrentExportExtension() const;

    int GetExporterCount() const { return static_cast<int>(m_exporters.size()); }
    const CqvExporterEntry& GetExporter(int index) const {
        return *m_exporters.at(static_cast<std::size_t>(index));
    }
    int GetImporterCount() const { return static_cast<int>(m_importers.size()); }
    const CqvConverterEntry& GetImporter(int index) const {
        return *m_importers.at(static_cast<std::size_t>(index));
    }
    int GetCurrentExporter() const { return m_currentExporter; }
    int GetCurrentImporter() const { return m_currentImporter; }

protected:
    // The built-in formats and the descriptors of the given folder.
    explicit CqvIOKernel(const CqvString& descriptorFolder);

private:
    void AddBuiltInEntries();
    void AnswerExportFeature(int item, CqvDataControl& request) const;
    bool SetExportFeature(int item, CqvDataControl& request);
    CqvExporterEntry& CurrentExporter() { return *m_exporters[static_cast<std::size_t>(m_currentExporter)]; }
    const CqvExporterEntry& CurrentExporter() const {
        return *m_exporters[static_cast<std::size_t>(m_currentExporter)];
    }

    std::vector<std::unique_ptr<CqvExporterEntry>> m_exporters;
    std::vector<std::unique_ptr<CqvConverterEntry>> m_importers;
    int m_currentExporter = 0;
    int m_currentImporter = 0;
    CqvConverterEntry* m_projectImporter = nullptr;
    CqvConverterEntry* m_cameraFileImporter = nullptr;
    CqvString m_exportFileName;
    CqvString m_spareText;
};
