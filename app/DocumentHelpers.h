#pragma once

#include "platform/win/Array.h"

class CDialogPolynomial;
class CDocTemplate;
class CDocument;
class CGraph;
class CImageMovie;
class CImageSTM;
class CPolynomialLithoCompiler;

// The open documents of the application and what the compilers ask of the representation frame.
// GUI thread.

// A new array (the caller deletes it, never the documents) of the open data documents: images,
// current imaging, spectroscopy imaging, iso-surfaces, movies, then the generic, profile, FZ, IV,
// IZ, ZV and histogram curves and the lithography curves, each template's in its own order.
// Empty without an application; null without memory.
CArray<CDocument*>* GetAllDocuments();
// Appends every document of the template; nothing for a null array or template.
void AppendTemplateDocuments(CArray<CDocument*>* pDocuments, const CDocTemplate* pTemplate);
// The function generator's dialog while it runs; null when the main window is not the
// representation frame or no such dialog runs.
CDialogPolynomial* GetFunctionGeneratorDialog();
// The representation frame's compiler of the lithography language; null without the frame.
CPolynomialLithoCompiler* GetMainFrameLithoCompiler();

// The browser's filters that are switched on, applied to a graph just opened: an image gets them on
// a copy, a movie in place; other graphs stay as they are. The result of the last step; 0 for a
// null graph, while no filter is switched on and while the application holds the filters back.
int ApplyAutomaticProcesses(CGraph* pGraph);
// Plane, derivative, reverse, flatten (a line per row) and equalize, those asked for in this order,
// on a copy that the image then takes over, each recorded in its process list under its name. 0;
// the failed process's code (or -1), logged, with the image unchanged.
int ApplyFiltersToImageCopy(CImageSTM* pImage, bool bPlane, bool bDerivative, bool bReverse, bool bFlatten,
                            bool bEqualize);
// The same as filters of a movie in place (ApplyMovieFilters).
int ApplyFiltersToMovie(CImageMovie* pMovie, bool bPlane, bool bDerivative, bool bReverse, bool bFlatten,
                        bool bEqualize);
