// The error of the drawing layer: every reason a drawing cannot be read or
// written travels as one of these, with a message for the user.
#pragma once

#include <stdexcept>
#include <string>

class CpfDwgError : public std::runtime_error {
public:
    enum class EKind {
        kInvalidFile,   // the text is no drawing we can read
        kNotSupported,  // DWG, binary DXF or binary ACIS
        kInvalidValue,  // a value the drawing cannot hold
        kFileError,     // the file could not be read or written
    };

    CpfDwgError(EKind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}

    EKind GetKind() const { return m_kind; }
    // The description the converters print after "OdError thrown:".
    std::string GetDescription() const { return what(); }

private:
    EKind m_kind;
};
