// A scrolling area: its content area holds the widgets, answers the extent and
// the scroll ranges, and moves its children when the bars scroll.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

class CgdAreaWidget;

class CgdScrollArea : public CgdWidget {
public:
    static constexpr int kAreaId = 10002;

    CgdScrollArea();
    ~CgdScrollArea() override;
    const char* GetClassName() const override { return "CgdScrollArea"; }

    CgdAreaWidget* GetArea() const { return m_area; }

    void OnCreated() override;
    void OnSized(int width, int height) override;
    int GetExtent(int axis) const override;
    int GetScrollRange(int axis) const override;
    CqvPoint ScrollToPoint(CqvPoint point) override;
    void PaintBackground(const CqvRect&) override {}
    void PaintContent(Cqv2DDraw*) override {}

private:
    // Made at construction; a child widget (deleted with the children) once created.
    CgdAreaWidget* m_area;
};
