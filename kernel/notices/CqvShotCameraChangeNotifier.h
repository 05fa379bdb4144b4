// Published while and after shot cameras change. Final is false for each
// step written into a camera and true once the change is settled (an
// interactive change ended), so views can redraw cheaply until then.
#pragma once

#include "kernel/notices/CqvShotNotifier.h"

class CqvShotCameraChangeNotifier : public CqvShotNotifier {
public:
    static constexpr std::int32_t kSubId = 6;

    explicit CqvShotCameraChangeNotifier(bool final = false) : CqvShotNotifier(kSubId), m_final(final) {}

    bool IsFinal() const { return m_final; }
    void SetFinal(bool final) { m_final = final; }

private:
    bool m_final;
};
