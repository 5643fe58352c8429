#pragma once

// Marks the windows that show a curve in its own window: the drawing settings sheet opened for
// one of them offers "&OK to all" and "&Default".
class CCurvePlotWindow
{
public:
    virtual ~CCurvePlotWindow() = default;
};
