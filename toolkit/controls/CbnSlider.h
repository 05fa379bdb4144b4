// A slider bound to a whole number: an answered range sets its ends and a
// tick every tenth of it; the position is sent when a drag ends (and at every
// step of a drag when asked) and after keyboard and page steps.
#pragma once

#include "toolkit/controls/CbnNativeControlT.h"

#include <QSlider>

class CbnSlider : public CbnNativeControlT<QSlider> {
public:
    explicit CbnSlider(QWidget* parent = nullptr);

    void SetCommitWhileTracking(bool on) { m_commitWhileTracking = on; }
    bool GetCommitWhileTracking() const { return m_commitWhileTracking; }

    void UpdateValue() override;
    bool StoreValue() override;

private:
    bool m_commitWhileTracking = false;
};
