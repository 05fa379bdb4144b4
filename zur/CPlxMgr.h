// The scene manager: owns every list of a scene and passes the library's
// warnings and progress to the client's feedback.
#pragma once

#include "zur/CPlxBlockList.h"
#include "zur/CPlxFeedback.h"
#include "zur/CPlxGenericList.h"
#include "zur/CPlxPolygon.h"
#include "zur/CPlxProperty.h"
#include "zur/Vector3D.h"

namespace AvZur {

using CPlxPointList = CPlxBlockList<Vector3D>;
using CPlxPropertyList = CPlxGenericList<CPlxProperty>;

class CPlxMgr {
public:
    // The feedback may be null; the manager never deletes it.
    explicit CPlxMgr(CPlxFeedback* feedback = nullptr);
    ~CPlxMgr();
    CPlxMgr(const CPlxMgr&) = delete;
    CPlxMgr& operator=(const CPlxMgr&) = delete;

    CPlxPolygonList* GetPolygons() { return &m_polygons; }
    CPlxPointList* GetPoints() { return &m_points; }
    CPlxPropertyList* GetMaterials() { return &m_materials; }
    CPlxFeedback* GetFeedback() const { return m_feedback; }

    // To the feedback's warning; nothing without a feedback.
    void warning(const char* text);
    void Warn(const char* text) { warning(text); }
    // To the feedback's progress; when that answers false, throws
    // std::runtime_error "Operation cancelled".
    void checkCancel(int current, int total);
    void ReportProgress(int current, int total) { checkCancel(current, total); }

private:
    CPlxFeedback* m_feedback;
    CPlxPolygonList m_polygons;
    CPlxPointList m_points;
    CPlxPropertyList m_materials;
};

} // namespace AvZur
