// Element ids: the kind of an element in the top byte, a counter given per
// kind by the database in the low 24 bits.
#pragma once

#include <cstdint>

inline constexpr int kElementCounterBits = 24;
inline constexpr std::int32_t kElementCounterMask = (std::int32_t{1} << kElementCounterBits) - 1;

// The id of a named element that no database has taken yet.
inline constexpr std::int32_t kNoElementId = -4217;

// Element kinds.
inline constexpr int kShotKind = 1;
inline constexpr int kStitchKind = 2;
inline constexpr int kCameraDeviceKind = 3;
inline constexpr int kEntityKind = 4;
inline constexpr int kLocatorKind = 5;
inline constexpr int kMonoCalibrationManipKind = 6;
inline constexpr int kContourKind = 7;
inline constexpr int kGeometricConstraintKind = 8;

// The shift keeps the sign, so every negative id (no id yet, -1) has kind -1,
// which is no kind.
constexpr int GetElementKind(std::int32_t id) {
    return id >> kElementCounterBits;
}

constexpr std::int32_t GetElementCounter(std::int32_t id) {
    return id & kElementCounterMask;
}
