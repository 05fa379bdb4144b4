/*
 * Moves a whole number between the current request and the slider, sending user changes from two
 * signals: the release of a drag and a change of value.
 */
#include "toolkit/controls/CbnSlider.h"

#include "kernel/data/CqvDataControl.h"

#include <QSignalBlocker>

#include <cstdint>

CbnSlider::CbnSlider(QWidget* parent) : CbnNativeControlT<QSlider>(parent) {
    setOrientation(Qt::Horizontal);
    connect(this, &QSlider::sliderReleased, this, [this] { SendToServer(); });
    // Key and page steps have no release signal, so they are sent from here; isSliderDown tells
    // them from a drag.
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!isSliderDown() || m_commitWhileTracking)
            SendToServer();
    });
}

void CbnSlider::UpdateValue() {
    const CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    const int position = control->IsUnserved() ? 0 : control->GetInt();
    // Keeps setRange and setValue below from sending through valueChanged.
    QSignalBlocker block(this);
    std::int32_t low = 0, high = 0;
    const std::uint32_t flags = control->GetAnswerFlags();
    const bool ranged = (flags & CqvDataControl::kIntRangeAnswered) ||
                        ((flags & CqvDataControl::kIntMinAnswered) && (flags & CqvDataControl::kIntMaxAnswered));
    if (!control->IsUnserved() && ranged && control->GetIntRange(low, high)) {
        setRange(low, high);
        // Both ends count, in 64 bits so that the full 32-bit range fits. 0 to 100 spans 101 and
        // gives a tick every 10; 0 to 5 spans 6, whose tenth is 0 and becomes 1.
        const std::int64_t span = static_cast<std::int64_t>(high) - low + 1;
        const std::int64_t step = span / 10;
        setTickInterval(step > 0 ? static_cast<int>(step) : 1);
        setTickPosition(QSlider::TicksBelow);
    }
    // Set after the range, because the slider clamps a value to its current ends.
    setValue(position);
}

bool CbnSlider::StoreValue() {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return false;
    control->SetInt(value());
    return true;
}
