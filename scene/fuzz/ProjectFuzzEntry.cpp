/*
 * Writes the input bytes to a file in a temporary folder and runs the camera-file reader and the
 * project reader on it, since both take a path. A project that loads is saved beside the input and
 * loaded into a second, empty database, which shows whether the writer's output is readable. Both
 * databases share one shot handler, but each has its own material manager.
 */
#include "scene/fuzz/ProjectFuzzEntry.h"

#include "database/document/CqvCreateShotHandler.h"
#include "database/document/CqvDatabase.h"
#include "scene/drawing/CsgMaterialMgr.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct ShotMaker : CqvCreateShotHandler {
    CqvShot* CreateShot() override { return new CqvShot; }
};

// A private folder for the run's files, removed at exit.
const std::string& Folder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tfprojfuzz-XXXXXX";
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string.
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    return folder;
}

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    // The file is closed even after a short write, and buffered data may fail only at the close,
    // so both results count.
    return std::fclose(file) == 0 && ok;
}

bool Load(CqvDatabase& database, CsgMaterialMgr& manager, ShotMaker& shots, const std::string& path) {
    database.SetCreateShotHandler(&shots);
    database.SetMaterialMgr(&manager);
    return database.LoadQvml(CqvString(path), -1, nullptr);
}

} // namespace

int projectFuzzLoad(const std::uint8_t* data, std::size_t size) {
    const std::string input = Folder() + "/input.qvi";
    const std::string output = Folder() + "/saved.qvi";
    if (!WriteFile(input, data, size))
        return 0;
    ShotMaker shots;
    int result = 0;
    {
        CqvDatabase database(true);
        CsgMaterialMgr manager(&database);
        // The result is not looked at: a refusal is fine here.
        std::unique_ptr<CqvCameraDevice> device(database.ReadCameraDeviceFile(CqvString(input)));
        if (Load(database, manager, shots, input)) {
            result = 1;
            if (database.SaveQvml(CqvString(output), 0, -1, true)) {
                CqvDatabase again(true);
                CsgMaterialMgr againManager(&again);
                if (!Load(again, againManager, shots, output))
                    result = kProjectFuzzBroken;
                // Emptied by hand while the manager still exists, as it is declared after its
                // database and so destroyed first.
                again.RemoveAll();
            }
        }
        database.RemoveAll();
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
    ::rmdir((Folder() + "/saved_TX").c_str());
    return result;
}
