// The dialog in which the user picks the frames of a tracking project to
// import as shots: a list of the offered frames (several may be picked) and a
// Default button that clears the pick.
#pragma once

#include "app/dialogs/CqvDataValidater.h"
#include "toolkit/dialogs/CbnDialog.h"

class CbnButton;
class CbnListBox;

class CqvYDImportOptionsDlg : public CbnDialog, public CqvDataValidater {
public:
    static constexpr int kTemplateId = 21407;
    static constexpr int kFramesId = 1174;
    static constexpr int kDefaultId = 21370;

    explicit CqvYDImportOptionsDlg(QWidget* parent = nullptr);
    CqvWidget* FindWidget(std::int32_t dataId) override;

    CbnListBox* GetFrames() const { return m_frames; }
    CbnButton* GetDefaultButton() const { return m_default; }

protected:
    void OnInitDialog() override;

private:
    CbnListBox* m_frames = nullptr;
    CbnButton* m_default = nullptr;
};
