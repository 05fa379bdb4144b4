// A camera kept together with the image it belongs to (the image is not
// owned).
#pragma once

#include "foundation/cameras/CqvDisto1Camera.h"

class CqvImage;

class CqvCameraRecord {
public:
    CqvCameraRecord() = default;
    CqvCameraRecord(CqvImage* image, const CqvDisto1Camera& camera) : m_image(image), m_camera(camera) {}

    CqvImage* m_image = nullptr;
    CqvDisto1Camera m_camera;
};
