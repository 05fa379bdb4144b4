/*
 * Runs a heap inside memory the caller supplies. Requests are rounded to chunk sizes and served
 * from free lists (bins), then from the remainder of the last split, then from larger bins, and
 * finally from the top chunk, which grows through the pool. Freed chunks merge with free
 * neighbours, found through sizes stored at chunk edges, and go to a bin, the remainder slot or
 * the top. Realloc, Memalign and Calloc build on Malloc and Free. A pool must be attached before
 * an allocation can succeed, and as nothing here takes a lock, callers must serialise their calls.
 */
#include "image/core/CqvMemoryManager.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "image/core/CqvMemPool.h"

// A chunk: the size word of the previous chunk (valid only while that one is
// free), its own size word with the in-use bit of the previous chunk, and,
// while it is free, the links of its bin.
struct CqvMemoryManager::Chunk {
    // While the previous chunk is in use this word belongs to its user data, which is why a
    // block's usable size is its chunk size less 8, not less 16.
    std::uint64_t prevSize;
    // Sizes are multiples of 8, which leaves the low bits free for flags. A chunk's own in-use
    // state is kept in the size word of the chunk after it.
    std::uint64_t size;
    Chunk* fd;
    Chunk* bk;
};

namespace {

using Chunk = CqvMemoryManager::Chunk;

constexpr std::size_t kSizeSz = 8;
constexpr std::size_t kHeader = 2 * kSizeSz; // chunk start to user memory
constexpr std::size_t kAlignment = 8;
constexpr std::size_t kAlignMask = kAlignment - 1;
constexpr std::int64_t kMinSize = sizeof(Chunk);
constexpr std::uint64_t kPrevInuse = 1;
constexpr std::uint64_t kSizeBits = 3;
constexpr std::int64_t kPageSize = 8;
constexpr int kNav = 128;
constexpr int kBinblockWidth = 4;
constexpr std::size_t kMaxSmallbinSize = 512;
constexpr std::size_t kSmallbinWidth = 8;
constexpr std::size_t kMaxRequest = INT_MAX;

static_assert(offsetof(Chunk, fd) == kHeader);
static_assert(kMinSize == 32);

char* const kMoreCoreFailure = reinterpret_cast<char*>(static_cast<std::intptr_t>(-1));

inline Chunk* At(Chunk* p, std::int64_t offset) {
    return reinterpret_cast<Chunk*>(reinterpret_cast<char*>(p) + offset);
}
inline std::size_t ChunkSize(const Chunk* p) {
    return p->size & ~kSizeBits;
}
inline bool PrevInuse(const Chunk* p) {
    return (p->size & kPrevInuse) != 0;
}
inline Chunk* NextChunk(Chunk* p) {
    return At(p, p->size & ~kPrevInuse);
}
inline Chunk* PrevChunk(Chunk* p) {
    return At(p, -static_cast<std::int64_t>(p->prevSize));
}
// Reads the chunk after p, so it must not be asked of the top, which has none after it.
inline bool Inuse(Chunk* p) {
    return (NextChunk(p)->size & kPrevInuse) != 0;
}
inline bool InuseBitAtOffset(Chunk* p, std::size_t s) {
    return (At(p, s)->size & kPrevInuse) != 0;
}
inline void SetInuseBitAtOffset(Chunk* p, std::size_t s) {
    At(p, s)->size |= kPrevInuse;
}
inline void SetHead(Chunk* p, std::size_t s) {
    p->size = s;
}
inline void SetHeadSize(Chunk* p, std::size_t s) {
    p->size = (p->size & kPrevInuse) | s;
}
// Writes the size into the first word of the next chunk, so that a later Free of that chunk can
// step back to p.
inline void SetFoot(Chunk* p, std::size_t s) {
    At(p, s)->prevSize = s;
}
inline void* ToMem(Chunk* p) {
    return reinterpret_cast<char*>(p) + kHeader;
}
inline Chunk* ToChunk(void* mem) {
    return reinterpret_cast<Chunk*>(static_cast<char*>(mem) - kHeader);
}
// A size word written at an address that need not start a whole chunk (the
// fenceposts that close off an abandoned top).
inline void SetSizeWordAt(char* chunkStart, std::uint64_t value) {
    std::memcpy(chunkStart + kSizeSz, &value, sizeof value);
}

// Works in any bin, because the lists are circular through their header and neither neighbour is
// null. The binblock bit stays set even if the bin becomes empty; MallocChunk clears it later.
inline void Unlink(Chunk* p) {
    Chunk* bk = p->bk;
    Chunk* fd = p->fd;
    fd->bk = bk;
    bk->fd = fd;
}

// Adds 8 bytes for the size word and rounds up to a multiple of 8, with 32 as the floor: 24 gives
// 32, 25 gives 40, 100 gives 112.
inline std::size_t RequestToSize(std::size_t request) {
    if (request + kSizeSz + kAlignMask < static_cast<std::size_t>(kMinSize) + kAlignMask)
        return kMinSize;
    return (request + kSizeSz + kAlignMask) & ~kAlignMask;
}

// Bins below 64 hold one size each, 8 bytes apart; after that the spacing grows eightfold from one
// range to the next. So 504 falls in bin 63, 512 in 64, 1000 in 71 and 5000 in 100.
inline int BinIndex(std::size_t sz) {
    const std::size_t s9 = sz >> 9;
    if (s9 == 0)
        return static_cast<int>(sz >> 3);
    if (s9 <= 4)
        return static_cast<int>(56 + (sz >> 6));
    if (s9 <= 20)
        return static_cast<int>(91 + (sz >> 9));
    if (s9 <= 84)
        return static_cast<int>(110 + (sz >> 12));
    if (s9 <= 340)
        return static_cast<int>(119 + (sz >> 15));
    if (s9 <= 1364)
        return static_cast<int>(124 + (sz >> 18));
    return 126;
}

inline unsigned IndexToBinblock(int index) {
    return 1u << (index / kBinblockWidth);
}

} // namespace

CqvMemoryManager::CqvMemoryManager()
    : m_bins(static_cast<void**>(::operator new((2 * kNav + 2) * sizeof(void*)))),
      m_regionBase(kMoreCoreFailure) {
    // These two words double as the head of bin 0 seen as a chunk. Their zero size makes the
    // initial top look exhausted, so the first request goes on to ExtendTop.
    m_bins[0] = nullptr;
    m_bins[1] = nullptr;
    for (int i = 0; i < kNav; ++i) {
        Chunk* bin = BinAt(i);
        bin->fd = bin;
        bin->bk = bin;
    }
    // Bin 0 holds no chunks: its forward link is the top, initially the empty
    // pseudo-chunk of the bin itself (size 0).
}

CqvMemoryManager::~CqvMemoryManager() {
    delete m_pool;
    ::operator delete(m_bins);
}

bool CqvMemoryManager::AttachPool(void* start) {
    return AttachPool(start, 0);
}

bool CqvMemoryManager::AttachPool(void* start, unsigned limit) {
    // On failure the current pool stays attached. Free chunks of an earlier region remain in the
    // bins and are still handed out, so the caller must keep that region alive after switching.
    CqvMemPool* pool = new (std::nothrow) CqvMemPool(start, limit);
    if (!pool)
        return false;
    // The old pool object serves no further extension; the caller's region
    // it described stays as it is.
    delete m_pool;
    m_pool = pool;
    return true;
}

// Steps back 16 bytes from the bin's pair of pointers, so that the pair lands on fd and bk and the
// list code needs no special case for headers. The header's other two fields overlap earlier words
// of the array and must not be written.
CqvMemoryManager::Chunk* CqvMemoryManager::BinAt(int i) const {
    return reinterpret_cast<Chunk*>(reinterpret_cast<char*>(&m_bins[2 * i + 2]) - kHeader);
}

CqvMemoryManager::Chunk* CqvMemoryManager::Top() const {
    return static_cast<Chunk*>(m_bins[2]);
}

void CqvMemoryManager::SetTop(Chunk* c) {
    m_bins[2] = c;
}

// The slot holds one chunk at most and its links are overwritten unseen: a chunk already there
// must be on its way out or part of p, or it would be lost.
void CqvMemoryManager::LinkLastRemainder(Chunk* p) {
    Chunk* lr = LastRemainder();
    lr->fd = lr->bk = p;
    p->fd = p->bk = lr;
}

void CqvMemoryManager::ClearLastRemainder() {
    Chunk* lr = LastRemainder();
    lr->fd = lr->bk = lr;
}

void CqvMemoryManager::MarkBinblock(int index) {
    m_binblocks |= IndexToBinblock(index);
}

// Places a free chunk in its bin: small bins in front, large bins sorted by
// size with the largest first.
void CqvMemoryManager::Frontlink(Chunk* p, std::size_t size) {
    Chunk* bk;
    Chunk* fd;
    if (size < kMaxSmallbinSize) {
        const int index = static_cast<int>(size >> 3);
        MarkBinblock(index);
        bk = BinAt(index);
        fd = bk->fd;
    } else {
        const int index = BinIndex(size);
        bk = BinAt(index);
        fd = bk->fd;
        if (fd == bk) {
            MarkBinblock(index);
        } else {
            // Stops at the first chunk that is not larger and goes in ahead of it. A search from
            // the back thus meets sizes in rising order, and its first fit is the smallest in the
            // bin.
            while (fd != bk && size < ChunkSize(fd))
                fd = fd->fd;
            bk = fd->bk;
        }
    }
    p->bk = bk;
    p->fd = fd;
    fd->bk = p;
    bk->fd = p;
}

// Answers with the break before the first step, or (char*)-1 when there is no pool or the pool
// refuses. At its byte limit the pool throws CqvBadAlloc instead, which passes out through the
// allocating call.
char* CqvMemoryManager::MoreCore(std::int64_t increment) {
    if (!m_pool || increment > INT_MAX)
        return kMoreCoreFailure;
    // The pool moves its break by an int at a time: a top of many gigabytes
    // goes back in several steps.
    char* first = nullptr;
    do {
        // Giving back 5 GiB, for example, takes two steps of 2 GiB and one of 1 GiB. An increment
        // of 0 still runs once and just asks for the break.
        const std::int64_t step = increment < INT_MIN ? INT_MIN : increment;
        char* old = static_cast<char*>(m_pool->Extend(static_cast<int>(step)));
        if (old == kMoreCoreFailure)
            return kMoreCoreFailure; // the caller finds the break again
        if (!first)
            first = old;
        increment -= step;
    } while (increment != 0);
    return first;
}

// Reports nothing: MallocChunk looks at the size of the top again to learn whether the extension
// worked.
void CqvMemoryManager::ExtendTop(std::size_t nb) {
    Chunk* oldTop = Top();
    std::size_t oldTopSize = ChunkSize(oldTop);
    char* oldEnd = reinterpret_cast<char*>(At(oldTop, oldTopSize));
    const bool initialTop = oldTop == BinAt(0);

    std::int64_t sbrkSize = static_cast<std::int64_t>(nb + m_topPad) + kMinSize;
    if (m_regionBase != kMoreCoreFailure)
        sbrkSize = (sbrkSize + (kPageSize - 1)) & ~(kPageSize - 1);
    // The pool moves its break by an int at a time.
    if (sbrkSize > INT_MAX)
        return;

    char* brk = MoreCore(sbrkSize);
    if (brk == kMoreCoreFailure ||
        (!initialTop && reinterpret_cast<std::uintptr_t>(brk) < reinterpret_cast<std::uintptr_t>(oldEnd)))
        return;

    m_systemBytes += static_cast<std::size_t>(sbrkSize);
    if (brk == oldEnd && !initialTop) {
        SetHead(Top(), (static_cast<std::size_t>(sbrkSize) + oldTopSize) | kPrevInuse);
    } else {
        if (m_regionBase == kMoreCoreFailure)
            m_regionBase = brk;
        else
            m_systemBytes += static_cast<std::size_t>(brk - oldEnd);

        // User memory of the new top must be aligned; the end is taken to a
        // page boundary.
        std::int64_t correction = 0;
        const std::uintptr_t misalign = reinterpret_cast<std::uintptr_t>(brk + kHeader) & kAlignMask;
        if (misalign > 0) {
            correction = static_cast<std::int64_t>(kAlignment - misalign);
            brk += correction;
        }
        // If brk lies 5 past a multiple of 8 and 64 bytes were asked for, 3 bytes align it, the
        // end is then aligned too, and the mask cuts 3 + 8 back to 3. Fetching those 3 bytes makes
        // up for the ones skipped, so the top still has 64.
        correction += kPageSize - static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(brk + sbrkSize) &
                                                            (kPageSize - 1));
        correction &= kPageSize - 1;

        char* newBrk = MoreCore(correction);
        if (newBrk == kMoreCoreFailure)
            return;
        m_systemBytes += static_cast<std::size_t>(correction);

        Chunk* top = reinterpret_cast<Chunk*>(brk);
        SetTop(top);
        SetHead(top, static_cast<std::size_t>(newBrk - brk + correction) | kPrevInuse);

        if (!initialTop) {
            // A range that does not continue the old one: close off the old
            // top with two fenceposts and free what is left of it.
            if (oldTopSize < static_cast<std::size_t>(kMinSize)) {
                // An empty top makes the size check after ExtendTop fail, so Malloc returns null.
                SetHead(top, kPrevInuse);
                return;
            }
            // The 24 bytes cover the first fencepost's prevSize word and the two size words: a top
            // of 64 shrinks to 40, with the words at offsets 48 and 56. Free reads the second one
            // to see that the first fencepost is in use, and so does not merge past the old range.
            oldTopSize = (oldTopSize - 3 * kSizeSz) & ~kAlignMask;
            SetHeadSize(oldTop, oldTopSize);
            char* fence = reinterpret_cast<char*>(oldTop) + oldTopSize;
            SetSizeWordAt(fence, kSizeSz | kPrevInuse);
            SetSizeWordAt(fence + kSizeSz, kSizeSz | kPrevInuse);
            if (oldTopSize >= static_cast<std::size_t>(kMinSize))
                Free(ToMem(oldTop));
        }
    }
    if (m_systemBytes > m_maxSystemBytes)
        m_maxSystemBytes = m_systemBytes;
    if (m_systemBytes > m_maxTotalBytes)
        m_maxTotalBytes = m_systemBytes;
}

void* CqvMemoryManager::Malloc(unsigned bytes) {
    if (bytes > kMaxRequest)
        return nullptr;
    return MallocChunk(RequestToSize(bytes));
}

void* CqvMemoryManager::MallocChunk(std::size_t nb) {
    const std::int64_t want = static_cast<std::int64_t>(nb);
    Chunk* victim;
    std::int64_t remainderSize;
    int idx;

    // The bound is 504, not 512, because the neighbouring bin tried next must still hold a single
    // size.
    if (nb < kMaxSmallbinSize - kSmallbinWidth) {
        // Exact bins: this size, then the next (its chunks leave no usable remainder).
        idx = static_cast<int>(nb >> 3);
        Chunk* q = BinAt(idx);
        victim = q->bk;
        if (victim == q) {
            q = BinAt(idx + 1);
            victim = q->bk;
        }
        if (victim != q) {
            const std::size_t victimSize = ChunkSize(victim);
            Unlink(victim);
            SetInuseBitAtOffset(victim, victimSize);
            return ToMem(victim);
        }
        idx += 2;
    } else {
        idx = BinIndex(nb);
        Chunk* bin = BinAt(idx);
        // The smallest chunk comes first. For a want of 600, chunks up to 592 are passed over, 600
        // to 624 are handed out whole, and one of 632 or more is left for the search below, after
        // the last remainder has had its turn.
        for (victim = bin->bk; victim != bin; victim = victim->bk) {
            const std::size_t victimSize = ChunkSize(victim);
            remainderSize = static_cast<std::int64_t>(victimSize) - want;
            if (remainderSize >= kMinSize) {
                --idx; // too big: taken by the bin search below
                break;
            }
            if (remainderSize >= 0) {
                Unlink(victim);
                SetInuseBitAtOffset(victim, victimSize);
                return ToMem(victim);
            }
        }
        ++idx;
    }

    // The remainder of the last split.
    Chunk* lastRemainder = LastRemainder();
    // Splitting the same chunk again keeps successive small requests side by side. With 200 bytes
    // here, a want of 48 leaves 152, a want of 176 takes all 200, and a want of 208 sends the
    // chunk to its bin.
    if ((victim = lastRemainder->fd) != lastRemainder) {
        const std::size_t victimSize = ChunkSize(victim);
        remainderSize = static_cast<std::int64_t>(victimSize) - want;
        if (remainderSize >= kMinSize) {
            Chunk* remainder = At(victim, want);
            SetHead(victim, nb | kPrevInuse);
            LinkLastRemainder(remainder);
            SetHead(remainder, static_cast<std::size_t>(remainderSize) | kPrevInuse);
            SetFoot(remainder, static_cast<std::size_t>(remainderSize));
            return ToMem(victim);
        }
        ClearLastRemainder();
        if (remainderSize >= 0) {
            SetInuseBitAtOffset(victim, victimSize);
            return ToMem(victim);
        }
        Frontlink(victim, victimSize);
    }

    // Larger bins, found through the binblock map.
    unsigned block = IndexToBinblock(idx);
    // A block bit greater than the whole map means that neither this block nor a later one holds a
    // chunk.
    if (idx < kNav && block <= m_binblocks) {
        if ((block & m_binblocks) == 0) {
            // Goes to the first bin of the next block: from bin 66 with bit 16 clear, on to bin 68
            // and bit 17. The loop ends because the test above proved that a bit at or beyond this
            // one is set.
            idx = (idx & ~(kBinblockWidth - 1)) + kBinblockWidth;
            block <<= 1;
            while ((block & m_binblocks) == 0) {
                idx += kBinblockWidth;
                block <<= 1;
            }
        }
        for (;;) {
            int startIdx = idx;
            Chunk* q = BinAt(idx);
            Chunk* bin = q;
            do {
                for (victim = bin->bk; victim != bin; victim = victim->bk) {
                    const std::size_t victimSize = ChunkSize(victim);
                    remainderSize = static_cast<std::int64_t>(victimSize) - want;
                    if (remainderSize >= kMinSize) {
                        Chunk* remainder = At(victim, want);
                        SetHead(victim, nb | kPrevInuse);
                        Unlink(victim);
                        // Nothing is lost by overwriting the slot, since the remainder step above
                        // has either returned or left it empty.
                        LinkLastRemainder(remainder);
                        SetHead(remainder, static_cast<std::size_t>(remainderSize) | kPrevInuse);
                        SetFoot(remainder, static_cast<std::size_t>(remainderSize));
                        return ToMem(victim);
                    }
                    if (remainderSize >= 0) {
                        SetInuseBitAtOffset(victim, victimSize);
                        Unlink(victim);
                        return ToMem(victim);
                    }
                }
                ++idx;
                bin = BinAt(idx < kNav ? idx : 0);
            } while ((idx & (kBinblockWidth - 1)) != 0);

            // Clear the block's bit when all its bins proved empty.
            do {
                // The scan began at startIdx and found nothing, so only the lower bins of the
                // block are still unchecked. Walking down to the block's first bin without meeting
                // a chunk proves it empty. Unlink leaves bits set, so stale ones are dropped here.
                if ((startIdx & (kBinblockWidth - 1)) == 0) {
                    m_binblocks &= ~block;
                    break;
                }
                --startIdx;
                q = BinAt(startIdx);
            } while (q->fd == q);

            // Shifting out the highest bit gives 0, which ends the search after the last block.
            if ((block <<= 1) <= m_binblocks && block != 0) {
                while ((block & m_binblocks) == 0) {
                    idx += kBinblockWidth;
                    block <<= 1;
                }
            } else {
                break;
            }
        }
    }

    // The top chunk, which always keeps a remainder.
    remainderSize = static_cast<std::int64_t>(ChunkSize(Top())) - want;
    // The 32 bytes kept beyond the request leave the top a valid chunk, so Free and Realloc can
    // read a header behind the block handed out.
    if (remainderSize < kMinSize) {
        ExtendTop(nb);
        remainderSize = static_cast<std::int64_t>(ChunkSize(Top())) - want;
        if (remainderSize < kMinSize)
            return nullptr;
    }
    victim = Top();
    SetHead(victim, nb | kPrevInuse);
    Chunk* top = At(victim, want);
    SetTop(top);
    SetHead(top, static_cast<std::size_t>(remainderSize) | kPrevInuse);
    return ToMem(victim);
}

void CqvMemoryManager::Free(void* mem) {
    if (!mem)
        return;
    Chunk* p = ToChunk(mem);
    const std::uint64_t hd = p->size;
    std::size_t sz = hd & ~kPrevInuse;
    Chunk* next = At(p, sz);
    const std::size_t nextSize = ChunkSize(next);

    // A block next to the top is absorbed by it and reaches no bin, so the chunk just before the
    // top is never a free one.
    if (next == Top()) {
        sz += nextSize;
        if (!(hd & kPrevInuse)) {
            const std::size_t prevSize = p->prevSize;
            p = At(p, -static_cast<std::int64_t>(prevSize));
            sz += prevSize;
            Unlink(p);
        }
        SetHead(p, sz | kPrevInuse);
        SetTop(p);
        if (sz >= m_trimThreshold)
            Trim(static_cast<unsigned>(m_topPad));
        return;
    }

    SetHead(next, nextSize); // clears the in-use bit of p
    bool inLastRemainder = false;
    if (!(hd & kPrevInuse)) {
        const std::size_t prevSize = p->prevSize;
        p = At(p, -static_cast<std::int64_t>(prevSize));
        sz += prevSize;
        // A neighbour that is the last remainder stays in its slot and simply grows, so it needs
        // neither Unlink nor Frontlink.
        if (p->fd == LastRemainder())
            inLastRemainder = true;
        else
            Unlink(p);
    }
    if (!InuseBitAtOffset(next, nextSize)) {
        sz += nextSize;
        if (!inLastRemainder && next->fd == LastRemainder()) {
            inLastRemainder = true;
            // The merged chunk starts at p, not at next, so p has to take over the slot.
            LinkLastRemainder(p);
        } else {
            Unlink(next);
        }
    }
    SetHead(p, sz | kPrevInuse);
    SetFoot(p, sz);
    if (!inLastRemainder)
        Frontlink(p, sz);
}

// Tries to grow in place, first forward, then backward, and copies to a new block only as a last
// resort. A null result leaves the old block valid. A size of 0 shrinks the block and does not
// free it.
void* CqvMemoryManager::Realloc(void* mem, unsigned bytes) {
    if (bytes > kMaxRequest)
        return nullptr;
    if (!mem)
        return Malloc(bytes);

    Chunk* oldP = ToChunk(mem);
    const std::size_t oldSize = ChunkSize(oldP);
    Chunk* newP = oldP;
    std::size_t newSize = oldSize;
    const std::size_t nb = RequestToSize(bytes);
    const std::int64_t want = static_cast<std::int64_t>(nb);

    if (static_cast<std::int64_t>(oldSize) < want) {
        // Grow forward into the next chunk or the top.
        Chunk* next = At(oldP, oldSize);
        std::size_t nextSize = 0;
        // The top is tested first because Inuse would read a chunk beyond it.
        if (next == Top() || !Inuse(next)) {
            nextSize = ChunkSize(next);
            if (next == Top()) {
                if (static_cast<std::int64_t>(nextSize + newSize) >= want + kMinSize) {
                    newSize += nextSize;
                    Chunk* top = At(oldP, want);
                    SetTop(top);
                    SetHead(top, (newSize - nb) | kPrevInuse);
                    SetHeadSize(oldP, nb);
                    return ToMem(oldP);
                }
            } else if (static_cast<std::int64_t>(nextSize + newSize) >= want) {
                Unlink(next);
                newSize += nextSize;
                goto split;
            }
        } else {
            next = nullptr;
        }

        // Grow backward into a free previous chunk (and forward at once).
        if (!PrevInuse(oldP)) {
            Chunk* prev = PrevChunk(oldP);
            const std::size_t prevSize = ChunkSize(prev);
            if (next) {
                if (next == Top()) {
                    if (static_cast<std::int64_t>(nextSize + prevSize + newSize) >= want + kMinSize) {
                        // Unlink has to come before the move, which overwrites the links of prev.
                        // The ranges can overlap, hence memmove, and it must run before a header
                        // is written at newP + want, since that spot may lie inside the old data:
                        // with prev 64, old 64 and want 80, the header's size word is at offset 88
                        // while the old data starts at 80.
                        Unlink(prev);
                        newP = prev;
                        newSize += prevSize + nextSize;
                        std::memmove(ToMem(newP), mem, oldSize - kSizeSz);
                        Chunk* top = At(newP, want);
                        SetTop(top);
                        SetHead(top, (newSize - nb) | kPrevInuse);
                        SetHeadSize(newP, nb);
                        return ToMem(newP);
                    }
                } else if (static_cast<std::int64_t>(nextSize + prevSize + newSize) >= want) {
                    Unlink(next);
                    Unlink(prev);
                    newP = prev;
                    newSize += nextSize + prevSize;
                    std::memmove(ToMem(newP), mem, oldSize - kSizeSz);
                    goto split;
                }
            }
            if (static_cast<std::int64_t>(prevSize + newSize) >= want) {
                Unlink(prev);
                newP = prev;
                newSize += prevSize;
                std::memmove(ToMem(newP), mem, oldSize - kSizeSz);
                goto split;
            }
        }

        // Otherwise a new block.
        void* newMem = Malloc(bytes);
        if (!newMem)
            return nullptr;
        newP = ToChunk(newMem);
        // Can happen when the old block bordered a top that was too small and Malloc extended it.
        // An old size of 64 and a want of 128 make 192 together; split then frees the extra 64 and
        // nothing is copied.
        if (newP == At(oldP, oldSize)) {
            // The new block is the next chunk: keep the old one, grown.
            newSize += ChunkSize(newP);
            newP = oldP;
            goto split;
        }
        std::memcpy(newMem, mem, oldSize - kSizeSz);
        Free(mem);
        return newMem;
    }

split:
    if (static_cast<std::int64_t>(newSize) - want >= kMinSize) {
        Chunk* remainder = At(newP, want);
        const std::size_t remainderSize = newSize - nb;
        // The surplus is dressed up as an allocated chunk, so that Free can take it and merge it
        // with what follows.
        SetHeadSize(newP, nb);
        SetHead(remainder, remainderSize | kPrevInuse);
        SetInuseBitAtOffset(remainder, remainderSize);
        Free(ToMem(remainder));
    } else {
        SetHeadSize(newP, newSize);
        // If a free neighbour was merged in, the chunk behind it still records its predecessor as
        // free.
        SetInuseBitAtOffset(newP, newSize);
    }
    return ToMem(newP);
}

void* CqvMemoryManager::Memalign(unsigned alignment, unsigned bytes) {
    if (bytes > kMaxRequest)
        return nullptr;
    if (alignment <= kAlignment)
        return Malloc(bytes);
    std::size_t align = alignment < 16 ? 16 : alignment;
    // The arithmetic below needs a power of two.
    std::size_t pow2 = 16;
    while (pow2 < align)
        pow2 <<= 1;
    align = pow2;

    const std::size_t nb = RequestToSize(bytes);
    // The alignment and a smallest chunk are added so that an aligned address with nb bytes of
    // chunk after it lies inside the block wherever Malloc places it.
    const std::size_t request = nb + align + static_cast<std::size_t>(kMinSize);
    if (request > kMaxRequest)
        return nullptr;
    char* m = static_cast<char*>(Malloc(static_cast<unsigned>(request)));
    if (!m)
        return nullptr;
    Chunk* p = ToChunk(m);

    if (reinterpret_cast<std::uintptr_t>(m) % align != 0) {
        // Give back the leading part, big enough to be a chunk of its own.
        const std::uintptr_t aligned = (reinterpret_cast<std::uintptr_t>(m) + align - 1) & ~(align - 1);
        char* brk = reinterpret_cast<char*>(aligned) - kHeader;
        if (brk - reinterpret_cast<char*>(p) < kMinSize)
            brk += align;
        Chunk* newP = reinterpret_cast<Chunk*>(brk);
        const std::size_t leadSize = static_cast<std::size_t>(brk - reinterpret_cast<char*>(p));
        const std::size_t newSize = ChunkSize(p) - leadSize;
        SetHead(newP, newSize | kPrevInuse);
        SetInuseBitAtOffset(newP, newSize);
        SetHeadSize(p, leadSize);
        Free(ToMem(p));
        p = newP;
    }

    const std::size_t size = ChunkSize(p);
    // Padding left behind the block goes back to the heap if it can form a chunk; less than 32
    // bytes stays with the block.
    if (static_cast<std::int64_t>(size) - static_cast<std::int64_t>(nb) >= kMinSize) {
        Chunk* remainder = At(p, static_cast<std::int64_t>(nb));
        SetHead(remainder, (size - nb) | kPrevInuse);
        SetHeadSize(p, nb);
        Free(ToMem(remainder));
    }
    return ToMem(p);
}

// With kPageSize at 8, Memalign passes this on to plain Malloc.
void* CqvMemoryManager::Valloc(unsigned size) {
    return Memalign(static_cast<unsigned>(kPageSize), size);
}

void* CqvMemoryManager::Pvalloc(unsigned size) {
    const std::uint64_t rounded = (static_cast<std::uint64_t>(size) + kPageSize - 1) & ~(kPageSize - 1);
    if (rounded > kMaxRequest)
        return nullptr;
    return Memalign(static_cast<unsigned>(kPageSize), static_cast<unsigned>(rounded));
}

void* CqvMemoryManager::Calloc(unsigned count, unsigned size) {
    // Multiplied in 64 bits, so 65536 times 65536 is refused and does not wrap to 0.
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * size;
    if (bytes > kMaxRequest)
        return nullptr;
    void* mem = Malloc(static_cast<unsigned>(bytes));
    // Clears the whole usable size, which can exceed the request: 25 bytes asked for means 32
    // cleared.
    if (mem)
        std::memset(mem, 0, ChunkSize(ToChunk(mem)) - kSizeSz);
    return mem;
}

int CqvMemoryManager::Trim(unsigned pad) {
    Chunk* top = Top();
    std::int64_t topSize = static_cast<std::int64_t>(ChunkSize(top));
    // Keeps at least pad plus a smallest chunk. A top of 96 with pad 0 gives back 56 and keeps 40;
    // a top of 40 gives back nothing.
    const std::int64_t extra =
        ((topSize - static_cast<std::int64_t>(pad) - kMinSize + (kPageSize - 1)) / kPageSize - 1) * kPageSize;
    if (extra < kPageSize)
        return 0;
    char* currentBrk = MoreCore(0);
    // A break anywhere but at the end of the top means there is no pool or it covers another
    // region, and then it must not be moved on the top's behalf.
    if (currentBrk != reinterpret_cast<char*>(top) + topSize)
        return 0;
    char* newBrk = MoreCore(-extra);
    if (newBrk == kMoreCoreFailure) {
        // Find out where the break is now and make the top agree with it.
        currentBrk = MoreCore(0);
        if (currentBrk != kMoreCoreFailure) {
            // Some steps of MoreCore may have gone through, so the top is cut to where the break
            // now stands.
            topSize = currentBrk - reinterpret_cast<char*>(top);
            if (topSize >= kMinSize) {
                m_systemBytes = static_cast<std::size_t>(currentBrk - m_regionBase);
                SetHead(top, static_cast<std::size_t>(topSize) | kPrevInuse);
            }
        }
        return 0;
    }
    SetHead(top, static_cast<std::size_t>(topSize - extra) | kPrevInuse);
    m_systemBytes -= static_cast<std::size_t>(extra);
    return 1;
}

std::size_t CqvMemoryManager::UsableSize(void* mem) const {
    if (!mem)
        return 0;
    Chunk* p = ToChunk(mem);
    if (!Inuse(p))
        return 0;
    return ChunkSize(p) - kSizeSz;
}

void CqvMemoryManager::PrintStats() {
    // Free memory is the top plus the chunks of bins 1 to 127, the last remainder included.
    // Whatever else came from the pool counts as in use, size words too.
    std::size_t avail = ChunkSize(Top());
    for (int i = 1; i < kNav; ++i) {
        Chunk* bin = BinAt(i);
        for (Chunk* p = bin->bk; p != bin; p = p->bk)
            avail += ChunkSize(p);
    }
    m_inUseBytes = m_systemBytes - avail;
    std::fprintf(stderr, "max system bytes = %10lu\n", static_cast<unsigned long>(m_maxTotalBytes));
    std::fprintf(stderr, "system bytes     = %10lu\n", static_cast<unsigned long>(m_systemBytes));
    std::fprintf(stderr, "in use bytes     = %10lu\n", static_cast<unsigned long>(m_inUseBytes));
}

int CqvMemoryManager::SetOption(int parameter, int value) {
    switch (parameter) {
    case -1:
        // The cast turns -1 into 4294967295, so the top must reach that size before Free trims it.
        m_trimThreshold = static_cast<std::size_t>(static_cast<unsigned>(value));
        return 1;
    case -2:
        m_topPad = static_cast<std::size_t>(static_cast<unsigned>(value));
        return 1;
    default:
        return 0;
    }
}
