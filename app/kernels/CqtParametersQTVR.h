// The settings of QuickTime VR movie output as the movie-settings sub-kernel
// holds them: codec copies, viewer limits and defaults, render qualities,
// window and tile sizes, autoplay and the object movie's grid. A plain record
// whose fields the sub-kernel reads and writes directly.
#pragma once

#include <cstdint>

class CqvPreferences;

class CqtParametersQTVR {
public:
    CqtParametersQTVR() = default;
    CqtParametersQTVR(const CqtParametersQTVR&) = default;
    CqtParametersQTVR& operator=(const CqtParametersQTVR&) = default;
    virtual ~CqtParametersQTVR() = default;

    // Every field from its preference.
    void Load(const CqvPreferences& preferences);
    // Every field into its preference, the codec type and quality included.
    void Store(CqvPreferences& preferences) const;

    int m_codecQuality = 0;
    std::uint32_t m_codecType = 0;
    int m_renderQualityStatic = 0; // 2 normal, 3 high
    int m_renderQualityMotion = 0;
    double m_panMinimum = 0.0;
    double m_panMaximum = 0.0;
    double m_panDefault = 0.0;
    double m_tiltMinimum = 0.0;
    double m_tiltMaximum = 0.0;
    double m_tiltDefault = 0.0;
    double m_fovMinimum = 0.0;
    double m_fovMaximum = 0.0;
    double m_fovDefault = 0.0;
    // When set, the minimum (default) field of view is a pixel zoom.
    bool m_optimalMinFov = false;
    bool m_optimalDefFov = false;
    double m_minPixelZoom = 0.0;
    double m_defPixelZoom = 0.0;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    int m_tileWidth = 0;
    int m_tileHeight = 0;
    bool m_autoTiling = false;
    int m_autoTileSize = 0;
    bool m_autoplay = false;
    int m_columns = 0;
    int m_rows = 0;
};
