// Shared pieces of the catalogue tests: a prompter that records what it was
// asked to show, message files written on the fly, and a catalogue that each
// test starts and leaves empty.
#pragma once

#include "foundation/text/CqvMessageServer.h"
#include "foundation/text/CqvString.h"
#include "toolkit/controls/CqvMessagePrompter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

struct RecordedPrompt {
    CqvString text;
    int buttonKind;
    int promptId;
};

class RecordingPrompter : public CqvMessagePrompter {
public:
    int Prompt(const CqvString& text, int buttonKind, int promptId) override {
        prompts.push_back({text, buttonKind, promptId});
        return 0;
    }
    std::vector<RecordedPrompt> prompts;
};

class MessageCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        CqvMessageServer::GetInstance().Clear();
        CqvMessagePrompter::SetInstance(&m_prompter);
    }
    void TearDown() override {
        CqvMessagePrompter::SetInstance(nullptr);
        CqvMessageServer::GetInstance().Clear();
        for (const std::string& path : m_files)
            std::remove(path.c_str());
    }

    // Writes content to a fresh file of this test and answers its path.
    std::string WriteFile(const std::string& content) {
        const std::string path = ::testing::TempDir() + "messages-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                                 std::to_string(m_files.size()) + ".strings";
        std::ofstream(path, std::ios::binary) << content;
        m_files.push_back(path);
        return path;
    }

    static CqvString Catalogue(std::int32_t id) { return CqvMessageServer::GetInstance().GetMessage(id); }
    static bool Holds(std::int32_t id) {
        CqvString text;
        return CqvMessageServer::GetInstance().FindMessage(id, text);
    }

    RecordingPrompter m_prompter;

private:
    std::vector<std::string> m_files;
};
