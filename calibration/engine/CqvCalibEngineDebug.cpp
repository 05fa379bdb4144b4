/*
 * Truncates the named file and prints the shots and then the features into it, flushing after each
 * half so that a finished half reaches the file before the next begins.
 */
#include "calibration/engine/CqvCalibEngineDebug.h"

int CqvCalibEngineDebug::DumpText(const char* path) {
    std::ofstream out(path ? path : "", std::ios::out | std::ios::trunc);
    if (!out)
        return 1;
    out << "================CAMERAS================\n" << std::flush;
    m_shots->Print(out, 0);
    out << "\n" << std::flush;
    out << "================FEATURES===============\n" << std::flush;
    m_features->Print(out, 0);
    out << "\n" << std::flush;
    out.close();
    return 0;
}
