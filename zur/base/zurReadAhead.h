// How far ahead a count read from a file may reserve room: records arrive
// before the room for them grows past this, so a false count costs nothing.
#pragma once

namespace AvZur {

constexpr int kReadAhead = 65536;

} // namespace AvZur
