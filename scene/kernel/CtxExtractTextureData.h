// The settings and counts of one texture extraction: a value record copied
// whole between the command, the scene kernel, the extractor and the
// re-extraction action. The visibility manager is only pointed to.
#pragma once

#include "foundation/core/CqvCollection.h"

#include <set>

class CsgMesh;
class CsgVisibilityManager;

class CtxExtractTextureData {
public:
    // Output texture size types.
    static constexpr int kSizeLow = 0;
    static constexpr int kSizeHigh = 1;
    static constexpr int kSizeCustom = 2;

    CtxExtractTextureData() = default;
    CtxExtractTextureData(const CtxExtractTextureData&) = default;
    CtxExtractTextureData& operator=(const CtxExtractTextureData&) = default;
    virtual ~CtxExtractTextureData() = default;

    int variant = 0;
    // Not owned.
    CsgVisibilityManager* visibility = nullptr;
    // 4 objects, 3 faces.
    int selectionMode = 4;
    bool faceModeOff = false;
    CqvCollection<CsgMesh*> objects;
    std::set<int> shotIds;
    bool useUnfold = true;
    // 0 best shot per vertex, 1 average shots per vertex, 2 per-texel weights.
    int shotMode = 0;
    double degreesPerTexture = 90.0;
    bool saveTextureFile = true;
    int faceCount = 0;
    // Kept with the record; the layout bounds the texture size.
    int maxTextureSize = 256;
    int sizeType = kSizeHigh;
    int customSize = 512;
    int estimatedArea = 256;
    bool unfoldTextureUsed = false;
    int progressStep = 1;
};
