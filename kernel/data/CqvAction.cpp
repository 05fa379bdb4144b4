#include "kernel/data/CqvAction.h"

#include "foundation/text/CqvMessageServer.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

// Skips "class ", the three-letter prefix and the trailing "Action", and puts
// a blank before every capital that follows; a name too short gives "".
CqvString LabelFromTypeName(const CqvString& typeName) {
    constexpr int kFirst = 9;
    const int last = typeName.GetLength() - 7;
    CqvString label;
    for (int i = kFirst; i <= last; ++i) {
        label += static_cast<char16_t>(typeName.GetAt(i));
        const unsigned short next = typeName.GetAt(i + 1);
        if (i != last && next >= u'A' && next <= u'Z')
            label += u' ';
    }
    return label;
}

} // namespace

CqvAction::~CqvAction() = default;

CqvString CqvAction::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return CqvString("class ") + CqvString(status == 0 && demangled ? demangled.get() : mangled);
}

CqvString CqvAction::Label() const {
    if (m_labelId != -1)
        return CqvMessageServer::GetInstance().GetMessage(m_labelId);
    return LabelFromTypeName(TypeName());
}

void CqvAction::Prepare(bool) {}
void CqvAction::Do() {}
std::int32_t CqvAction::Validate(bool) {
    return kKeep;
}
void CqvAction::Undo() {}

void CqvAction::Redo() {
    Prepare(true);
    Do();
    Validate(true);
}

void CqvAction::RunValidate() {
    switch (Validate(false)) {
    case kClearHistory:
        m_state = kHistoryCleared;
        break;
    case kDiscard:
        m_state = kDiscarded;
        break;
    default:
        // Any answer but clear or discard keeps the change undoable.
        m_state = kKept;
        break;
    }
}
