// Build step: writes the shipped message file from the built-in table.
#include "app/messages/tfMessageTable.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tfWriteMessageFile <message file>\n");
        return 2;
    }
    if (!WriteMessageFile(CqvString(argv[1]))) {
        std::fprintf(stderr, "tfWriteMessageFile: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
