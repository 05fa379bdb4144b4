// A quick check that a file is still the one it was: its size and the SHA-1
// digests of a few 1024-byte blocks at random places. A check reads one of the
// blocks again.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

class CqvFileFingerprint {
public:
    static constexpr std::size_t kBlockSize = 1024;

    struct Block {
        std::int64_t offset;
        std::array<unsigned char, 20> digest;
    };

    // Draws 16 random bytes from the system's generator; they seed this
    // fingerprint's own generator, which picks the blocks.
    CqvFileFingerprint();

    // Takes the size and the block digests of the file; 0, or -1 when it cannot
    // be read.
    int Compute(const char* fileName);
    // True when the file has the kept size and one block chosen at random has
    // the kept digest.
    bool Verify(const char* fileName);

    std::int64_t GetFileSize() const { return m_fileSize; }
    const std::vector<Block>& GetBlocks() const { return m_blocks; }

private:
    // A random integer in lo..hi from this fingerprint's own generator.
    std::int64_t RandomBetween(std::int64_t lo, std::int64_t hi);

    std::array<unsigned char, 16> m_random{};
    std::mt19937 m_generator;
    std::int64_t m_fileSize = 0;
    // Files shorter than one block are taken whole.
    std::size_t m_blockLength = kBlockSize;
    std::vector<Block> m_blocks;
};
