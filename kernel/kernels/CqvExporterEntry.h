// One export format: the texts of an import format, then how the export
// dialog offers each kind of content (by item code: 1 cameras, 2 models,
// 3 materials, 4 locators, 5 markers; 0 collects unknown items) and which
// texture image formats it takes (by code: 1 jpg, 2 png, 3 pnm, 4 tga,
// 5 tif, 6 pic).
#pragma once

#include "kernel/kernels/CqvConverterEntry.h"

#include <array>

class CqvExporterEntry : public CqvConverterEntry {
public:
    // Item codes.
    static constexpr int kCameras = 1;
    static constexpr int kModels = 2;
    static constexpr int kMaterials = 3;
    static constexpr int kLocators = 4;
    static constexpr int kMarkers = 5;
    // Setting codes.
    static constexpr int kUnsupported = 1;
    static constexpr int kDisabled = 2;
    static constexpr int kEnabled = 3;
    static constexpr int kLocked = 4;

    CqvExporterEntry() { m_settings.fill(kUnsupported); }

    // Enabled or locked: the item goes into the export.
    bool IsTicked(int item) const { return m_settings[item] == kEnabled || m_settings[item] == kLocked; }

    std::array<int, 6> m_settings;
    std::array<bool, 7> m_formats{};
    int m_defaultTextureFormat = 0;
};
