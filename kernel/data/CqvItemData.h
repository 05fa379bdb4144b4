// A tree or list item: its text, the data id of its child list (the link) and
// the index of its icon (the image); -1 means none for both.
#pragma once

#include "kernel/data/CqvStringData.h"

#include <cstdint>

class CqvItemData : public CqvStringData {
public:
    CqvItemData() = default;
    explicit CqvItemData(const CqvString& text, std::int32_t link = -1, std::int32_t image = -1)
        : CqvStringData(text), m_link(link), m_image(image) {}
    // The number printed with "%d".
    explicit CqvItemData(std::int32_t number, std::int32_t link = -1, std::int32_t image = -1)
        : CqvStringData(number), m_link(link), m_image(image) {}
    ~CqvItemData() override;

    void SetLink(std::int32_t link) { m_link = link; }
    std::int32_t GetLink() const { return m_link; }
    void SetImage(std::int32_t image) { m_image = image; }
    std::int32_t GetImage() const { return m_image; }

private:
    std::int32_t m_link = -1;
    std::int32_t m_image = -1;
};
