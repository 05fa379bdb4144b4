// The visibility oracle of a whole extraction run: for each shot a
// rendering of which mesh face covers each pixel, asked by integer pixel
// position. Positions outside the shot's image (negative, or not below the
// width or height) are never visible.
#pragma once

#include "texture/CqvTxVisibility_Itf.h"

class CqvFace;
class CqvShot;
class CqvVertex;
class CsgVisibilityBuffer;

class CsgVisibilityManager : public CqvTxVisibility_Itf {
public:
    ~CsgVisibilityManager() override = default;

    // Renders the shot at width x height; false when it is already prepared.
    virtual bool PrepareShot(CqvShot* shot, int width, int height, int flag) = 0;
    // Frees the shot's rendering; false when it had none.
    virtual bool ReleaseShot(CqvShot* shot) = 0;
    virtual bool IsVertexVisible(CqvShot* shot, CqvVertex* vertex, int x, int y) = 0;
    // The same question as IsFaceVisible on a given rendering with explicit bounds.
    virtual bool IsFaceVisibleInBuffer(int width, int height, CsgVisibilityBuffer* buffer, CqvFace* face,
                                       int x, int y) = 0;
    virtual bool IsFaceVisible(CqvShot* shot, CqvFace* face, int x, int y) = 0;
    // No face at the pixel.
    virtual bool IsBackground(CqvShot* shot, int x, int y) = 0;
    // Null when the shot is not prepared.
    virtual CsgVisibilityBuffer* GetBuffer(CqvShot* shot) = 0;
    // Whether IsVertexVisible and IsFaceVisible may be asked from several
    // threads at once while no shot is prepared or released.
    virtual bool AnswersQuestionsConcurrently() const { return false; }

protected:
    CsgVisibilityManager() = default;
    CsgVisibilityManager(const CsgVisibilityManager&) = default;
    CsgVisibilityManager& operator=(const CsgVisibilityManager&) = default;
};
