/*
 * Decides whether a shot can use an image path by opening the path on the shot itself and asking
 * it for an image. For a missing file, a notifier carries the first frame's name to its
 * subscribers and brings back a chosen path. From that path the code works out a sequence path and
 * a shot type, and it accepts the choice only when the type matches the shot's and an image can be
 * had.
 */
#include "kernel/notices/CqvShotCheckFileHandler.h"

#include "database/shots/CqvShot.h"
#include "foundation/files/CqvFileSpec.h"
#include "foundation/files/FileTypeTable.h"
#include "foundation/files/PathUtils.h"
#include "image/model/CqvImage.h"
#include "image/files/CqvImageLoader.h"
#include "image/sequences/CqvImageSequence.h"
#include "image/sequences/qvSequencePattern.h"
#include "kernel/notices/CqvShotNotFoundNotifier.h"

#include <memory>

namespace {

bool FileExists(const CqvString& path) {
    return CqvFileSpec(path, false, kUnknownFileType, kUnknownFileType).Exists();
}

} // namespace

CqvShotCheckFileHandler::CqvShotCheckFileHandler(CqvElementNamed* element)
    : m_shot(dynamic_cast<CqvShot*>(element)) {}

CqvShotCheckFileHandler::~CqvShotCheckFileHandler() = default;

bool CqvShotCheckFileHandler::OpensFrom(const CqvString& path, int type) {
    CqvShot& shot = *m_shot;
    // Opens on the shot itself, so a successful check is also what switches the shot to this path.
    shot.LoadImageSequence(path, type, shot.GetFirstFrame(), shot.GetLastFrame(), shot.GetFrameStep());
    CqvImage* image = shot.GetImage(-1);
    // The check only looks: the frame stays cached but is not held for us.
    if (image != nullptr)
        shot.GetImageSequence()->UnlockFrame(shot.GetImageSequence()->GetFirstFrame());
    return image != nullptr;
}

bool CqvShotCheckFileHandler::CheckFile(CqvString& path) {
    return m_shot != nullptr && OpensFrom(path, m_shot->GetType());
}

bool CqvShotCheckFileHandler::ResolveMissingFile(CqvString& name) {
    if (name.IsEmpty() || m_shot == nullptr)
        return true;
    CqvShot& shot = *m_shot;
    const int first = shot.GetFirstFrame();
    CqvString shown = FormatFrameFileName(first, name, first, shot.GetLastFrame(), shot.GetFrameStep());
    if (shown.IsEmpty())
        shown = name;

    CqvShotNotFoundNotifier notifier(shown);
    notifier.SetCubeFace(shot.GetType() == CqvShot::kCube);
    // The answer is read from this local notifier right afterwards, so a subscriber has to fill it
    // in before Publish returns.
    Publish(notifier);
    if (!notifier.IsFound())
        return true;

    const CqvString chosen = notifier.GetFile();
    CqvString path;
    int type = shot.GetType();
    CqvString drive, folder, base, extension;
    SplitPath(chosen, drive, folder, base, extension);
    if (type == CqvShot::kPlane) {
        // A numbered sequence keeps its pattern and moves to the chosen folder.
        path = shot.GetFrameCount() > 1 ? drive + folder + name : chosen;
    } else {
        CqvString ending = base.Right(2);
        ending.MakeLower();
        // Drops only the face character: "room_f" gives the stem "room_", and the path becomes
        // "room_[flbrud]" plus the extension.
        const CqvString stem = drive + folder + base.Left(base.GetLength() - 1);
        bool letterFaces = false;
        for (const char* face : {"_f", "_b", "_l", "_r", "_u", "_d"})
            letterFaces = letterFaces || ending == face;
        bool numberedFaces = false;
        for (const char* face : {" 6", " 5", " 4", " 3", " 2", " 1"})
            numberedFaces = numberedFaces || ending == face;
        if (numberedFaces) {
            // A name ending in a space and a digit may be an ordinary picture, so all six files
            // must exist; otherwise it is treated as a panorama.
            for (char16_t digit = u'1'; digit <= u'6' && numberedFaces; ++digit)
                numberedFaces = FileExists(stem + CqvString(1, digit) + extension);
        }
        if (letterFaces) {
            path = stem + CqvString("[flbrud]") + extension;
            type = CqvShot::kCube;
        } else if (numberedFaces) {
            path = stem + CqvString("[143256]") + extension;
            type = CqvShot::kCube;
        } else {
            std::unique_ptr<CqvImage> image(CqvImageLoader().Load(chosen));
            if (image == nullptr)
                return true;
            // 2000 by 1000 counts as spherical, 2000 by 900 as cylindrical.
            type = image->GetWidth() == 2 * image->GetHeight() ? CqvShot::kSpherical : CqvShot::kCylindrical;
            path = chosen;
        }
    }
    // A cube shot given a panorama, or the reverse, stays missing.
    if (type != shot.GetType())
        return true;
    return !OpensFrom(path, type);
}
