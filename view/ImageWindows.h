#pragma once

#include "platform/win/String.h"

class CGraph;
class CSTMView;

// A processed graph in a new image window, the process name (when not empty) added to it first.
// The graph is taken over: the new document owns it, and its view shows the view type the graph
// keeps; when no document could be made ("Warning, The new document couldn't be created.") the
// graph is deleted. The new view, or null.
CSTMView* OpenImageInNewWindow(CGraph* pGraph, const CString& processName);
