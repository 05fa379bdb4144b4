#include "platform/video/CpfFfmpeg.h"

#include <atomic>

#include <dlfcn.h>

extern "C" {
#include <libavutil/macros.h>
}

// FFmpeg's own names: the library name and its major version.
const CpfFfmpeg::Sonames CpfFfmpeg::kSonames = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
};

namespace {

std::atomic<bool> g_requested{false};

template <class Function> bool Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

std::unique_ptr<CpfFfmpeg> CpfFfmpeg::Load(const Sonames& sonames) {
    g_requested.store(true, std::memory_order_relaxed);
    std::array<void*, kLibraryCount> libraries{};
    auto unload = [&] {
        for (void* library : libraries)
            if (library)
                dlclose(library);
        return nullptr;
    };
    for (int i = 0; i < kLibraryCount; ++i)
        if (!sonames[i] || !(libraries[i] = dlopen(sonames[i], RTLD_NOW | RTLD_LOCAL)))
            return unload();

    auto table = std::make_unique<CpfFfmpeg>();
    bool complete = true;
#define TF_FFMPEG_BIND(library, name) complete = Bind(libraries[library], #name, table->name) && complete;
    TF_FFMPEG_FUNCTIONS(TF_FFMPEG_BIND)
#undef TF_FFMPEG_BIND
    if (!complete)
        return unload();
    return table;
}

const CpfFfmpeg* CpfFfmpeg::Get() {
    // Kept for the whole run: a movie closed by a static destructor still
    // calls through it.
    static const CpfFfmpeg* const table = Load(kSonames).release();
    return table;
}

bool CpfFfmpeg::Requested() {
    return g_requested.load(std::memory_order_relaxed);
}
