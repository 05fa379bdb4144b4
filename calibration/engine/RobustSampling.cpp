/*
 * Draws repeatable random index samples and tells a consensus loop when to stop. Draw advances the
 * generator, while More works from the caller's counts alone.
 */
#include "calibration/engine/RobustSampling.h"

#include <algorithm>
#include <cmath>

RobustSampler::RobustSampler(int count, int size, std::uint32_t seed)
    : m_count(count), m_size(std::min(size, count)), m_random(seed) {}

std::vector<int> RobustSampler::Draw() {
    // Partial Fisher-Yates over the indices; the draws come from the
    // generator alone, not from a distribution whose algorithm may differ
    // between libraries.
    std::vector<int> all(static_cast<std::size_t>(m_count));
    for (int i = 0; i < m_count; ++i)
        all[static_cast<std::size_t>(i)] = i;
    for (int i = 0; i < m_size; ++i) {
        const auto span = static_cast<std::uint32_t>(m_count - i);
        // j lies between i and the last index, so places already filled are not touched and no
        // index repeats.
        const int j = i + static_cast<int>(m_random() % span);
        std::swap(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(j)]);
    }
    std::vector<int> sample(all.begin(), all.begin() + m_size);
    std::sort(sample.begin(), sample.end());
    return sample;
}

bool RobustSampler::More(int drawn, int bestInliers) const {
    if (drawn < kMinimumDraws)
        return true;
    if (drawn >= kMaximumDraws || m_count <= 0)
        return false;
    const double w = static_cast<double>(bestInliers) / m_count;
    const double clean = std::pow(w, m_size);
    if (clean >= 1.0)
        return false;
    // Without consensus log(1 - clean) is 0, and the quotient of minus infinity would end the
    // search.
    if (clean <= 0.0)
        return true;
    // With 50 of 100 items agreeing and samples of six, clean is 1/64 and needed about 438.6, so
    // draw 439 is the last.
    const double needed = std::log(1.0 - 0.999) / std::log(1.0 - clean);
    return drawn < needed;
}
