#pragma once

#include "platform/win/Array.h"

class CDialogPolynomial;
class CDocTemplate;
class CDocument;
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
