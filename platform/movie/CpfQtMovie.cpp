/*
 * Collects tracks and their samples and writes them as one QuickTime file. Sample bytes are kept
 * in memory or appended to a temporary spool file, which must stay open until the movie is
 * written. Writing first lays out one chunk per track, builds the movie atom twice (once for its
 * size, once with real offsets), then puts out that atom followed by the sample data in the same
 * track order. The result goes to a temporary file that replaces the target only when every step
 * succeeded.
 */
#include "platform/movie/CpfQtMovie.h"

#include "platform/files/pfFiles.h"
#include "platform/movie/CpfQtAtomBuffer.h"
#include "platform/movie/pfQtErrors.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

using Four = CpfQtAtomBuffer;

// Seconds since 1904-01-01, the epoch of QuickTime dates.
std::uint32_t QuickTimeNow() {
    const std::time_t now = std::time(nullptr);
    // The constant is the 24107 days from 1904 to 1970 in seconds. A clock that cannot be read
    // counts as 1970.
    const std::uint64_t seconds = static_cast<std::uint64_t>(now > 0 ? now : 0) + 2082844800ull;
    return static_cast<std::uint32_t>(seconds);
}

void PutMatrix(CpfQtAtomBuffer& out) {
    // The identity: 16.16 for a, b, c, d, tx, ty; 2.30 for u, v, w.
    const std::uint32_t values[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
    for (std::uint32_t value : values)
        out.Put32(value);
}

// Serves both the media handler ("mhlr") and the data handler ("dhlr") of a track. The name is not
// padded, so the atom's size follows its length: "Media Handler" gives 32 + 1 + 13 = 46 bytes.
void PutHandler(CpfQtAtomBuffer& out, const char* componentType, std::uint32_t subType, const char* name) {
    const std::size_t atom = out.BeginAtom("hdlr");
    out.Put32(0); // version and flags
    out.PutFourCC(componentType);
    out.Put32(subType);
    out.Put32(0); // manufacturer
    out.Put32(0); // flags
    out.Put32(0); // flags mask
    out.PutPascalString(name);
    out.EndAtom(atom);
}

const char* HandlerName(std::uint32_t mediaType) {
    if (mediaType == Four::FourCC("vide"))
        return "Video Media Handler";
    if (mediaType == Four::FourCC("qtvr"))
        return "QTVR Media Handler";
    if (mediaType == Four::FourCC("obje"))
        return "Object Media Handler";
    return "Media Handler";
}

// Keeps the slash, so "/a/b.mov" gives "/a/" and a bare name gives the current folder. The
// temporary file is made there to stay on the target's file system, which rename needs.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return "./";
    return path.substr(0, slash + 1);
}

// The mode a new file gets from the process's file creation mask.
mode_t NewFileMode() {
    // The mask can only be read by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A mask of 022 gives 0644.
    return 0666 & ~mask;
}

} // namespace

// A time scale of zero or less falls back to 600 units per second. The creation time is taken once
// here, so every header in the file carries the same date.
CpfQtMovie::CpfQtMovie(std::int32_t timeScale)
    : m_timeScale(timeScale > 0 ? timeScale : 600), m_creationTime(QuickTimeNow()) {}

CpfQtMovie::~CpfQtMovie() {
    CloseSpool();
}

// Ids run from 1 in order of creation, which makes an id the track's position plus one; FindTrack
// relies on this, so tracks must not be removed or reordered.
std::uint32_t CpfQtMovie::NewTrack(std::uint32_t mediaType, int width, int height, std::uint16_t volume) {
    Track& track = m_tracks.emplace_back();
    track.id = static_cast<std::uint32_t>(m_tracks.size());
    track.mediaType = mediaType;
    track.width = width;
    track.height = height;
    track.volume = volume;
    return track.id;
}

// Null for 0 and for ids not handed out yet. The setters below then do nothing.
CpfQtMovie::Track* CpfQtMovie::FindTrack(std::uint32_t trackId) {
    if (trackId == 0 || trackId > m_tracks.size())
        return nullptr;
    return &m_tracks[trackId - 1];
}

const CpfQtMovie::Track* CpfQtMovie::FindTrack(std::uint32_t trackId) const {
    if (trackId == 0 || trackId > m_tracks.size())
        return nullptr;
    return &m_tracks[trackId - 1];
}

// The bytes go into the file as they are, counted as a single entry, so they must form one
// complete sample description with its own size field.
void CpfQtMovie::SetSampleDescription(std::uint32_t trackId, std::vector<std::uint8_t> description) {
    if (Track* track = FindTrack(trackId))
        track->description = std::move(description);
}

void CpfQtMovie::SetTrackEnabled(std::uint32_t trackId, bool enabled) {
    if (Track* track = FindTrack(trackId))
        track->enabled = enabled;
}

// Both tracks must exist already, so a reference never names an id missing from the file.
void CpfQtMovie::AddTrackReference(std::uint32_t fromTrack, std::uint32_t toTrack, std::uint32_t type) {
    if (Track* track = FindTrack(fromTrack); track != nullptr && FindTrack(toTrack) != nullptr)
        track->references.emplace_back(type, toTrack);
}

// Each type is held once: setting it again replaces the data but keeps its place in the order.
void CpfQtMovie::SetUserData(std::uint32_t type, std::vector<std::uint8_t> data) {
    for (auto& item : m_userData)
        if (item.first == type) {
            item.second = std::move(data);
            return;
        }
    m_userData.emplace_back(type, std::move(data));
}

// Only one spool can be open at a time; a second call is refused and leaves the first untouched.
int CpfQtMovie::OpenSpool(const std::string& folder, const std::string& prefix) {
    if (m_spool != nullptr)
        return pf::kQtParamErr;
    std::string path;
    if (!pf::GetTempFileName(folder, prefix, path))
        return pf::kQtIOErr;
    // Opened for reading as well, since WriteContents copies the samples back out.
    m_spool = std::fopen(path.c_str(), "w+b");
    if (m_spool == nullptr) {
        std::remove(path.c_str());
        return pf::kQtIOErr;
    }
    m_spoolPath = path;
    m_spoolSize = 0;
    return pf::kQtNoErr;
}

// Deletes the spool file with everything in it. Spooled samples stay listed in their tracks, but
// writing the movie then fails with an I/O error, so write the file first. Calling it without a
// spool does nothing.
void CpfQtMovie::CloseSpool() {
    if (m_spool == nullptr)
        return;
    std::fclose(m_spool);
    std::remove(m_spoolPath.c_str());
    m_spool = nullptr;
    m_spoolPath.clear();
    m_spoolSize = 0;
}

// Adds the sample at the end of the track; its duration is in units of the movie's time scale. A
// spooled sample keeps only its offset and size in memory, and the track is changed only after the
// spool write succeeded.
int CpfQtMovie::AddSample(std::uint32_t trackId, const std::vector<std::uint8_t>& data,
                          std::uint32_t duration, bool spooled) {
    Track* track = FindTrack(trackId);
    if (track == nullptr || data.size() > kMaxU32 || (spooled && m_spool == nullptr))
        return pf::kQtParamErr;
    Sample sample;
    sample.size = static_cast<std::uint32_t>(data.size());
    sample.duration = duration;
    sample.spooled = spooled;
    if (spooled) {
        // Writing the movie moves the spool's position, so each append seeks to the end first; C
        // also demands a seek between reading and writing one stream. The flush makes a full disk
        // show up here, at the sample that caused it.
        if (std::fseek(m_spool, 0, SEEK_END) != 0 ||
            std::fwrite(data.data(), 1, data.size(), m_spool) != data.size() || std::fflush(m_spool) != 0)
            return errno == ENOSPC ? pf::kQtDiskFullErr : pf::kQtIOErr;
        sample.spoolOffset = m_spoolSize;
        m_spoolSize += data.size();
    } else {
        sample.bytes = data;
    }
    track->samples.push_back(std::move(sample));
    return pf::kQtNoErr;
}

// The sum of the sample durations, in 64 bits so that many long samples cannot wrap it; 0 for an
// unknown track.
std::uint64_t CpfQtMovie::GetTrackDuration(std::uint32_t trackId) const {
    const Track* track = FindTrack(trackId);
    std::uint64_t duration = 0;
    if (track != nullptr)
        for (const Sample& sample : track->samples)
            duration += sample.duration;
    return duration;
}

// Tracks all start at time zero, so the longest one sets the length: tracks of 600 and 900 units
// make a movie of 900.
std::uint64_t CpfQtMovie::GetMovieDuration() const {
    std::uint64_t duration = 0;
    for (const Track& track : m_tracks)
        duration = std::max(duration, GetTrackDuration(track.id));
    return duration;
}

int CpfQtMovie::GetSampleCount(std::uint32_t trackId) const {
    const Track* track = FindTrack(trackId);
    return track != nullptr ? static_cast<int>(track->samples.size()) : 0;
}

// Writes one track with its header, media description and sample tables. dataStart is the file
// position of the first sample byte, and track.chunkOffset must have been set by WriteFile before.
// The number of bytes written must not depend on dataStart, because the first of the two builds
// passes 0 for it.
void CpfQtMovie::BuildTrackAtom(CpfQtAtomBuffer& out, const Track& track, std::uint64_t dataStart,
                                bool wideOffsets) const {
    // Fits in 32 bits, because BuildMovieAtom has turned down longer movies before it comes here.
    const auto duration = static_cast<std::uint32_t>(GetTrackDuration(track.id));
    const std::size_t trak = out.BeginAtom("trak");

    const std::size_t tkhd = out.BeginAtom("tkhd");
    out.Put32(track.enabled ? 0xF : 0xE); // version 0; enabled, in movie, preview and poster
    out.Put32(m_creationTime);
    out.Put32(m_creationTime);
    out.Put32(track.id);
    out.Put32(0);
    out.Put32(duration); // movie and media share one time scale
    out.PutZeros(8);
    out.Put16(0); // layer
    out.Put16(0); // alternate group
    out.Put16(track.volume);
    out.Put16(0);
    PutMatrix(out);
    out.PutFixed32(track.width);
    out.PutFixed32(track.height);
    out.EndAtom(tkhd);

    if (!track.references.empty()) {
        const std::size_t tref = out.BeginAtom("tref");
        for (const auto& [type, target] : track.references) {
            const std::size_t reference = out.BeginAtom(type);
            out.Put32(target);
            out.EndAtom(reference);
        }
        out.EndAtom(tref);
    }

    const std::size_t mdia = out.BeginAtom("mdia");
    const std::size_t mdhd = out.BeginAtom("mdhd");
    out.Put32(0);
    out.Put32(m_creationTime);
    out.Put32(m_creationTime);
    out.Put32(static_cast<std::uint32_t>(m_timeScale));
    out.Put32(duration);
    out.Put16(0); // language
    out.Put16(0); // quality
    out.EndAtom(mdhd);
    PutHandler(out, "mhlr", track.mediaType, HandlerName(track.mediaType));

    const std::size_t minf = out.BeginAtom("minf");
    // Video tracks get a video media header; the others get the generic one.
    if (track.mediaType == Four::FourCC("vide")) {
        const std::size_t vmhd = out.BeginAtom("vmhd");
        out.Put32(1);    // version 0, flags 1
        out.Put16(0x40); // graphics mode: dither copy
        out.PutZeros(6); // op colour
        out.EndAtom(vmhd);
    } else {
        const std::size_t gmhd = out.BeginAtom("gmhd");
        const std::size_t gmin = out.BeginAtom("gmin");
        out.Put32(0);
        out.Put16(0x40);
        out.Put16(0x8000);
        out.Put16(0x8000);
        out.Put16(0x8000);
        out.Put16(0); // balance
        out.Put16(0);
        out.EndAtom(gmin);
        out.EndAtom(gmhd);
    }
    PutHandler(out, "dhlr", Four::FourCC("alis"), "Alias Data Handler");
    const std::size_t dinf = out.BeginAtom("dinf");
    const std::size_t dref = out.BeginAtom("dref");
    out.Put32(0);
    out.Put32(1);
    const std::size_t alis = out.BeginAtom("alis");
    out.Put32(1); // the data is in this file
    out.EndAtom(alis);
    out.EndAtom(dref);
    out.EndAtom(dinf);

    const std::size_t stbl = out.BeginAtom("stbl");
    const std::size_t stsd = out.BeginAtom("stsd");
    out.Put32(0);
    // Without a description the table is written with no entries.
    out.Put32(track.description.empty() ? 0 : 1);
    out.PutBytes(track.description);
    out.EndAtom(stsd);

    // Time to sample: runs of equal durations.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    // Durations 20, 20, 20, 40 become the runs (3, 20) and (1, 40).
    for (const Sample& sample : track.samples) {
        if (!runs.empty() && runs.back().second == sample.duration)
            ++runs.back().first;
        else
            runs.emplace_back(1, sample.duration);
    }
    const std::size_t stts = out.BeginAtom("stts");
    out.Put32(0);
    out.Put32(static_cast<std::uint32_t>(runs.size()));
    for (const auto& [count, delta] : runs) {
        out.Put32(count);
        out.Put32(delta);
    }
    out.EndAtom(stts);

    // Every sample of a track in one chunk.
    const std::size_t stsc = out.BeginAtom("stsc");
    out.Put32(0);
    out.Put32(track.samples.empty() ? 0 : 1);
    // The single entry says: from chunk 1 on, every chunk holds this many samples, and they use
    // description 1.
    if (!track.samples.empty()) {
        out.Put32(1);
        out.Put32(static_cast<std::uint32_t>(track.samples.size()));
        out.Put32(1);
    }
    out.EndAtom(stsc);

    const std::size_t stsz = out.BeginAtom("stsz");
    out.Put32(0);
    out.Put32(0); // sizes listed one by one
    out.Put32(static_cast<std::uint32_t>(track.samples.size()));
    for (const Sample& sample : track.samples)
        out.Put32(sample.size);
    out.EndAtom(stsz);

    const std::size_t stco = out.BeginAtom(wideOffsets ? "co64" : "stco");
    out.Put32(0);
    out.Put32(track.samples.empty() ? 0 : 1);
    if (!track.samples.empty()) {
        // With the data starting at 1000 and a first track of 300 bytes, the second track's chunk
        // lies at 1300. A reader finds the later samples of a chunk by adding up the sizes listed
        // above.
        const std::uint64_t offset = dataStart + track.chunkOffset;
        if (wideOffsets)
            out.Put64(offset);
        else
            out.Put32(static_cast<std::uint32_t>(offset));
    }
    out.EndAtom(stco);
    out.EndAtom(stbl);
    out.EndAtom(minf);
    out.EndAtom(mdia);
    out.EndAtom(trak);
}

// Returns false before writing anything when the duration does not fit its 32-bit field, and also
// when the finished atom is too large for its size field.
bool CpfQtMovie::BuildMovieAtom(CpfQtAtomBuffer& out, std::uint64_t dataStart, bool wideOffsets) const {
    const std::uint64_t duration = GetMovieDuration();
    if (duration > kMaxU32)
        return false;
    const std::size_t moov = out.BeginAtom("moov");
    const std::size_t mvhd = out.BeginAtom("mvhd");
    out.Put32(0);
    out.Put32(m_creationTime);
    out.Put32(m_creationTime);
    out.Put32(static_cast<std::uint32_t>(m_timeScale));
    out.Put32(static_cast<std::uint32_t>(duration));
    out.PutFixed32(1.0); // rate
    out.PutFixed16(1.0); // volume
    out.PutZeros(10);
    PutMatrix(out);
    out.PutZeros(24); // preview, poster, selection and current times
    // The next free track id: with two tracks this is 3.
    out.Put32(static_cast<std::uint32_t>(m_tracks.size() + 1));
    out.EndAtom(mvhd);
    for (const Track& track : m_tracks)
        BuildTrackAtom(out, track, dataStart, wideOffsets);
    if (!m_userData.empty()) {
        const std::size_t udta = out.BeginAtom("udta");
        for (const auto& [type, data] : m_userData) {
            const std::size_t item = out.BeginAtom(type);
            out.PutBytes(data);
            out.EndAtom(item);
        }
        out.EndAtom(udta);
    }
    return out.EndAtom(moov);
}

// Puts out the header, then the samples track by track in the order they were added. WriteFile
// computed the chunk offsets by the same walk, so any change of order here must be made there too.
int CpfQtMovie::WriteContents(std::FILE* file, const std::vector<std::uint8_t>& header,
                              std::uint64_t dataSize) const {
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size())
        return errno == ENOSPC ? pf::kQtDiskFullErr : pf::kQtIOErr;
    std::uint64_t written = 0;
    // Spooled samples are copied in pieces of 64 KiB, so a large one is never held in memory
    // whole.
    std::vector<std::uint8_t> block(1 << 16);
    for (const Track& track : m_tracks) {
        for (const Sample& sample : track.samples) {
            if (!sample.spooled) {
                if (std::fwrite(sample.bytes.data(), 1, sample.bytes.size(), file) != sample.bytes.size())
                    return errno == ENOSPC ? pf::kQtDiskFullErr : pf::kQtIOErr;
            } else {
                if (m_spool == nullptr ||
                    std::fseek(m_spool, static_cast<long>(sample.spoolOffset), SEEK_SET) != 0)
                    return pf::kQtIOErr;
                std::uint64_t left = sample.size;
                while (left > 0) {
                    const std::size_t part =
                        static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
                    if (std::fread(block.data(), 1, part, m_spool) != part)
                        return pf::kQtIOErr;
                    if (std::fwrite(block.data(), 1, part, file) != part)
                        return errno == ENOSPC ? pf::kQtDiskFullErr : pf::kQtIOErr;
                    left -= part;
                }
            }
            written += sample.size;
        }
    }
    // The bytes written must match the size already stored in the data atom's header.
    return written == dataSize ? pf::kQtNoErr : pf::kQtIOErr;
}

// Can be called again after more samples are added, since the layout is worked out anew each time.
// The target is not touched until the final rename, so after an error an existing file is still as
// it was.
int CpfQtMovie::WriteFile(const std::string& path) const {
    if (path.empty() || path.back() == '/')
        return pf::kQtParamErr;

    // Chunk positions inside the movie data, one chunk per track.
    std::uint64_t dataSize = 0;
    for (const Track& track : m_tracks) {
        // Tracks of 500 and 200 bytes get the offsets 0 and 500, and dataSize ends at 700.
        track.chunkOffset = dataSize;
        for (const Sample& sample : track.samples)
            dataSize += sample.size;
    }

    // The movie atom's size does not depend on the offsets it holds: sized
    // once, then built with the real start of the data.
    CpfQtAtomBuffer sizing;
    // Offsets turn 64-bit already at half the 32-bit range, because they also include the movie
    // atom in front of the data, whose size is not known yet. Both builds must use the same
    // choice: a wide offset takes four bytes more per track.
    const bool wide = dataSize > kMaxU32 / 2;
    if (!BuildMovieAtom(sizing, 0, wide))
        return pf::kQtParamErr;
    // The 32-bit size field counts its own 8-byte header. When the total no longer fits, the
    // longer header with a 64-bit size is used, which also moves the start of the data.
    const std::uint64_t mdatHeader = dataSize + 8 > kMaxU32 ? 16 : 8;
    const std::uint64_t dataStart = sizing.GetSize() + mdatHeader;
    CpfQtAtomBuffer header;
    BuildMovieAtom(header, dataStart, wide);
    if (mdatHeader == 16) {
        // A size of 1 tells the reader that the real size follows the type as 64 bits.
        header.Put32(1);
        header.PutFourCC("mdat");
        header.Put64(dataSize + 16);
    } else {
        header.Put32(static_cast<std::uint32_t>(dataSize + 8));
        header.PutFourCC("mdat");
    }

    std::string temporary;
    if (!pf::GetTempFileName(FolderOf(path), ".tfmovie", temporary))
        return pf::kQtIOErr;
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        std::remove(temporary.c_str());
        return pf::kQtIOErr;
    }
    // From here on error keeps the first failure and the later steps are skipped, except for
    // closing the file and removing the temporary.
    int error = WriteContents(file, header.GetBytes(), dataSize);
    if (error == pf::kQtNoErr && std::fflush(file) != 0)
        error = errno == ENOSPC ? pf::kQtDiskFullErr : pf::kQtIOErr;
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (error == pf::kQtNoErr && ::fsync(::fileno(file)) != 0)
        error = pf::kQtIOErr;
    if (error == pf::kQtNoErr) {
        // A replaced file keeps its mode; a new one gets the usual one.
        struct stat existing {};
        const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode();
        ::fchmod(::fileno(file), mode);
    }
    // Closes the file after a failure too, and counts a failing close as an error, since a late
    // write error can still surface here.
    if (std::fclose(file) != 0 && error == pf::kQtNoErr)
        error = pf::kQtIOErr;
    // Replaces an existing target in one step, so other programs see either the old file or the
    // complete new one.
    if (error == pf::kQtNoErr && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = pf::kQtIOErr;
    if (error != pf::kQtNoErr)
        std::remove(temporary.c_str());
    return error;
}
