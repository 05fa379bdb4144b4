// A motion resource: one motion with its tracks and key frames.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/core/IFXSceneElement.h"
#include "converters/w3d/resources/MotionResourceInterface.h"

#include <memory>

// The motion exists only once BindSceneGraph has succeeded. Calls that would evaluate or tidy key
// frames answer IFX_E_UNSUPPORTED; the rest store and return the data as given.
class CIFXMotionResource : public IFXComponentT<IFXSceneElementT<MotionResourceInterface>> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT BindSceneGraph(SceneGraphInterface* sceneGraph) override;
    IFXRESULT TrackCount(std::uint32_t* count) override;
    IFXRESULT FindTrack(const IFXString* name, std::uint32_t* index) override;
    IFXRESULT AddTrack(const IFXString* name, std::uint32_t* index) override;
    IFXRESULT GetTrackName(std::uint32_t index, IFXString* name) override;
    IFXRESULT ClearTrack(std::uint32_t index) override;
    // The engine's animation library, which the writer does not have.
    IFXRESULT CleanUpKeyFrames(float, float, float) override { return IFX_E_UNSUPPORTED; }
    IFXRESULT InsertKeyFrames(std::uint32_t index, std::uint32_t count, const IFXKeyFrame* frames) override;
    IFXRESULT KeyFrameCount(std::uint32_t index, std::uint32_t* count) override;
    IFXRESULT GetKeyFrames(std::uint32_t index, std::uint32_t first, std::uint32_t count,
                           IFXKeyFrame* frames) override;
    // The output is left untouched here and in GetTimeOffset, so callers must check the result
    // before reading it.
    IFXRESULT GetFrameAt(std::uint32_t, float, IFXKeyFrame*) override { return IFX_E_UNSUPPORTED; }
    IFXRESULT GetTimeOffset(float, float*) override { return IFX_E_UNSUPPORTED; }
    IFXRESULT GetDuration(float* duration) override;
    IFXRESULT GetSceneGraph(SceneGraphInterface** sceneGraph) override;
    // The pointer is borrowed: null before binding, and dead once the resource is destroyed or
    // bound again.
    IFXMotion* GetMotion() override { return m_motion.get(); }

private:
    // Use the result within the current call only, since AddTrack grows the container it points
    // into.
    IFXMotion::Track* TrackAt(std::uint32_t index);

    // Sole owner of the tracks and key frames.
    std::unique_ptr<IFXMotion> m_motion;
};
