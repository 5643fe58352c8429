#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"

class CDocument;
class CGraph;
class CView;
class CWnd;

// What the graph base asks of the application's documents when it pastes a graph or looks for the
// window that shows it: the application registers its implementation at start-up and removes it
// (null) before it ends.
class CGraphDocumentOpener
{
public:
    virtual ~CGraphDocumentOpener() = default;

    // Opens the file as a document, with the expected file type of a read (GRAPH_FILE_TYPE_NONE
    // when none is known); false when it was not opened, the opening having reported why.
    virtual bool OpenDocumentFile(const CString& path, int iExpectedFileType) = 0;
    // Opens the movie's own file as a document, applies the movie filter file to it and refreshes
    // the document's title; false when the movie was not opened.
    virtual bool OpenMovieWithFilters(const CString& moviePath, const CString& filterPath) = 0;
    // Opens the graph in a new document of its template, which takes the graph over (marked
    // modified when asked) and answers its first view; null when no document could be made, the
    // graph then staying the caller's. Applications without graph documents keep this answer.
    virtual CWnd* OpenGraphInNewDocument(CGraph* /*pGraph*/, bool /*bModified*/) { return nullptr; }
    // Opens the graph in a new image document, whatever its kind, marked modified: a non-empty
    // process name is added to the graph first and a non-empty path becomes its source. The
    // document, or null (the graph untouched and still the caller's) when none could be made.
    virtual CDocument* OpenGraphInImageDocument(CGraph* /*pGraph*/, const CString& /*processName*/,
                                                const CString& /*path*/)
    {
        return nullptr;
    }
    // The first view of the first open document that holds the graph; null when none does, and
    // in applications without graph documents.
    virtual CView* FindViewOfGraph(const CGraph* /*pGraph*/) { return nullptr; }
    // The graphs of every open document, a new array the caller deletes (not its graphs); null in
    // applications without graph documents.
    virtual CArray<CGraph*>* GetOpenGraphs() { return nullptr; }
};

// Null when no application has registered one.
CGraphDocumentOpener* GetGraphDocumentOpener();
void SetGraphDocumentOpener(CGraphDocumentOpener* pOpener);
// The registered opener's answer; null without one or for a null graph.
CView* FindViewOfGraph(const CGraph* pGraph);
// The registered opener's open graphs; null without one.
CArray<CGraph*>* GetOpenGraphs();
// A computed graph in a new document of its kind's template, which owns it from then on, marked
// modified: its first view. Null after "The new document couldn't be created." when no document
// could be made; the graph then stays the caller's.
CView* OpenGraphInNewDocument(CGraph* pGraph);
// The same through the image template, with the process name and path of OpenGraphInImageDocument:
// the first view when bReturnView is true, else null. Null after "Warning, The new document
// couldn't be created." when no document could be made.
CView* OpenGraphInNewStmDocument(CGraph* pGraph, const CString& processName, bool& bReturnView,
                                 const CString& path);
