/*
 * Binds a slider and an integer edit to two data ids and reads the percentage back from the data
 * server, not from the controls. GetScaleFactor therefore works whether or not either control
 * could be bound.
 */
#include "app/dialogs/CtfTextureScaleDlg.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "toolkit/controls/CbnIntegerEdit.h"
#include "toolkit/controls/CbnSlider.h"
#include "toolkit/core/CqvWidgetServer.h"

namespace {

constexpr std::int32_t kScalePercentId = 15000521;
constexpr std::int32_t kScaleSliderId = 15000522;

} // namespace

void CtfTextureScaleDlg::OnInitDialog() {
    m_slider = new CbnSlider;
    // A refused control is deleted and its member reset, so the getter returns null.
    if (BindControl(kSliderId, m_slider)) {
        BindChild(kSliderId, kScaleSliderId);
    } else {
        delete m_slider;
        m_slider = nullptr;
    }
    m_edit = new CbnIntegerEdit;
    if (BindControl(kEditId, m_edit)) {
        BindChild(kEditId, kScalePercentId);
    } else {
        delete m_edit;
        m_edit = nullptr;
    }
}

double CtfTextureScaleDlg::GetScaleFactor() {
    CqvWidgetServer* server = GetWidgetServer();
    CqvDataServer* data = server ? server->GetDataServer() : nullptr;
    if (data == nullptr)
        return 1.0;
    CqvDataControl request;
    request.Init(kScalePercentId);
    data->GetValue(request);
    // A served 75 gives 0.75; an unserved request gives 1.0, no scaling.
    return request.IsUnserved() ? 1.0 : request.GetInt() * 0.01;
}
