// A clickable region of a panorama: an outline on the panorama sphere with a
// link and an optional target view.
#pragma once

#include "database/contours/CqvPolygon3D.h"
#include "foundation/text/CqvString.h"

#include <utility>

// Adds link, target and view data to the 3-D polygon. The setters store what they get without
// checking it against the constants or a range. Link type, target kind, the C flag and the view
// numbers have no getter here and are read from the public fields.
class CqvHotSpot : public CqvPolygon3D {
public:
    // Link types.
    static constexpr int kLinkHttp = 1;
    static constexpr int kLinkFtp = 2;
    static constexpr int kLinkMail = 3;
    static constexpr int kLinkOther = 4;
    // Target kinds.
    static constexpr int kTargetSame = 1;
    static constexpr int kTargetNew = 2;
    static constexpr int kTargetName = 3;
    static constexpr int kTargetPlug = 4;
    static constexpr int kTargetPlay = 5;

    CqvHotSpot() = default;
    ~CqvHotSpot() override;

    void SetLinkAddress(const CqvString& address) { m_linkAddress = address; }
    CqvString GetLinkAddress() const { return m_linkAddress; }
    void SetLinkType(int type) { m_linkType = type; }
    void SetTargetKind(int kind) { m_targetKind = kind; }
    void SetDescription(const CqvString& description) { m_description = description; }
    CqvString GetDescription() const { return m_description; }
    // Takes the name by value and moves it in, so a temporary need not be copied again.
    void SetTargetName(CqvString name) { m_targetName = std::move(name); }
    CqvString GetTargetName() const { return m_targetName; }
    void SetCFlag(bool c) { m_cFlag = c; }
    // Setting pan, tilt or field of view does not turn this on; a caller giving a view must set it
    // as well.
    void SetHasView(bool hasView) { m_hasView = hasView; }
    bool HasView() const { return m_hasView; }
    void SetViewPan(int pan) { m_viewPan = pan; }
    void SetViewTilt(int tilt) { m_viewTilt = tilt; }
    void SetViewFieldOfView(int fieldOfView) { m_viewFieldOfView = fieldOfView; }

    CqvString m_linkAddress;
    // A new hot spot is an HTTP link to the same target without a view. Both kinds of constants
    // start at 1, so 0 names none of them.
    int m_linkType = kLinkHttp;
    int m_targetKind = kTargetSame;
    CqvString m_description;
    CqvString m_targetName;
    bool m_cFlag = false;
    bool m_hasView = false;
    int m_viewPan = 0;
    int m_viewTilt = 0;
    int m_viewFieldOfView = 0;
};
