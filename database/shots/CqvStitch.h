// One panorama of the document: its shots (owned by the database), the pairs
// of shots stitched together, its camera frames and lens values, and the
// grouping of its shots into connected stitch groups.
#pragma once

#include "database/elements/CqvElementNamed.h"
#include "database/elements/CqvMapIterator.h"
#include "foundation/cameras/CqvCameraParameters.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>

class CqvShot;

class CqvStitch : public CqvElementNamed {
public:
    using LinkMap = std::map<std::int32_t, std::map<std::int32_t, bool>>;

    CqvStitch() = default;
    ~CqvStitch() override;

    CqvMapIterator<CqvShot*> GetShots() { return CqvMapIterator<CqvShot*>(m_shots); }

    // Writes each shot's stitch group number and adds the numbers used to the
    // groups set. The links themselves stay as they are.
    void ComputeGroups();

    std::map<std::int32_t, CqvShot*> m_shots;
    // links[a][b] true: a and b are stitched; links[a][a]: a stands alone.
    LinkMap m_links;
    std::set<int> m_groups;
    CqvCameraParameters m_camera;
    double m_firstShotFocal = 0.0;
    double m_firstShotDistortion = 0.0;
    int m_firstShotState1 = 0;
    int m_firstShotState2 = 0;
    double m_hd = -1.0;
    // The levelling rotation of the panorama; the default is the level
    // horizon, which the project file spells as zero angles.
    std::array<double, 9> m_horizonRotation = {1.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, -1.0};
    bool m_horizonFlag = true;
    // 0 without a render area, else the projection of the render area.
    int m_renderKind = 0;
    CqvCameraParameters m_renderCamera;
    int m_renderWidth = 0;
    int m_renderHeight = 0;
    float m_renderLeft = 0.0F;
    float m_renderTop = 0.0F;
    float m_renderRight = 0.0F;
    float m_renderBottom = 0.0F;
    std::map<int, CqvCameraParameters> m_frameCameras;
    // 0 none, 1 the value is the mosaic's gcl, 2 its gcu.
    int m_gcMode = 0;
    float m_gcValue = 0.0F;
};
