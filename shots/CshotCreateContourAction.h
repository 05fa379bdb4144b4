// Puts a new polygon into the database and into a shot's contour mask at a
// frame; undo takes it out of both, redo puts it back under the same id. The
// action owns the polygon while the database does not hold it.
#pragma once

#include "database/document/CqvDatabase.h"
#include "shots/CshotKernel.h"
#include "shots/CshotKernelAction.h"

#include <cstdint>

template <class P> class CshotCreateContourAction : public CshotKernelAction {
public:
    CshotCreateContourAction(std::int32_t shotId, int frame, P* polygon)
        : m_shotId(shotId), m_frame(frame), m_polygon(polygon) {}
    ~CshotCreateContourAction() override {
        if (m_owned)
            delete m_polygon;
    }

    CqvString TypeName() const override { return "class CshotCreateContourAction"; }
    void Do() override { Add(-1); }
    void Undo() override {
        CshotKernel* kernel = GetKernel();
        if (kernel == nullptr || m_owned)
            return;
        if (P* polygon = kernel->RemoveContourFromShot(m_shotId, m_frame, m_contourId)) {
            m_polygon = polygon;
            m_owned = true;
        }
    }
    void Redo() override { Add(m_contourId); }

    std::int32_t GetContourId() const { return m_contourId; }
    bool IsOwned() const { return m_owned; }

private:
    void Add(std::int32_t id) {
        CshotKernel* kernel = GetKernel();
        if (kernel == nullptr || !m_owned || m_polygon == nullptr)
            return;
        kernel->AddContourToShot(m_shotId, m_frame, m_polygon, id);
        // Held by the database even when the shot has no contour mask.
        const std::int32_t given = m_polygon->GetId();
        if (kernel->GetDatabase()->GetContour(given) == m_polygon) {
            m_contourId = given;
            m_owned = false;
        }
    }

    std::int32_t m_shotId;
    int m_frame;
    std::int32_t m_contourId = -1;
    P* m_polygon;
    bool m_owned = true;
};
