/*
 * Builds two lookup tables between 10-bit film codes and 16-bit linear values, each undoing the
 * other, up to rounding, from code 95 to 965. Both follow a power curve up to the knee at code 615
 * and a 0.7-power shoulder above it, with constants computed so that the pieces meet.
 */
#include "image/files/qvCineonCurves.h"

#include <array>
#include <cmath>

namespace {

constexpr double kBlack = 95;
constexpr double kWhite = 685;
constexpr double kSoftClip = 70;
constexpr double kDisplayGamma = 1.0;
constexpr double kKnee = kWhite - kSoftClip; // 615
// Density per code value over the film's negative gamma and 1.7.
constexpr double kPerCode = 0.002 / (0.6 * 1.7);

std::array<std::uint16_t, 1024> BuildLogToLinear() {
    // Gain and offset pin the curve: code 95 gives 0, and 685 would give 1.0 if the shoulder did
    // not take over at 615, where the value is about 0.709.
    const double gain = 1.0 / (1.0 - std::pow(10.0, (kBlack - kWhite) * kPerCode));
    const double offset = gain - 1.0;
    const double kneeOffset = std::pow(10.0, (kKnee - kWhite) * kPerCode) * gain - offset;
    // Code 965 (615 + 5 x 70) reaches 1.0.
    const double kneeGain = (1.0 - kneeOffset) / std::pow(5 * kSoftClip, 0.7);
    std::array<std::uint16_t, 1024> table{};
    for (int code = 0; code < 1024; ++code) {
        double linear = 0;
        if (code < kBlack)
            linear = 0;
        else if (code <= kKnee)
            linear = std::pow(10.0, (code - kWhite) * kPerCode) * gain - offset;
        else
            linear = std::pow(code - kKnee, 0.7) * kneeGain + kneeOffset;
        const double v = std::floor(65535.0 * linear + 0.5);
        // Codes above 965 exceed 1.0 and are held at 65535.
        table[code] = static_cast<std::uint16_t>(v < 0 ? 0 : v > 65535 ? 65535 : v);
    }
    return table;
}

} // namespace

const std::uint16_t* qvCineonLogToLinear() {
    static const std::array<std::uint16_t, 1024> table = BuildLogToLinear();
    return table.data();
}

std::vector<std::uint16_t> qvCineonLinearToLog() {
    const double g = kDisplayGamma / 1.7;
    const double gain = 65535.0 / (1.0 - std::pow(std::pow(10.0, (kBlack - kWhite) / 300.0), g));
    const double offset = gain - 65535.0;
    const double kneeOffset = std::pow(std::pow(10.0, -kSoftClip / 300.0), g) * gain - offset;
    const double kneeGain = (65535.0 - kneeOffset) / std::pow(5 * kSoftClip, 0.7);
    std::vector<std::uint16_t> table(65536);
    // Linear 0 becomes code 95 and 65535 becomes 965, so codes outside that range do not survive a
    // round trip.
    for (int v = 0; v < 65536; ++v) {
        double code = 0;
        // This split also keeps the shoulder's base from going negative, which would make its
        // fractional power NaN.
        if (v < kneeOffset)
            code = kWhite + 300.0 * std::log10(std::pow((v + offset) / gain, 1.7 / kDisplayGamma));
        else
            code = kKnee + std::pow((v - kneeOffset) / kneeGain, 100.0 / 70.0);
        const double c = std::floor(code + 0.5);
        table[v] = static_cast<std::uint16_t>(c < 0 ? 0 : c > 1023 ? 1023 : c);
    }
    return table;
}
