// Asks for the factor, in percent of the current size, by which a texture
// (or every selected texture) is scaled: a slider and an edit on the same
// value of the scene-graph sub-kernel, which keeps it between 1 and 99.
#pragma once

#include "toolkit/dialogs/CbnDialog.h"

class CbnIntegerEdit;
class CbnSlider;

class CtfTextureScaleDlg : public CbnDialog {
public:
    static constexpr int kTemplateId = 153;
    static constexpr int kSliderId = 1139;
    static constexpr int kEditId = 1140;

    explicit CtfTextureScaleDlg(QWidget* parent = nullptr) : CbnDialog(kTemplateId, parent) {}
    // The percentage times 0.01, as the sub-kernel keeps it.
    double GetScaleFactor();

    CbnSlider* GetSlider() const { return m_slider; }
    CbnIntegerEdit* GetEdit() const { return m_edit; }

protected:
    void OnInitDialog() override;

private:
    CbnSlider* m_slider = nullptr;
    CbnIntegerEdit* m_edit = nullptr;
};
