// Asks whether an existing file may be overwritten. The shell answers before
// Publish returns; the answer stays false unless the user allowed it.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvPromptOverwriteFileNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000009;
    static constexpr std::int32_t kSubId = 0;

    explicit CqvPromptOverwriteFileNotifier(const CqvString& path)
        : CqvNotifier(kClassId, kSubId), m_path(path) {}

    const CqvString& GetPath() const { return m_path; }
    bool GetAnswer() const { return m_answer; }
    void SetAnswer(bool overwrite) { m_answer = overwrite; }

private:
    CqvString m_path;
    bool m_answer = false;
};
