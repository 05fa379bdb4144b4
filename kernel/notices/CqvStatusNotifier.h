// Texts for the progress displays: a title, a message and a detail line, each
// shown only when its flag says it was given, and whether the operation can
// be cancelled.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvStatusNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000005;
    static constexpr std::int32_t kSubId = 1;

    CqvStatusNotifier() : CqvNotifier(kClassId, kSubId) {}
    ~CqvStatusNotifier() override;

    // Each stores its text and marks it given; the Clear forms give the empty text.
    void SetTitle(CqvString text);
    void SetMessage(CqvString text);
    void SetDetail(CqvString text);
    void ClearTitle();
    void ClearMessage();
    void ClearDetail();
    void SetNoCancel(bool noCancel) { m_noCancel = noCancel; }

    const CqvString& GetTitle() const { return m_title; }
    const CqvString& GetMessage() const { return m_message; }
    const CqvString& GetDetail() const { return m_detail; }
    bool HasTitle() const { return m_hasTitle; }
    bool HasMessage() const { return m_hasMessage; }
    bool HasDetail() const { return m_hasDetail; }
    bool IsNoCancel() const { return m_noCancel; }

private:
    CqvString m_title;
    CqvString m_message;
    CqvString m_detail;
    bool m_hasTitle = false;
    bool m_hasMessage = false;
    bool m_hasDetail = false;
    bool m_noCancel = false;
};
