// What the tests that need a display share: whether there is one.
#pragma once

// True when the tests reach an X display (Qt then runs on xcb).
bool pfHasTestDisplay();

#define TF_REQUIRE_DISPLAY()                                                                             \
    do {                                                                                                 \
        if (!pfHasTestDisplay())                                                                         \
            GTEST_SKIP() << "no X display here (CTest starts Xvfb for these tests)";                     \
    } while (0)
