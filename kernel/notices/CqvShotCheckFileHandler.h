// Finds the image file of a shot while a project loads: a candidate path is
// taken when the shot's image sequence opens from it, and a file that was
// found nowhere is asked of the user, whose choice may move a numbered
// sequence, name the faces of a cube or give a panorama.
#pragma once

#include "foundation/files/CqvCheckFileHandler.h"
#include "kernel/data/CqvPublisher.h"

class CqvElementNamed;
class CqvShot;

class CqvShotCheckFileHandler : public CqvCheckFileHandler, public CqvPublisher {
public:
    // Keeps the element when it is a shot; the shot is not owned.
    explicit CqvShotCheckFileHandler(CqvElementNamed* element);
    ~CqvShotCheckFileHandler() override;

    // True when the shot's current frame can be had from path.
    bool CheckFile(CqvString& path) override;
    // True when the file is still missing after asking the user; false when
    // the shot now uses the file the user chose.
    bool ResolveMissingFile(CqvString& name) override;

private:
    bool OpensFrom(const CqvString& path, int type);

    CqvShot* m_shot = nullptr;
};
