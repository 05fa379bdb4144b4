// libFuzzer target: the script runner's reading of a script. Instead of the
// program's windows, each line accepted is recorded as the action it would
// carry out, decoded as the runner decodes it; a line the reader let through
// that the runner could not decode, or a script that reads differently once
// its lines are written out again, aborts.
#include "app/shell/CtfScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using Line = CtfScriptRunner::Line;

bool Int(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

bool Real(const std::string& text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// What the runner would do with the line, as text; empty when it could not.
std::string Record(const Line& line) {
    const std::string& verb = line.verb;
    const std::vector<std::string>& a = line.args;
    const std::size_t n = a.size();
    if (verb == "open")
        return line.rest.empty() ? "" : "open " + line.rest;
    if (verb == "save" || verb == "key" || verb == "images")
        return verb + " " + line.rest;
    if (verb == "command")
        return n == 1 && Int(a[0], 1, 0xFFFF) ? "command " + a[0] : "";
    if (verb == "tab")
        return n == 1 && Int(a[0], 1, 6) ? "tab " + a[0] : "";
    if (verb == "answer")
        return n == 1 && Int(a[0], 1, 7) ? "answer " + a[0] : "";
    if (verb == "ok" || verb == "cancel" || verb == "quit")
        return n == 0 ? verb : "";
    if (verb == "click") {
        if (n < 3 || !Int(a[0], 1, 4))
            return "";
        std::set<std::string> options(a.begin() + 3, a.end());
        const bool image = options.count("image") > 0;
        options.erase("image");
        options.erase("ctrl");
        if (!options.empty() || n - 3 > 2)
            return "";
        const bool point = image ? Real(a[1]) && Real(a[2]) : Int(a[1], INT32_MIN, INT32_MAX) && Int(a[2], INT32_MIN, INT32_MAX);
        return point ? "click " + a[0] + " " + a[1] + " " + a[2] : "";
    }
    if (verb == "field" || verb == "shot") {
        // The text or path is what follows the first word, blanks and all.
        const std::size_t blank = line.rest.find_first_of(" \t");
        const bool window = verb == "shot" && n >= 1 && a[0] == "window";
        if (n < 2 || blank == std::string::npos || (!window && !Int(a[0], 1, verb == "shot" ? 4 : 0xFFFF)))
            return "";
        const std::string tail = line.rest.substr(blank + 1);
        return tail.empty() ? "" : verb + " " + a[0] + " " + tail;
    }
    return "";
}

// The words of the text, parted by blanks and tabs as the verb is.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (c != ' ' && c != '\t') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Line> lines;
    std::string error;
    const bool read = CtfScriptRunner::ParseText(text, lines, error);
    if (read != error.empty())
        std::abort(); // a refusal names its line; a script read has no error
    if (!read && error.rfind("line ", 0) != 0)
        std::abort();
    std::vector<std::string> actions;
    int previous = 0;
    std::string again;
    for (const Line& line : lines) {
        if (line.number <= previous || line.text.empty() || line.text.find('\n') != std::string::npos ||
            line.text.front() == ' ' || line.text.front() == '\t' || line.text.back() == ' ' ||
            line.text.back() == '\t' || line.args != Words(line.rest))
            std::abort();
        previous = line.number;
        const std::string action = Record(line);
        if (action.empty())
            std::abort(); // accepted, but the runner could not carry it out
        actions.push_back(action);
        again += line.text + "\r\n";
    }
    if (!read)
        return 0;
    // The lines written out again, with other line ends, read the same.
    std::vector<Line> second;
    if (!CtfScriptRunner::ParseText(again, second, error) || second.size() != lines.size())
        std::abort();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (second[i].text != lines[i].text || Record(second[i]) != actions[i])
            std::abort();
    return 0;
}
