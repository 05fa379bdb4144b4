// Told of every shot a project load reads, to find and open its image.
#pragma once

#include "foundation/text/CqvString.h"

class CqvShot;

class CqvShotLoadedHandler {
public:
    virtual ~CqvShotLoadedHandler() = default;
    // False stops the load.
    virtual bool OnShotLoaded(CqvShot* shot, const CqvString& currentProjectPath,
                              const CqvString& recordedProjectPath, const CqvString& imageReference) = 0;
};
