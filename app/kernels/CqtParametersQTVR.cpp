/*
 * Moves the movie settings between the record and the preferences, one field at a time and without
 * any range check. Store changes only the preferences object; writing the file is left to the
 * caller.
 */
#include "app/kernels/CqtParametersQTVR.h"

#include "kernel/preferences/CqvPreferences.h"

void CqtParametersQTVR::Load(const CqvPreferences& p) {
    // These two are copies. CqtPrefsKernel checks the quality itself and keeps the codec being
    // edited in a slot of its own.
    m_codecQuality = p.GetQTCodecQuality();
    m_codecType = p.GetQTCodecType();
    m_renderQualityStatic = p.GetQTRenderQualityStatic();
    m_renderQualityMotion = p.GetQTRenderQualityMotion();
    m_panMinimum = p.GetQTPanMinimum();
    m_panMaximum = p.GetQTPanMaximum();
    m_panDefault = p.GetQTPanDefault();
    m_tiltMinimum = p.GetQTTiltMinimum();
    m_tiltMaximum = p.GetQTTiltMaximum();
    m_tiltDefault = p.GetQTTiltDefault();
    m_fovMinimum = p.GetQTFovMinimum();
    m_fovMaximum = p.GetQTFovMaximum();
    m_fovDefault = p.GetQTFovDefault();
    m_optimalMinFov = p.GetQTOptimalMinFov();
    m_optimalDefFov = p.GetQTOptimalDefFov();
    // The names differ from here on: the pixel zooms are kept as the field-of-view zooms, and
    // autoplay, columns and rows under the extra flag and counts.
    m_minPixelZoom = p.GetQTFovMinZoom();
    m_defPixelZoom = p.GetQTFovDefZoom();
    m_windowWidth = p.GetQTWindowsWidth();
    m_windowHeight = p.GetQTWindowsHeight();
    m_tileWidth = p.GetQTTileWidth();
    m_tileHeight = p.GetQTTileHeight();
    m_autoTiling = p.GetQTAutoTiling();
    m_autoTileSize = p.GetQTAutoTileSize();
    m_autoplay = p.GetQTExtraFlag();
    m_columns = p.GetQTExtraCount1();
    m_rows = p.GetQTExtraCount2();
}

void CqtParametersQTVR::Store(CqvPreferences& p) const {
    // The caller must first bring the codec copies up to date, or the values last loaded go back.
    p.SetQTCodecQuality(m_codecQuality);
    p.SetQTCodecType(m_codecType);
    p.SetQTRenderQualityStatic(m_renderQualityStatic);
    p.SetQTRenderQualityMotion(m_renderQualityMotion);
    p.SetQTPanMinimum(m_panMinimum);
    p.SetQTPanMaximum(m_panMaximum);
    p.SetQTPanDefault(m_panDefault);
    p.SetQTTiltMinimum(m_tiltMinimum);
    p.SetQTTiltMaximum(m_tiltMaximum);
    p.SetQTTiltDefault(m_tiltDefault);
    p.SetQTFovMinimum(m_fovMinimum);
    p.SetQTFovMaximum(m_fovMaximum);
    p.SetQTFovDefault(m_fovDefault);
    p.SetQTOptimalMinFov(m_optimalMinFov);
    p.SetQTOptimalDefFov(m_optimalDefFov);
    p.SetQTFovMinZoom(m_minPixelZoom);
    p.SetQTFovDefZoom(m_defPixelZoom);
    p.SetQTWindowsWidth(m_windowWidth);
    p.SetQTWindowsHeight(m_windowHeight);
    p.SetQTTileWidth(m_tileWidth);
    p.SetQTTileHeight(m_tileHeight);
    p.SetQTAutoTiling(m_autoTiling);
    p.SetQTAutoTileSize(m_autoTileSize);
    p.SetQTExtraFlag(m_autoplay);
    // Count 1 is columns and count 2 is rows, as in Load; swapping them on one side would turn the
    // grid.
    p.SetQTExtraCount1(m_columns);
    p.SetQTExtraCount2(m_rows);
}
