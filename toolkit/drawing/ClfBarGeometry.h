// What a look asks of a scroll bar or slider that it draws: its direction,
// the slider's margin and the thumb length for a track length. The widgets
// implement it.
#pragma once

class ClfBarGeometry {
public:
    virtual ~ClfBarGeometry() = default;
    virtual bool IsHorizontal() const = 0;
    // The slider's margin around track and thumb; 0 for scroll bars.
    virtual int GetMargin() const { return 0; }
    // The thumb length for a track of that length.
    virtual int GetThumbLength(int trackLength) const = 0;
};
