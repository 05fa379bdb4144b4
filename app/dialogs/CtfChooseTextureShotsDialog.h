// Picks the shots from which a material's texture is extracted, in a strip of
// the calibrated shots, and the extraction options of the scene-graph
// sub-kernel: mode, unfolding, output size.
#pragma once

#include "toolkit/widgets/CgdModalWidget.h"

#include <cstdint>
#include <set>
#include <vector>

class CgdCheckBox;
class Ctf2DCalibratedShotsView;
class CpfWnd;

class CtfChooseTextureShotsDialog : public CgdModalWidget {
public:
    static constexpr int kSelectAllId = 0;
    static constexpr int kUnselectAllId = 1;
    static constexpr int kKeepFormerId = 2;
    static constexpr int kStripId = 1000;
    // The sub-kernel's command that holds the options being edited.
    static constexpr std::int32_t kOptionsGroup = 15000001;

    // The shots are the caller's: read at creation, filled on OK.
    explicit CtfChooseTextureShotsDialog(std::set<std::int32_t>& shots) : m_shots(shots) {}
    const char* GetClassName() const override { return "CtfChooseTextureShotsDialog"; }
    void OnCreated() override;
    void AfterCreate() override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    bool CanOk() override;

    Ctf2DCalibratedShotsView* GetStrip() const { return m_strip; }
    // The strip, the two buttons and every option the keep-former box switches.
    const std::vector<CgdWidget*>& GetSwitched() const { return m_switched; }

    // Runs the dialog (490 x 466): true on OK, with the picked shots in the set.
    // An empty material name asks for the whole selection.
    static bool Run(std::set<std::int32_t>& shots, const CqvString& materialName, CpfWnd* parent);

private:
    void EnableOptions(bool on);

    std::set<std::int32_t>& m_shots;
    // Children of the dialog: the widget tree deletes them.
    Ctf2DCalibratedShotsView* m_strip = nullptr;
    CgdCheckBox* m_keepFormer = nullptr;
    std::vector<CgdWidget*> m_switched;
};
