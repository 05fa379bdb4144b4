// A named motion: named tracks of key frames kept in increasing time order.
#pragma once

#include "converters/w3d/base/IFXTypes.h"

#include <string>
#include <vector>

struct IFXKeyFrame {
    float translation[3] = {0.0f, 0.0f, 0.0f};
    // A unit quaternion, w first.
    float rotation[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    float time = 0.0f;
};

class IFXMotion {
public:
    struct Track {
        std::string name = "Track";
        std::vector<IFXKeyFrame> keyFrames;
    };

    // Names keep their first 255 characters.
    static constexpr std::size_t kNameLimit = 255;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name.substr(0, kNameLimit); }
    std::vector<Track>& Tracks() { return m_tracks; }

private:
    std::string m_name = "motion";
    std::vector<Track> m_tracks;
};
