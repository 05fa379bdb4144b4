// Text-to-number conversions with which element builders read attribute text.
// They never fail on bad text: what is no number reads as 0. Only an index list
// whose ranges would expand past the budget reports failure.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CxmlTranscoder
{
public:
    // Values that the ranges of index lists may add, in total, between two resets
    // of the budget (each parse resets it). 100 million values are 400 MB.
    static constexpr std::uint64_t kIndexListBudget = 100'000'000;

    virtual ~CxmlTranscoder() = default;

    // The classic "C" strtod of the text; trailing characters ignored, no number gives 0.
    static double ToDouble(const std::string& text);
    // A real attribute: ToDouble of the text, except that a number followed by
    // other characters ("12abc", "1,5") reads as NaN instead of its first part,
    // so that readers of coordinates can refuse it.
    static double ToRealAttribute(const std::string& text);
    // The same over length characters followed by a NUL.
    static double ToRealAttribute(const char* text, std::size_t length);
    // Leading blanks and a sign, then digits; the rest is ignored, no number gives 0.
    // A value beyond 32 bits keeps its low 32 bits, so unsigned 32-bit values read
    // back as the same bits; one beyond 64 bits saturates first.
    static int ToInt(const std::string& text);
    // The number as ToInt reads it before the low 32 bits are taken (64 bits,
    // saturating), so that a caller can tell a value its type cannot hold.
    static std::int64_t ToWideInt(const std::string& text);
    static bool ToBool(const std::string& text) { return ToInt(text) != 0; }

    // Appends the values of a plain or compact index list ("1 3-5 9" gives 1, 3, 4,
    // 5, 9). False, with nothing appended by the offending range, when a range
    // would exceed what is left of the budget or end past the index limit.
    bool ReadIndexList(const std::string& text, std::vector<int>& values);
    // The same over the parser's 16-bit text: characters that are not digits or
    // '-' separate values there as their 8-bit forms do.
    bool ReadIndexList(const char16_t* text, std::size_t length, std::vector<int>& values);
    // Appends every run of decimal digits as one value.
    static void ReadIntegerList(const std::string& text, std::vector<int>& values);

    void ResetIndexBudget(std::uint64_t budget = kIndexListBudget) { m_indexBudget = budget; }
    // The largest index a range may reach: a range past it is refused before
    // it is expanded (as one past the budget), since positions past what the
    // input can hold name nothing.
    void SetIndexLimit(std::uint32_t limit) { m_indexLimit = limit; }
    // Readers of documents whose reals must all be finite (projects) refuse
    // the others: the read of such a value then fails, naming its element.
    void SetRefuseNonFinite(bool refuse) { m_refuseNonFinite = refuse; }
    bool AcceptsReal(double value) const { return !m_refuseNonFinite || std::isfinite(value); }
    std::uint64_t GetIndexBudget() const { return m_indexBudget; }

private:
    template <class C>
    bool ReadIndexRange(const C* text, const C* end, std::vector<int>& values);
    bool AddIndexValue(std::uint32_t value, std::vector<int>& values);

    std::uint32_t m_rangeStart = 0;
    std::uint32_t m_lastValue = 0;
    std::uint64_t m_indexBudget = kIndexListBudget;
    std::uint32_t m_indexLimit = UINT32_MAX;
    bool m_refuseNonFinite = false;
};
