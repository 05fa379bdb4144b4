// File paths, "file:///" URLs and the local code page of the scene files.
// The local code page (code page 0) of older scene files is Windows-1252.
#pragma once

#include <string>

namespace AvZur {

// text in the given code page to UTF-8: 0 and 1252 are Windows-1252, 65001
// is UTF-8 already. Another code page throws a plain std::exception.
std::string toUtf8(const char* text, int codePage);
// Local code page to UTF-8; a null text gives "".
std::string ConvertToUtf8(const char* text);
std::string ConvertToUtf8(const std::string& text);

// The folder, one separator unless it already ends with one, and the name.
// The separator is "/" for a folder of this system's form (beginning with
// "/") and a backslash otherwise.
std::string joinPath(const std::string& folder, const std::string& name);

// The "file:///" URL of a path: a blank becomes "%20", "%" "%25", ":" "|",
// a backslash "/"; the result is UTF-8. "/a/b" gives "file:///a/b".
std::string pathToFileUrl(const std::string& path);

} // namespace AvZur
