// Files watched for the outside image editor that changed on disk, in path order.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/CqvNotifier.h"

#include <cstdint>
#include <vector>

class CqvFileUpdatedNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000015;
    static constexpr std::int32_t kSubId = 0;

    CqvFileUpdatedNotifier() : CqvNotifier(kClassId, kSubId) {}

    const std::vector<CqvString>& GetFiles() const { return m_files; }
    void AddFile(const CqvString& path) { m_files.push_back(path); }
    bool IsEmpty() const { return m_files.empty(); }

private:
    std::vector<CqvString> m_files;
};
