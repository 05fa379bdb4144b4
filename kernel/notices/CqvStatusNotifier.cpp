/*
 * Stores the progress texts, each together with a flag that marks it as given.
 */
#include "kernel/notices/CqvStatusNotifier.h"

#include <utility>

CqvStatusNotifier::~CqvStatusNotifier() = default;

void CqvStatusNotifier::SetTitle(CqvString text) {
    m_title = std::move(text);
    m_hasTitle = true;
}

void CqvStatusNotifier::SetMessage(CqvString text) {
    m_message = std::move(text);
    m_hasMessage = true;
}

void CqvStatusNotifier::SetDetail(CqvString text) {
    m_detail = std::move(text);
    m_hasDetail = true;
}

// Goes through SetTitle so that the flag is set too: an empty title counts as given.
void CqvStatusNotifier::ClearTitle() {
    SetTitle(CqvString());
}

void CqvStatusNotifier::ClearMessage() {
    SetMessage(CqvString());
}

void CqvStatusNotifier::ClearDetail() {
    SetDetail(CqvString());
}
