// What the drawing layer needs of Qt before it draws: a GUI application object
// (for fonts) and our font rules loaded into fontconfig before Qt reads its
// font list.
#pragma once

// Loads the font rules into fontconfig's current configuration; once per
// process, and before the first Qt application object is made.
void pfLoadFontRules();
// Makes a GUI application object when the process has none (a backend makes
// its own first, after pfLoadFontRules). Without a display and without a
// chosen Qt platform it takes the offscreen one.
void pfEnsureGuiApp();
// A backend that needs a richer application object (one with widgets) names
// the function that makes it; pfEnsureGuiApp then calls it instead.
void pfSetGuiAppFactory(void (*factory)());
// The text of our fontconfig file.
const char* pfFontRules();

// Fonts are laid out at this resolution on every device.
inline constexpr int kPfDotsPerInch = 96;
