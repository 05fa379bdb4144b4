// A shot as the colour gathering sees it: projection into the photograph,
// the camera's direction and focal length, and sampling of the photograph
// while it is locked.
#pragma once

#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"
#include "image/model/CqvImageT.h"
#include "image/model/CqvRGBA.h"

namespace tx {
struct PinholeTerms;
}

class CqvTxShot_Itf {
public:
    virtual ~CqvTxShot_Itf() = default;
    virtual int GetImageWidth() const = 0;
    virtual int GetImageHeight() const = 0;
    // Camera centre minus p, not normalised.
    virtual CqvVect3<double> GetDirectionToCamera(const CqvVect3<double>& p) const = 0;
    // Focal length in pixels.
    virtual double GetFocal() const = 0;
    // The camera centre, when GetDirectionToCamera(p) is always the centre
    // minus p and GetFocal never changes, so that a caller asking them for
    // many points may work them out in place; false otherwise.
    virtual bool GetCentre(CqvVect3<double>& centre) const {
        (void)centre;
        return false;
    }
    // Writes the image position of p in every case; true when it lies
    // strictly inside the image.
    virtual bool Project(const CqvVect3<double>& p, CqvVect2<double>& q, bool undistorted) const = 0;
    virtual bool HasDistortion() const = 0;
    // Bilinear colour of the locked photograph at q.
    virtual CqvRGBA SampleColor(const CqvVect2<double>& q) const = 0;
    virtual void LockImage() = 0;
    virtual void UnlockImage() = 0;
    // Whether the last LockImage left a photograph to sample: a shot without
    // a usable image locks nothing.
    virtual bool IsImageLocked() const = 0;

    // Project of n points at once: q[k] and inside[k] as Project would
    // write and answer them. A shot may answer the batch without a call per
    // point; the results must be the same.
    virtual void ProjectPoints(const CqvVect3<double>* p, int n, bool undistorted, CqvVect2<double>* q,
                               unsigned char* inside) const {
        for (int k = 0; k < n; ++k)
            inside[k] = Project(p[k], q[k], undistorted) ? 1 : 0;
    }
    // ProjectPoints of n points both ways at once: q[k] and inside[k]
    // undistorted, distorted[k] as the distorted projection writes it.
    virtual void ProjectPointsBothWays(const CqvVect3<double>* p, int n, CqvVect2<double>* q,
                                       CqvVect2<double>* distorted, unsigned char* inside) const {
        for (int k = 0; k < n; ++k) {
            inside[k] = Project(p[k], q[k], true) ? 1 : 0;
            Project(p[k], distorted[k], false);
        }
    }
    // Whether ProjectPoints and SampleColors may be called from several
    // threads at once (while the image stays locked), and the questions
    // about the camera (GetDirectionToCamera, GetFocal) at any time.
    virtual bool AnswersBatchesConcurrently() const { return false; }
    // The terms with which ProjectPointsBothWays answers, when it works
    // them out as tx::run::ProjectFourBothWays does, so that a caller may
    // project points in place; null otherwise.
    virtual const tx::PinholeTerms* GetPinholeTerms() const { return nullptr; }
    // The locked photograph that SampleColors reads (bilinearly, as
    // tx::run::BlendFourChannels does inside it), when it answers so; null
    // otherwise.
    virtual const CqvImageT<CqvRGBA>* GetLockedPixels() const { return nullptr; }
    // SampleColor at n positions; the alpha of out may be left unsampled.
    virtual void SampleColors(const CqvVect2<double>* q, int n, CqvRGBA* out) const {
        for (int k = 0; k < n; ++k)
            out[k] = SampleColor(q[k]);
    }
};
