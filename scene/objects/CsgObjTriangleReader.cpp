/*
 * Loads a whole file into memory in binary mode and parses it word by word into a vertex list and
 * a list of index triangles. The word splitter hands out views into the text, so the text must
 * outlive the parse; two helpers turn complete words into numbers, and a single flag carries the
 * first failure out of the loops. Face indices are checked against the vertex count only after the
 * last word, so a face may stand before the vertices it uses.
 */
#include "scene/objects/CsgObjTriangleReader.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Words of the text, knowing where a line ends.
class Words {
public:
    Words(const char* data, std::size_t size) : m_at(data), m_end(data + size) {}

    // The next word, or false at the end; lineEnded tells whether a line
    // feed came before it.
    bool Next(std::string_view& word, bool& lineEnded) {
        lineEnded = false;
        while (m_at != m_end && IsBlank(*m_at)) {
            if (*m_at == '\n')
                lineEnded = true;
            ++m_at;
        }
        if (m_at == m_end)
            return false;
        const char* start = m_at;
        while (m_at != m_end && !IsBlank(*m_at))
            ++m_at;
        word = std::string_view(start, static_cast<std::size_t>(m_at - start));
        return true;
    }
    // Whether another word follows on the same line.
    bool MoreOnLine() const {
        // Looks ahead with its own pointer and leaves m_at alone, so the word found here is the
        // one the following Next call returns.
        for (const char* p = m_at; p != m_end; ++p) {
            if (*p == '\n')
                return false;
            if (!IsBlank(*p))
                return true;
        }
        return false;
    }

private:
    const char* m_at;
    const char* m_end;
};

// A whole word as a single-precision number, read in the classic form.
bool ReadFloat(std::string_view word, double& out) {
    // std::from_chars takes a leading minus but no plus, so a plus is dropped first.
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    float value = 0.0f;
    // from_chars ignores the locale, so the decimal point is a dot everywhere. The end pointer
    // must reach the end of the word: "1.5x" fails instead of reading as 1.5.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return false;
    out = value;
    return true;
}

// The number before the first "/", less one.
bool ReadCorner(std::string_view word, std::int32_t& out) {
    // Of "7/2/5" only "7" is left, and out becomes 6. Without a slash, find gives npos and substr
    // keeps the whole word.
    word = word.substr(0, word.find('/'));
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The lower bound turns away 0 and negative, relative references; the upper bound keeps value
    // - 1 within 32 bits.
    if (error != std::errc() || end != word.data() + word.size() || value < 1 || value > INT32_MAX)
        return false;
    out = static_cast<std::int32_t>(value - 1);
    return true;
}

} // namespace

bool CsgObjTriangleReader::Read(const CqvString& path) {
    // Cleared before the file is opened, so a failed open or read also leaves both lists empty.
    m_triangles.clear();
    m_vertices.clear();
    std::ifstream file(std::string(path.ToCharString()), std::ios::binary);
    if (!file) {
        std::fputs("The file was not opened\n", stderr);
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return false;
    return ReadText(text.data(), text.size());
}

bool CsgObjTriangleReader::ReadText(const char* data, std::size_t size) {
    m_triangles.clear();
    m_vertices.clear();
    Words words(data, size);
    std::string_view word;
    bool lineEnded = false;
    bool ok = true;
    while (ok && words.Next(word, lineEnded)) {
        if (word == "v") {
            std::array<double, 3> p{};
            for (int i = 0; i < 3 && ok; ++i)
                ok = words.Next(word, lineEnded) && ReadFloat(word, p[static_cast<std::size_t>(i)]);
            if (ok)
                m_vertices.push_back(p);
        } else if (word == "f") {
            // The corners are the words up to the end of the line.
            std::vector<std::int32_t> corners;
            while (ok && words.MoreOnLine()) {
                std::int32_t index = 0;
                // MoreOnLine has just seen a word, so this call cannot fail and its result is not
                // tested.
                words.Next(word, lineEnded);
                ok = ReadCorner(word, index);
                corners.push_back(index);
            }
            ok = ok && corners.size() >= 3;
            // Corners 0, 1, 2, 3 of a quad give the triangles 0 1 2 and 0 2 3; n corners give n -
            // 2 triangles.
            for (std::size_t i = 2; ok && i < corners.size(); ++i)
                m_triangles.push_back({corners[0], corners[i - 1], corners[i]});
        }
    }
    if (ok) {
        for (const auto& t : m_triangles)
            for (std::int32_t i : t)
                if (static_cast<std::size_t>(i) >= m_vertices.size())
                    ok = false;
    }
    if (!ok) {
        m_triangles.clear();
        m_vertices.clear();
    }
    return ok;
}
