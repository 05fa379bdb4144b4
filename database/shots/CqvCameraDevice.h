// A physical camera shared by shots: film back, horizontal field of view,
// radial distortion and principal point, each with a state that tells the
// calibration whether the value is known, variable per shot or constant.
#pragma once

#include "database/elements/CqvElementNamed.h"

class CqvCameraDevice : public CqvElementNamed {
public:
    // Parameter states.
    static constexpr int kKnown = 0;
    static constexpr int kVariable = 1;
    static constexpr int kConstant = 2;

    CqvCameraDevice() = default;
    ~CqvCameraDevice() override;

    void SetFilmBack(int state, double width, double height);
    int GetFilmBackState() const { return m_filmBackState; }
    double GetFilmWidth() const { return m_filmWidth; }
    double GetFilmHeight() const { return m_filmHeight; }
    double GetAspectRatio() const { return m_filmWidth / m_filmHeight; }

    void SetFieldOfView(int state, double degrees);
    int GetFieldOfViewState() const { return m_fieldOfViewState; }
    double GetFieldOfView() const { return m_fieldOfView; }

    // Stored as the field of view that the focal length gives on the film width.
    void SetFocalLength(int state, double millimetres);
    double GetFocalLength() const;
    double GetFocalLengthInPixels() const;

    void SetDistortion(int state, double value);
    int GetDistortionState() const { return m_distortionState; }
    double GetDistortion() const { return m_distortion; }

    // Fractions of the image width and height.
    void SetPrincipalPoint(int state, double x, double y);
    int GetPrincipalPointState() const { return m_principalPointState; }
    void GetPrincipalPoint(double& x, double& y) const {
        x = m_principalX;
        y = m_principalY;
    }

    void SetImageSize(int width, int height);
    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }

private:
    int m_filmBackState = kKnown;
    double m_filmWidth = 36.0;
    double m_filmHeight = 24.0;
    int m_fieldOfViewState = kConstant;
    double m_fieldOfView = 50.0;
    int m_distortionState = kKnown;
    double m_distortion = 0.0;
    int m_principalPointState = kKnown;
    double m_principalX = 0.5;
    double m_principalY = 0.5;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
};
