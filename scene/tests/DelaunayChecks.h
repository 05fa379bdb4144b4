// Checks shared by the tetrahedralization tests: the structure's invariants and
// Qhull's qdelaunay (Debian package qhull-bin) as the reference.
#pragma once

#include "scene/delaunay/DelaunayTree.h"
#include "scene/delaunay/plane.h"
#include "scene/delaunay/sphere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

// Builds point sets, feeds them to a DelaunayTree and reads the result back as sets of sorted
// index quadruples, so it can be compared with what the external qdelaunay program computes from
// the same points. Index quadruples are the common form: FiniteTetrahedra makes them from the
// tree, QhullTetrahedra from the program's output. They agree only if the points were inserted in
// input order and none was refused. ExpectConsistent needs no reference and checks the tree's own
// links and counts by walking the history from the root.
extern char** environ;

namespace delaunay_checks {

using Quad = std::array<int, 4>;
using Point = std::array<double, 3>;

// Every tetrahedron the tree made, each once: each has one parent in the history.
inline std::vector<Tetrahedron*> AllTetrahedra(const DelaunayTree& tree) {
    // The walk keeps its own stack instead of recursing, so a deep history cannot exhaust the call
    // stack. It has no visited set: a tetrahedron reachable through two parents would be listed
    // twice and upset the counts in ExpectConsistent. The root must not be null, while empty child
    // slots are skipped.
    std::vector<Tetrahedron*> all;
    std::vector<Tetrahedron*> stack{tree.GetRoot()};
    while (!stack.empty()) {
        Tetrahedron* t = stack.back();
        stack.pop_back();
        all.push_back(t);
        for (Tetrahedron* child : t->m_children)
            if (child)
                stack.push_back(child);
    }
    return all;
}

// Filters the whole history, so a call costs time in proportion to everything ever made, not just
// to what is current.
inline std::vector<Tetrahedron*> CurrentTetrahedra(const DelaunayTree& tree) {
    std::vector<Tetrahedron*> current;
    for (Tetrahedron* t : AllTetrahedra(tree))
        if (t->IsCurrent())
            current.push_back(t);
    return current;
}

// The face opposite corner i, for example corners 0, 2 and 3 for i = 1. Corners are compared by
// address and as a set, so two neighbours may store a shared face in different orders.
inline std::set<const ColorPoint3d*> FaceCorners(const Tetrahedron* t, int i) {
    std::set<const ColorPoint3d*> face;
    for (int j = 0; j < 4; ++j)
        if (j != i)
            face.insert(t->m_corners[j]);
    return face;
}

// Neighbour links are mutual and join the same face; every test volume's count
// equals the number of tetrahedra that hold it; no coefficient is NaN.
inline void ExpectConsistent(const DelaunayTree& tree) {
    const std::vector<Tetrahedron*> all = AllTetrahedra(tree);
    std::unordered_map<const RefCount*, int> holders;
    for (const Tetrahedron* t : all)
        if (t->m_testVolume)
            ++holders[t->m_testVolume];
    // Mismatches are summed and reported once at the end, so a broken tree gives a few failures
    // instead of one per tetrahedron.
    int badCounts = 0, nans = 0;
    for (const auto& [volume, n] : holders) {
        // A volume held by two tetrahedra must have a count of exactly 2; a reference kept
        // anywhere else would also show up here as a mismatch.
        badCounts += volume->m_count != n;
        const double* c = nullptr;
        double first = 0;
        if (const auto* s = dynamic_cast<const sphere*>(volume)) {
            c = s->g;
            first = s->f;
        } else if (const auto* p = dynamic_cast<const plane*>(volume)) {
            c = p->normal;
            first = p->d;
        }
        // A volume that is neither sphere nor plane leaves c null. The assertion then returns from
        // this function, so the reads below never dereference null and the link checks are
        // skipped.
        ASSERT_NE(c, nullptr);
        nans += !std::isfinite(first) || !std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2]);
    }
    EXPECT_EQ(badCounts, 0);
    EXPECT_EQ(nans, 0);

    int badLinks = 0;
    for (const Tetrahedron* t : all) {
        // Only current tetrahedra are held to the link rules; replaced ones stay in the history
        // and may have outdated neighbours.
        if (!t->IsCurrent())
            continue;
        EXPECT_TRUE(std::none_of(std::begin(t->m_children), std::end(t->m_children),
                                 [](const Tetrahedron* c) { return c != nullptr; }));
        for (int i = 0; i < 4; ++i) {
            const Tetrahedron* n = t->m_neighbours[i];
            if (!n || !n->IsCurrent()) {
                ++badLinks;
                continue;
            }
            const int back = n->IndexOfNeighbour(t);
            // An index of 4 means n does not list t among its four neighbours. The faces are not
            // compared when n has an infinite count of 5, but the link back is still required.
            if (back == 4 || (n->m_infiniteCount != 5 && FaceCorners(t, i) != FaceCorners(n, back)))
                ++badLinks;
        }
    }
    EXPECT_EQ(badLinks, 0);
}

inline std::vector<Point> RandomPoints(int count, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> coordinate(-1, 1);
    std::vector<Point> points(static_cast<std::size_t>(count));
    // Braces evaluate left to right, so x, y and z are drawn in a fixed order and a seed gives the
    // same points on each run with the same standard library.
    for (Point& p : points)
        p = {coordinate(rng), coordinate(rng), coordinate(rng)};
    return points;
}

// An accepted point is left to the tree; a refused one still belongs to this function and is
// deleted here. A refusal fails the test but the remaining points are still inserted.
inline void InsertAll(DelaunayTree& tree, const std::vector<Point>& points) {
    for (const Point& p : points) {
        auto* point = new ColorPoint3d(p[0], p[1], p[2]);
        if (!tree.Insert(point)) {
            delete point;
            ADD_FAILURE() << "refused " << p[0] << " " << p[1] << " " << p[2];
        }
    }
}

// The current finite tetrahedra as sorted indices into the inserted points.
inline std::set<Quad> FiniteTetrahedra(const DelaunayTree& tree) {
    std::unordered_map<const ColorPoint3d*, int> index;
    const std::vector<ColorPoint3d*>& points = tree.GetPoints();
    // Entry 0 of the tree's list is not an inserted point, so entry 1 becomes index 0, matching
    // the zero-based numbering that Qhull prints.
    for (std::size_t i = 1; i < points.size(); ++i)
        index[points[i]] = static_cast<int>(i - 1);
    std::set<Quad> result;
    for (const Tetrahedron* t : CurrentTetrahedra(tree)) {
        if (t->m_infiniteCount != 0)
            continue;
        Quad q;
        // A corner absent from the index makes at() throw, so an unknown point cannot pass as
        // index 0.
        for (int i = 0; i < 4; ++i)
            q[static_cast<std::size_t>(i)] = index.at(t->m_corners[i]);
        std::sort(q.begin(), q.end());
        result.insert(q);
    }
    return result;
}

inline bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // With no further colon, find gives npos and min turns it into the string's length. For
        // "/a:/b" the pieces end at 2 and 5, then start becomes 6 and the loop stops.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

inline std::string TempFile(const char* prefix) {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/" + prefix + "XXXXXX";
    // mkstemp overwrites the X's in name and creates the file, which reserves the name. Only the
    // name is needed, so the descriptor is closed; the caller removes the file. An empty string
    // means failure.
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return {};
    close(fd);
    return name;
}

// The tetrahedra of Qhull's Delaunay triangulation ("qdelaunay i"); false when
// the run failed.
inline bool QhullTetrahedra(const std::vector<Point>& points, std::set<Quad>& result) {
    // The result set must be empty on entry, because its final size is compared with the count
    // Qhull reports.
    const std::string in = TempFile("tf-qdelaunay-in-"), out = TempFile("tf-qdelaunay-out-");
    if (in.empty() || out.empty())
        return false;
    {
        FILE* f = std::fopen(in.c_str(), "w");
        if (!f)
            return false;
        std::fprintf(f, "3\n%zu\n", points.size());
        // Seventeen significant digits carry a double through text unchanged, so Qhull works on
        // exactly the coordinates the tree received.
        for (const Point& p : points)
            std::fprintf(f, "%.17g %.17g %.17g\n", p[0], p[1], p[2]);
        // Closing flushes the buffered text, which has to be on disk before the child process
        // reads it.
        std::fclose(f);
    }
    const char* argv[] = {"qdelaunay", "i", "TI", in.c_str(), "TO", out.c_str(), nullptr};
    pid_t pid;
    int status = -1;
    // The order matters: waitpid needs the pid of a successful spawn, and the exit status means
    // something only after a normal exit.
    bool ran =
        posix_spawnp(&pid, "qdelaunay", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0 &&
        waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream read(out);
    std::size_t count = 0;
    ran = ran && static_cast<bool>(read >> count);
    std::string line;
    // Reading the count stops before its newline; this drops the rest of that line so the loop
    // starts at the first tetrahedron.
    std::getline(read, line);
    while (ran && std::getline(read, line)) {
        std::vector<int> corners;
        std::size_t pos = 0;
        int v;
        while (std::sscanf(line.c_str() + pos, "%d", &v) == 1) {
            corners.push_back(v);
            // Skips the blanks before the number just read, then moves to the blank after it. In
            // "12 7 3 9" pos goes from 0 to 2, and the next sscanf reads 7.
            pos = line.find_first_not_of(' ', pos);
            pos = line.find(' ', pos);
            if (pos == std::string::npos)
                break;
        }
        if (corners.size() != 4) {
            ran = false;
            break;
        }
        Quad q{corners[0], corners[1], corners[2], corners[3]};
        std::sort(q.begin(), q.end());
        result.insert(q);
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    // A repeated tetrahedron collapses in the set, so it fails this comparison just as a missing
    // line does.
    return ran && result.size() == count;
}

// Points along a helix of radius 1, each one higher than the last: every
// insertion works at the top of a history that grows with the point count.
inline std::vector<Point> HelixPoints(int count) {
    std::vector<Point> points(static_cast<std::size_t>(count));
    // Each step turns by 2.4 radians and rises by 0.1, so point 0 is (1, 0, 0) and point 10 lies
    // at height 1.
    for (int i = 0; i < count; ++i)
        points[static_cast<std::size_t>(i)] = {std::cos(2.4 * i), std::sin(2.4 * i), 0.1 * i};
    return points;
}

} // namespace delaunay_checks
