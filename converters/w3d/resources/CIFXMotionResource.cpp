/*
 * Keeps one motion as a list of tracks reached by index, each track with a name and its key
 * frames. BindSceneGraph creates the motion and has to come first: until then the calls that take
 * a track index answer IFX_E_BAD_INDEX, while counting, finding, adding and measuring answer
 * IFX_E_NOT_INITIALIZED. Callers get an index from AddTrack or FindTrack and pass it to the key
 * frame calls, which resolve it through TrackAt. InsertKeyFrames keeps a track ordered by time,
 * and GetDuration relies on that order.
 */
#include "converters/w3d/resources/CIFXMotionResource.h"

#include "converters/w3d/base/IFXString.h"

#include <cmath>
#include <new>

namespace {

// A null string or one without a buffer becomes an empty name. AddTrack and FindTrack both shorten
// names here, so a name over the limit still matches its stored form.
std::string Text(const IFXString* s) {
    const std::string text = s && s->Raw() ? s->Raw() : "";
    return text.substr(0, IFXMotion::kNameLimit);
}

} // namespace

IFXRESULT CIFXMotionResource::GetInterface(const IFXGUID& id, void** out) {
    auto* face = static_cast<MotionResourceInterface*>(this);
    return IFXAnswerInterface(id, out,
                              {{&IID_MotionResourceInterface, face},
                               {&IID_BaseInterface, face},
                               {&IID_SceneElementInterface, face}});
}

// Binding again replaces the motion, so its tracks are lost and pointers from GetMotion or TrackAt
// are dead.
IFXRESULT CIFXMotionResource::BindSceneGraph(SceneGraphInterface* sceneGraph) {
    m_sceneGraph = sceneGraph;
    m_motion.reset(new (std::nothrow) IFXMotion());
    return m_motion ? IFX_OK : IFX_E_OUT_OF_MEMORY;
}

// Indices from callers are checked: a bad one is refused, never read.
IFXMotion::Track* CIFXMotionResource::TrackAt(std::uint32_t index) {
    // A missing motion and an index past the end look the same to the caller. With three tracks, 0
    // to 2 pass and 3 gives null.
    if (!m_motion || index >= m_motion->Tracks().size())
        return nullptr;
    return &m_motion->Tracks()[index];
}

IFXRESULT CIFXMotionResource::TrackCount(std::uint32_t* count) {
    if (!count)
        return IFX_E_INVALID_POINTER;
    if (!m_motion)
        return IFX_E_NOT_INITIALIZED;
    *count = static_cast<std::uint32_t>(m_motion->Tracks().size());
    return IFX_OK;
}

// The comparison is case-sensitive and the first match wins. A miss also writes 0, which is a
// valid index, so callers must go by the result code.
IFXRESULT CIFXMotionResource::FindTrack(const IFXString* name, std::uint32_t* index) {
    if (!name || !index)
        return IFX_E_INVALID_POINTER;
    if (!m_motion)
        return IFX_E_NOT_INITIALIZED;
    const std::string wanted = Text(name);
    auto& tracks = m_motion->Tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i].name == wanted) {
            *index = static_cast<std::uint32_t>(i);
            return IFX_OK;
        }
    }
    *index = 0;
    return IFX_E_BAD_INDEX;
}

// Equal names are not refused: adding "Walk" twice to an empty motion gives tracks 0 and 1, and
// FindTrack then answers 0. New tracks go at the end, so earlier indices stay valid.
IFXRESULT CIFXMotionResource::AddTrack(const IFXString* name, std::uint32_t* index) {
    if (!name || !index)
        return IFX_E_INVALID_POINTER;
    if (!m_motion)
        return IFX_E_NOT_INITIALIZED;
    try {
        m_motion->Tracks().push_back(IFXMotion::Track{Text(name), {}});
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    *index = static_cast<std::uint32_t>(m_motion->Tracks().size() - 1);
    return IFX_OK;
}

IFXRESULT CIFXMotionResource::GetTrackName(std::uint32_t index, IFXString* name) {
    if (!name)
        return IFX_E_INVALID_POINTER;
    IFXMotion::Track* track = TrackAt(index);
    if (!track)
        return IFX_E_BAD_INDEX;
    return name->Assign(track->name.c_str());
}

// The track keeps its place and name, so no index moves.
IFXRESULT CIFXMotionResource::ClearTrack(std::uint32_t index) {
    IFXMotion::Track* track = TrackAt(index);
    if (!track)
        return IFX_E_BAD_INDEX;
    track->keyFrames.clear();
    return IFX_OK;
}

// Merges the frames one at a time, so the input needs no order of its own.
IFXRESULT CIFXMotionResource::InsertKeyFrames(std::uint32_t index, std::uint32_t count,
                                              const IFXKeyFrame* frames) {
    if (count && !frames)
        return IFX_E_INVALID_POINTER;
    IFXMotion::Track* track = TrackAt(index);
    if (!track)
        return IFX_E_BAD_INDEX;
    auto& list = track->keyFrames;
    for (std::uint32_t k = 0; k < count; ++k) {
        const IFXKeyFrame& frame = frames[k];
        // Finds the first key frame later than the new one; equal times are passed over. With
        // times 0, 1 and 2, a frame at 1.5 gets place 2 and is inserted before the last.
        std::size_t place = 0;
        while (place < list.size() && !(list[place].time > frame.time))
            ++place;
        // A key frame within 0.01 of the new time is overwritten.
        IFXKeyFrame* near = nullptr;
        // The earlier neighbour is tried first, even if the later one is closer: with 1.0 and
        // 1.015 stored, a frame at 1.008 replaces the one at 1.0. The order holds, as the new time
        // lies between both neighbours.
        if (place > 0 && std::fabs(list[place - 1].time - frame.time) <= 0.01f)
            near = &list[place - 1];
        else if (place < list.size() && std::fabs(list[place].time - frame.time) <= 0.01f)
            near = &list[place];
        try {
            if (!near)
                near = &*list.insert(list.begin() + static_cast<std::ptrdiff_t>(place), IFXKeyFrame());
        } catch (const std::bad_alloc&) {
            // Frames merged before the failure stay in the track.
            return IFX_E_OUT_OF_MEMORY;
        }
        *near = frame;
    }
    return IFX_OK;
}

IFXRESULT CIFXMotionResource::KeyFrameCount(std::uint32_t index, std::uint32_t* count) {
    if (!count)
        return IFX_E_INVALID_POINTER;
    IFXMotion::Track* track = TrackAt(index);
    if (!track)
        return IFX_E_BAD_INDEX;
    *count = static_cast<std::uint32_t>(track->keyFrames.size());
    return IFX_OK;
}

IFXRESULT CIFXMotionResource::GetKeyFrames(std::uint32_t index, std::uint32_t first, std::uint32_t count,
                                           IFXKeyFrame* frames) {
    if (count && !frames)
        return IFX_E_INVALID_POINTER;
    IFXMotion::Track* track = TrackAt(index);
    if (!track)
        return IFX_E_BAD_INDEX;
    // The sum is taken in 64 bits: 0xFFFFFFFF plus 2 would wrap to 1 in 32 bits and pass. A range
    // that runs past the end is refused whole, with nothing copied.
    if (std::uint64_t(first) + count > track->keyFrames.size())
        return IFX_E_BAD_INDEX;
    for (std::uint32_t k = 0; k < count; ++k)
        frames[k] = track->keyFrames[first + k];
    return IFX_OK;
}

IFXRESULT CIFXMotionResource::GetDuration(float* duration) {
    if (!duration)
        return IFX_E_INVALID_POINTER;
    if (!m_motion)
        return IFX_E_NOT_INITIALIZED;
    *duration = 0.0f;
    // Track 0 alone decides the duration. Key frames from 0.5 to 2.0 give 1.5; a single key frame,
    // or none, gives 0 with IFX_OK.
    if (!m_motion->Tracks().empty() && !m_motion->Tracks()[0].keyFrames.empty()) {
        const auto& frames = m_motion->Tracks()[0].keyFrames;
        *duration = frames.back().time - frames.front().time;
    }
    return IFX_OK;
}

IFXRESULT CIFXMotionResource::GetSceneGraph(SceneGraphInterface** sceneGraph) {
    if (!sceneGraph)
        return IFX_E_INVALID_POINTER;
    *sceneGraph = m_sceneGraph;
    return IFX_OK;
}
