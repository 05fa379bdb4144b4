// The scene manager: owns every list of a scene and passes the library's
// warnings and progress to the client's feedback.
#pragma once

#include "zur/CLight.h"
#include "zur/CPlxBlockList.h"
#include "zur/CPlxExtStorage.h"
#include "zur/CPlxFeedback.h"
#include "zur/CPlxGenericList.h"
#include "zur/CPlxPolygon.h"
#include "zur/CPlxProperty.h"
#include "zur/Vector3D.h"

namespace AvZur {

using CPlxPointList = CPlxBlockList<Vector3D>;
using CPlxPropertyList = CPlxGenericList<CPlxProperty>;
using CPlxLightList = CPlxGenericList<CLight>;

class CPlxMgr {
public:
    // The feedback and the external storage may be null; the manager never
    // deletes them.
    explicit CPlxMgr(CPlxFeedback* feedback = nullptr, CPlxExtStorage* storage = nullptr);
    ~CPlxMgr();
    CPlxMgr(const CPlxMgr&) = delete;
    CPlxMgr& operator=(const CPlxMgr&) = delete;

    CPlxPolygonList* GetPolygons() { return &m_polygons; }
    CPlxPointList* GetPoints() { return &m_points; }
    CPlxPropertyList* GetMaterials() { return &m_materials; }
    CPlxLightList* GetLights() { return &m_lights; }
    CPlxFeedback* GetFeedback() const { return m_feedback; }
    CPlxExtStorage* GetExtStorage() const { return m_storage; }

    // To the feedback's warning; nothing without a feedback.
    void warning(const char* text);
    void Warn(const char* text) { warning(text); }
    // To the feedback's progress; when that answers false, throws
    // std::runtime_error "Operation cancelled".
    void checkCancel(int current, int total);
    void ReportProgress(int current, int total) { checkCancel(current, total); }

private:
    CPlxFeedback* m_feedback;
    CPlxExtStorage* m_storage;
    CPlxPolygonList m_polygons;
    CPlxPointList m_points;
    CPlxPropertyList m_materials;
    CPlxLightList m_lights;
};

} // namespace AvZur
