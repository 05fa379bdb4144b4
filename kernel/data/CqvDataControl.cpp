#include "kernel/data/CqvDataControl.h"

#include "kernel/data/CqvStringData.h"

#include <utility>

CqvDataControl::CqvDataControl(CqvDataControl&& other) {
    *this = std::move(other);
}

CqvDataControl& CqvDataControl::operator=(CqvDataControl&& other) {
    if (this == &other)
        return *this;
    m_aspectMask = other.m_aspectMask;
    m_answerFlags = other.m_answerFlags;
    m_indexList = std::move(other.m_indexList);
    m_items = std::move(other.m_items);
    m_string = other.m_string;
    m_double = other.m_double;
    m_slot = other.m_slot;
    for (int i = 0; i < 3; ++i)
        m_color[i] = other.m_color[i];
    m_bool = other.m_bool;
    m_enabled = other.m_enabled;
    m_visible = other.m_visible;
    m_readOnly = other.m_readOnly;
    m_auxFlag1 = other.m_auxFlag1;
    m_unserved = other.m_unserved;
    m_auxFlag2 = other.m_auxFlag2;
    m_doubleMin = other.m_doubleMin;
    m_doubleMax = other.m_doubleMax;
    m_intMin = other.m_intMin;
    m_intMax = other.m_intMax;
    m_id = other.m_id;
    m_index = other.m_index;
    m_param = other.m_param;
    m_context = other.m_context;
    other.Reset();
    return *this;
}

CqvDataControl::~CqvDataControl() = default;

void CqvDataControl::Reset() {
    m_aspectMask = 0;
    m_answerFlags = 0;
    m_indexList.clear();
    m_items.clear();
    m_string.Empty();
    m_double = 0.0;
    m_slot = 0;
    m_color[0] = m_color[1] = m_color[2] = 0;
    m_bool = false;
    m_enabled = true;
    m_visible = true;
    m_readOnly = false;
    m_auxFlag1 = false;
    m_unserved = true;
    m_auxFlag2 = false;
    m_doubleMin = m_doubleMax = 0.0;
    m_intMin = m_intMax = 0;
    m_id = m_index = m_param = m_context = -1;
}

void CqvDataControl::Init(std::int32_t id, std::int32_t index, std::int32_t param, std::int32_t context) {
    Reset();
    m_id = id;
    m_param = param;
    m_answerFlags |= kIdGiven | kParamGiven;
    if (index >= 0) {
        m_index = index;
        m_answerFlags |= kIndexGiven;
    }
    if (context != -1) {
        m_context = context;
        m_answerFlags |= kContextGiven;
    }
}

void CqvDataControl::SetEnabled(bool enabled) {
    m_enabled = enabled;
    m_answerFlags |= kEnabledAnswered;
}

void CqvDataControl::SetVisible(bool visible) {
    m_visible = visible;
    m_answerFlags |= kVisibleAnswered;
}

void CqvDataControl::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    Answer(kReadOnlyAnswered);
}

void CqvDataControl::SetAuxFlag1(bool flag) {
    m_auxFlag1 = flag;
    Answer(kAuxFlag1Answered);
}

void CqvDataControl::SetAuxFlag2(bool flag) {
    m_auxFlag2 = flag;
    Answer(kAuxFlag2Answered);
}

void CqvDataControl::SetString(const CqvString& text) {
    m_string = text;
    Answer(kStringAnswered);
}

void CqvDataControl::SetDouble(double value) {
    m_double = value;
    Answer(kDoubleAnswered);
}

void CqvDataControl::SetColor(unsigned char c0, unsigned char c1, unsigned char c2) {
    m_color[0] = c0;
    m_color[1] = c1;
    m_color[2] = c2;
    Answer(kColorAnswered);
}

void CqvDataControl::SetBool(bool value) {
    m_bool = value;
    Answer(kBoolAnswered);
}

void CqvDataControl::SetInt(std::int32_t value) {
    m_slot = value;
    Answer(kIntAnswered);
}

void CqvDataControl::SetCheckState(std::int32_t state) {
    m_slot = state;
    Answer(kCheckStateAnswered);
}

void CqvDataControl::SetChoice(std::int32_t choice) {
    m_slot = choice;
    Answer(kChoiceAnswered | kPointerAnswered);
}

void CqvDataControl::SetPointer(void* pointer) {
    m_slot = reinterpret_cast<std::intptr_t>(pointer);
    Answer(kPointerAnswered);
}

void CqvDataControl::SetIntMin(std::int32_t value) {
    m_intMin = value;
    Answer(kIntMinAnswered);
}

void CqvDataControl::SetIntMax(std::int32_t value) {
    m_intMax = value;
    Answer(kIntMaxAnswered);
}

void CqvDataControl::SetIntRange(std::int32_t minimum, std::int32_t maximum) {
    m_intMin = minimum;
    m_intMax = maximum;
    Answer(kIntRangeAnswered);
}

bool CqvDataControl::GetIntRange(std::int32_t& minimum, std::int32_t& maximum) const {
    minimum = m_intMin;
    maximum = m_intMax;
    return true;
}

void CqvDataControl::SetDoubleMin(double value) {
    m_doubleMin = value;
    Answer(kDoubleMinAnswered);
}

void CqvDataControl::SetDoubleMax(double value) {
    m_doubleMax = value;
    Answer(kDoubleMaxAnswered);
}

void CqvDataControl::SetDoubleRange(double minimum, double maximum) {
    m_doubleMin = minimum;
    m_doubleMax = maximum;
    Answer(kDoubleRangeAnswered);
}

bool CqvDataControl::GetDoubleRange(double& minimum, double& maximum) const {
    minimum = m_doubleMin;
    maximum = m_doubleMax;
    return true;
}

void CqvDataControl::ClearItems() {
    m_items.clear();
    m_answerFlags |= kItemsAnswered;
}

void CqvDataControl::SetItem(std::int32_t index, CqvData* value) {
    std::unique_ptr<CqvData> owned(value);
    Answer(kItemsAnswered);
    if (owned)
        m_items[index] = std::move(owned);
    else
        m_items.erase(index);
}

void CqvDataControl::SetItemText(std::int32_t index, const CqvString& text) {
    SetItem(index, new CqvStringData(text));
}

void CqvDataControl::SetItemText(std::int32_t index, const std::string& text) {
    SetItem(index, new CqvStringData(text));
}

void CqvDataControl::SetItemText(std::int32_t index, const char* text) {
    SetItem(index, new CqvStringData(text));
}

void CqvDataControl::SetItemNumber(std::int32_t index, std::int32_t number) {
    SetItem(index, new CqvStringData(number));
}

CqvData* CqvDataControl::GetItem(std::int32_t index) const {
    const auto found = m_items.find(index);
    return found == m_items.end() ? nullptr : found->second.get();
}

CqvString CqvDataControl::GetItemString(std::int32_t index) const {
    if (const auto* text = dynamic_cast<const CqvStringData*>(GetItem(index)))
        return text->GetText();
    return CqvString();
}

void CqvDataControl::AddListIndex(std::int32_t index) {
    m_indexList.push_back(index);
    Answer(kIndexListAnswered);
}

void CqvDataControl::ClearIndexList() {
    m_indexList.clear();
    m_answerFlags &= ~kIndexListAnswered;
}
