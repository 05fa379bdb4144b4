// The application-wide preferences for the whole run of the program: the
// current record that every part of the application reads, and the edited
// record on which the preference dialogs work through the data ids of the
// block 2000000 until they apply or drop their changes. It loads the
// preferences file at start-up, saves it after every apply and at exit, and
// reports what changed through preference notices (class id 1000001), so that
// views, tools and the scene refresh only what they must. It also holds the
// frames offered by the frame-import dialog and the frames chosen there, and
// hands the saver options to the image savers.
//
// One instance serves the program (GetInstance); each document kernel
// attaches it first, so its notices go to the data server of the document
// attached last. A document that goes away detaches it (DetachFrom).
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvSubKernel.h"

#include <cstdint>
#include <map>
#include <vector>

class CqvDataControl;
class CqvDataServer;
class CqvImageSaver;

class CqvPreferencesKernel : public CqvSubKernel {
public:
    // Commands: all preferences, then the option groups of the savers and of
    // the Shockwave 3D export, then the frame-import dialog.
    static constexpr std::int32_t kAllCommand = 2000001;
    static constexpr std::int32_t kJPEGCommand = 2000002;
    static constexpr std::int32_t kPNGCommand = 2000003;
    static constexpr std::int32_t kTGACommand = 2000004;
    static constexpr std::int32_t kTIFFCommand = 2000005;
    static constexpr std::int32_t kSW3DCommand = 2000006;
    static constexpr std::int32_t kFramesCommand = 2000007;
    // Value ids of the sub-kernel's own fields.
    static constexpr std::int32_t kFilePathId = 2000010;
    static constexpr std::int32_t kLoadModeId = 2000011;
    static constexpr std::int32_t kFrameSelectionId = 2000109;
    static constexpr std::int32_t kFrameListId = 2000110;
    static constexpr std::int32_t kAnnotationFieldId = 2000122;
    static constexpr std::int32_t kAnnotationTextId = 2000124;
    // Action ids.
    static constexpr std::int32_t kResetJPEGAction = 2000136;
    static constexpr std::int32_t kResetPNGAction = 2000137;
    static constexpr std::int32_t kResetTGAAction = 2000138;
    static constexpr std::int32_t kResetTIFFAction = 2000139;
    static constexpr std::int32_t kResetSW3DAction = 2000140;
    static constexpr std::int32_t kClearFrameSelectionAction = 2000141;

    // Load modes.
    static constexpr std::int32_t kLoadModeLoad = 0;
    static constexpr std::int32_t kLoadModeLoadToo = 1;
    static constexpr std::int32_t kLoadModeSave = 2;

    using FrameMap = std::map<std::int32_t, CqvString>;

    // The program's one preferences kernel, made on first use.
    static CqvPreferencesKernel& GetInstance();

    CqvPreferencesKernel();
    ~CqvPreferencesKernel() override;

    // The current preferences; the reference stays valid for the kernel's life.
    CqvPreferences& GetPreferences() { return m_current; }
    const CqvPreferences& GetPreferences() const { return m_current; }
    const CqvPreferences& GetEditedPreferences() const { return m_edited; }
    CqvString GetFilePath() const { return m_filePath; }
    std::int32_t GetLoadMode() const { return m_loadMode; }
    void SetLoadMode(std::int32_t mode) { m_loadMode = mode; }
    std::int32_t GetAnnotationField() const { return m_annotationField; }

    // Mode 2 saves the current preferences to path instead of reading it;
    // the file in use is not read again. A missing or unreadable file leaves
    // the defaults. A file that is there but does not read is first moved
    // aside (GetUnreadableFile), so that saving the defaults cannot replace
    // the user's preferences; when it cannot be moved, the file path becomes
    // empty and nothing is written.
    void LoadFile(const CqvString& path, std::int32_t mode);
    void LoadFile(const CqvString& path);
    // Whether the last load found a file that did not read, and the name it
    // was kept under (empty when it could not be moved).
    bool FoundUnreadableFile() const { return m_foundUnreadable; }
    const CqvString& GetUnreadableFile() const { return m_unreadableFile; }
    // Writes the current preferences to the file path; nothing for an empty
    // path. On failure the subscribers of the save-impossible notice may hand
    // back another path, which is tried in turn; the attempts end when a
    // write succeeds or the path comes back unchanged or empty.
    void SaveFile();
    // path becomes the file path, is saved and reported as the new name.
    void SaveFileAs(const CqvString& path);
    // Without notice.
    void SetClearUndoBufferOnSave(bool clear);
    // Copies the current options into a JPEG, PNG, TGA or TIFF saver; any
    // other saver is left as it is.
    void ApplySaverOptions(CqvImageSaver& saver) const;

    // Replaces the frames offered by the frame-import dialog and empties the
    // selection.
    void SetSequenceFrames(const FrameMap& frames);
    const FrameMap& GetSequenceFrames() const { return m_sequenceFrames; }
    // In the order the dialog gave them.
    std::vector<std::int32_t> GetFrameSelection() const { return m_frameSelection; }

    // The reset actions: the edited options back to their factory defaults.
    void ResetJPEGOptions();
    void ResetPNGOptions();
    void ResetTGAOptions();
    void ResetTIFFOptions();
    void ResetSW3DOptions();
    void ClearFrameSelection();

    // Detaches when server is the data server in use, so that no notice goes
    // to a document that is gone.
    void DetachFrom(const CqvDataServer* server);

    void RegisterIds() override;
    void SetValue(CqvDataControl& request) override;
    void GetValue(CqvDataControl& request) override;
    void SetActionValue(CqvDataControl& request) override;
    void GetActionValue(CqvDataControl& request) override;
    // Every command ends with a save.
    void ApplyCommand(std::int32_t id) override;
    // No notice, no save.
    void ResetCommand(std::int32_t id) override;

protected:
    // Sets the image cache's budget; a seam for tests.
    virtual void SetCacheBudget(int percent);

private:
    void ApplyAll();
    void ReportNewName();
    void SetAsideUnreadable(const CqvString& path);
    void NotifySaverActions();
    // Each answers whether it stored the value. A choice is stored only when
    // the preferences file would keep it; a refused value is published.
    bool SetChoice(CqvDataControl& request);
    bool SetRangedValue(CqvDataControl& request);
    bool SetCutValue(CqvDataControl& request);
    bool SetPlainValue(CqvDataControl& request);
    bool GetPlainValue(CqvDataControl& request) const;
    bool SetScaledValue(CqvDataControl& request);
    bool GetChoiceValue(CqvDataControl& request) const;
    bool GetListItems(CqvDataControl& request) const;

    std::int32_t m_loadMode = kLoadModeLoad;
    CqvPreferences m_edited;
    FrameMap m_sequenceFrames;
    std::vector<std::int32_t> m_frameSelection;
    CqvPreferences m_current;
    CqvString m_filePath;
    std::int32_t m_annotationField = 0;
    bool m_foundUnreadable = false;
    CqvString m_unreadableFile;
};
