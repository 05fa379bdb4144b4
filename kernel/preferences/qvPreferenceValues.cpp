/*
 * Stores typed values under string keys in a preferences document and reads them back. A write
 * adds a new element of the value's type and names it, without looking for an earlier one; a read
 * searches the elements of that type from the highest index down and takes the first match. The
 * same key may thus stand under several types without clashing. Both sides report success as a
 * bool, so a caller can set a default first and ignore a failed read, except for binary data,
 * where the output is emptied at the start.
 */
#include "kernel/preferences/qvPreferenceValues.h"

#include "kernel/preferences/CqtCodecSettings.h"
#include "qvml/project/CqvmlPreferences.h"

#include <cstdint>
#include <limits>
#include <new>

namespace {

// The last element of one kind with the key, or null.
template <class E, class Count, class At>
const E* FindLast(const CqvmlPreferences& prefs, const std::string& key, Count count, At at) {
    // With three elements the indexes tried are 2, 1, 0; with none, i starts at -1 and the loop is
    // skipped. Of several elements with one name, the one with the highest index wins.
    for (int i = (prefs.*count)() - 1; i >= 0; --i) {
        const E* e = (prefs.*at)(i);
        // The null test comes first so that a missing element is passed over and the search goes
        // on.
        if (e && e->GetName() == key)
            return e;
    }
    return nullptr;
}

// The member pointer chooses which Add function runs, and E follows from its return type. Null
// comes back both when that function returns null and when memory runs out, so the write functions
// need a single test.
template <class E> E* Add(CqvmlPreferences& prefs, E* (CqvmlPreferences::*add)(), const std::string& key) {
    try {
        E* e = (prefs.*add)();
        if (e)
            e->SetName(key);
        return e;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

bool writeColorValue(CqvmlPreferences& prefs, const std::string& key, const CqvColor& value) {
    CqvmlColorValue* e = Add(prefs, &CqvmlPreferences::AddColorValue, key);
    if (!e)
        return false;
    // The three components are stored separately and put together again in the same order by
    // readColorValue.
    e->SetR(value.red);
    e->SetG(value.green);
    e->SetB(value.blue);
    return true;
}

bool writeIntegerValue(CqvmlPreferences& prefs, const std::string& key, int value) {
    CqvmlIntegerValue* e = Add(prefs, &CqvmlPreferences::AddIntegerValue, key);
    // A null element means failure, and then no value is written; the result below reports the
    // same test.
    if (e)
        e->SetValue(value);
    return e != nullptr;
}

bool writeBooleanValue(CqvmlPreferences& prefs, const std::string& key, bool value) {
    CqvmlBooleanValue* e = Add(prefs, &CqvmlPreferences::AddBooleanValue, key);
    if (e)
        e->SetValue(value);
    return e != nullptr;
}

bool writeRealValue(CqvmlPreferences& prefs, const std::string& key, double value) {
    CqvmlRealValue* e = Add(prefs, &CqvmlPreferences::AddRealValue, key);
    if (e)
        e->SetValue(value);
    return e != nullptr;
}

bool writeStringValue(CqvmlPreferences& prefs, const std::string& key, const CqvString& value) {
    CqvmlStringValue* e = Add(prefs, &CqvmlPreferences::AddStringValue, key);
    // The value is handed over as the string's char form, and readStringValue builds a CqvString
    // from what the element returns.
    if (e)
        e->SetValue(value.ToCharString());
    return e != nullptr;
}

bool writeBinaryValue(CqvmlPreferences& prefs, const std::string& key, const unsigned char* data, int count) {
    CqvmlBinaryObject* e = Add(prefs, &CqvmlPreferences::AddBinaryObject, key);
    // Null data or a count of 0 or less still leaves a named element and counts as success, so an
    // empty value can be told from a missing key. Testing count > 0 also keeps the cast from
    // turning a negative number into a huge unsigned one.
    if (e && data && count > 0)
        e->SetData(data, static_cast<std::uint32_t>(count));
    return e != nullptr;
}

bool writeCodecSettings(CqvmlPreferences& prefs, const std::string& key, const CqtCodecSettings& settings) {
    // Starting from null and 0 means that settings which supply nothing end up as an element
    // without data.
    const unsigned char* data = nullptr;
    int count = 0;
    settings.Get(&data, &count);
    return writeBinaryValue(prefs, key, data, count);
}

bool readColorValue(const CqvmlPreferences& prefs, const std::string& key, CqvColor& value) {
    // The cast fixes the signature of the getter passed on: the const one that takes an index and
    // returns a const pointer, as prefs is const here. The other readers do the same for their
    // type.
    const auto* e =
        FindLast<CqvmlColorValue>(prefs, key, &CqvmlPreferences::GetColorValueCount,
                                  static_cast<const CqvmlColorValue* (CqvmlPreferences::*)(int) const>(
                                      &CqvmlPreferences::GetColorValue));
    // The caller's value is left untouched when the key is missing.
    if (!e)
        return false;
    value = CqvColor(e->GetR(), e->GetG(), e->GetB());
    return true;
}

bool readIntegerValue(const CqvmlPreferences& prefs, const std::string& key, int& value) {
    const auto* e =
        FindLast<CqvmlIntegerValue>(prefs, key, &CqvmlPreferences::GetIntegerValueCount,
                                    static_cast<const CqvmlIntegerValue* (CqvmlPreferences::*)(int) const>(
                                        &CqvmlPreferences::GetIntegerValue));
    if (!e)
        return false;
    // A number beyond what an int holds is out of range, never its low 32 bits.
    const std::int64_t wide = e->GetWideValue();
    // The comparison is made in 64 bits, before any narrowing. A stored 3000000000 is above
    // 2147483647, so the read fails and value keeps what it had.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return false;
    value = e->GetValue();
    return true;
}

bool readIntegerValue(const CqvmlPreferences& prefs, const std::string& key, std::uint32_t& value) {
    const auto* e =
        FindLast<CqvmlIntegerValue>(prefs, key, &CqvmlPreferences::GetIntegerValueCount,
                                    static_cast<const CqvmlIntegerValue* (CqvmlPreferences::*)(int) const>(
                                        &CqvmlPreferences::GetIntegerValue));
    if (!e)
        return false;
    // Written through an int, a value above 2^31 - 1 stands as its negative
    // form; both forms are read, anything beyond 32 bits is out of range.
    const std::int64_t wide = e->GetWideValue();
    // The lower limit is that of int and the upper that of a 32-bit unsigned, so -2147483648 to
    // 4294967295 pass. Both limits fit in the 64-bit signed type, which keeps the comparison free
    // of sign surprises.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<std::uint32_t>::max())
        return false;
    // Unsigned conversion wraps modulo 2^32: a stored -1 becomes 4294967295, and a stored
    // 4294967295 gives the same number.
    value = static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide));
    return true;
}

bool readBooleanValue(const CqvmlPreferences& prefs, const std::string& key, bool& value) {
    const auto* e =
        FindLast<CqvmlBooleanValue>(prefs, key, &CqvmlPreferences::GetBooleanValueCount,
                                    static_cast<const CqvmlBooleanValue* (CqvmlPreferences::*)(int) const>(
                                        &CqvmlPreferences::GetBooleanValue));
    // False here means that the key was not found; the stored boolean comes back through value, so
    // the two must not be confused.
    if (!e)
        return false;
    value = e->GetValue();
    return true;
}

bool readRealValue(const CqvmlPreferences& prefs, const std::string& key, double& value) {
    // Looks among real values alone: a number written with writeIntegerValue under the same key is
    // not found here.
    const auto* e = FindLast<CqvmlRealValue>(
        prefs, key, &CqvmlPreferences::GetRealValueCount,
        static_cast<const CqvmlRealValue* (CqvmlPreferences::*)(int) const>(&CqvmlPreferences::GetRealValue));
    if (!e)
        return false;
    value = e->GetValue();
    return true;
}

bool readStringValue(const CqvmlPreferences& prefs, const std::string& key, CqvString& value) {
    const auto* e =
        FindLast<CqvmlStringValue>(prefs, key, &CqvmlPreferences::GetStringValueCount,
                                   static_cast<const CqvmlStringValue* (CqvmlPreferences::*)(int) const>(
                                       &CqvmlPreferences::GetStringValue));
    if (!e)
        return false;
    value = CqvString(e->GetValue());
    return true;
}

bool readBinaryValue(const CqvmlPreferences& prefs, const std::string& key,
                     std::vector<unsigned char>& bytes) {
    // Emptied before the search, so bytes left from an earlier call do not survive a missing key.
    bytes.clear();
    const auto* e =
        FindLast<CqvmlBinaryObject>(prefs, key, &CqvmlPreferences::GetBinaryObjectCount,
                                    static_cast<const CqvmlBinaryObject* (CqvmlPreferences::*)(int) const>(
                                        &CqvmlPreferences::GetBinaryObject));
    if (!e)
        return false;
    // A count of 0 or less (a negative "s" reads back as a huge unsigned) gives nothing.
    if (static_cast<int>(e->GetS()) > 0) {
        // The element's count decides whether to copy at all, while the number of bytes copied
        // comes from the returned data itself.
        const auto data = e->GetData();
        bytes.assign(data.begin(), data.end());
    }
    // True with an empty vector means that the key exists but holds no data; a missing key has
    // already returned false.
    return true;
}
