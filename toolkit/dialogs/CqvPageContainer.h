// A property sheet seen by the framework without its window class. Pages
// that are not the system's own answer null and are never found.
#pragma once

class CqvPage;

class CqvPageContainer {
public:
    virtual ~CqvPageContainer();
    virtual int GetPageCount() = 0;
    virtual CqvPage* GetActivePage() = 0;
    virtual CqvPage* GetPage(int index) = 0;
    virtual bool SetActivePage(int index) = 0;
    virtual bool SetActivePage(CqvPage* page) = 0;
    // The page's widget container is prepared before the page is added.
    virtual void AddPage(CqvPage* page) = 0;
    virtual int GetPageIndex(CqvPage* page) = 0;
    virtual void RemovePage(int index) = 0;
};
