// A motion resource of the motion palette.
#pragma once

#include "converters/w3d/base/IFXMotion.h"
#include "converters/w3d/core/SceneElementInterface.h"

class IFXString;

inline constexpr IFXGUID IID_MotionResourceInterface = {
    0x5CC4FF83, 0x1794, 0x11D4, {0x8E, 0xD6, 0x00, 0x90, 0x27, 0xA6, 0xD7, 0xB4}};

// Tracks are worked on by index. A caller that has a name first turns it into an index with
// FindTrack, or gets one from AddTrack, and passes that to the key frame calls.
class MotionResourceInterface : public SceneElementInterface {
public:
    virtual IFXRESULT TrackCount(std::uint32_t* count) = 0;
    virtual IFXRESULT FindTrack(const IFXString* name, std::uint32_t* index) = 0;
    virtual IFXRESULT AddTrack(const IFXString* name, std::uint32_t* index) = 0;
    virtual IFXRESULT GetTrackName(std::uint32_t index, IFXString* name) = 0;
    virtual IFXRESULT ClearTrack(std::uint32_t index) = 0;
    virtual IFXRESULT CleanUpKeyFrames(float a, float b, float c) = 0;
    // The frames pointer must lead to at least count frames, as nothing else tells the callee
    // where the array ends.
    virtual IFXRESULT InsertKeyFrames(std::uint32_t index, std::uint32_t count,
                                      const IFXKeyFrame* frames) = 0;
    virtual IFXRESULT KeyFrameCount(std::uint32_t index, std::uint32_t* count) = 0;
    // The caller supplies an array with room for count frames. With first 10 and count 5 the
    // request is for frames 10 to 14, and KeyFrameCount gives the limit to keep within.
    virtual IFXRESULT GetKeyFrames(std::uint32_t index, std::uint32_t first, std::uint32_t count,
                                   IFXKeyFrame* frames) = 0;
    virtual IFXRESULT GetFrameAt(std::uint32_t index, float time, IFXKeyFrame* frame) = 0;
    virtual IFXRESULT GetTimeOffset(float a, float* offset) = 0;
    virtual IFXRESULT GetDuration(float* duration) = 0;
    virtual IFXRESULT GetSceneGraph(SceneGraphInterface** sceneGraph) = 0;
    virtual IFXMotion* GetMotion() = 0;

protected:
    ~MotionResourceInterface() = default;
};
