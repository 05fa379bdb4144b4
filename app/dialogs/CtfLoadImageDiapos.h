// The thumbnail strip of the load-images wizard: the image files gathered
// for one load, shown as shots that the strip alone builds and holds (they
// never enter the document), with a selection of its own. Every image of
// the strip has one pixel size.
#pragma once

#include "toolkit/views/CqvImageStripView.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CqvProgressKernel;
class CqvShot;

class CtfLoadImageDiapos : public CqvImageStripView {
public:
    // The progress sub-kernel is asked between files; null runs without progress.
    CtfLoadImageDiapos(CqvKernel* kernel, CqvPreferences* preferences, CqvProgressKernel* progress);
    ~CtfLoadImageDiapos() override;
    const char* GetClassName() const override { return "CtfLoadImageDiapos"; }

    // Adds the files in ascending path order; true when every one was taken.
    // A cancel stops the add: the file in hand and the later ones are not stored.
    bool AddImages(const std::vector<CqvString>& paths);
    // The new shot's id, -1 when the file was refused or the add cancelled.
    std::int32_t AddImage(const CqvString& path, int fieldMode, std::int32_t id);
    void RemoveSelectedImages();
    std::vector<CqvString> GetImagePaths() const;
    int GetImageWidth() const { return imageWidth; }
    int GetImageHeight() const { return imageHeight; }
    std::vector<std::int32_t> GetIds() const;

    CqvShot* GetShot(std::int32_t shotId) override;
    void GetShotIterator(CqvMapIterator<CqvShot*>& iterator) override;
    void ClearSelection(int kind) override;
    void AddToSelection(std::int32_t shotId) override;
    bool IsSelected(std::int32_t shotId) override;
    CqvKernel* GetKernel() override { return kernel; }
    CqvPreferences* GetPreferences() override { return preferences; }
    // A click selects the photograph under it; Ctrl+click adds or removes it.
    void OnButtonDown(const CqvToolEvent& event) override;

private:
    CqvKernel* kernel;
    CqvPreferences* preferences;
    CqvProgressKernel* progress;
    std::map<std::int32_t, CqvShot*> store; // owned
    std::set<std::int32_t> selected;
    int imageWidth = -1;
    int imageHeight = -1;
    bool cancelled = false;
};
