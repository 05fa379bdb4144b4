// What the slider, scroll-bar and 2-D widget tests share: a parent widget
// that records its child events, a data-server part that records what the
// widgets send, and screen points of widgets for the pointer.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServerPart.h"

#include <sstream>
#include <string>
#include <vector>

// "id:code" for every child event, and "=value" when a value comes along.
class RecordingParent : public CgdWidget {
public:
    void OnChildEvent(int childId, int code, int x, int y, void* data) override {
        std::ostringstream line;
        line << childId << ":" << code;
        if (code >= 15 && code <= 24 && data)
            line << "=" << *static_cast<double*>(data);
        events.push_back(line.str());
        if (forward)
            CgdWidget::OnChildEvent(childId, code, x, y, data);
    }
    std::vector<std::string> events;
    bool forward = false;
};

// Answers one id and records every value sent to it.
class RecordingPart : public CqvDataServerPart {
public:
    enum class Answer { kNothing, kInt, kDouble, kIntRange, kDoubleRange };

    explicit RecordingPart(std::int32_t id) : id(id) {}
    void RegisterIds() override { RegisterValueId(id); }
    void GetValue(CqvDataControl& r) override {
        switch (answer) {
        case Answer::kInt:
            r.SetInt(intValue);
            break;
        case Answer::kDouble:
            r.SetDouble(doubleValue);
            break;
        case Answer::kIntRange:
            r.SetInt(intValue);
            r.SetIntRange(intLow, intHigh);
            break;
        case Answer::kDoubleRange:
            r.SetDouble(doubleValue);
            r.SetDoubleRange(doubleLow, doubleHigh);
            break;
        case Answer::kNothing:
            r.SetBool(false);
            break;
        }
    }
    void SetValue(CqvDataControl& r) override {
        std::ostringstream line;
        line << r.GetInt() << "/" << r.GetDouble();
        sent.push_back(line.str());
    }

    std::int32_t id;
    Answer answer = Answer::kNothing;
    std::int32_t intValue = 0, intLow = 0, intHigh = 0;
    double doubleValue = 0.0, doubleLow = 0.0, doubleHigh = 0.0;
    std::vector<std::string> sent;
};

// A client point of a widget on the screen.
inline POINT ScreenOf(const CgdWidget& widget, int x, int y) {
    CqvPoint p(x, y);
    widget.ClientToScreen(p);
    return POINT{p.x, p.y};
}
