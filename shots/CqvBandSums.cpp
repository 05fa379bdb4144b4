#include "shots/CqvBandSums.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The image's pixels under the windows, each read once: row r (image row
// top + r) holds the columns that the windows over it cover, column x at
// values[start[r] + x]. Zeros follow the last row for reads of a whole block
// past a row's end.
template <class Value> struct Band {
    static constexpr std::size_t kPadding = 8;
    int top = 0;
    std::vector<int> first; // the columns of row r: first[r] to last[r] - 1
    std::vector<int> last;
    std::vector<std::ptrdiff_t> start;
    std::vector<Value> values;
    const Value* At(int x, int y) const {
        return values.data() + (start[static_cast<std::size_t>(y - top)] + x);
    }
};
using WideBand = Band<std::int16_t>;

inline void CopyRow(const CqvGrayT<unsigned char>* from, int count, std::int16_t* out) {
    static_assert(sizeof(CqvGrayT<unsigned char>) == 1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(from);
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < count; ++i)
        out[i] = bytes[i];
}
inline void CopyRow(const CqvColor* from, int count, std::int32_t* out) {
    for (int i = 0; i < count; ++i)
        out[i] = 299 * from[i].red + 587 * from[i].green + 114 * from[i].blue;
}

// out[r] for r < in.size() + span - 1: the best of in[k] for r - span < k <= r.
template <class Better>
void SlidingBest(const std::vector<int>& in, int span, Better better, std::vector<int>& out) {
    const int n = static_cast<int>(in.size());
    out.resize(static_cast<std::size_t>(n + span - 1));
    // Indices of the range, each value better than those after it.
    std::vector<int> queue(static_cast<std::size_t>(n));
    int head = 0;
    int tail = 0;
    const auto at = [&](int k) { return in[static_cast<std::size_t>(k)]; };
    for (int r = 0; r < n + span - 1; ++r) {
        if (r < n) {
            while (tail > head && !better(at(queue[static_cast<std::size_t>(tail - 1)]), at(r)))
                --tail;
            queue[static_cast<std::size_t>(tail++)] = r;
        }
        if (queue[static_cast<std::size_t>(head)] <= r - span)
            ++head;
        out[static_cast<std::size_t>(r)] = at(queue[static_cast<std::size_t>(head)]);
    }
}

template <class Pixel, class Value>
void ReadBand(const CqvImageT<Pixel>& image, const std::vector<std::pair<int, int>>& windows, int width,
              int height, Band<Value>& band) {
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    for (const auto& [x, y] : windows) {
        top = std::min(top, y);
        bottom = std::max(bottom, y + height);
    }
    // The columns of the windows starting on each row, then those of each
    // row: the union over the windows starting up to height - 1 rows above.
    const auto starts = static_cast<std::size_t>(bottom - height - top + 1);
    std::vector<int> from(starts, std::numeric_limits<int>::max());
    std::vector<int> to(starts, std::numeric_limits<int>::min());
    for (const auto& [x, y] : windows) {
        const auto r = static_cast<std::size_t>(y - top);
        from[r] = std::min(from[r], x);
        to[r] = std::max(to[r], x + width);
    }
    const auto rows = static_cast<std::size_t>(bottom - top);
    std::vector<int>& first = band.first;
    std::vector<int>& last = band.last;
    SlidingBest(from, height, std::less<int>(), first);
    SlidingBest(to, height, std::greater<int>(), last);
    band.top = top;
    band.start.resize(rows);
    std::size_t size = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        band.start[r] = static_cast<std::ptrdiff_t>(size) - first[r];
        if (last[r] > first[r])
            size += static_cast<std::size_t>(last[r] - first[r]);
    }
    band.values.assign(size + Band<Value>::kPadding, 0);
    for (std::size_t r = 0; r < rows; ++r)
        if (last[r] > first[r])
            CopyRow(image[top + static_cast<int>(r)] + first[r], last[r] - first[r],
                    band.values.data() + (band.start[r] + first[r]));
}

// Plain sums, for colour values and where the kernel has no vectors.
template <class Value>
CqvWindowSums PlainSums(const Band<Value>& band, const unsigned char* templ, int x, int y, int width,
                        int height) {
    CqvWindowSums sums;
    for (int j = 0; j < height; ++j) {
        const Value* p = band.At(x, y + j);
        const unsigned char* t = templ + static_cast<std::ptrdiff_t>(j) * width;
        for (int i = 0; i < width; ++i) {
            const std::int64_t v = p[i];
            sums.sum += v;
            sums.squares += v * v;
            sums.dot += t[i] * v;
        }
    }
    return sums;
}

#if defined(__SSE2__)

inline std::int64_t LaneTotal(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(v);
}

// Column x of rows 0 to count - 1 (at most 8) in the low lanes.
inline __m128i GatherColumn(const std::int16_t* const* rows, int x, int count) {
    __m128i v = _mm_setzero_si128();
    switch (count) {
    case 8:
        v = _mm_insert_epi16(v, rows[7][x], 7);
        [[fallthrough]];
    case 7:
        v = _mm_insert_epi16(v, rows[6][x], 6);
        [[fallthrough]];
    case 6:
        v = _mm_insert_epi16(v, rows[5][x], 5);
        [[fallthrough]];
    case 5:
        v = _mm_insert_epi16(v, rows[4][x], 4);
        [[fallthrough]];
    case 4:
        v = _mm_insert_epi16(v, rows[3][x], 3);
        [[fallthrough]];
    case 3:
        v = _mm_insert_epi16(v, rows[2][x], 2);
        [[fallthrough]];
    case 2:
        v = _mm_insert_epi16(v, rows[1][x], 1);
        [[fallthrough]];
    default:
        v = _mm_insert_epi16(v, rows[0][x], 0);
    }
    return v;
}

// The template as the kernel reads it: a row's whole blocks of 8; the rest
// of a row, when it is 4 to 7 pixels, as one more block with zeros past the
// row's end; when it is 1 to 3, as columns of 8 rows a block.
struct Block {
    __m128i v;
};

struct WideTemplate {
    int blocks = 0;             // whole blocks a row
    int rest = 0;               // pixels after them
    bool tail = false;          // the rest as a block of its own a row
    int groups = 0;             // blocks of 8 rows a rest column
    std::vector<Block> main;    // row j, block f at j * blocks + f
    std::vector<Block> tails;   // row j
    std::vector<Block> columns; // rest column c, rows 8g on at c * groups + g
    __m128i mask;               // the lanes of a tail block inside the row

    WideTemplate(const unsigned char* templ, int width, int height)
        : blocks(width / 8), rest(width % 8), tail(rest >= 4), groups((height + 7) / 8) {
        const auto at = [&](int i, int j) { return static_cast<short>(templ[j * width + i]); };
        alignas(16) short lanes[8];
        main.reserve(static_cast<std::size_t>(blocks) * static_cast<std::size_t>(height));
        for (int j = 0; j < height; ++j)
            for (int f = 0; f < blocks; ++f) {
                for (int k = 0; k < 8; ++k)
                    lanes[k] = at(8 * f + k, j);
                main.push_back({_mm_load_si128(reinterpret_cast<const __m128i*>(lanes))});
            }
        if (tail)
            for (int j = 0; j < height; ++j) {
                for (int k = 0; k < 8; ++k)
                    lanes[k] = k < rest ? at(8 * blocks + k, j) : 0;
                tails.push_back({_mm_load_si128(reinterpret_cast<const __m128i*>(lanes))});
            }
        else
            for (int c = 0; c < rest; ++c)
                for (int g = 0; g < groups; ++g) {
                    for (int k = 0; k < 8; ++k)
                        lanes[k] = 8 * g + k < height ? at(8 * blocks + c, 8 * g + k) : 0;
                    columns.push_back({_mm_load_si128(reinterpret_cast<const __m128i*>(lanes))});
                }
        for (int k = 0; k < 8; ++k)
            lanes[k] = static_cast<short>(k < rest ? -1 : 0);
        mask = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    }
};

// What the sum and the sum of squares of a window gain from image row
// entered and lose from row left, the window's columns of each.
template <int kBlocks>
void RowChange(const WideBand& band, const WideTemplate& t, int x, int entered, int left, std::int64_t& sum,
               std::int64_t& squares) {
    const int blocks = kBlocks >= 0 ? kBlocks : t.blocks;
    const __m128i ones = _mm_set1_epi16(1);
    __m128i s = _mm_setzero_si128();
    __m128i q = _mm_setzero_si128();
    const std::int16_t* in = band.At(x, entered);
    const std::int16_t* out = band.At(x, left);
    const auto add = [&](__m128i a, __m128i b) {
        s = _mm_add_epi32(s, _mm_sub_epi32(_mm_madd_epi16(a, ones), _mm_madd_epi16(b, ones)));
        q = _mm_add_epi32(q, _mm_sub_epi32(_mm_madd_epi16(a, a), _mm_madd_epi16(b, b)));
    };
    for (int f = 0; f < blocks; ++f)
        add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * f)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 8 * f)));
    if (t.rest > 0) // past a row's end lie the next row's values or the padding
        add(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * blocks)), t.mask),
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 8 * blocks)), t.mask));
    sum = LaneTotal(s);
    squares = LaneTotal(q);
}

// kBlocks: whole blocks a row, kHeight: rows, each known for the searches'
// windows (else -1), so that the loops unroll. Known block counts keep the
// window's sum in 16-bit lanes between flushes; any other count adds it to
// 32-bit lanes block by block.
//
// With kPair, windows (x, y) and (x, y + 1) together, each image row read
// once for the products of both; the second's sum and sum of squares are the
// first's with the row it leaves and the row it enters. rows: height + 1
// entries.
template <int kBlocks, int kHeight, bool kPair>
void SumWindows(const WideBand& band, const WideTemplate& t, const std::int16_t** rows, int x, int y,
                int rowCount, CqvWindowSums* out) {
    const int blocks = kBlocks >= 0 ? kBlocks : t.blocks;
    const int height = kHeight > 0 ? kHeight : rowCount;
    const __m128i ones = _mm_set1_epi16(1);
    __m128i dot = _mm_setzero_si128();
    __m128i below = _mm_setzero_si128(); // the second window's products
    __m128i squares = _mm_setzero_si128();
    __m128i sum = _mm_setzero_si128();
    __m128i narrow = _mm_setzero_si128();
    // At most 4 values of 255 a lane a row: 32 rows stay below 2^15.
    constexpr int kFlushRows = 32;
    const auto add = [&](__m128i v, __m128i tv) {
        dot = _mm_add_epi32(dot, _mm_madd_epi16(v, tv));
        squares = _mm_add_epi32(squares, _mm_madd_epi16(v, v));
        if constexpr (kBlocks >= 0)
            narrow = _mm_add_epi16(narrow, v);
        else
            sum = _mm_add_epi32(sum, _mm_madd_epi16(v, ones));
    };
    const Block* main = t.main.data();
    const std::ptrdiff_t* start = band.start.data() + (y - band.top);
    const std::int16_t* values = band.values.data() + x;
#pragma GCC unroll 18
    for (int r = 0; r < height + kPair; ++r) {
        const std::int16_t* p = values + start[r];
        rows[r] = p;
        for (int f = 0; f < blocks; ++f) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * f));
            if (r < height)
                add(v, main[r * blocks + f].v);
            if (kPair && r > 0)
                below = _mm_add_epi32(below, _mm_madd_epi16(v, main[(r - 1) * blocks + f].v));
        }
        if (t.tail) {
            const __m128i v =
                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * blocks)), t.mask);
            if (r < height)
                add(v, t.tails[static_cast<std::size_t>(r)].v);
            if (kPair && r > 0)
                below = _mm_add_epi32(below, _mm_madd_epi16(v, t.tails[static_cast<std::size_t>(r - 1)].v));
        }
        if constexpr (kBlocks >= 0)
            if (kHeight < 0 && (r + 1) % kFlushRows == 0) {
                sum = _mm_add_epi32(sum, _mm_madd_epi16(narrow, ones));
                narrow = _mm_setzero_si128();
            }
    }
    static_assert(kHeight <= kFlushRows);
    if constexpr (kBlocks >= 0)
        sum = _mm_add_epi32(sum, _mm_madd_epi16(narrow, ones));
    if (!t.tail) {
        const Block* cv = t.columns.data();
        for (int c = 0; c < t.rest; ++c)
#pragma GCC unroll 3
            for (int g = 0; g < (height + 7) / 8; ++g, ++cv) {
                const int count = std::min(8, height - 8 * g);
                const __m128i v = GatherColumn(rows + 8 * g, 8 * blocks + c, count);
                dot = _mm_add_epi32(dot, _mm_madd_epi16(v, cv->v));
                squares = _mm_add_epi32(squares, _mm_madd_epi16(v, v));
                sum = _mm_add_epi32(sum, _mm_madd_epi16(v, ones));
                if constexpr (kPair)
                    below = _mm_add_epi32(
                        below, _mm_madd_epi16(GatherColumn(rows + 1 + 8 * g, 8 * blocks + c, count), cv->v));
            }
    }
    out[0].sum = LaneTotal(sum);
    out[0].squares = LaneTotal(squares);
    out[0].dot = LaneTotal(dot);
    if constexpr (kPair) {
        std::int64_t change = 0, squaresChange = 0;
        RowChange<kBlocks>(band, t, x, y + height, y, change, squaresChange);
        out[1].sum = out[0].sum + change;
        out[1].squares = out[0].squares + squaresChange;
        out[1].dot = LaneTotal(below);
    }
}

template <int kBlocks, int kHeight = -1>
void SumAll(const WideBand& band, const WideTemplate& t, const std::vector<std::pair<int, int>>& windows,
            int height, CqvWindowSums* out) {
    std::vector<const std::int16_t*> rows(static_cast<std::size_t>(height) + 1);
    for (std::size_t k = 0; k < windows.size();) {
        const auto [x, y] = windows[k];
        if (k + 1 < windows.size() && windows[k + 1].first == x && windows[k + 1].second == y + 1) {
            SumWindows<kBlocks, kHeight, true>(band, t, rows.data(), x, y, height, out + k);
            k += 2;
        } else {
            SumWindows<kBlocks, kHeight, false>(band, t, rows.data(), x, y, height, out + k);
            ++k;
        }
    }
}

#endif

} // namespace

void SumGreyWindows(const CqvImageT<CqvGrayT<unsigned char>>& image,
                    const std::vector<std::pair<int, int>>& windows, const unsigned char* templ, int width,
                    int height, std::vector<CqvWindowSums>& out) {
    if (width <= 0 || height <= 0 || width > kBandSumsMaxPixels / height || windows.empty())
        return;
    WideBand band;
    ReadBand(image, windows, width, height, band);
    const std::size_t first = out.size();
    out.resize(first + windows.size());
    CqvWindowSums* to = out.data() + first;
#if defined(__SSE2__)
    const WideTemplate t(templ, width, height);
    switch (t.blocks) {
    case 0:
        SumAll<0>(band, t, windows, height, to);
        break;
    case 1:
        if (height == 9)
            SumAll<1, 9>(band, t, windows, height, to);
        else
            SumAll<1>(band, t, windows, height, to);
        break;
    case 2:
        if (height == 17)
            SumAll<2, 17>(band, t, windows, height, to);
        else
            SumAll<2>(band, t, windows, height, to);
        break;
    case 3:
        SumAll<3>(band, t, windows, height, to);
        break;
    default:
        SumAll<-1>(band, t, windows, height, to);
    }
#else
    for (const auto& [x, y] : windows)
        *to++ = PlainSums(band, templ, x, y, width, height);
#endif
}

void SumColourWindows(const CqvImageT<CqvColor>& image, const std::vector<std::pair<int, int>>& windows,
                      const unsigned char* templ, int width, int height, std::vector<CqvWindowSums>& out) {
    if (width <= 0 || height <= 0 || windows.empty())
        return;
    Band<std::int32_t> band;
    ReadBand(image, windows, width, height, band);
    out.reserve(out.size() + windows.size());
    for (const auto& [x, y] : windows)
        out.push_back(PlainSums(band, templ, x, y, width, height));
}
