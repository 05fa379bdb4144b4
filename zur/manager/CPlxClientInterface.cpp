/*
 * Forwards each request for a settings object or list to the manager behind this interface.
 * Nothing is created, cached or owned here, so the interface adds no state of its own and the
 * results have whatever lifetime the manager gives them.
 */
#include "zur/manager/CPlxClientInterface.h"

#include "zur/manager/CPlxMgr.h"

namespace AvZur {

// The names on the two sides differ in places: GetPreview() maps to PreviewSettings(), and
// GetVRPanoramaLinks() to LinkList().
CHeliodon* CPlxClientInterface::GetHeliodon() { return m_manager.Heliodon(); }
CSunStudyOutput* CPlxClientInterface::GetSunStudyOutput() { return m_manager.SunStudyOutput(); }
CPlxRenderSettings* CPlxClientInterface::GetPreview() { return m_manager.PreviewSettings(); }
CRenderOutput* CPlxClientInterface::GetRenderOutput() { return m_manager.RenderOutput(); }
CPlxPanoramaSettings* CPlxClientInterface::GetVRPanoramaOutput() { return m_manager.PanoramaOutput(); }
CPlxObjectList<CPlxPanorama>* CPlxClientInterface::GetPanoramas() { return m_manager.PanoramaList(); }
CPlxObjectList<CPlxVRPanoLink>* CPlxClientInterface::GetVRPanoramaLinks() { return m_manager.LinkList(); }
// Three getters share the type CRenderOutput, for images, animations and view objects, so the
// compiler would not notice if two of these calls were swapped.
CRenderOutput* CPlxClientInterface::GetAnimationOutput() { return m_manager.AnimationOutput(); }
CPlxObjectList<CAnimationSequence>* CPlxClientInterface::GetSequences() { return m_manager.SequenceList(); }
CRenderOutput* CPlxClientInterface::GetViewObjectOutput() { return m_manager.ViewObjectOutput(); }
CPlxObjectList<CPlxViewObject>* CPlxClientInterface::GetViewObjects() { return m_manager.ViewObjectList(); }
CPlxObjectList<CPlxBillboard>* CPlxClientInterface::GetBillboards() { return m_manager.BillboardList(); }
CInsertionObject* CPlxClientInterface::GetInsertionObject() { return m_manager.InsertionObject(); }
CPlxObjectList<CParallelView>* CPlxClientInterface::GetParallelViews() { return m_manager.ParallelViewList(); }
CPlxParallelViewsSettings* CPlxClientInterface::GetParallelViewOutput() { return m_manager.ParallelViewOutput(); }

} // namespace AvZur
