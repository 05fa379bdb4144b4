// Takes contours out of the database and out of a shot's contour mask at a
// frame; undo puts the removed polygons back under their ids. The action
// owns the polygons it removed while they are out of the document.
#pragma once

#include "database/contours/CqvPolygon2D.h"
#include "shots/CshotKernelAction.h"

#include <cstdint>
#include <map>
#include <set>

class CshotRemoveContourAction : public CshotKernelAction {
public:
    CshotRemoveContourAction(std::int32_t shotId, int frame, std::set<std::int32_t> ids);
    ~CshotRemoveContourAction() override;

    void Do() override;
    void Undo() override;

    // The polygons the last do took out.
    const std::map<std::int32_t, CqvPolygon2D*>& GetRemoved() const { return m_removed; }
    bool IsOwned() const { return m_owned; }

private:
    std::int32_t m_shotId;
    int m_frame;
    std::set<std::int32_t> m_ids;
    std::map<std::int32_t, CqvPolygon2D*> m_removed;
    bool m_owned = false;
};
