/*
 * Holds an INI file in memory as an ordered list of sections with ordered entries, and writes it
 * back by replacing the file. Read loads the text and passes it to Parse; the getters and setters
 * then work on the lists alone, and nothing reaches the disk until Write. Names match without
 * regard to ASCII case, through SameName in look-ups and Folded in Parse, and the two must agree.
 * Values are stored as they stand in the file, quotes included, and GetString takes the quotes
 * off. A file refused for its size sets m_refusedLarge, which blocks Write until another Read or
 * Parse clears it.
 */
#include "platform/files/CpfIniFile.h"

#include "platform/files/pfRegularFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace {

// Folds just A to Z and ignores the locale; bytes of non-ASCII letters must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char ca = a[i], cb = b[i];
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    return true;
}

// Blanks and tabs around a name or value go, and so do carriage returns at
// its end: however many a line ends with, they are its line end, which
// writing the file again would not keep.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The name as SameName compares it.
std::string Folded(std::string_view s) {
    std::string folded(s);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// NUL counts as well. It needs its own search because the literal passed to find_first_of ends at
// its first NUL.
bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos || s.find('\0') != std::string_view::npos;
}

} // namespace

// Old contents go first, so after a failed read the object is empty and does not show the previous
// file. The error pointer may be null.
bool CpfIniFile::Read(const std::string& path, std::string* error) {
    m_sections.clear();
    m_refusedLarge = false;
    // A FIFO would block the start, a device never end; a huge file would be
    // read again at every look-up.
    std::string text;
    std::string why;
    struct stat info {};
    // An oversized regular file is refused from its size alone, before any of it is loaded. If
    // stat fails, the read below is still tried and supplies the reason. The size is tested again
    // on the text read, since the file may have grown in between.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes)
        m_refusedLarge = true;
    else if (pf::ReadRegularFile(path, text, why))
        m_refusedLarge = text.size() > kMaxFileBytes;
    else {
        if (error)
            *error = path + ": cannot be read: " + why;
        return false;
    }
    if (m_refusedLarge) {
        if (error)
            *error = path + ": not read: larger than " + std::to_string(kMaxFileBytes) +
                     " bytes, far more than any settings file holds; it is left as it is";
        return false;
    }
    Parse(text);
    return true;
}

// Replaces all contents with those of the text. Comment lines, lines without "=" and keys outside
// a section are skipped and not stored, so they are missing from what ToText gives later.
void CpfIniFile::Parse(std::string_view text) {
    m_sections.clear();
    m_refusedLarge = false;
    // Names seen so far, folded to lower case, so that each line is placed in
    // constant time: a file of many keys or sections reads in linear time.
    std::unordered_map<std::string, std::size_t> sections;
    // Runs parallel to m_sections: keys[i] holds the folded key names of section i, so both must
    // grow together.
    std::vector<std::unordered_set<std::string>> keys;
    std::size_t current = 0;
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a final newline, end is npos and substr takes all that is left, so the last line
        // is read too.
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) {
                inSection = false; // a broken header: its keys belong to no section
                continue;
            }
            // For "[ Main ] x" the name is "Main"; what follows the first bracket is ignored.
            const std::string_view name = Trim(line.substr(1, close - 1));
            // The size before the insertion is the index the new section will get. A later
            // "[main]" finds the entry of "[Main]", so its keys join the first section, which
            // keeps its first spelling.
            const auto [at, added] = sections.emplace(Folded(name), m_sections.size());
            if (added) {
                m_sections.push_back(Section{std::string(name), {}});
                keys.emplace_back();
            }
            current = at->second;
            inSection = true;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inSection || eq == std::string_view::npos)
            continue;
        // The first "=" divides the line: "a=b=c" gives key "a" and value "b=c".
        const std::string_view key = Trim(line.substr(0, eq));
        if (key.empty())
            continue;
        // The first of repeated keys counts, as the profile calls find it first.
        if (!keys[current].insert(Folded(key)).second)
            continue;
        m_sections[current].entries.push_back(Entry{std::string(key), std::string(Trim(line.substr(eq + 1)))});
    }
}

// The pointer found stays valid only until a section is added or removed.
const CpfIniFile::Section* CpfIniFile::FindSection(std::string_view name) const {
    for (const Section& s : m_sections)
        if (SameName(s.name, name))
            return &s;
    return nullptr;
}

CpfIniFile::Section* CpfIniFile::FindSection(std::string_view name) {
    for (Section& s : m_sections)
        if (SameName(s.name, name))
            return &s;
    return nullptr;
}

const CpfIniFile::Entry* CpfIniFile::FindEntry(const Section& section, std::string_view key) {
    for (const Entry& e : section.entries)
        if (SameName(e.key, key))
            return &e;
    return nullptr;
}

bool CpfIniFile::HasKey(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    return s && FindEntry(*s, key);
}

// Returns a copy of the value, or def when the section or key is missing. One pair of matching
// quotes comes off a stored value but not off def. The limit maxChars counts bytes and applies to
// both.
std::string CpfIniFile::GetString(std::string_view section, std::string_view key, std::string_view def,
                                  std::size_t maxChars) const {
    const Section* s = FindSection(section);
    const Entry* e = s ? FindEntry(*s, key) : nullptr;
    std::string_view value = e ? std::string_view(e->value) : def;
    if (e && value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() > maxChars) {
        // In UTF-8 "aé" takes three bytes. With a limit of 2, value[2] is a continuation byte, so
        // the cut moves back to 1 and the result is "a". Reading value[cut] is in range because
        // the value is longer than the limit.
        std::size_t cut = maxChars;
        // Back off continuation bytes so that no character is cut in half.
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
            --cut;
        value = value.substr(0, cut);
    }
    return std::string(value);
}

// Reads an optional sign and the digits after it, up to the first other character: "12px" gives
// 12. The default serves a missing key only; a value that is empty or starts with a letter gives
// 0.
int CpfIniFile::GetInt(std::string_view section, std::string_view key, int def) const {
    const Section* s = FindSection(section);
    const Entry* e = s ? FindEntry(*s, key) : nullptr;
    if (!e)
        return def;
    std::string_view v = e->value;
    bool negative = false;
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    long long n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
        // Held one above INT_MAX so that -2147483648 can still be reached after the sign is
        // applied. The cap also keeps n * 10 far inside long long however many digits follow. A
        // positive value is brought down to INT_MAX below.
        if (n > static_cast<long long>(INT_MAX) + 1)
            n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        n = -n;
    if (n > INT_MAX)
        n = INT_MAX;
    return static_cast<int>(n);
}

// Refuses whatever Parse would not read back as the same entry, such as a key with "=" or one that
// looks like a comment or header. The tests come before any change, so false means the contents
// are untouched.
bool CpfIniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        section.find(']') != std::string_view::npos || key.empty() ||
        key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';' ||
        key.front() == '#')
        return false;
    Section* s = FindSection(section);
    if (!s) {
        m_sections.push_back(Section{std::string(section), {}});
        // This pointer would dangle if m_sections grew again; nothing below adds a section.
        s = &m_sections.back();
    }
    // A value that the reader would change (blanks at an end, a pair of
    // quotes around it) goes in double quotes, which the reader takes off.
    std::string stored(value);
    // The value 'a' in single quotes would lose them when read, so it is stored with double quotes
    // around it, and GetString removes just that outer pair. A lone quote character is not a pair
    // and is stored as it is.
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (quoted || Trim(value).size() != value.size())
        stored = '"' + stored + '"';
    for (Entry& e : s->entries)
        if (SameName(e.key, key)) {
            // An existing entry keeps its place and the spelling of its key; only the value
            // changes.
            e.value = std::move(stored);
            return true;
        }
    s->entries.push_back(Entry{std::string(key), std::move(stored)});
    return true;
}

bool CpfIniFile::SetInt(std::string_view section, std::string_view key, int value) {
    return SetString(section, key, std::to_string(value));
}

// Removing the first match is enough, since Parse and SetString keep a key unique within its
// section. A section left without keys remains and is still written. False means there was nothing
// to remove.
bool CpfIniFile::RemoveKey(std::string_view section, std::string_view key) {
    Section* s = FindSection(section);
    if (!s)
        return false;
    for (auto it = s->entries.begin(); it != s->entries.end(); ++it)
        if (SameName(it->key, key)) {
            s->entries.erase(it);
            return true;
        }
    return false;
}

bool CpfIniFile::RemoveSection(std::string_view section) {
    for (auto it = m_sections.begin(); it != m_sections.end(); ++it)
        if (SameName(it->name, section)) {
            // Erasing invalidates the iterator, so the loop must not go on after it.
            m_sections.erase(it);
            return true;
        }
    return false;
}

std::vector<std::string> CpfIniFile::GetSections() const {
    std::vector<std::string> names;
    for (const Section& s : m_sections)
        names.push_back(s.name);
    return names;
}

// An unknown section gives an empty list, the same answer as a section without keys.
std::vector<std::string> CpfIniFile::GetKeys(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* s = FindSection(section))
        for (const Entry& e : s->entries)
            keys.push_back(e.key);
    return keys;
}

// Gives the text that Parse reads back to the same sections and entries, with one blank line
// between sections. Values go out in stored form, so the quotes SetString added are kept.
std::string CpfIniFile::ToText() const {
    std::string text;
    for (const Section& s : m_sections) {
        if (!text.empty())
            text += '\n';
        text += '[' + s.name + "]\n";
        for (const Entry& e : s.entries)
            text += e.key + '=' + e.value + '\n';
    }
    return text;
}

// Writes the new text to a temporary file and renames it over the target, so that a failure on the
// way leaves the old file as it was.
bool CpfIniFile::Write(const std::string& requested, std::string* error) const {
    if (m_refusedLarge) {
        if (error)
            *error = requested + ": not written: the file was too large to read, and is kept as it is";
        return false;
    }
    // Only a regular file is replaced; through a symbolic link, its target.
    std::string path;
    std::string why;
    if (!pf::ReplaceTarget(requested, path, why)) {
        if (error)
            *error = requested + ": cannot be written: " + why;
        return false;
    }
    const std::size_t slash = path.rfind('/');
    // The temporary file must lie in the target's own folder, because rename does not work across
    // file systems. For "conf/a.ini" the template is "conf/.ini-XXXXXX", and for a bare "a.ini" it
    // is "./.ini-XXXXXX".
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::string temp = (slash == std::string::npos ? std::string("./") : folder) + ".ini-XXXXXX";
    // Replaces the X characters in temp itself, so from here on temp holds the real name used by
    // rename and remove.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        if (error)
            *error = "cannot write in \"" + folder + "\": " + std::strerror(errno);
        return false;
    }
    const std::string text = ToText();
    std::size_t done = 0;
    bool ok = true;
    // One write call may take just part of the text, so done counts the bytes accepted. A call
    // interrupted by a signal is repeated.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // The close call stands first so that it runs even when ok is already false, and the
    // descriptor does not leak.
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        if (error)
            *error = "cannot write \"" + path + "\": " + std::strerror(errno);
        std::remove(temp.c_str());
    }
    return ok;
}
