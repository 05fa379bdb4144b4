// "translator": the converter program itself: maker, version, the QVML version
// it reads or writes, the program file to run, and its target format.
#pragma once

#include "database/io/CqvioTargetFormat.h"
#include "qvml/xml/CxmlElement.h"

#include <string>

class CqvioTranslator : public CxmlElement {
public:
    CqvioTranslator() : CxmlElement("translator") {}

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetVendor(const std::string& vendor) { m_vendor = vendor; }
    const std::string& GetVendor() const { return m_vendor; }
    void SetVersion(const std::string& version) { m_version = version; }
    const std::string& GetVersion() const { return m_version; }
    void SetQvmlVersion(const std::string& version) { m_qvml = version; }
    const std::string& GetQvmlVersion() const { return m_qvml; }
    void SetCommand(const std::string& command) { m_command = command; }
    const std::string& GetCommand() const { return m_command; }

    // The first target created is the translator's target.
    CqvioTargetFormat* AddTargetFormat();
    CqvioTargetFormat* GetTargetFormat() { return m_target; }
    const CqvioTargetFormat* GetTargetFormat() const { return m_target; }

private:
    std::string m_vendor;
    std::string m_version;
    std::string m_qvml;
    std::string m_command;
    CqvioTargetFormat* m_target = nullptr;
};
