/*
 * Collects rendered frames in one video track and wraps that track in the QTVR structure when the
 * movie is finished. Each frame passes from ReadFrame, which yields packed RGB at the movie's
 * size, through the codec and into the movie's scratch file. The open movie in m_movie marks the
 * phase: BeginMovie sets it, AddFrame and Finish refuse to work without it, and a successful
 * Finish clears it. The Make functions each serialize one block of QTVR data, and AddVRStructure
 * places these blocks in two further tracks just before the file is written.
 */
#include "app/movie/CqtObjectMovieWriter.h"

#include "image/model/CqvColor.h"
#include "image/model/CqvImage.h"
#include "image/files/CqvImageLoader.h"
#include "image/model/CqvImageT.h"
#include "image/model/qvConvert.h"
#include "platform/movie/CpfQtAtomBuffer.h"
#include "platform/movie/CpfQtAtomContainer.h"
#include "platform/movie/CpfQtMovie.h"
#include "platform/movie/pfQtCodecs.h"
#include "platform/movie/pfQtErrors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <new>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Atoms = CpfQtAtomBuffer;

constexpr unsigned kRgb8Mode = 2; // ConvertImage: 8-bit RGB

// The image drawn into a frame of the movie's size, as packed RGB rows.
int ReadFrame(const std::string& path, int width, int height, std::vector<std::uint8_t>& rgb) {
    // The file is examined before the loader sees it, so that a missing file, a failed lookup and
    // a path that is no regular file (a folder, say) give different error codes.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? pf::kQtFileNotFoundErr : pf::kQtIOErr;
    if (!S_ISREG(info.st_mode))
        return pf::kQtBadDataErr;
    CqvImageLoader loader;
    std::unique_ptr<CqvImage> image(loader.Load(CqvString(path)));
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return pf::kQtBadDataErr;
    if (image->GetWidth() != width || image->GetHeight() != height) {
        std::unique_ptr<CqvImage> scaled(image->Scale(width, height, nullptr));
        if (!scaled)
            return pf::kQtMemFullErr;
        image = std::move(scaled);
    }
    // ConvertImage takes the address of the pointer and may put another image there. Ownership is
    // therefore given up before the call and taken back afterwards, also when the conversion
    // fails.
    CqvImage* converted = image.release();
    const bool ok = ConvertImage(&converted, kRgb8Mode);
    image.reset(converted);
    // The cast proves that the pixels really are CqvColor, and the size is compared once more
    // because the loops below index rows and columns by the movie's size, not the image's.
    auto* colour = dynamic_cast<CqvImageT<CqvColor>*>(image.get());
    if (!ok || colour == nullptr || colour->GetWidth() != width || colour->GetHeight() != height)
        return pf::kQtBadDataErr;
    // Each factor is widened before multiplying: 65535 x 65535 x 3 is 12884508675, far beyond a
    // 32-bit int. An allocation that fails here is caught in AddFrame.
    rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        const CqvColor* row = (*colour)[y];
        for (int x = 0; x < width; ++x) {
            *out++ = row[x].red;
            *out++ = row[x].green;
            *out++ = row[x].blue;
        }
    }
    return pf::kQtNoErr;
}

// Keeps the trailing slash, so a file name can be appended directly: "/a/b.mov" gives "/a/", and a
// bare "b.mov" gives "./".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// QuickTime VR version 2.0.
void PutVersion(Atoms& out) {
    out.Put16(2);
    out.Put16(0);
}

} // namespace

void StartQuickTime() {}

void StopQuickTime() {}

int ToCodecQuality(int index) {
    static constexpr int kQualities[6] = {0, 256, 512, 768, 1023, 1024};
    return index >= 0 && index <= 5 ? kQualities[index] : 512;
}

// Height comes before width here, and both are plain ints, so swapped arguments compile without
// complaint. Nothing is checked yet: BeginMovie tests the path, size, codec and time scale, and
// Finish tests the grid.
CqtObjectMovieWriter::CqtObjectMovieWriter(const CqvString& outputPath, int columns, int rows, int height,
                                           int width, int codecQuality, std::uint32_t codecType,
                                           std::uint32_t codecComponent, int movieType,
                                           std::uint32_t animationSettings, std::uint32_t controlSettings,
                                           int timeScale, int formatVersion, float startPan, float endPan,
                                           float startTilt, float endTilt, float framesPerView)
    : m_movieType(movieType), m_columns(columns), m_rows(rows), m_outputPath(outputPath.ToCharString()),
      m_startPan(startPan), m_endPan(endPan), m_startTilt(startTilt), m_endTilt(endTilt),
      m_framesPerView(framesPerView), m_formatVersion(formatVersion), m_animationSettings(animationSettings),
      m_controlSettings(controlSettings), m_timeScale(timeScale), m_width(width), m_height(height),
      m_codecQuality(codecQuality), m_codecType(codecType), m_codecComponent(codecComponent) {}

CqtObjectMovieWriter::~CqtObjectMovieWriter() {
    DisposeMovies();
}

int CqtObjectMovieWriter::BeginMovie() {
    if (m_movie)
        return pf::kQtParamErr;
    // The upper limit of 65535 is the largest value that the 16-bit width and height fields of a
    // QuickTime image description can hold.
    if (m_width <= 0 || m_height <= 0 || m_width > 65535 || m_height > 65535 || m_timeScale <= 0 ||
        pf::FindQtCodec(m_codecType) == nullptr || m_outputPath.empty())
        return pf::kQtParamErr;
    // The time scale is fixed from here on; a later SetTimeScale does not reach this movie.
    auto movie = std::make_unique<CpfQtMovie>(m_timeScale);
    const int error = movie->OpenSpool(FolderOf(m_outputPath), ".tfframes");
    if (error != pf::kQtNoErr)
        return error;
    m_videoTrack = movie->NewTrack(Atoms::FourCC("vide"), m_width, m_height, 0);
    // The codec type and quality are written into the description here and read again for every
    // frame, so they must not change between this call and the last AddFrame.
    movie->SetSampleDescription(m_videoTrack,
                                pf::QtImageDescription(m_codecType, m_codecQuality, m_width, m_height));
    // The member is set only once the scratch file is open, so a failed begin leaves the writer
    // free to try again.
    m_movie = std::move(movie);
    m_frameCount = 0;
    m_ended = false;
    return pf::kQtNoErr;
}

int CqtObjectMovieWriter::AddFrame(const CqvString& path) {
    if (!m_movie || m_ended)
        return pf::kQtParamErr;
    const std::string file(path.ToCharString());
    std::vector<std::uint8_t> sample;
    try {
        std::vector<std::uint8_t> rgb;
        int error = ReadFrame(file, m_width, m_height, rgb);
        if (error != pf::kQtNoErr)
            return error;
        error = pf::QtCompressImage(m_codecType, m_codecQuality, m_width, m_height, rgb, sample);
        if (error != pf::kQtNoErr)
            return error;
    } catch (const std::bad_alloc&) {
        // A frame too large for memory is refused like an unreadable one.
        return pf::kQtMemFullErr;
    }
    // A frame lasts one unit of the time scale: a scale of 25 plays 25 frames a second.
    const int error = m_movie->AddSample(m_videoTrack, sample, 1, true);
    if (error != pf::kQtNoErr)
        return error;
    // The frame is counted before its file is deleted. When only the deletion fails, the caller
    // gets an error although the frame is already part of the movie.
    ++m_frameCount;
    return std::remove(file.c_str()) == 0 ? pf::kQtNoErr : pf::kQtIOErr;
}

int CqtObjectMovieWriter::EndMovie() {
    if (!m_movie)
        return pf::kQtParamErr;
    // Only closes the series to further frames; the movie stays open for Finish, which sets the
    // same flag itself.
    m_ended = true;
    return pf::kQtNoErr;
}

// The grid has to be filled exactly: 12 columns and 3 rows need 36 frames. The product is formed
// in 64 bits so that large settings cannot overflow it.
int CqtObjectMovieWriter::Finish() {
    if (!m_movie)
        return pf::kQtParamErr;
    // A frame missing from the grid would shift every later view.
    if (m_columns <= 0 || m_rows <= 0 || static_cast<long long>(m_columns) * m_rows != m_frameCount)
        return pf::kQtParamErr;
    m_ended = true;
    // A single track means that the QTVR tracks are still to be added. If an earlier Finish failed
    // while writing, they are already there and must not be added twice.
    if (m_movie->GetTrackCount() == 1)
        AddVRStructure();
    // On failure the movie is kept, so Finish can be called again.
    const int error = m_movie->WriteFile(m_outputPath);
    if (error != pf::kQtNoErr)
        return error;
    DisposeMovies();
    return pf::kQtNoErr;
}

void CqtObjectMovieWriter::DisposeMovies() {
    // The frame count and the ended flag keep their values until the next BeginMovie, so
    // GetFrameCount still answers after a successful Finish.
    m_movie.reset();
    m_videoTrack = 0;
}

void CqtObjectMovieWriter::AddVRStructure() {
    CpfQtMovie& movie = *m_movie;
    // The QTVR and object tracks hold one sample each, which has to span the whole video: 36
    // frames of one unit make a duration of 36. The value is capped because a sample duration has
    // 32 bits.
    const std::uint64_t duration = movie.GetTrackDuration(m_videoTrack);
    const auto sampleDuration = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(duration, std::numeric_limits<std::uint32_t>::max()));

    // The QTVR track: the VR world in its sample description, the node
    // information as its one sample.
    const std::uint32_t vrTrack = movie.NewTrack(Atoms::FourCC("qtvr"), m_width, m_height, 0x100);
    const std::vector<std::uint8_t> world = MakeVRWorld();
    Atoms description;
    // The size counts the fields written here as well as the world: 4 + 4 + 4 + 2 + 2 = 16 bytes.
    description.Put32(static_cast<std::uint32_t>(world.size() + 16));
    description.PutFourCC("qtvr");
    description.Put32(0);
    description.Put16(0);
    description.Put16(1); // data reference index
    description.PutBytes(world);
    movie.SetSampleDescription(vrTrack, description.TakeBytes());
    movie.AddSample(vrTrack, MakeNodeInformation(), sampleDuration, false);

    // The object track: the object information as its one sample.
    const std::uint32_t objectTrack = movie.NewTrack(Atoms::FourCC("obje"), m_width, m_height, 0);
    Atoms objectDescription;
    objectDescription.Put32(16);
    objectDescription.PutFourCC("obje");
    objectDescription.Put32(0);
    objectDescription.Put16(0);
    objectDescription.Put16(1);
    movie.SetSampleDescription(objectTrack, objectDescription.TakeBytes());
    movie.AddSample(objectTrack, MakeObjectInformation(), sampleDuration, false);

    // The references form a chain from the QTVR track to the object track and from there to the
    // video with the views. They need the ids of both tracks, so they come last.
    movie.AddTrackReference(vrTrack, objectTrack, Atoms::FourCC("obje"));
    movie.AddTrackReference(objectTrack, m_videoTrack, Atoms::FourCC("imgt"));

    Atoms controller;
    controller.PutFourCC("qtvr");
    movie.SetUserData(Atoms::FourCC("ctyp"), controller.TakeBytes());
}

// Builds a tree with three branches under the root: the world header, the imaging settings with
// one entry per mode, and the node list with the movie's single node. The default node id in the
// header, the id of the 'vrni' atom and the node id in MakeNodeInformation are all 1 and have to
// agree.
std::vector<std::uint8_t> CqtObjectMovieWriter::MakeVRWorld() const {
    CpfQtAtomContainer container;
    CpfQtAtomContainer::Atom& root = container.GetRoot();

    Atoms header;
    PutVersion(header);
    header.Put32(0); // name atom id
    header.Put32(1); // default node id
    header.Put32(0); // VR world flags
    header.Put32(0);
    header.Put32(0);
    CpfQtAtomContainer::AddChild(root, Atoms::FourCC("vrsc"), 1, header.TakeBytes());

    CpfQtAtomContainer::Atom& imaging = CpfQtAtomContainer::AddChild(root, Atoms::FourCC("imgp"), 1);
    // Motion imaging first, then static.
    const struct {
        std::uint32_t mode;
        int quality;
        std::uint32_t directDraw;
    } modes[2] = {{2, m_motionQuality, 1}, {1, m_staticQuality, 0}};
    std::uint32_t id = 1;
    for (const auto& mode : modes) {
        Atoms impn;
        PutVersion(impn);
        impn.Put32(mode.mode);
        // The value is 1 + 2 + 4, one bit for each of the three fields that follow.
        impn.Put32(7); // valid flags: correction, quality, direct draw
        impn.Put32(2); // correction
        impn.Put32(static_cast<std::uint32_t>(mode.quality));
        impn.Put32(mode.directDraw);
        impn.PutZeros(6 * 4); // imaging properties
        impn.Put32(0);
        impn.Put32(0);
        // The two entries share a type, so they need different ids, here 1 and 2.
        CpfQtAtomContainer::AddChild(imaging, Atoms::FourCC("impn"), id++, impn.TakeBytes());
    }

    CpfQtAtomContainer::Atom& nodes = CpfQtAtomContainer::AddChild(root, Atoms::FourCC("vrnp"), 1);
    CpfQtAtomContainer::Atom& node = CpfQtAtomContainer::AddChild(nodes, Atoms::FourCC("vrni"), 1);
    Atoms location;
    PutVersion(location);
    location.PutFourCC("obje");
    location.Put32(0); // location flags
    location.Put32(0); // location data
    location.Put32(0);
    location.Put32(0);
    CpfQtAtomContainer::AddChild(node, Atoms::FourCC("nloc"), 1, location.TakeBytes());
    return container.Serialize();
}

std::vector<std::uint8_t> CqtObjectMovieWriter::MakeNodeInformation() const {
    CpfQtAtomContainer container;
    Atoms header;
    PutVersion(header);
    // The node type has to match the one in the node's location atom in MakeVRWorld.
    header.PutFourCC("obje");
    header.Put32(1); // node id
    header.Put32(0); // name atom id
    header.Put32(0); // comment atom id
    header.Put32(0);
    header.Put32(0);
    CpfQtAtomContainer::AddChild(container.GetRoot(), Atoms::FourCC("ndhd"), 1, header.TakeBytes());
    return container.Serialize();
}

std::vector<std::uint8_t> CqtObjectMovieWriter::MakeObjectInformation() const {
    Atoms obji;
    PutVersion(obji);
    // The record carries no field names, so a reader finds each value by its position: a Put
    // added, removed or moved shifts everything after it.
    obji.Put16(static_cast<std::uint16_t>(m_movieType));
    obji.Put16(1); // view state count
    obji.Put16(1); // default view state
    obji.Put16(1); // mouse-down view state
    obji.Put32(1); // view duration: one frame
    obji.Put32(static_cast<std::uint32_t>(m_columns));
    obji.Put32(static_cast<std::uint32_t>(m_rows));
    // The default view is the middle of each range: pans from -180 to 180 open at 0, and tilts
    // from 90 to -90 also at 0.
    const float values[14] = {180.0f,
                              m_startPan,
                              m_endPan,
                              (m_startPan + m_endPan) / 2.0f,
                              m_startTilt,
                              m_endTilt,
                              (m_startTilt + m_endTilt) / 2.0f,
                              8.0f,   // minimum field of view
                              180.0f, // field of view
                              180.0f, // default field of view
                              0.0f,   // default view centre
                              0.0f,
                              1.0f, // view rate
                              1.0f};
    for (float value : values)
        obji.PutFloat32(value);
    obji.Put32(m_animationSettings);
    obji.Put32(m_controlSettings);
    CpfQtAtomContainer container;
    CpfQtAtomContainer::AddChild(container.GetRoot(), Atoms::FourCC("obji"), 1, obji.TakeBytes());
    return container.Serialize();
}
