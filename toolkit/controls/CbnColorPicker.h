// The colour dialog, fully opened, with a colour of three bytes in the
// program's order blue, green, red.
#pragma once

class CbnColorPicker {
public:
    // On OK the colour becomes the chosen one and true is answered; on
    // cancel it stays as it was.
    static bool PickColor(unsigned char color[3]);
};
