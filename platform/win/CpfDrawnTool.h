// What a view's drawing needs of a tool: the tool draws its feedback into a
// view, and says whether the view should draw its scene before the tools.
// The tool base of the toolkit derives from it.
#pragma once

class CqvView;

class CpfDrawnTool {
public:
    virtual ~CpfDrawnTool();
    virtual void DrawInView(CqvView* view) = 0;
    virtual bool WantsSceneRedraw() const = 0;
};
