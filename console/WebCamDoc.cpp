#include "console/WebCamDoc.h"

#include "console/WebCamView.h"

IMPLEMENT_DYNCREATE(CWebCamDoc)

CWebCamDoc::CWebCamDoc() = default;

CWebCamDoc::~CWebCamDoc() = default;

void CWebCamDoc::RefreshToolbar()
{
    if (auto* pView = dynamic_cast<CWebCamView*>(GetFirstView()))
        pView->ApplyToolbarSettings();
}
