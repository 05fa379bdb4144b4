/*
 * Looks a message id up in a fixed table and hands the id, with the text found there, to
 * qvMessageText, which returns the text to show.
 */
#include "shots/qvShotMessages.h"

#include "kernel/data/qvMessageText.h"

namespace {

struct Text {
    std::int32_t id;
    const char* text;
};

// The search is linear, so the order of the rows is free. The space after \xB0 in "90\xC2\xB0 CW"
// matters: a hex escape takes every hex digit that follows, and C is one.
constexpr Text kTexts[] = {
    {4000000, "Inconsistent Overlay Data"},
    {4000001, "Delete shot"},
    {4000002, "[UNDEFINED]"},
    {4000003, "Known"},
    {4000004, "Constant"},
    {4000005, "Variable"},
    {4000006, "Add image"},
    {4000007, "Delete image"},
    {4000008, "Add CameraDevice"},
    {4000009, "Delete CameraDevice"},
    {4000010, "Camera Settings Change"},
    {4000011, "Filmback Settings Change"},
    {4000012, "Camera Device Focal Settings Change"},
    {4000013, "Camera Device Disto Settings Change"},
    {4000014, "Overlay Settings Change"},
    {4000015, "Image Transformation Change"},
    {4000016, "0\xC2\xB0"},
    {4000017, "90\xC2\xB0 CW"},
    {4000018, "90\xC2\xB0 CCW"},
    {4000019, "180\xC2\xB0"},
    {4000020, "Flip Horizontally"},
    {4000021, "Flip vertically"},
    {4000022, "Camera Device PrincipalPoint Settings Change"},
    {4000024, "Focal"},
    {4000026, "No exif header in file %s: the focal length below is used."},
    {4000027, "Cannot get focal information from exif data"},
    {4000028, "No CCD information in exif data, default used"},
};

} // namespace

CqvString qvShotMessage(std::int32_t id) {
    for (const Text& t : kTexts)
        if (t.id == id)
            return qvMessageText(id, t.text);
    // An id without a row still goes to qvMessageText, since the catalogue may have a text for it.
    return qvMessageText(id, "");
}
