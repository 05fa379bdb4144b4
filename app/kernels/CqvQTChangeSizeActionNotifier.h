// The movie's window size has changed.
#pragma once

#include "app/kernels/CqvQTSettingsActionNotifier.h"

// Carries the new width and height as copies fixed at construction, so an observer that recognises
// the sub id reads them from the notice.
class CqvQTChangeSizeActionNotifier : public CqvQTSettingsActionNotifier {
public:
    static constexpr std::int32_t kSubId = 3;

    CqvQTChangeSizeActionNotifier(int width, int height)
        : CqvQTSettingsActionNotifier(kSubId), m_width(width), m_height(height) {}

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    int m_width;
    int m_height;
};
