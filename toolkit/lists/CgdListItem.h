// The row of a plain list: an id (cell 0) and a text (cell 1); its selection
// shows filled while the list has the focus and outlined otherwise.
#pragma once

#include "toolkit/lists/CgdItem.h"

#include <string>

class CgdListItem : public CgdItem {
public:
    CgdListItem() = default;
    explicit CgdListItem(const CqvString& text);
    explicit CgdListItem(const char* text);
    CgdListItem(std::int32_t id, const CqvString& text);
    CgdListItem(std::int32_t id, const char* text);

    void SetText(const CqvString& text);
    CqvString GetText() const;
    bool HasText() const;
    void SetId(std::int32_t id);
    std::int32_t GetId() const;
    bool HasId() const;

    void Paint(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t drawState,
               int rowHeight, int width, int indent) override;
    using CgdItem::Measure;
    CqvRect Measure(Cqv2DDraw* draw, ClfLookAndFeel* look, const CqvRect& view, std::uint32_t drawState,
                    int rowHeight, int width, int indent) override;
};
