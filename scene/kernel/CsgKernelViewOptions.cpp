// The display bar of the 3D views: ids 15000568 to 15000594, answered from
// and written into the active view's drawing state; the scene kernel keeps
// none of them.
#include "scene/kernel/CsgKernel.h"

#include "kernel/data/CqvDataControl.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgScene.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace {

// These numbers are matched against request.GetId(), so they must agree with whoever sends the
// requests. Cull face, polygon mode, light model and the two blend factors each have their list of
// texts under the next id, as 15000583 and 15000584. The label and the lists are only read:
// SetViewOptionValue has no case for them.
enum ViewOptionId : std::int32_t {
    kLevel = 15000568,
    kLevelLabel = 15000569,
    kTransparency = 15000570,
    kView3dObjects = 15000571,
    kBackFaceCulling = 15000572,
    kFaceNormals = 15000573,
    kSmartEdges = 15000574,
    kLocators = 15000575,
    kLocatorLabels = 15000576,
    kImagePlane = 15000577,
    kCameras = 15000578,
    kGuidingLines = 15000579,
    kDrawingMode = 15000580,
    kTexture = 15000581,
    kAntialiasing = 15000582,
    kCullFace = 15000583,
    kCullFaceList = 15000584,
    kPolygonMode = 15000585,
    kPolygonModeList = 15000586,
    kLightModel = 15000587,
    kLightModelList = 15000588,
    kBlendSource = 15000589,
    kBlendSourceList = 15000590,
    kBlendDestination = 15000591,
    kBlendDestinationList = 15000592,
    kInverseSelection = 15000593,
    kApplyToAllViews = 15000594,
};

// The level shown and the alpha level typed are not exact inverses: alpha 80
// shows as 68, and 68 typed stores 81.
std::int32_t LevelFromAlpha(int alpha) {
    // The level runs against alpha and the cast drops the fraction: alpha 255 gives 0, alpha 0
    // gives 100, alpha 127 gives 50.196 and so 50.
    return static_cast<std::int32_t>(100 - alpha * 0.39215686274509803);
}

int AlphaFromLevel(std::int32_t level) {
    // Level 100 times this factor can land a hair above 255; the cast cuts toward zero, so the
    // result is still 0. Level 50 gives 127.5 and so 127. Only levels 0 to 100 give an alpha
    // within 0 to 255.
    return static_cast<int>(255 - level * 2.5500000000000003);
}

// Choice values travel in the request's pointer slot as plain integers, not as addresses to
// follow. Going through intptr_t matches the pointer's width before the cast.
void* AsPointer(std::int32_t value) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
}

// Undoes AsPointer, cutting the slot back to 32 bits; the value is not checked against the
// choice's list.
std::int32_t PointerValue(const CqvDataControl& request) {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(request.GetPointer()));
}

void SetItems(CqvDataControl& request, std::initializer_list<const char*> texts) {
    // Row numbers start at 0 and follow the order of the texts, so inserting a text renumbers the
    // rows after it.
    std::int32_t index = 0;
    for (const char* text : texts)
        request.SetItemText(index++, text);
}

} // namespace

void CsgKernel::GetViewOptionValue(CqvDataControl& request) {
    // Without a scene or an active view the request is left untouched, neither disabled nor given
    // a value.
    CsgDrawContext* context = m_scene != nullptr ? m_scene->GetActiveDrawContext() : nullptr;
    if (context == nullptr)
        return;
    CsgDrawContext& c = *context;
    // The level and its label need both transparency on and drawing mode 2. The transparency
    // switch needs the mode alone; tied to this flag, it could not be switched on again once off.
    const bool alphaEditable = c.GetUseAlpha() && c.GetDrawingMode() == 2;
    switch (request.GetId()) {
    case kLevel:
        request.SetEnabled(alphaEditable);
        if (request.AsksForRange())
            request.SetIntRange(0, 100);
        request.SetInt(LevelFromAlpha(c.GetAlphaLevel()));
        break;
    case kLevelLabel:
        request.SetEnabled(alphaEditable);
        request.SetString("Level");
        break;
    case kTransparency:
        request.SetEnabled(c.GetDrawingMode() == 2);
        request.SetBool(c.GetUseAlpha());
        break;
    case kView3dObjects:
        request.SetBool(c.GetDraw3dObjects());
        break;
    case kBackFaceCulling:
        request.SetEnabled(c.GetDraw3dObjects());
        request.SetBool(c.GetBackFaceCulling());
        break;
    case kFaceNormals:
        request.SetEnabled(c.GetDraw3dObjects());
        request.SetBool(c.GetDrawNormals());
        break;
    case kSmartEdges:
        request.SetEnabled(c.GetDraw3dObjects());
        request.SetBool(c.GetDrawSmartEdges());
        break;
    case kLocators:
        request.SetBool(c.GetDrawLocators());
        break;
    case kLocatorLabels:
        request.SetEnabled(c.GetDrawLocators());
        request.SetBool(c.GetDrawLocatorLabels());
        break;
    case kImagePlane:
        request.SetBool(c.GetDrawBackgroundImage());
        break;
    case kCameras:
        request.SetBool(c.GetDrawCameras());
        break;
    case kGuidingLines:
        request.SetBool(c.GetDrawGuidingLines());
        break;
    case kDrawingMode:
        request.SetPointer(AsPointer(c.GetDrawingMode()));
        break;
    case kTexture:
        request.SetBool(c.GetDrawTextures());
        break;
    case kAntialiasing:
        request.SetBool(c.GetAntialiasing());
        break;
    case kCullFace:
        request.SetPointer(AsPointer(c.GetCullFront()));
        break;
    case kCullFaceList:
        SetItems(request, {"Cull Back faces", "Cull Front faces"});
        break;
    case kPolygonMode:
        request.SetPointer(AsPointer(c.GetPolygonModeChoice()));
        break;
    case kPolygonModeList:
        SetItems(request, {"Back and Front", "Front Fill", "Back Fill"});
        break;
    case kLightModel:
        request.SetPointer(AsPointer(c.GetTwoSidedLighting()));
        break;
    case kLightModelList:
        SetItems(request, {"Light only front faces", "Light both faces"});
        break;
    case kBlendSource:
        request.SetPointer(AsPointer(c.GetBlendSourceChoice()));
        break;
    case kBlendSourceList:
        SetItems(request, {"GL_ZERO", "GL_ONE", "GL_DST_COLOR", "GL_ONE_MINUS_DST_COLOR", "GL_SRC_ALPHA",
                           "GL_ONE_MINUS_SRC_ALPHA", "GL_DST_ALPHA", "GL_ONE_MINUS_DST_ALPHA",
                           "GL_SRC_ALPHA_SATURATE"});
        break;
    case kBlendDestination:
        request.SetPointer(AsPointer(c.GetBlendDestinationChoice()));
        break;
    case kBlendDestinationList:
        // Not the same table as the source factors: row 2 is GL_SRC_COLOR here and GL_DST_COLOR
        // there, so a row number means nothing without its list.
        SetItems(request, {"GL_ZERO", "GL_ONE", "GL_SRC_COLOR", "GL_ONE_MINUS_SRC_COLOR", "GL_SRC_ALPHA",
                           "GL_ONE_MINUS_SRC_ALPHA", "GL_DST_ALPHA", "GL_SRC_ALPHA_SATURATE"});
        break;
    case kInverseSelection:
        // Shown negated: the control is on while the pick-nearest flag is off. This flag and the
        // apply-to-all one are static, so they are shared by all views rather than kept in the
        // active one.
        request.SetBool(!CsgDrawContext::GetPickNearest());
        break;
    case kApplyToAllViews:
        request.SetBool(CsgDrawContext::GetApplyToAllViews());
        break;
    default:
        break;
    }
}

// Stores one control's new value, notifies the controls that depend on it, then redraws. Enabled
// state is not tested here, so a write goes through whatever GetViewOptionValue reported. An id
// with no case stores nothing but still reaches the redraw at the end.
void CsgKernel::SetViewOptionValue(CqvDataControl& request) {
    CsgDrawContext* context = m_scene != nullptr ? m_scene->GetActiveDrawContext() : nullptr;
    // This return also covers m_scene, which is used below without a test: a context is found only
    // through a scene.
    if (context == nullptr)
        return;
    CsgDrawContext& c = *context;
    // For controls whose answer may shift with the one just written; a new SetEnabled dependency
    // in GetViewOptionValue needs its id in the matching call.
    auto changed = [this](std::initializer_list<std::int32_t> ids) {
        for (std::int32_t id : ids)
            NotifyDataChanged(id, kAllAspects);
    };
    switch (request.GetId()) {
    // For example, 150 is held to 100 and gives alpha 0; -5 is held to 0 and gives 255.
    case kLevel:
        // Clamped before the conversion: a level beyond 0..100 wrapped the
        // alpha level as a byte.
        c.SetAlphaLevel(AlphaFromLevel(std::clamp(request.GetInt(), 0, 100)));
        break;
    case kTransparency:
        c.SetUseAlpha(request.GetBool());
        changed({kLevel, kLevelLabel});
        break;
    case kView3dObjects:
        c.SetDraw3dObjects(request.GetBool());
        changed({kBackFaceCulling, kFaceNormals, kSmartEdges});
        break;
    case kBackFaceCulling:
        c.SetBackFaceCulling(request.GetBool());
        break;
    case kFaceNormals:
        c.SetDrawNormals(request.GetBool());
        break;
    case kSmartEdges:
        c.SetDrawSmartEdges(request.GetBool());
        break;
    case kLocators:
        c.SetDrawLocators(request.GetBool());
        changed({kLocatorLabels});
        break;
    case kLocatorLabels:
        c.SetDrawLocatorLabels(request.GetBool());
        break;
    case kImagePlane:
        c.SetDrawBackgroundImage(request.GetBool());
        break;
    case kCameras:
        c.SetDrawCameras(request.GetBool());
        break;
    case kGuidingLines:
        c.SetDrawGuidingLines(request.GetBool());
        break;
    case kDrawingMode:
        // The mode comes from the request's parameter, not from the pointer slot that the other
        // choices use.
        c.SetDrawingMode(request.GetParam(), true);
        m_scene->InvalidateAll();
        changed({kLevel, kLevelLabel, kTransparency, kTexture, kDrawingMode});
        break;
    case kTexture:
        c.SetDrawTextures(request.GetBool());
        break;
    case kAntialiasing:
        c.SetAntialiasing(request.GetBool());
        break;
    case kCullFace:
        c.SetCullFront(PointerValue(request));
        break;
    case kPolygonMode:
        c.SetPolygonModeChoice(PointerValue(request));
        break;
    case kLightModel:
        c.SetTwoSidedLighting(PointerValue(request));
        break;
    case kBlendSource:
        c.SetBlendSourceChoice(PointerValue(request));
        break;
    case kBlendDestination:
        c.SetBlendDestinationChoice(PointerValue(request));
        break;
    case kInverseSelection:
        CsgDrawContext::SetPickNearest(!request.GetBool());
        break;
    case kApplyToAllViews:
        // Stored before the test below, so switching this on runs the copy to all views at once,
        // while switching it off redraws the active view only.
        CsgDrawContext::SetApplyToAllViews(request.GetBool());
        break;
    default:
        break;
    }
    if (CsgDrawContext::GetApplyToAllViews()) {
        m_scene->CopyViewOptionsToAllViews();
        m_scene->RedrawAllViews();
    } else {
        m_scene->RedrawActiveView();
    }
}
