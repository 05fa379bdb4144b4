// A camera in the evaluation graph: its sons are its parameters (optical
// centre, rotation, principal point, aspect ratio, focal length, radial
// distortion) and the modifier of its pose. Parameters shared between
// cameras are the same son under several cameras.
#pragma once

#include "calibration/graph/nodes/CqvEDataHolder.h"
#include "calibration/graph/residuals/CqvEDisto1CameraInterface.h"
#include "calibration/graph/nodes/CqvELabeled.h"
#include "calibration/graph/nodes/CqvEMatrixRot3.h"
#include "calibration/graph/nodes/CqvENodeCompositeVector.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

class CqvENodeGeneral3Rotation;

class CqvENodeCamera : public CqvENodeCompositeVector,
                       public CqvEDisto1CameraInterface,
                       public CqvELabeled,
                       public CqvEDataHolder<CqvVect3<double>>,
                       public CqvEDataHolder<CqvEMatrixRot3> {
public:
    enum Son {
        kOpticalCenter,
        kRotation,
        kPrincipalPoint,
        kAspectRatio,
        kFocalLength,
        kDistortion,
        kModifier
    };
    static constexpr int kSonCount = 7;
    // The node names the engine gives the sons, by position.
    static const char* const s_sonNames[kSonCount];

    // What a residual reads of an evaluated camera, gathered once per
    // evaluation: the values of the camera interface and the pixel scales.
    struct Presented {
        CqvEMatrixRot3 rotation;
        CqvVect3<double> center;
        CqvVect2<double> principalPoint;
        double aspect = 1.0;
        double focal = 1.0;
        double distortion = 0.0;
        CqvVect2<double> pixelScale{1.0, 1.0};
        double pixelAspect = 1.0;
        double pixelScaleX = 1.0;
        CqvENodeGeneral3Rotation* rotationNode = nullptr;
    };

    CqvENodeCamera(int transposed, int label);

    const char* GetClassName() const override { return "CqvENodeCamera"; }
    void PrintBody(std::ostream& out, int indentation) const override;
    // Same transposed flag, label -1, clones of the sons.
    CqvENode* Clone() const override;
    void Evaluate() override;

    virtual int IsRotationTransposed() const { return m_transposed; }
    // False, with camera untouched, unless every son is initialised. The
    // node is not evaluated here.
    virtual bool GetDisto1Camera(CqvDisto1Camera& camera) const;
    virtual CqvVect2<double> GetPixelScale() const { return CqvVect2<double>(1.0, 1.0); }
    virtual double GetPixelAspect() const { return 1.0; }
    virtual double GetPixelScaleX() const { return 1.0; }

    CqvVect3<double> GetOpticalCenter() const override { return CqvEDataHolder<CqvVect3<double>>::m_value; }
    CqvEMatrixRot3 GetRotation() const override;
    CqvVect2<double> GetPrincipalPoint() const override;
    double GetAspectRatio() const override;
    double GetFocalLength() const override;
    double GetDistortion() const override;

    // Son 1 must be a rotation node; r is passed to it transposed when the
    // camera's rotation is.
    void SetRotation(const CqvEMatrixRot3& r, int kind, bool relative);

    // Valid only while the camera is valid.
    const Presented& GetPresented() const { return m_presented; }

protected:
    CqvENodeCamera(int transposed, int label, bool withSons);
    void CloneSonsInto(CqvENodeCamera* clone) const;
    double ScalarSon(int index) const;

private:
    int m_transposed;
    Presented m_presented;
};
