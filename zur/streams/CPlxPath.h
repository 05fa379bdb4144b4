// A file path value: joined with a file name and turned into a "file:///" URL.
#pragma once

#include <string>
#include <utility>

#include "zur/base/zurPaths.h"

namespace AvZur {

class CPlxPath {
public:
    explicit CPlxPath(std::string path) : m_path(std::move(path)) {}

    CPlxPath join(const std::string& name) const { return CPlxPath(joinPath(m_path, name)); }
    std::string toUrl() const { return pathToFileUrl(m_path); }
    const std::string& str() const { return m_path; }

private:
    std::string m_path;
};

} // namespace AvZur
