// A property page seen by the framework without its window class.
#pragma once

class CqvPage {
public:
    virtual ~CqvPage();
};
