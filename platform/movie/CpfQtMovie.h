// A QuickTime movie being made: tracks with one medium each, their samples,
// track references and the movie's user data, written out as one
// self-contained file with the movie header first and the sample data after
// it. Sample data either travels in memory or is spooled to a scratch file
// beside the output as it arrives, so that long frame series need no memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

class CpfQtAtomBuffer;

class CpfQtMovie {
public:
    explicit CpfQtMovie(std::int32_t timeScale);
    CpfQtMovie(const CpfQtMovie&) = delete;
    CpfQtMovie& operator=(const CpfQtMovie&) = delete;
    // Deletes the scratch file.
    ~CpfQtMovie();

    // A new track (ids from 1 in creation order) of a medium type ('vide',
    // 'qtvr', 'obje'), size in pixels, volume in 8.8 fixed point; its media
    // time scale is the movie's. Answers the track id.
    std::uint32_t NewTrack(std::uint32_t mediaType, int width, int height, std::uint16_t volume);
    int GetTrackCount() const { return static_cast<int>(m_tracks.size()); }
    // The single sample description entry of the track's samples, whole (its
    // size field included).
    void SetSampleDescription(std::uint32_t trackId, std::vector<std::uint8_t> description);
    void SetTrackEnabled(std::uint32_t trackId, bool enabled);
    // A reference of the type from one track to another.
    void AddTrackReference(std::uint32_t fromTrack, std::uint32_t toTrack, std::uint32_t type);
    // A movie user data item of the type.
    void SetUserData(std::uint32_t type, std::vector<std::uint8_t> data);

    // Creates the scratch file in the folder (name beginning with prefix).
    // An error code of pfQtErrors.h.
    int OpenSpool(const std::string& folder, const std::string& prefix);
    // Appends one sample of the duration (media units) to the track, its
    // bytes spooled or kept in memory.
    int AddSample(std::uint32_t trackId, const std::vector<std::uint8_t>& data, std::uint32_t duration,
                  bool spooled);
    // Sum of the track's sample durations; 0 for an unknown track.
    std::uint64_t GetTrackDuration(std::uint32_t trackId) const;
    std::uint64_t GetMovieDuration() const;
    int GetSampleCount(std::uint32_t trackId) const;

    // Writes the whole movie to path through a temporary file in the same
    // folder, renamed over path once complete; a failure leaves path as it was.
    int WriteFile(const std::string& path) const;
    // Closes and deletes the scratch file.
    void CloseSpool();
    bool HasSpool() const { return m_spool != nullptr; }

private:
    struct Sample {
        std::uint64_t spoolOffset = 0; // when spooled
        std::uint32_t size = 0;
        std::uint32_t duration = 0;
        std::vector<std::uint8_t> bytes; // when not spooled
        bool spooled = false;
    };
    struct Track {
        std::uint32_t id = 0;
        std::uint32_t mediaType = 0;
        int width = 0;
        int height = 0;
        std::uint16_t volume = 0;
        bool enabled = true;
        std::vector<std::uint8_t> description;
        std::vector<Sample> samples;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> references; // (type, track id)
        mutable std::uint64_t chunkOffset = 0;                           // set while writing
    };

    Track* FindTrack(std::uint32_t trackId);
    const Track* FindTrack(std::uint32_t trackId) const;
    // The movie atom for sample data that starts at dataStart; false when a
    // size does not fit its field.
    bool BuildMovieAtom(CpfQtAtomBuffer& out, std::uint64_t dataStart, bool wideOffsets) const;
    void BuildTrackAtom(CpfQtAtomBuffer& out, const Track& track, std::uint64_t dataStart,
                        bool wideOffsets) const;
    int WriteContents(std::FILE* file, const std::vector<std::uint8_t>& header, std::uint64_t dataSize) const;

    std::int32_t m_timeScale;
    std::uint32_t m_creationTime;
    std::vector<Track> m_tracks;
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> m_userData;
    std::FILE* m_spool = nullptr;
    std::string m_spoolPath;
    std::uint64_t m_spoolSize = 0;
};
