#include "kernel/notices/CqvDataRejectedNotifier.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/qvMessageText.h"

CqvDataRejectedNotifier::CqvDataRejectedNotifier(const CqvDataControl& request)
    : CqvNotifier(kClassId, kSubId), m_index(request.GetIndex()), m_dataId(request.GetId()),
      m_parameter(request.GetParam()) {}

void CqvDataRejectedNotifier::SetMinimumMessage(const CqvString& name, int minimum) {
    m_message = qvFormatMessage(qvMessageText(1000000, "%s must be an integer greater or equal to %d."),
                                {name, std::int64_t{minimum}});
}

void CqvDataRejectedNotifier::SetGreaterThanMessage(const CqvString& name, double bound) {
    m_message = qvFormatMessage(qvMessageText(1000001, "%s must be greater than %g."), {name, bound});
}

void CqvDataRejectedNotifier::SetMaximumMessage(const CqvString& name, int maximum) {
    m_message = qvFormatMessage(qvMessageText(1000002, "%s cannot be greater than %d."),
                                {name, std::int64_t{maximum}});
}

void CqvDataRejectedNotifier::SetLessThanMessage(const CqvString& name, double bound) {
    m_message = qvFormatMessage(qvMessageText(1000003, "%s must be less than %g."), {name, bound});
}

void CqvDataRejectedNotifier::SetIntRangeMessage(const CqvString& name, int minimum, int maximum) {
    m_message = qvFormatMessage(qvMessageText(1000004, "%s must be an integer between %d and %d."),
                                {name, std::int64_t{minimum}, std::int64_t{maximum}});
}

void CqvDataRejectedNotifier::SetDoubleRangeMessage(const CqvString& name, double minimum, double maximum) {
    m_message =
        qvFormatMessage(qvMessageText(1000005, "%s must be between %g and %g."), {name, minimum, maximum});
}

void CqvDataRejectedNotifier::SetBooleanMessage(const CqvString& name) {
    m_message = qvFormatMessage(qvMessageText(1000006, "%s is a boolean value: must be 0 or 1."), {name});
}

void CqvDataRejectedNotifier::SetReservedKeywordMessage(const CqvString& name) {
    m_message = qvFormatMessage(qvMessageText(1000016, "%s is a reserved keyword."), {name});
}

void CqvDataRejectedNotifier::SetNotLowerThanMessage(const CqvString& name, const CqvString& other) {
    m_message = qvFormatMessage(qvMessageText(1000008, "%s cannot be lower than %s"), {name, other});
}

void CqvDataRejectedNotifier::SetNotGreaterThanMessage(const CqvString& name, const CqvString& other) {
    m_message = qvFormatMessage(qvMessageText(1000009, "%s cannot be greater than %s"), {name, other});
}
