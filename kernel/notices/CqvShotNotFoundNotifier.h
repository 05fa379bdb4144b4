// Asks the user for the image file of a shot that a project names but that
// was found nowhere. A subscriber that finds or is given the file puts its
// full path into the file field and sets found.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvShotNotFoundNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000007;
    static constexpr std::int32_t kSubId = 0;

    explicit CqvShotNotFoundNotifier(const CqvString& file) : CqvNotifier(kClassId, kSubId), m_file(file) {}

    // In: the name of the missing file; out: the path the user chose.
    const CqvString& GetFile() const { return m_file; }
    void SetFile(const CqvString& file) { m_file = file; }
    bool IsFound() const { return m_found; }
    void SetFound(bool found) { m_found = found; }
    // The file is one face of a cube shot: any of its faces will do.
    bool IsCubeFace() const { return m_cubeFace; }
    void SetCubeFace(bool cubeFace) { m_cubeFace = cubeFace; }

private:
    CqvString m_file;
    bool m_found = false;
    bool m_cubeFace = false;
};
