/*
 * Records a file's size with digests of randomly placed blocks, and later tests a file against
 * that record. Compute gathers everything in local variables and replaces the kept fingerprint at
 * the end; Verify compares sizes first, then rereads one kept block. Both draw from the generator
 * that the constructor seeds, so successive checks can look at different blocks.
 */
#include "image/files/CqvFileFingerprint.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "image/files/qvImageFile.h"

namespace {

// Takes regular files only; a directory, a device or an empty name counts as unreadable.
bool FileSizeOf(const char* fileName, std::int64_t& size) {
    struct stat info;
    if (!fileName || !*fileName || stat(fileName, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<std::int64_t>(info.st_size);
    return true;
}

// A SHA-1 digest is 20 bytes, the size of the array; the length test confirms the library wrote
// exactly that.
bool Digest(const unsigned char* data, std::size_t size, std::array<unsigned char, 20>& digest) {
    unsigned int length = 0;
    return EVP_Digest(data, size, digest.data(), &length, EVP_sha1(), nullptr) == 1 &&
           length == digest.size();
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

CqvFileFingerprint::CqvFileFingerprint() {
    if (RAND_bytes(m_random.data(), static_cast<int>(m_random.size())) != 1) {
        // No system randomness: the clock still varies the blocks from run to run.
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        std::memcpy(m_random.data(), &now, std::min(sizeof now, m_random.size()));
    }
    std::uint32_t seed;
    // The generator takes a 32-bit seed, so the first four of the sixteen bytes are the ones used.
    std::memcpy(&seed, m_random.data(), sizeof seed);
    m_generator.seed(seed);
}

// Both ends are included. The early return covers hi below lo, which the distribution does not
// permit.
std::int64_t CqvFileFingerprint::RandomBetween(std::int64_t lo, std::int64_t hi) {
    if (hi <= lo)
        return lo;
    std::uniform_int_distribution<std::int64_t> pick(lo, hi);
    return pick(m_generator);
}

int CqvFileFingerprint::Compute(const char* fileName) {
    std::int64_t size = 0;
    if (!FileSizeOf(fileName, size))
        return -1;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName, "rb"));
    if (!file)
        return -1;
    // One block per 102400 bytes, held within 5 and 20: a file of 1048576 bytes gets 10, one of
    // 3000 bytes gets 5.
    const std::int64_t count = std::clamp<std::int64_t>(size / 102400, 5, 20);
    const std::size_t length = static_cast<std::size_t>(std::min<std::int64_t>(size, kBlockSize));
    std::vector<Block> blocks;
    std::vector<unsigned char> bytes(length);
    // Blocks may overlap or repeat. For a file no longer than one block the only offset is 0, so
    // all five are the whole file.
    for (std::int64_t i = 0; i < count; ++i) {
        Block block{};
        block.offset = RandomBetween(0, size - static_cast<std::int64_t>(length));
        // An empty file needs no read, and its blocks hold the digest of no data.
        if ((length && !qvReadAt(file.get(), block.offset, bytes.data(), length)) ||
            !Digest(bytes.data(), length, block.digest))
            return -1;
        blocks.push_back(block);
    }
    // Reached once every block has been read, so a failed Compute leaves the earlier fingerprint
    // intact.
    m_fileSize = size;
    m_blockLength = length;
    m_blocks = std::move(blocks);
    return 0;
}

bool CqvFileFingerprint::Verify(const char* fileName) {
    std::int64_t size = 0;
    if (!FileSizeOf(fileName, size) || size != m_fileSize)
        return false;
    // Before a successful Compute there are no blocks, and the size comparison alone decides.
    if (m_blocks.empty())
        return true;
    const Block& block =
        m_blocks[static_cast<std::size_t>(RandomBetween(0, static_cast<std::int64_t>(m_blocks.size()) - 1))];
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName, "rb"));
    if (!file)
        return false;
    // Uses the kept block length, not kBlockSize, because the digest of a short file covers fewer
    // bytes.
    std::vector<unsigned char> bytes(m_blockLength);
    std::array<unsigned char, 20> digest{};
    if (m_blockLength && !qvReadAt(file.get(), block.offset, bytes.data(), m_blockLength))
        return false;
    return Digest(bytes.data(), m_blockLength, digest) && digest == block.digest;
}
