// Takes a shot out of the document with the contours of its mask (they
// travel with the shot; the mask only refers to them) and its markers. Undo
// puts the contours and the shot back under their ids and the markers as
// they were before the first deletion.
#pragma once

#include "database/shots/CqvMarkerDatabase.h"
#include "shots/CshotAction.h"

#include <map>
#include <memory>

class CqvContour;

class CshotDeleteShotAction : public CshotAction {
public:
    explicit CshotDeleteShotAction(std::int32_t id);
    // When owned, also deletes the contours listed.
    ~CshotDeleteShotAction() override;

    void Prepare(bool redoing) override;
    void Do() override;
    void Undo() override;

private:
    std::unique_ptr<CqvMarkerDatabase> m_markers;
    std::map<std::int32_t, CqvContour*> m_contours;
};
