// A file texture made by texture extraction: it remembers the shots (not
// owned) and the settings it was extracted with, so that it can be
// extracted again the same way.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/drawing/CsgFileTexture.h"

#include <cstdint>
#include <set>

class CqvShot;

class CsgFileTextureExtracted : public CsgFileTexture {
public:
    CsgFileTextureExtracted();
    ~CsgFileTextureExtracted() override;

    CqvCollection<CqvShot*>& GetShots() { return m_shots; }
    const CqvCollection<CqvShot*>& GetShots() const { return m_shots; }
    void SetShots(const CqvCollection<CqvShot*>& shots) { m_shots = shots; }
    // The element ids of the listed shots.
    std::set<int> GetShotIds() const;

    bool GetUseUnfold() const { return m_useUnfold; }
    void SetUseUnfold(bool useUnfold) { m_useUnfold = useUnfold; }
    bool GetUseHiddenObjectsForVisibility() const { return m_useHiddenObjectsForVisibility; }
    void SetUseHiddenObjectsForVisibility(bool use) { m_useHiddenObjectsForVisibility = use; }
    // 0 "Low", 1 "High", 2 "Custom".
    std::int32_t GetTextureSizeMode() const { return m_textureSizeMode; }
    void SetTextureSizeMode(std::int32_t mode) { m_textureSizeMode = mode; }
    std::int32_t GetCustomSquareSide() const { return m_customSquareSide; }
    void SetCustomSquareSide(std::int32_t side) { m_customSquareSide = side; }

private:
    CqvCollection<CqvShot*> m_shots;
    bool m_useUnfold = true;
    bool m_useHiddenObjectsForVisibility = false;
    std::int32_t m_textureSizeMode = 1;
    std::int32_t m_customSquareSide = 100;
};
