// The one entry for reading image files: offers the first bytes of a file to
// each format loader in a fixed order; the first that accepts reads it.
#pragma once

#include <vector>

#include "foundation/text/CqvString.h"
#include "image/files/CpqvLoader.h"

class CqvImage;

class CqvImageLoader {
public:
    CqvImageLoader();
    // A copy gets loaders of its own: loaders hold per-file state and each front
    // deletes the loaders it owns.
    CqvImageLoader(const CqvImageLoader& other);
    CqvImageLoader& operator=(const CqvImageLoader& other);
    ~CqvImageLoader();

    // A new image owned by the caller, or null.
    CqvImage* Load(CqvString path);
    CqvImage* LoadTile(CqvString path, int x, int y, int width, int height);

private:
    void CreateLoaders();
    void DeleteLoaders();

    std::vector<CpqvLoader*> m_loaders;
};
