// Asks for the options of an output format before a file of it is written:
// a subscriber shows the format's options dialog, which keeps its settings in
// the preferences; the publisher reads them there once the publication returns.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvImageFormatSetupNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000006;
    static constexpr std::int32_t kSubId = 0;

    // Format codes: 0 QuickTime movie, 1 QTVR movie, 2 JPEG, 3 PNG, 4 TGA,
    // 5 TIFF, 6 Shockwave 3D; any other code asks nothing.
    explicit CqvImageFormatSetupNotifier(std::int32_t format)
        : CqvNotifier(kClassId, kSubId), m_format(format) {}

    std::int32_t GetFormat() const { return m_format; }

private:
    std::int32_t m_format;
};
