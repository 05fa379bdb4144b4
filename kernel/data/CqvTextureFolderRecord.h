// The texture images that the program itself wrote into a project's texture
// folder, listed in a hidden file there (".tessaform-textures"). Clearing the
// folder takes only files of this list, and only while each is still the
// very file written (same file, size and modification time): a photograph,
// a file the user put there or one that replaced ours under the same name is
// never taken.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct stat;

class CqvTextureFolderRecord {
public:
    static constexpr const char* kFileName = ".tessaform-textures";

    // Adds the files just written (names inside the folder) to the folder's
    // list, replacing earlier entries of the same names; entries whose files
    // are gone or changed are dropped. False when the list could not be written.
    static bool Record(const std::string& folder, const std::vector<std::string>& names);

    // Removes every listed file that is still the one written and that
    // inUse (name in the folder, its status) does not claim. A folder that is
    // a symbolic link is not followed.
    static void Purge(const std::string& folder,
                      const std::function<bool(const std::string&, const struct stat&)>& inUse);
};
