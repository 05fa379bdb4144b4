// Runs a fuzz target's entry over files without libFuzzer: every regular file
// named, or found under a folder named, in name order. A fault aborts the
// process as it would the fuzzer, after the input's name is printed; a folder
// without inputs fails too, so that a corpus moved away is noticed.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool ReadAll(const std::filesystem::path& path, std::vector<char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", argv[0]);
        return 2;
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int failures = 0;
    std::size_t total = 0;
    for (int a = 1; a < argc; ++a) {
        const std::filesystem::path given(argv[a]);
        std::vector<std::filesystem::path> inputs;
        std::error_code error;
        if (std::filesystem::is_directory(given, error)) {
            for (auto it = std::filesystem::recursive_directory_iterator(given, error);
                 !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
                if (it->is_regular_file(error))
                    inputs.push_back(it->path());
            std::sort(inputs.begin(), inputs.end());
        } else if (std::filesystem::is_regular_file(given, error)) {
            inputs.push_back(given);
        }
        if (error || inputs.empty()) {
            std::fprintf(stderr, "%s: no inputs%s%s\n", argv[a], error ? ": " : "",
                         error ? error.message().c_str() : "");
            ++failures;
            continue;
        }
        for (const std::filesystem::path& path : inputs) {
            std::vector<char> bytes;
            if (!ReadAll(path, bytes)) {
                std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
                ++failures;
                continue;
            }
            std::fprintf(stderr, "%s (%zu bytes)\n", path.c_str(), bytes.size());
            // A buffer of the input's own size, so that reading past it shows
            // under the sanitizers as it does under the fuzzer.
            std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size() ? bytes.size() : 1]);
            std::copy(bytes.begin(), bytes.end(), copy.get());
            const auto start = std::chrono::steady_clock::now();
            LLVMFuzzerTestOneInput(copy.get(), bytes.size());
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (took.count() > 1.0)
                std::fprintf(stderr, "  took %.1f s\n", took.count());
            ++total;
        }
    }
    std::fprintf(stderr, "%zu inputs replayed, %d failures\n", total, failures);
    return failures == 0 ? 0 : 1;
}
