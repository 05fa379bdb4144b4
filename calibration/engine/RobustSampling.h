// Random minimal samples for consensus estimates (RANSAC). The generator has
// a fixed seed, so a run on the same data draws the same samples and gives
// the same solution.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

class RobustSampler {
public:
    // count: how many items there are; size: how many a sample holds.
    RobustSampler(int count, int size, std::uint32_t seed = 20261217u);

    // The next sample: size distinct indices below count, ascending.
    std::vector<int> Draw();
    // Whether another sample is worth drawing, given the best consensus so
    // far: enough samples to have drawn one free of outliers with 99.9 %
    // confidence, at least kMinimumDraws and at most kMaximumDraws.
    bool More(int drawn, int bestInliers) const;

    static constexpr int kMinimumDraws = 50;
    static constexpr int kMaximumDraws = 1000;

private:
    int m_count;
    int m_size;
    std::mt19937 m_random;
};
