// Numbered frame files for the sequence tests: small colour frames whose
// pixels tell the frame, the row and the column apart.
#pragma once

#include <memory>
#include <string>

#include "image/core/CqvCacheManager.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNMSaver.h"
#include "image/files/qvImageFile.h"

namespace seqtest {

// Red holds the frame number, green the row, blue the column.
inline std::unique_ptr<CqvImageT<CqvColor>> MakeFrame(int frame, int width = 8, int height = 8) {
    auto image = std::make_unique<CqvImageT<CqvColor>>(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            (*image)[y][x] = CqvColor(static_cast<unsigned char>(frame), static_cast<unsigned char>(20 * y),
                                      static_cast<unsigned char>(10 * x));
    return image;
}

inline bool WriteFrame(const std::string& path, int frame, int width = 8, int height = 8) {
    CqvPNMSaver saver;
    return saver.Save(*MakeFrame(frame, width, height), CqvString(path));
}

// The frame number a frame of MakeFrame carries.
inline int FrameOf(const CqvImage* image) {
    return image ? qvImageRow(*image, 0)[2] : -1;
}

// A cache on a machine of a chosen memory size.
class SmallCache : public CqvCacheManager {
public:
    SmallCache(std::uint64_t physical, int percent) : CqvCacheManager(0), m_physical(physical) {
        SetBudgetPercent(percent);
    }
    std::int64_t Total() const { return m_total; }
    bool Holds(const CqvCachedObject* object) const {
        for (const auto& entry : m_objects)
            if (entry.second == object)
                return true;
        return false;
    }

protected:
    std::uint64_t GetPhysicalMemory() const override { return m_physical; }

private:
    std::uint64_t m_physical;
};

} // namespace seqtest
