// The typed attributes of a QVML element kind, described once as a table: name,
// kind, default, when it is written, rounding scale and word list. Reading,
// writing, defaults and skip rules of every kind run over its table.
#pragma once

#include "qvml/xml/CxmlFormatter.h"
#include "qvml/xml/CxmlTranscoder.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

enum class EqvmlKind {
    Text,          // std::string, as it stands
    Integer,       // int, read signed, written unsigned (negative values round-trip)
    SignedInteger, // int, read and written signed
    Unsigned,      // unsigned, read signed, written unsigned
    Real,          // double, rounded to 1/scale when written (scale 0: not rounded)
    Boolean,       // bool, read as a non-zero integer, written "1" or "0"
    Byte,          // std::uint8_t, read as an integer and cut to its low 8 bits
    Word,          // int spelled by a word list; an unknown word reads as the fall-back
    IndexList      // std::vector<int>, plain or compact form
};

enum class EqvmlWhen {
    Always,
    NotDefault,  // lists: when not empty
    NotDefaultOrdered // reals: only when ordered and unequal (NaN is not written)
};

// NotFinite: a real that is not a finite number, where the reader refuses such values.
enum class EqvmlRead { Unknown, Taken, Refused, NotFinite };

struct SqvmlWord {
    const char* word;
    int value;
};

struct SqvmlWords {
    std::vector<SqvmlWord> words;
    int fallback;
};

template <class E>
struct SqvmlAttribute {
    using Field = std::variant<std::string E::*, int E::*, unsigned E::*, double E::*, bool E::*,
                               std::uint8_t E::*, std::vector<int> E::*>;
    const char* name;
    EqvmlKind kind;
    EqvmlWhen when;
    Field field;
    double numericDefault = 0;  // numeric kinds and words
    const char* textDefault = ""; // text
    unsigned scale = 0;         // reals
    bool compact = false;       // index lists
    const SqvmlWords* words = nullptr;
};

template <class E>
class TqvmlAttributeTable
{
public:
    using Row = SqvmlAttribute<E>;

    TqvmlAttributeTable(std::initializer_list<Row> rows) : m_rows(rows) {}

    const std::vector<Row>& Rows() const { return m_rows; }

    const Row* Find(const std::string& name) const
    {
        // Names read from a document hold no NUL: plain C comparison.
        for (const auto& row : m_rows)
            if (name[0] == row.name[0] && std::strcmp(name.c_str(), row.name) == 0)
                return &row;
        return nullptr;
    }

    void ApplyDefaults(E& e) const
    {
        for (const auto& row : m_rows) {
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(e.*member)>;
                    if constexpr (std::is_same_v<T, std::string>)
                        e.*member = row.textDefault;
                    else if constexpr (std::is_same_v<T, std::vector<int>>)
                        (e.*member).clear();
                    else
                        e.*member = static_cast<T>(row.numericDefault);
                },
                row.field);
        }
    }

    bool IsDefault(const E& e, const Row& row) const
    {
        return std::visit(
            [&](auto member) -> bool {
                using T = std::remove_cv_t<std::remove_reference_t<decltype(e.*member)>>;
                if constexpr (std::is_same_v<T, std::string>)
                    return e.*member == row.textDefault;
                else if constexpr (std::is_same_v<T, std::vector<int>>)
                    return (e.*member).empty();
                else
                    return e.*member == static_cast<T>(row.numericDefault);
            },
            row.field);
    }

    bool AllDefault(const E& e) const
    {
        for (const auto& row : m_rows)
            if (!IsDefault(e, row))
                return false;
        return true;
    }

    EqvmlRead Read(E& e, const std::string& name, const std::string& text, CxmlTranscoder& t) const
    {
        const Row* row = Find(name);
        if (!row)
            return EqvmlRead::Unknown;
        switch (row->kind) {
        case EqvmlKind::Text:
            e.*std::get<std::string E::*>(row->field) = text;
            break;
        case EqvmlKind::Integer:
        case EqvmlKind::SignedInteger:
            e.*std::get<int E::*>(row->field) = CxmlTranscoder::ToInt(text);
            break;
        case EqvmlKind::Unsigned:
            e.*std::get<unsigned E::*>(row->field) = static_cast<unsigned>(CxmlTranscoder::ToInt(text));
            break;
        case EqvmlKind::Real: {
            const double value = CxmlTranscoder::ToRealAttribute(text);
            if (!t.AcceptsReal(value))
                return EqvmlRead::NotFinite;
            e.*std::get<double E::*>(row->field) = value;
            break;
        }
        case EqvmlKind::Boolean:
            e.*std::get<bool E::*>(row->field) = CxmlTranscoder::ToBool(text);
            break;
        case EqvmlKind::Byte:
            e.*std::get<std::uint8_t E::*>(row->field) =
                static_cast<std::uint8_t>(static_cast<unsigned>(CxmlTranscoder::ToInt(text)) & 0xFF);
            break;
        case EqvmlKind::Word: {
            int value = row->words->fallback;
            for (const auto& w : row->words->words)
                if (text == w.word) {
                    value = w.value;
                    break;
                }
            e.*std::get<int E::*>(row->field) = value;
            break;
        }
        case EqvmlKind::IndexList:
            if (!t.ReadIndexList(text, e.*std::get<std::vector<int> E::*>(row->field)))
                return EqvmlRead::Refused;
            break;
        }
        return EqvmlRead::Taken;
    }

    void Write(const E& e, CxmlFormatter& f) const
    {
        for (const auto& row : m_rows) {
            if (row.when == EqvmlWhen::NotDefault && IsDefault(e, row))
                continue;
            switch (row.kind) {
            case EqvmlKind::Text:
                f.PutTextAttribute(row.name, e.*std::get<std::string E::*>(row.field));
                break;
            case EqvmlKind::Integer:
                f.PutUnsignedAttribute(row.name, static_cast<unsigned>(e.*std::get<int E::*>(row.field)));
                break;
            case EqvmlKind::SignedInteger:
                f.PutIntAttribute(row.name, e.*std::get<int E::*>(row.field));
                break;
            case EqvmlKind::Unsigned:
                f.PutUnsignedAttribute(row.name, e.*std::get<unsigned E::*>(row.field));
                break;
            case EqvmlKind::Real: {
                const double v = e.*std::get<double E::*>(row.field);
                if (row.when == EqvmlWhen::NotDefaultOrdered && !(v < row.numericDefault || v > row.numericDefault))
                    continue;
                f.PutRealAttribute(row.name, v, row.scale);
                break;
            }
            case EqvmlKind::Boolean:
                f.PutBoolAttribute(row.name, e.*std::get<bool E::*>(row.field));
                break;
            case EqvmlKind::Byte:
                f.PutIntAttribute(row.name, static_cast<int>(e.*std::get<std::uint8_t E::*>(row.field)));
                break;
            case EqvmlKind::Word: {
                const int value = e.*std::get<int E::*>(row.field);
                const char* word = "";
                for (const auto& w : row.words->words)
                    if (w.value == value) {
                        word = w.word;
                        break;
                    }
                f.PutTextAttribute(row.name, word);
                break;
            }
            case EqvmlKind::IndexList: {
                const std::vector<int>& values = e.*std::get<std::vector<int> E::*>(row.field);
                f.PutIndexList(row.name, values.data(), values.size(), row.compact);
                break;
            }
            }
        }
    }

private:
    std::vector<Row> m_rows;
};
