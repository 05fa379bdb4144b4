// The settings of texture extraction, read and written directly by their
// owners and copied by value.
#pragma once

#include <cstdint>

class CsgTextureExtractionOptions {
public:
    // Shot selection.
    static constexpr std::int32_t kBestShotPerVertex = 0;
    static constexpr std::int32_t kAverageShotsPerVertex = 1;
    // Texture size modes.
    static constexpr std::int32_t kLowSize = 0;
    static constexpr std::int32_t kHighSize = 1;
    static constexpr std::int32_t kCustomSize = 2;

    CsgTextureExtractionOptions() = default;
    CsgTextureExtractionOptions(const CsgTextureExtractionOptions&) = default;
    CsgTextureExtractionOptions& operator=(const CsgTextureExtractionOptions&) = default;
    virtual ~CsgTextureExtractionOptions() = default;

    bool m_useUnfold = true;
    bool m_useHiddenObjectsForVisibility = false;
    bool m_keepFormerSettingsForAllMaterials = false;
    std::int32_t m_shotSelection = kBestShotPerVertex;
    std::int32_t m_textureSizeMode = kHighSize;
    // Side in pixels of the square texture of the custom size mode.
    std::int32_t m_customSquareSide = 100;
};
