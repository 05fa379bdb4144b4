// A check of a bar layout as QMainWindow::saveState writes it, made before
// Qt reads one from the settings file: Qt trusts the counts it finds there,
// and a damaged layout can keep it busy for minutes.
#pragma once

#include <cstddef>
#include <string>

class QByteArray;

// At most this many bytes, bars and docked windows are taken from a layout.
constexpr std::size_t kBarStateMaxBytes = 256 * 1024;
constexpr int kBarStateMaxItems = 1024;

// True when the layout reads whole with the given version; else false with
// the reason in why.
bool tkIsBarStateSound(const QByteArray& state, int version, std::string& why);
