// Asks the user interface for a file that a document refers to and that
// could not be found. A subscriber that finds it replaces the path and sets
// the found flag.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvFileNotFoundNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000008;
    static constexpr std::int32_t kSubId = 0;

    explicit CqvFileNotFoundNotifier(const CqvString& path) : CqvNotifier(kClassId, kSubId), m_path(path) {}

    const CqvString& GetPath() const { return m_path; }
    void SetPath(const CqvString& path) { m_path = path; }
    bool IsFound() const { return m_found; }
    void SetFound(bool found) { m_found = found; }

private:
    CqvString m_path;
    bool m_found = false;
};
