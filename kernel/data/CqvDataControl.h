// One read or write of a value by numeric data id. The asker fills in the
// request fields, the serving sub-kernel answers through the typed setters,
// and every setter marks the field it filled in the answer flags. A record is
// built per request on the user-interface thread and owns its item values.
#pragma once

#include "kernel/data/CqvData.h"

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CqvDataControl {
public:
    // Bits of the answer flags.
    static constexpr std::uint32_t kIdGiven = 0x1;
    static constexpr std::uint32_t kIndexGiven = 0x2;
    static constexpr std::uint32_t kParamGiven = 0x4;
    static constexpr std::uint32_t kEnabledAnswered = 0x8;
    static constexpr std::uint32_t kReadOnlyAnswered = 0x10;
    static constexpr std::uint32_t kAuxFlag1Answered = 0x20;
    static constexpr std::uint32_t kAuxFlag2Answered = 0x40;
    static constexpr std::uint32_t kStringAnswered = 0x80;
    static constexpr std::uint32_t kIntAnswered = 0x100;
    static constexpr std::uint32_t kDoubleAnswered = 0x200;
    static constexpr std::uint32_t kColorAnswered = 0x400;
    static constexpr std::uint32_t kBoolAnswered = 0x800;
    static constexpr std::uint32_t kChoiceAnswered = 0x1000;
    static constexpr std::uint32_t kCheckStateAnswered = 0x2000;
    static constexpr std::uint32_t kDoubleMinAnswered = 0x4000;
    static constexpr std::uint32_t kDoubleMaxAnswered = 0x8000;
    static constexpr std::uint32_t kDoubleRangeAnswered = 0x10000;
    static constexpr std::uint32_t kIntMinAnswered = 0x20000;
    static constexpr std::uint32_t kIntMaxAnswered = 0x40000;
    static constexpr std::uint32_t kIntRangeAnswered = 0x80000;
    static constexpr std::uint32_t kItemsAnswered = 0x100000;
    static constexpr std::uint32_t kPointerAnswered = 0x400000;
    static constexpr std::uint32_t kIndexListAnswered = 0x800000;
    static constexpr std::uint32_t kVisibleAnswered = 0x1000000;
    static constexpr std::uint32_t kContextGiven = 0x2000000;

    // Bits of the aspect mask.
    static constexpr std::uint32_t kAspectValue = 0x1;
    static constexpr std::uint32_t kAspectCommandState = 0x2;
    static constexpr std::uint32_t kAspectEnabled = 0x4;
    static constexpr std::uint32_t kAspectVisible = 0x8;
    static constexpr std::uint32_t kAspectAll = 31;
    static constexpr std::uint32_t kAspectRange1 = 0x20;
    static constexpr std::uint32_t kAspectRange2 = 0x40;

    using ItemMap = std::map<std::int32_t, std::unique_ptr<CqvData>>;
    using ItemIterator = ItemMap::const_iterator;

    CqvDataControl() = default;
    // Item values cannot be copied; a record moves, taking its items along.
    CqvDataControl(const CqvDataControl&) = delete;
    CqvDataControl& operator=(const CqvDataControl&) = delete;
    // The source is left in the Reset state.
    CqvDataControl(CqvDataControl&& other);
    CqvDataControl& operator=(CqvDataControl&& other);
    virtual ~CqvDataControl();

    void Reset();
    void Init(std::int32_t id, std::int32_t index = -1, std::int32_t param = -1, std::int32_t context = -1);

    std::int32_t GetId() const { return m_id; }
    std::int32_t GetIndex() const { return m_index; }
    std::int32_t GetParam() const { return m_param; }
    std::int32_t GetContext() const { return m_context; }
    bool HasIndex() const { return Has(kIndexGiven); }
    std::uint32_t GetAnswerFlags() const { return m_answerFlags; }

    void SetAspectMask(std::uint32_t mask) { m_aspectMask = mask; }
    std::uint32_t GetAspectMask() const { return m_aspectMask; }
    bool AsksForRange() const { return (m_aspectMask & (kAspectRange1 | kAspectRange2)) != 0; }
    bool AsksForRange1() const { return (m_aspectMask & kAspectRange1) != 0; }
    bool AsksForRange2() const { return (m_aspectMask & kAspectRange2) != 0; }

    // Enabled and visible answers leave the unserved flag alone.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    bool HasEnabled() const { return Has(kEnabledAnswered); }
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    bool HasVisible() const { return Has(kVisibleAnswered); }

    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_readOnly; }
    bool HasReadOnly() const { return Has(kReadOnlyAnswered); }
    void SetAuxFlag1(bool flag);
    bool GetAuxFlag1() const { return m_auxFlag1; }
    void SetAuxFlag2(bool flag);
    bool GetAuxFlag2() const { return m_auxFlag2; }

    void SetString(const CqvString& text);
    const CqvString& GetString() const { return m_string; }
    bool HasString() const { return Has(kStringAnswered); }
    void SetDouble(double value);
    double GetDouble() const { return m_double; }
    bool HasDouble() const { return Has(kDoubleAnswered); }
    void SetColor(unsigned char c0, unsigned char c1, unsigned char c2);
    // The three stored bytes, in the order given.
    const unsigned char* GetColor() const { return m_color; }
    void SetBool(bool value);
    bool GetBool() const { return m_bool; }
    bool HasBool() const { return Has(kBoolAnswered); }

    // Integer, check state, choice and pointer share one slot, wide enough for
    // a pointer: the last call wins, the answer bits of earlier calls stay.
    // The integer forms answer the slot's low 32 bits.
    void SetInt(std::int32_t value);
    std::int32_t GetInt() const { return static_cast<std::int32_t>(m_slot); }
    bool HasInt() const { return Has(kIntAnswered); }
    void SetCheckState(std::int32_t state);
    std::int32_t GetCheckState() const { return static_cast<std::int32_t>(m_slot); }
    bool HasCheckState() const { return Has(kCheckStateAnswered); }
    // Also marks the pointer answered.
    void SetChoice(std::int32_t choice);
    std::int32_t GetChoice() const { return static_cast<std::int32_t>(m_slot); }
    bool HasChoice() const { return Has(kChoiceAnswered); }
    void SetPointer(void* pointer);
    void* GetPointer() const { return reinterpret_cast<void*>(m_slot); }
    bool HasPointer() const { return Has(kPointerAnswered); }

    void SetIntMin(std::int32_t value);
    void SetIntMax(std::int32_t value);
    std::int32_t GetIntMin() const { return m_intMin; }
    std::int32_t GetIntMax() const { return m_intMax; }
    void SetIntRange(std::int32_t minimum, std::int32_t maximum);
    bool GetIntRange(std::int32_t& minimum, std::int32_t& maximum) const;
    void SetDoubleMin(double value);
    void SetDoubleMax(double value);
    double GetDoubleMin() const { return m_doubleMin; }
    double GetDoubleMax() const { return m_doubleMax; }
    void SetDoubleRange(double minimum, double maximum);
    bool GetDoubleRange(double& minimum, double& maximum) const;
    // Any bound of either kind.
    bool HasMin() const { return Has(kDoubleMinAnswered | kIntMinAnswered); }
    bool HasMax() const { return Has(kDoubleMaxAnswered | kIntMaxAnswered); }
    bool HasRange() const { return Has(kDoubleRangeAnswered | kIntRangeAnswered); }

    void SetUnserved(bool unserved) { m_unserved = unserved; }
    bool IsUnserved() const { return m_unserved; }

    // An answered, empty list.
    void ClearItems();
    // Takes ownership; a value already stored under the index is deleted. A
    // null value only removes what the index held.
    void SetItem(std::int32_t index, CqvData* value);
    void SetItemText(std::int32_t index, const CqvString& text);
    void SetItemText(std::int32_t index, const std::string& text);
    void SetItemText(std::int32_t index, const char* text); // null gives the empty text
    void SetItemNumber(std::int32_t index, std::int32_t number);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    bool HasNoItems() const { return m_items.empty(); }
    // Ascending item index order.
    ItemIterator ItemsBegin() const { return m_items.begin(); }
    ItemIterator ItemsEnd() const { return m_items.end(); }
    // Null when the index holds no value.
    CqvData* GetItem(std::int32_t index) const;
    // Empty when the index holds no value or a value that is not text.
    CqvString GetItemString(std::int32_t index) const;

    void AddListIndex(std::int32_t index);
    const std::vector<std::int32_t>& GetIndexList() const { return m_indexList; }
    void ClearIndexList();
    bool HasIndexList() const { return Has(kIndexListAnswered); }

private:
    bool Has(std::uint32_t bits) const { return (m_answerFlags & bits) != 0; }
    void Answer(std::uint32_t bits) {
        m_answerFlags |= bits;
        m_unserved = false;
    }

    std::uint32_t m_aspectMask = 0;
    std::uint32_t m_answerFlags = 0;
    std::vector<std::int32_t> m_indexList;
    ItemMap m_items;
    CqvString m_string;
    double m_double = 0.0;
    std::intptr_t m_slot = 0;
    unsigned char m_color[3] = {0, 0, 0};
    bool m_bool = false;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_auxFlag1 = false;
    bool m_unserved = true;
    bool m_auxFlag2 = false;
    double m_doubleMin = 0.0;
    double m_doubleMax = 0.0;
    std::int32_t m_intMin = 0;
    std::int32_t m_intMax = 0;
    std::int32_t m_id = -1;
    std::int32_t m_index = -1;
    std::int32_t m_param = -1;
    std::int32_t m_context = -1;
};
