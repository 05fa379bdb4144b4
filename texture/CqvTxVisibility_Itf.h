// The visibility oracle of the colour gathering: whether a face is the
// surface that the current shot sees at an image position.
#pragma once

#include "foundation/CqvCollection.h"
#include "foundation/CqvVect2.h"
#include "foundation/CqvVect3.h"

#include <cstdint>

class CqvTxFace3D_Itf;
class CqvTxShot_Itf;

class CqvTxVisibility_Itf {
public:
    virtual ~CqvTxVisibility_Itf() = default;
    virtual bool IsVisible(const CqvVect3<double>& point, const CqvTxFace3D_Itf* face,
                           const CqvVect2<double>& imagePosition) = 0;
    // IsVisible of n points of one face, in order: visible[k] 1 or 0.
    virtual void AreVisible(const CqvTxFace3D_Itf* face, const CqvVect3<double>* points,
                            const CqvVect2<double>* imagePositions, int n, unsigned char* visible) {
        for (int k = 0; k < n; ++k)
            visible[k] = IsVisible(points[k], face, imagePositions[k]) ? 1 : 0;
    }
    // Whether AreVisible may be called from several threads at once
    // between BeginShot and EndShot.
    virtual bool AnswersBatchesConcurrently() const { return false; }
    // Called before any IsVisible for the shot.
    virtual void BeginShot(CqvTxShot_Itf* shot) = 0;
    virtual void EndShot(CqvTxShot_Itf* shot) = 0;
    // Once before an extraction, with the extractor's auxiliary list.
    virtual void Prepare(const CqvCollection<std::uint32_t>& auxiliary) = 0;
};
