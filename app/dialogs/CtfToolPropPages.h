// The pages of the tool property panel, one per tool type, and the groups
// they share. Every page lines its widgets up from left to right after a
// head of the tool's image and a separator; the widgets are bound to the
// tool-property values of the application sub-kernel (a few to the scene
// kernel), which answer for the tool type of the panel's context.
#pragma once

#include "toolkit/toolbars/CgdToolBarGroup.h"
#include "toolkit/widgets/CgdWidget.h"
#include "kernel/data/CqvSubscriber.h"

#include <cstdint>

class CgdEdit;

class CtfToolWidget : public CgdWidget {
public:
    CtfToolWidget();
    const char* GetClassName() const override { return "CtfToolWidget"; }
    // The tool's image in the tool-image strip.
    virtual int GetIconIndex() const { return 0; }
    void OnCreated() override;

protected:
    // The head, then the page's own widgets.
    virtual void BuildPage();
    virtual void BuildContent() {}
    // Sized to the children once they are made.
    void FitToChildren();
};

// The three groups of widgets that several pages share.
class CtfToolPropSnappingWidget : public CgdToolBarGroup {
public:
    CtfToolPropSnappingWidget();
    const char* GetClassName() const override { return "CtfToolPropSnappingWidget"; }
    void OnCreated() override;
};
class CtfToolPropWorkingPlaneWidget : public CgdToolBarGroup {
public:
    CtfToolPropWorkingPlaneWidget();
    const char* GetClassName() const override { return "CtfToolPropWorkingPlaneWidget"; }
    void OnCreated() override;
};
class CtfToolSelectionModeWidget : public CgdToolBarGroup {
public:
    CtfToolSelectionModeWidget();
    const char* GetClassName() const override { return "CtfToolSelectionModeWidget"; }
    void OnCreated() override;
};

#define TF_TOOL_PAGE(Name, Icon)                                                                                 \
    class Name : public CtfToolWidget {                                                                          \
    public:                                                                                                      \
        const char* GetClassName() const override { return #Name; }                                              \
        int GetIconIndex() const override { return Icon; }                                                       \
                                                                                                                 \
    protected:                                                                                                   \
        void BuildContent() override;                                                                            \
    };

TF_TOOL_PAGE(CtfToolPropCreateLineWidget, 15)
TF_TOOL_PAGE(CtfToolPropCreateFaceWidget, 15)
TF_TOOL_PAGE(CtfToolPropPrimitivesObjectPlacementWidget, 25)
TF_TOOL_PAGE(CtfToolPropObjectPlacementWidget, 4)
TF_TOOL_PAGE(CtfToolPropExtrudeWidget, 10)
TF_TOOL_PAGE(CtfToolPropSplitWidget, 11)
TF_TOOL_PAGE(CtfToolNeighboursFaceSelectionWidget, 1)
TF_TOOL_PAGE(CtfToolPropPinWidget, 17)
TF_TOOL_PAGE(CtfToolPropBevelWidget, 13)
TF_TOOL_PAGE(CtfToolSelectionWidget, 5)
TF_TOOL_PAGE(CtfToolRulerWidget, 24)
TF_TOOL_PAGE(CtfToolModelingMarkerWidget, 26)
TF_TOOL_PAGE(CtfToolWorldSpaceWidget, 23)
TF_TOOL_PAGE(CtfToolSnapWidget, 19)
TF_TOOL_PAGE(CtfToolPropIntegrationWidget, 15)

#undef TF_TOOL_PAGE

// The reference-distance page: its unit label follows the applied preferences.
class CtfDistanceReferenceWidget : public CtfToolWidget, public CqvSubscriber {
public:
    CtfDistanceReferenceWidget();
    const char* GetClassName() const override { return "CtfDistanceReferenceWidget"; }
    int GetIconIndex() const override { return 23; }
    void Notify(CqvNotifier& notifier) override;
    // The abbreviation of the document's distance unit ("m" without a document).
    static CqvString UnitAbbreviation();

protected:
    void BuildContent() override;
};
