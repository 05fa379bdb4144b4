// What the movie writer's tests share: frame images written as files, the
// outside readers (FFmpeg's ffprobe and ffmpeg programs, libquicktime) run on
// a written movie, and a walker over the movie's atoms.
#pragma once

#include "../../kernel/tests/MainKernelSupport.h"

#include "foundation/text/CqvString.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvJPGSaver.h"
#include "image/files/CqvPNGSaver.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace movietest {

using mktest::TempFolder;

struct Rgb {
    int r, g, b;
};

// An image whose pixel (x, y) has the colour the function gives.
inline bool WriteFrame(const std::string& path, int width, int height, bool jpeg,
                       const std::function<Rgb(int, int)>& colour) {
    CqvImageT<CqvColor> image(width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            image[y][x] = CqvColor(static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                                   static_cast<unsigned char>(c.b));
        }
    if (jpeg) {
        CqvJPGSaver saver;
        saver.m_quality = 95;
        return saver.Save(image, CqvString(path));
    }
    CqvPNGSaver saver;
    return saver.Save(image, CqvString(path));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The standard output of a command (paths are single-quoted by the callers
// and come from the tests' own temporary folders).
inline std::string RunCommand(const std::string& command) {
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    ::pclose(pipe);
    return output;
}

// One line per stream: "codec_type,width,height,nb_frames", as ffprobe prints them.
inline std::vector<std::string> ProbeStreams(const std::string& movie) {
    const std::string text =
        RunCommand("ffprobe -v error -show_entries stream=codec_type,width,height,nb_frames "
                   "-of csv=p=0 '" +
                   movie + "' 2>/dev/null");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ','))
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Every frame of the movie's video track decoded by ffmpeg to packed RGB.
inline std::string DecodeFrames(const std::string& movie) {
    return RunCommand("ffmpeg -v error -i '" + movie +
                      "' -map 0:v:0 -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
}

// What libquicktime (a reader of QuickTime movies with QuickTime VR support,
// loaded at run time) reads of an object movie.
struct QtvrView {
    bool opened = false;
    int kind = 0; // 3: object movie
    int columns = 0;
    int rows = 0;
    float panMin = 0, panMax = 0, panDefault = 0;
    float tiltMin = 0, tiltMax = 0, tiltDefault = 0;
    int movieType = 0;
};

inline std::optional<QtvrView> ReadWithLibQuicktime(const std::string& movie) {
    void* library = ::dlopen("libquicktime.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return std::nullopt;
    using Open = void* (*)(const char*, int, int);
    using Close = int (*)(void*);
    using GetInt = int (*)(void*);
    using GetRange = void (*)(void*, float*, float*, float*);
    auto open = reinterpret_cast<Open>(::dlsym(library, "quicktime_open"));
    auto close = reinterpret_cast<Close>(::dlsym(library, "quicktime_close"));
    auto isQtvr = reinterpret_cast<GetInt>(::dlsym(library, "lqt_is_qtvr"));
    auto columns = reinterpret_cast<GetInt>(::dlsym(library, "lqt_qtvr_get_columns"));
    auto rows = reinterpret_cast<GetInt>(::dlsym(library, "lqt_qtvr_get_rows"));
    auto movieType = reinterpret_cast<GetInt>(::dlsym(library, "lqt_qtvr_get_movietype"));
    auto pan = reinterpret_cast<GetRange>(::dlsym(library, "lqt_qtvr_get_pan"));
    auto tilt = reinterpret_cast<GetRange>(::dlsym(library, "lqt_qtvr_get_tilt"));
    QtvrView view;
    if (open && close && isQtvr && columns && rows && movieType && pan && tilt) {
        if (void* file = open(movie.c_str(), 1, 0)) {
            view.opened = true;
            view.kind = isQtvr(file);
            view.columns = columns(file);
            view.rows = rows(file);
            view.movieType = movieType(file);
            // libquicktime hands an object movie's default angle back in
            // the maximum's place, so the default is asked for alone there.
            float unused = 0;
            pan(file, &view.panMin, &view.panMax, nullptr);
            pan(file, nullptr, &view.panDefault, &unused);
            tilt(file, &view.tiltMin, &view.tiltMax, nullptr);
            tilt(file, nullptr, &view.tiltDefault, &unused);
            close(file);
        }
    }
    ::dlclose(library);
    return view;
}

// A walker over QuickTime atoms: each atom's size must fit its parent exactly.
struct Atom {
    std::uint32_t type = 0;
    std::size_t offset = 0; // of the header
    std::size_t size = 0;   // header included
    std::size_t headerSize = 8;
    std::vector<Atom> children;

    const std::uint8_t* Data(const std::vector<std::uint8_t>& file) const {
        return file.data() + offset + headerSize;
    }
    std::size_t DataSize() const { return size - headerSize; }
};

inline std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
inline std::uint16_t Be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline float BeFloat(const std::uint8_t* p) {
    const std::uint32_t bits = Be32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
constexpr std::uint32_t Code(const char (&text)[5]) {
    return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16) |
           (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

// Classic atoms that hold only atoms.
inline bool IsContainer(std::uint32_t type) {
    for (std::uint32_t container : {Code("moov"), Code("trak"), Code("mdia"), Code("minf"), Code("dinf"),
                                    Code("stbl"), Code("udta"), Code("tref"), Code("gmhd"), Code("edts")})
        if (type == container)
            return true;
    return false;
}

// Parses the atoms of [begin, end); false when a size is broken.
inline bool WalkAtoms(const std::vector<std::uint8_t>& file, std::size_t begin, std::size_t end,
                      std::vector<Atom>& atoms) {
    std::size_t at = begin;
    while (at < end) {
        if (end - at < 8)
            return false;
        Atom atom;
        atom.offset = at;
        atom.size = Be32(&file[at]);
        atom.type = Be32(&file[at + 4]);
        if (atom.size < 8 || atom.size > end - at)
            return false;
        if (IsContainer(atom.type) && !WalkAtoms(file, at + 8, at + atom.size, atom.children))
            return false;
        atoms.push_back(std::move(atom));
        at += atoms.back().size;
    }
    return at == end;
}

inline const Atom* Child(const Atom& parent, std::uint32_t type, int index = 0) {
    for (const Atom& child : parent.children)
        if (child.type == type && index-- == 0)
            return &child;
    return nullptr;
}

// A QT atom of an atom container: type, id, data, children.
struct QtAtom {
    std::uint32_t type = 0;
    std::uint32_t id = 0;
    std::vector<std::uint8_t> data;
    std::vector<QtAtom> children;
};

// Parses one QT atom at p of at most length bytes; false when its sizes or
// child count do not add up.
inline bool ParseQtAtom(const std::uint8_t* p, std::size_t length, QtAtom& atom, std::size_t& used) {
    if (length < 20)
        return false;
    const std::uint32_t size = Be32(p);
    if (size < 20 || size > length)
        return false;
    atom.type = Be32(p + 4);
    atom.id = Be32(p + 8);
    const int childCount = Be16(p + 14);
    std::size_t at = 20;
    for (int i = 0; i < childCount; ++i) {
        QtAtom child;
        std::size_t childSize = 0;
        if (!ParseQtAtom(p + at, size - at, child, childSize))
            return false;
        atom.children.push_back(std::move(child));
        at += childSize;
    }
    if (childCount == 0)
        atom.data.assign(p + 20, p + size);
    else if (at != size)
        return false;
    used = size;
    return true;
}

// A whole atom container: 12-byte header and the root 'sean'.
inline bool ParseAtomContainer(const std::uint8_t* p, std::size_t length, QtAtom& root) {
    if (length < 12)
        return false;
    for (int i = 0; i < 12; ++i)
        if (p[i] != 0)
            return false;
    std::size_t used = 0;
    return ParseQtAtom(p + 12, length - 12, root, used) && used == length - 12 && root.type == Code("sean");
}

} // namespace movietest
