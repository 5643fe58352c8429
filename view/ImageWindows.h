#pragma once

#include "platform/win/String.h"

class CGraph;
class CGraphProcessMultipleInterface;
class CSTMView;

// A processed graph in a new image window, the process name (when not empty) added to it first.
// The graph is taken over: the new document owns it, and its view shows the view type the graph
// keeps; when no document could be made ("Warning, The new document couldn't be created.") the
// graph is deleted. The new view, or null.
CSTMView* OpenImageInNewWindow(CGraph* pGraph, const CString& processName);

// The interface's process on every image it lists, each result in a new window; when one run
// fails nothing opens, and "Cannot process the image. " is shown with a log line naming the caller.
// The code of the runs.
int ApplyAndOpenReporting(CGraphProcessMultipleInterface& multiple, const char* pszCaller);
