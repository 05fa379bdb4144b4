#include "zur/fuzz/ZurReadEntry.h"

#include <string>

#include "zur/manager/CPlxMgr.h"
#include "zur/fuzz/ZurSceneStream.h"

using namespace AvZur;

namespace {

// Warnings are expected here; they only must not crash.
class CQuietFeedback final : public CPlxFeedback {
public:
    bool warning(CPlxMgr*, const char*) override { return true; }
    bool progress(CPlxMgr*, int, int) override { return true; }
};

} // namespace

EZurTextOutcome zurReadEntry(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    const std::string file = bytes.substr(0, split);
    const std::string beside = split == std::string::npos ? std::string() : bytes.substr(split + 1);

    CZurSceneStream checked(file);
    char label[32];
    CPlxMgr::checkFormat(&checked, label, sizeof label);
    if (checked.getPosition() != 0)
        return EZurTextOutcome::Unstable;

    CQuietFeedback feedback;
    CPlxMgr manager(&feedback);
    CZurSceneStream input(file);
    input.SetAnyFile(beside);
    if (manager.Read(&input) != 0)
        return EZurTextOutcome::Refused;
    CZurSceneStream first;
    if (manager.Write(&first) != 0)
        return EZurTextOutcome::Refused; // no property or no light: refused before any byte
    // A value that the scene holds but a read would not give back (a frame
    // rate below 1) changes once; from the first read of a written file on
    // the bytes must stay the same.
    std::string previous = first.bytes();
    std::string last;
    for (int round = 0; round < 2; ++round) {
        CPlxMgr copy(&feedback);
        CZurSceneStream reread(previous);
        if (copy.Read(&reread) != 0)
            return EZurTextOutcome::Unreadable;
        CZurSceneStream again;
        if (copy.Write(&again) != 0)
            return EZurTextOutcome::Unreadable;
        last = previous;
        previous = again.bytes();
    }
    return previous == last ? EZurTextOutcome::Stable : EZurTextOutcome::Unstable;
}
