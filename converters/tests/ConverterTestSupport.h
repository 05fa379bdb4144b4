// Helpers of the converter tests: running the real programs (argument vector,
// no shell), scratch folders, and small readers of the files they write.
#pragma once

#include "foundation/geometry/CqvVect3.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace cvtest {

using P3 = CqvVect3<double>;

// TF_TEST_DATA_DIR is a macro this header doesn't define, so the build has to supply it as a
// string literal; the same holds for TF_PROGRAM_DIR below.
inline std::string DataPath(const std::string& name) {
    return std::string(TF_TEST_DATA_DIR) + "/" + name;
}

inline std::string ProgramPath(const std::string& program) {
    return std::string(TF_PROGRAM_DIR) + "/" + program;
}

// Runs the program with the arguments; answers its exit code as the signed
// value the program returned (255 is -1), or -1000 when it did not end normally.
inline int RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    // path has to outlive the spawn, because argv holds a bare pointer into it.
    const std::string path = ProgramPath(program);
    std::vector<char*> argv;
    // argv[0] is the program path by convention, and the real arguments follow. posix_spawn takes
    // char* const[] and leaves the strings alone, so the const_cast is there for the signature
    // alone.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    // The null pointer ends the vector; without it posix_spawn would read past the last argument.
    argv.push_back(nullptr);
    pid_t pid;
    // posix_spawn reports an error by its return value. A failed start gives -2000, which lies
    // outside the -128..127 range of a real exit code, as -1000 does.
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -2000;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1000;
    // WEXITSTATUS gives 0 to 255; the cast folds the upper half to negatives, so 253 becomes -3,
    // the code the DWG refusal test expects.
    return static_cast<signed char>(WEXITSTATUS(status));
}

// Runs the executable at path (argument vector, no shell): its exit code and
// what it wrote to its error stream.
inline int RunExecutable(const std::string& path, const std::vector<std::string>& arguments,
                         std::string& errors) {
    // mkstemp replaces the X's in place, so the name must be a writable array and not a pointer to
    // a literal.
    char name[] = "/tmp/tfconv-err-XXXXXX";
    // The error stream goes to a file and not to a pipe: the child is waited for before anything
    // is read, and a full pipe would then block both sides. The name is unlinked at once, and the
    // open descriptor keeps the content alive until close, so no file stays behind on any path.
    const int fd = ::mkstemp(name);
    if (fd < 0)
        return -3000;
    ::unlink(name);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only descriptor 2 is redirected, in the child; its standard output still goes where the
    // test's own output goes.
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    int code = -2000;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        code = waitpid(pid, &status, 0) == pid && WIFEXITED(status)
                   ? static_cast<signed char>(WEXITSTATUS(status))
                   : -1000;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The caller's string is emptied first, so a reused one doesn't carry over messages from an
    // earlier run. The child wrote through a duplicate of fd, which shares its file offset, hence
    // the seek back to the start before reading.
    errors.clear();
    ::lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        errors.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return code;
}

// As RunProgram, and what the program wrote to its error stream.
inline int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      std::string& errors) {
    return RunExecutable(ProgramPath(program), arguments, errors);
}

// A fresh folder under the temporary folder, removed with its content.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp fills in the X's inside pattern itself, so m_path takes the final name only
        // after the call has succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "tfconv-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // Entries can't be deleted from a folder without write permission, so the owner's rights
        // are restored before remove_all. Both calls take an error_code, because an exception
        // thrown out of a destructor would end the test program.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Reads the bytes unchanged, without line end conversion. A file that can't be opened gives an
// empty string, so callers must check the content and not wait for an error.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Splits at any run of white space and drops leading blanks; a blank line gives an empty vector,
// which callers test before they look at words[0].
inline std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// A final newline adds no empty last line, which ReadStl relies on when it compares the last line
// with "endsolid".
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The sum of the three coordinate differences is never less than the straight distance, so a
// result below a tolerance bounds both the distance and each coordinate.
inline double Near(const P3& a, const P3& b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

// Sums one term per edge, the modulo joining the last point to the first. For the square (0,0),
// (1,0), (1,1), (0,1) the third edge adds (1-0)*(1+1) = 2 to z and the others 0, giving (0,0,2):
// counterclockwise seen from +z points to +z, and half the length is the area 1.
inline P3 Newell(const std::vector<P3>& points) {
    P3 n;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const P3& a = points[i];
        const P3& b = points[(i + 1) % points.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// Twice the area of a planar polygon is the length of its Newell vector.
inline double Area(const std::vector<P3>& points) {
    const P3 n = Newell(points);
    return 0.5 * std::sqrt(n.Dot(n));
}

struct StlFile {
    bool wellFormed = false;
    std::vector<std::array<P3, 3>> facets;
    std::vector<std::string> normalLines;
};

// A strict reader: indentation and keywords are compared exactly, and the first mismatch returns
// with wellFormed still false. The facets read up to then stay in the result, so check wellFormed
// before using them.
inline StlFile ReadStl(const std::string& text) {
    StlFile stl;
    const auto lines = Lines(text);
    if (lines.size() < 2 || lines.front() != "solid" || lines.back() != "endsolid")
        return stl;
    // A facet takes seven lines: the normal at i, outer loop at i+1, vertices at i+2 to i+4,
    // endloop at i+5 and endfacet at i+6. The normal line is stored as text and not checked here.
    for (std::size_t i = 1; i + 1 < lines.size();) {
        if (i + 6 >= lines.size() || lines[i + 1] != "      outer loop" || lines[i + 5] != "      endloop" ||
            lines[i + 6] != "   endfacet")
            return stl;
        stl.normalLines.push_back(lines[i]);
        std::array<P3, 3> facet;
        for (int k = 0; k < 3; ++k) {
            const auto w = Words(lines[i + 2 + static_cast<std::size_t>(k)]);
            if (w.size() != 4 || w[0] != "vertex" ||
                lines[i + 2 + static_cast<std::size_t>(k)].rfind("         vertex ", 0) != 0)
                return stl;
            facet[static_cast<std::size_t>(k)] =
                P3(std::strtod(w[1].c_str(), nullptr), std::strtod(w[2].c_str(), nullptr),
                   std::strtod(w[3].c_str(), nullptr));
        }
        stl.facets.push_back(facet);
        i += 7;
    }
    stl.wellFormed = true;
    return stl;
}

// Indices as written in the file, counted from 1; 0 means the part was absent.
struct ObjCorner {
    int v = 0, t = 0, n = 0;
};

struct ObjFace {
    std::string group;
    std::string material;
    std::vector<ObjCorner> corners;
    std::string text;
};

struct ObjFile {
    std::string mtllib;
    std::vector<P3> v;
    std::vector<P3> vn;
    std::vector<std::array<double, 2>> vt;
    std::vector<std::string> groups;
    std::vector<ObjFace> faces;
    std::vector<std::string> comments;
};

// The group and material in force are carried from line to line and copied into each face, so a
// face before any g or usemtl line has empty names. Statements not listed here are skipped.
inline ObjFile ReadObj(const std::string& text) {
    ObjFile obj;
    std::string group, material;
    for (const auto& line : Lines(text)) {
        const auto w = Words(line);
        if (w.empty())
            continue;
        // Missing numbers read as 0, so a short line doesn't index past its words.
        auto d = [&](std::size_t i) { return i < w.size() ? std::strtod(w[i].c_str(), nullptr) : 0.0; };
        if (w[0] == "mtllib")
            obj.mtllib = w.size() > 1 ? w[1] : "";
        else if (w[0] == "v")
            obj.v.push_back(P3(d(1), d(2), d(3)));
        else if (w[0] == "vn")
            obj.vn.push_back(P3(d(1), d(2), d(3)));
        else if (w[0] == "vt")
            obj.vt.push_back({d(1), d(2)});
        else if (w[0] == "g")
            obj.groups.push_back(group = w.size() > 1 ? w[1] : "");
        else if (w[0] == "usemtl")
            material = w.size() > 1 ? w[1] : "";
        else if (w[0][0] == '#')
            obj.comments.push_back(line);
        else if (w[0] == "f") {
            ObjFace face{group, material, {}, line};
            for (std::size_t i = 1; i < w.size(); ++i) {
                ObjCorner c;
                const std::string& e = w[i];
                const auto s1 = e.find('/');
                // atoi stops at the slash. For "7//3" v is 7, the text after the first slash is
                // "/3" and gives t = 0, and the second slash gives n = 3.
                c.v = std::atoi(e.c_str());
                if (s1 != std::string::npos) {
                    const auto s2 = e.find('/', s1 + 1);
                    c.t = std::atoi(e.substr(s1 + 1).c_str());
                    if (s2 != std::string::npos)
                        c.n = std::atoi(e.substr(s2 + 1).c_str());
                }
                face.corners.push_back(c);
            }
            obj.faces.push_back(face);
        }
    }
    return obj;
}

struct MtlMaterial {
    std::string name;
    std::vector<std::string> lines;
    P3 kd;
    std::string map;
};

inline std::vector<MtlMaterial> ReadMtl(const std::string& text) {
    std::vector<MtlMaterial> materials;
    for (const auto& line : Lines(text)) {
        const auto w = Words(line);
        if (w.empty())
            continue;
        if (w[0] == "newmtl") {
            materials.push_back({w.size() > 1 ? w[1] : "", {}, {}, {}});
            continue;
        }
        // Lines before the first newmtl belong to no material, and back() on an empty vector would
        // be undefined.
        if (materials.empty())
            continue;
        materials.back().lines.push_back(line);
        if (w[0] == "Kd" && w.size() == 4)
            materials.back().kd = P3(std::strtod(w[1].c_str(), nullptr), std::strtod(w[2].c_str(), nullptr),
                                     std::strtod(w[3].c_str(), nullptr));
        // The file name is cut from the whole line and not taken from the words, so a name with
        // spaces stays in one piece.
        if (w[0] == "map_Kd")
            materials.back().map = line.substr(line.find("map_Kd ") + 7);
    }
    return materials;
}

} // namespace cvtest
