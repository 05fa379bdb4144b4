// The row of the Display Properties panel: picture buttons, a check box and a
// level edit, each bound to a view option of the scene kernel, which reads and
// writes the active view's drawing state. The panel keeps no state itself.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

#include <cstdint>

class CtfDisplayCtrl : public CgdWidget {
public:
    // The children's ids, in the order they are made.
    enum ChildId {
        kGroup1 = 0,
        kModeGroup = 1,
        kWireframe = 2,
        kSolid = 3,
        kTexture = 5,
        kTransparency = 7,
        kLevel = 8,
        kGroup2 = 9,
        kInverseSelection = 10,
        kBackFaceCulling = 11,
        kFaceNormals = 12,
        kSmartEdges = 13,
        k3dObjects = 15,
        kLocators = 16,
        kLocatorLabels = 17,
        kImagePlane = 19,
        kCameras = 20,
        kGuidingLines = 21,
        kApplyToAll = 22,
    };

    CtfDisplayCtrl();
    ~CtfDisplayCtrl() override;
    const char* GetClassName() const override { return "CtfDisplayCtrl"; }

    void OnCreated() override;
    // A new active view (or none), or options changed since the last idle
    // pass: every control reads its value again.
    void OnIdleUpdate() override;
    // Makes the children once; the window must exist.
    void CreateChildren();

    // A child by its id anywhere in the panel; null when there is none.
    CgdWidget* FindControl(int childId) const;

    // The button pictures (resources 3011 to 3016), registered once.
    static void RegisterBitmaps();

private:
    bool m_built = false;
    const void* m_shownContext = nullptr;
    std::uint32_t m_shownOptions = 0;
};
