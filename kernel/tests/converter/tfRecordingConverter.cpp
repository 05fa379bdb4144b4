// A converter stand-in for the tests of the import and export commands. It
// writes its argument vector, one argument per line, to the file named by
// TF_RECORD_FILE, with two last lines telling whether its input existed and
// whether another program held it locked (as a run's temporaries are); copies
// the file named by TF_COPY_FROM to its output path when that is set; with
// TF_HOLD_FILE, writes its process id there and waits (half a minute at
// most) to be killed; and ends with the exit code given in TF_EXIT_CODE (0
// without one).
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/file.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (const char* record = std::getenv("TF_RECORD_FILE")) {
        std::ofstream out(record, std::ios::binary);
        for (int i = 0; i < argc; ++i)
            out << argv[i] << '\n';
        const bool inputExists = argc > 1 && std::ifstream(argv[1]).good();
        out << (inputExists ? "input present" : "input missing") << '\n';
        bool locked = false;
        if (const int fd = argc > 1 ? ::open(argv[1], O_RDONLY) : -1; fd >= 0) {
            locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
            ::close(fd);
        }
        out << (locked ? "input locked" : "input free") << '\n';
    }
    if (const char* from = std::getenv("TF_COPY_FROM"); from != nullptr && argc > 2) {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << std::string(std::istreambuf_iterator<char>(in), {});
    }
    if (const char* hold = std::getenv("TF_HOLD_FILE")) {
        const std::string written = std::string(hold) + ".part";
        std::ofstream(written) << ::getpid() << '\n';
        std::rename(written.c_str(), hold);
        for (int second = 0; second < 30; ++second)
            ::sleep(1);
    }
    const char* code = std::getenv("TF_EXIT_CODE");
    return code != nullptr ? std::atoi(code) : 0;
}
