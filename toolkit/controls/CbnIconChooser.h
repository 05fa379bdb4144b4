// The icon-chooser interface of the application object; it chooses nothing here.
#pragma once

class CbnIconChooser {
public:
    virtual ~CbnIconChooser();
    virtual void ChooseIcon(int, int) {}
};
