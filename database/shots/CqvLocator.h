// A named 3-D point of the document: the point that markers in several shots
// refer to, with an optional known position and an optional display colour.
#pragma once

#include "database/elements/CqvElementNamed.h"
#include "foundation/geometry/CqvVect3.h"

#include <cstdint>

class CqvLocator : public CqvElementNamed {
public:
    CqvLocator() = default;
    ~CqvLocator() override;

    // 0 to 3; the locator tools create types 2 and 3.
    int m_type = 0;
    bool m_hasPosition = false;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
    bool m_hasColor = false;
    // Blue, green, red in memory order, as the display wants it.
    std::uint8_t m_color[3] = {0, 0, 0};
    // The pivots of the locator's scene object, as object-space points: what
    // the project file gave, until the scene makes that object, and what the
    // save writes for a locator that has none.
    CqvVect3<double> m_rotationPivot;
    CqvVect3<double> m_scalingPivot;
};
