// What the main kernel's tests share: a document in miniature (the data
// server and the main kernel in one object, projects read and written through
// the scene layer), a stand-in for the shell that records every notice and
// answers the prompts, a temporary folder, and image files to load.
#pragma once

#include "database/document/CqvDatabase.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/notices/CqvSelectionChangeNotifier.h"
#include "kernel/notices/CqvShotNotFoundNotifier.h"
#include "kernel/data/CqvSubscriber.h"
#include "scene/files/CsgProjectFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mktest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tfkernel-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    // The names directly in the folder.
    std::vector<std::string> Listing(const std::string& sub = "") const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path / sub))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_path;
};

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A colour PNG of that size.
inline bool WriteImage(const std::string& path, int width, int height) {
    CqvImageT<CqvColor> image(width, height, true);
    CqvPNGSaver saver;
    saver.m_compressionLevel = 1;
    return saver.Save(image, CqvString(path));
}

// The data server and the main kernel in one object, as the document kernel has them.
class Document : public CqvDataServer, public CqvKernel {
public:
    explicit Document(bool selectAcrossKinds = false) : CqvKernel(selectAcrossKinds) {
        SetActionHandler(this);
        SetProjectFiles(&CsgProjectFiles::GetInstance());
        CqvKernel::Attach(this, this, nullptr);
    }
};

// The shell's side: records the notices of the kernel and answers its questions.
class Shell : public CqvSubscriber {
public:
    struct Event {
        std::int32_t classId;
        std::int32_t subId;
        std::int32_t detail; // selection operation, prompt icon kind, renamed id
        bool operator==(const Event&) const = default;
    };

    Shell() {
        for (std::int32_t id : {1000000, 1000002, 1000003, 1000004, 1000007, 1000011})
            Subscribe(id);
    }

    void Notify(CqvNotifier& notifier) override {
        std::int32_t detail = 0;
        if (auto* prompt = dynamic_cast<CqvMessagePromptNotifier*>(&notifier)) {
            prompts.push_back(std::string(prompt->GetMessage().ToCharString()));
            detail = prompt->GetIconKind();
            prompt->SetAnswer(answer);
        } else if (auto* selection = dynamic_cast<CqvSelectionChangeNotifier*>(&notifier)) {
            detail = selection->GetOperation();
            selections.push_back(*selection);
        } else if (auto* missing = dynamic_cast<CqvShotNotFoundNotifier*>(&notifier)) {
            asked.push_back(std::string(missing->GetFile().ToCharString()));
            if (!chosenFile.empty()) {
                missing->SetFile(CqvString(chosenFile));
                missing->SetFound(true);
            }
        } else if (auto* rejected = dynamic_cast<CqvDataRejectedNotifier*>(&notifier)) {
            if (!rejected->IsHandled()) {
                rejected->SetHandled(true);
                refusals.push_back(std::string(rejected->GetMessage().ToCharString()));
            }
        }
        events.push_back({notifier.GetClassId(), notifier.GetSubId(), detail});
    }

    std::int32_t answer = CqvMessagePromptNotifier::kOk;
    std::string chosenFile;
    std::vector<Event> events;
    std::vector<std::string> prompts;
    std::vector<std::string> asked;
    std::vector<std::string> refusals;
    std::vector<CqvSelectionChangeNotifier> selections;
};

// Notices of the database (1000000) by sub id.
constexpr Shell::Event kLoaded{1000000, 0, 0};
constexpr Shell::Event kEmptied{1000000, 1, 0};
constexpr Shell::Event kSaved{1000000, 2, 0};
constexpr Shell::Event kNameChanged{1000000, 3, 0};
constexpr Shell::Event kBeforeEmpty{1000000, 5, 0};
constexpr Shell::Event kShotLoaded{1000000, 4, 0};
constexpr Shell::Event kPromptInformation{1000003, 0, 2};
constexpr Shell::Event kPromptQuestion{1000003, 0, 3};
constexpr Shell::Event kSelectionLoaded{1000004, 0, 5};
constexpr Shell::Event kSelectionEmptied{1000004, 0, 6};

inline void PrintTo(const Shell::Event& e, std::ostream* os) {
    *os << "{" << e.classId << ", " << e.subId << ", " << e.detail << "}";
}

} // namespace mktest
