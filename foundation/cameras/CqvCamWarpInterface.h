// Root of the image-plane warps (lens distortion models).
#pragma once

class CqvCamWarpInterface {
protected:
    CqvCamWarpInterface() = default;
    CqvCamWarpInterface(const CqvCamWarpInterface&) = default;
    CqvCamWarpInterface& operator=(const CqvCamWarpInterface&) = default;
    ~CqvCamWarpInterface() = default;
};
