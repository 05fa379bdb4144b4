// A document shot seen by the colour gathering. The photograph of the first
// frame is held only between LockImage and UnlockImage, registered with the
// library's image cache so it is not purged meanwhile.
#pragma once

#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "image/model/CqvImageT.h"
#include "texture/CqvTxShot_Itf.h"
#include "texture/TxRunKernels.h"

class CqvShot;

class CtxShot : public CqvTxShot_Itf {
public:
    explicit CtxShot(CqvShot* shot);
    CtxShot(const CtxShot&) = delete;
    CtxShot& operator=(const CtxShot&) = delete;
    // Releases a lock that was left, so the cache does not keep it forever.
    ~CtxShot() override;

    int GetImageWidth() const override { return m_imageWidth; }
    int GetImageHeight() const override { return m_imageHeight; }
    CqvVect3<double> GetDirectionToCamera(const CqvVect3<double>& p) const override;
    double GetFocal() const override;
    bool GetCentre(CqvVect3<double>& centre) const override {
        centre = m_centre;
        return true;
    }
    bool Project(const CqvVect3<double>& p, CqvVect2<double>& q, bool undistorted) const override;
    bool HasDistortion() const override { return m_camera.GetDistortion() != 0.0; }
    // Opaque black when nothing is locked.
    CqvRGBA SampleColor(const CqvVect2<double>& q) const override;
    void LockImage() override;
    void UnlockImage() override;
    bool IsImageLocked() const override { return m_lockedImage != nullptr; }
    void ProjectPoints(const CqvVect3<double>* p, int n, bool undistorted, CqvVect2<double>* q,
                       unsigned char* inside) const override;
    bool AnswersBatchesConcurrently() const override { return true; }
    // Leaves alpha unsampled.
    void SampleColors(const CqvVect2<double>* q, int n, CqvRGBA* out) const override;
    void ProjectPointsBothWays(const CqvVect3<double>* p, int n, CqvVect2<double>* q, CqvVect2<double>* distorted,
                               unsigned char* inside) const override;
    const tx::PinholeTerms* GetPinholeTerms() const override;
    const CqvImageT<CqvRGBA>* GetLockedPixels() const override { return m_lockedImage; }

    CqvShot* GetShot() const { return m_shot; }
    const CqvImageT<CqvRGBA>* GetLockedImage() const { return m_lockedImage; }
    bool OwnsLockedImage() const { return m_ownsLockedImage; }

private:
    CqvShot* m_shot;
    CqvDisto1Camera m_camera;
    CqvDisto1Camera m_undistortedCamera;
    CqvVect3<double> m_centre;
    CqvMatrix33 m_rotation;
    CqvMatrix33 m_undistortedRotation;
    // Intrinsics of both cameras: without distortion a projection is the
    // pinhole alone, worked out here as the camera would.
    CqvMatrix23 m_intrinsic;
    CqvMatrix23 m_undistortedIntrinsic;
    bool m_distorted = false;
    // Both cameras turn a point into the same camera frame, bit for bit.
    bool m_sameFrame = false;
    // The terms of both projections in the shared frame.
    tx::PinholeTerms m_pinhole;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    CqvImageT<CqvRGBA>* m_lockedImage = nullptr;
    bool m_ownsLockedImage = false;
    // The locked image's id in the cache, -1 when the cache does not hold it.
    int m_cacheId = -1;
};
