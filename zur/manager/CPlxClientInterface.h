// The manager's second interface: the scene's settings objects and the
// lists that the primary interface does not give.
#pragma once

#include "zur/base/CPlxObjectList.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

// Only pointers and references to these types appear below, so declarations are enough here; code
// that uses a returned object must include that type's own header.
class CAnimationSequence;
class CHeliodon;
class CInsertionObject;
class CParallelView;
class CPlxBillboard;
class CPlxMgr;
class CPlxPanorama;
class CPlxPanoramaSettings;
class CPlxParallelViewsSettings;
class CPlxRenderSettings;
class CPlxViewObject;
class CPlxVRPanoLink;
class CRenderOutput;
class CSunStudyOutput;

class CPlxClientInterface {
public:
    // Binds the reference and calls nothing on the manager, so it can run while the manager is
    // itself still being constructed. The interface must not be used after the manager is gone.
    explicit CPlxClientInterface(CPlxMgr& manager) : m_manager(manager) {}
    CPlxClientInterface(const CPlxClientInterface&) = delete;
    CPlxClientInterface& operator=(const CPlxClientInterface&) = delete;

    // Clients call these through the virtual table, where the order of declaration decides the
    // slot. Reordering them or inserting one in between would send an already built client to the
    // wrong operation.
    virtual CHeliodon* GetHeliodon();
    virtual CSunStudyOutput* GetSunStudyOutput();
    virtual CPlxRenderSettings* GetPreview();
    virtual CRenderOutput* GetRenderOutput();
    virtual CPlxPanoramaSettings* GetVRPanoramaOutput();
    virtual CPlxObjectList<CPlxPanorama>* GetPanoramas();
    virtual CPlxObjectList<CPlxVRPanoLink>* GetVRPanoramaLinks();
    virtual CRenderOutput* GetAnimationOutput();
    virtual CPlxObjectList<CAnimationSequence>* GetSequences();
    virtual CRenderOutput* GetViewObjectOutput();
    virtual CPlxObjectList<CPlxViewObject>* GetViewObjects();
    virtual CPlxObjectList<CPlxBillboard>* GetBillboards();
    virtual CInsertionObject* GetInsertionObject();
    virtual CPlxObjectList<CParallelView>* GetParallelViews();
    virtual CPlxParallelViewsSettings* GetParallelViewOutput();
    AVZUR_RESERVED_SLOTS

    // The same operations by the names the settings elements know them by.
    CSunStudyOutput* GetHeliodonOptions() { return GetSunStudyOutput(); }
    // These aliases are inline and not virtual, so they take no slot in the table and follow any
    // override of the operation they call.
    CPlxRenderSettings* GetPreviewSettings() { return GetPreview(); }
    CRenderOutput* GetImageSettings() { return GetRenderOutput(); }
    CPlxPanoramaSettings* GetPanoramaSettings() { return GetVRPanoramaOutput(); }
    CRenderOutput* GetAnimationSettings() { return GetAnimationOutput(); }
    CRenderOutput* GetViewObjectSettings() { return GetViewObjectOutput(); }
    CPlxParallelViewsSettings* GetParallelViewsSettings() { return GetParallelViewOutput(); }

private:
    CPlxMgr& m_manager;
};

} // namespace AvZur
