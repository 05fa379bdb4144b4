// The visibility oracle of the colour gathering: whether a face is the
// surface that the current shot sees at an image position.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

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
    // A number for face that AreVisibleByKey takes instead of looking the
    // face up at every batch; 0 when there is none, and AreVisibleByKey
    // then asks AreVisible. A key holds for the rest of the extraction.
    virtual std::uint32_t GetFaceKey(const CqvTxFace3D_Itf*) { return 0; }
    // AreVisible of face, whose key is key.
    virtual void AreVisibleByKey(std::uint32_t key, const CqvTxFace3D_Itf* face, const CqvVect3<double>* points,
                                 const CqvVect2<double>* imagePositions, int n, unsigned char* visible) {
        (void)key;
        AreVisible(face, points, imagePositions, n, visible);
    }
    // False only when the current shot sees no point of the face whose key
    // is key, so that every batch of it would answer 0.
    virtual bool MaySeeKey(std::uint32_t key) const {
        (void)key;
        return true;
    }
    // Whether AreVisible may be called from several threads at once
    // between BeginShot and EndShot.
    virtual bool AnswersBatchesConcurrently() const { return false; }
    // Whether a point within about a pixel of the outline of a nearer face
    // that shares a corner with the point's own face counts as hidden, so
    // that its sample takes none of that face's colour (the default).
    // Without this band such a face hides the point only where it crosses
    // its line of sight; every other surface keeps its band.
    virtual void SetNeighbourBand(bool hidden) { (void)hidden; }
    // Called before any IsVisible for the shot.
    virtual void BeginShot(CqvTxShot_Itf* shot) = 0;
    virtual void EndShot(CqvTxShot_Itf* shot) = 0;
    // Once before an extraction, with the extractor's auxiliary list.
    virtual void Prepare(const CqvCollection<std::uint32_t>& auxiliary) = 0;
};
