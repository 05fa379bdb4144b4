// A value refused by the part that serves its data id: which request, and
// the message for the user. The first validating widget that shows the
// message marks the notifier handled, so it is shown once.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvDataControl;

class CqvDataRejectedNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000002;
    static constexpr std::int32_t kSubId = 0;

    CqvDataRejectedNotifier() : CqvNotifier(kClassId, kSubId) {}
    // Takes the request's data id, item index and parameter.
    explicit CqvDataRejectedNotifier(const CqvDataControl& request);

    std::int32_t GetIndex() const { return m_index; }
    std::int32_t GetDataId() const { return m_dataId; }
    std::int32_t GetParameter() const { return m_parameter; }
    const CqvString& GetMessage() const { return m_message; }
    bool IsHandled() const { return m_handled; }
    void SetHandled(bool handled) { m_handled = handled; }

    // Each takes the catalogue text of its message and puts the value's name
    // (usually the widget's label) and its bounds into it.
    void SetMessage(const CqvString& text) { m_message = text; }
    void SetMinimumMessage(const CqvString& name, int minimum);
    void SetGreaterThanMessage(const CqvString& name, double bound);
    void SetMaximumMessage(const CqvString& name, int maximum);
    void SetLessThanMessage(const CqvString& name, double bound);
    void SetIntRangeMessage(const CqvString& name, int minimum, int maximum);
    void SetDoubleRangeMessage(const CqvString& name, double minimum, double maximum);
    void SetBooleanMessage(const CqvString& name);
    void SetReservedKeywordMessage(const CqvString& name);
    void SetNotLowerThanMessage(const CqvString& name, const CqvString& other);
    void SetNotGreaterThanMessage(const CqvString& name, const CqvString& other);

private:
    std::int32_t m_index = 0;
    std::int32_t m_dataId = 0;
    std::int32_t m_parameter = 0;
    CqvString m_message;
    bool m_handled = false;
};
