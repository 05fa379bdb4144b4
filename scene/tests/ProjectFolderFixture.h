// A fresh folder for the project files of one test, removed afterwards, and
// the bytes of a file.
#pragma once

#include "foundation/text/CqvString.h"
#include "scene/graph/CsgWorldSpace.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace scenetest {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProjectFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tfproject-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    CqvString PathOf(const std::string& name) const { return CqvString((m_folder / name).string()); }

    std::filesystem::path m_folder;
};

// A coordinate system with its origin at o, its x axis towards x, its y axis
// towards y, and the scale given by the distance between the points a and
// b, which the user set and the scene has.
inline CsgWorldSpace* NewWorldSpace(int o, int x, int y, int a, int b, double distance) {
    auto* space = new CsgWorldSpace;
    space->m_origin = o;
    space->m_firstAxisPoints[0] = o;
    space->m_firstAxisPoints[1] = x;
    space->m_secondAxisPoints[0] = o;
    space->m_secondAxisPoints[1] = y;
    space->m_firstAxisDirection = 1;
    space->m_secondAxisDirection = 2;
    space->m_scalePoints[0] = a;
    space->m_scalePoints[1] = b;
    space->SetReferenceDistance(distance);
    space->SetScaleDistance(distance);
    return space;
}

} // namespace scenetest
