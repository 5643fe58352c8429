#include "console/WebCamDoc.h"

IMPLEMENT_DYNCREATE(CWebCamDoc)

CWebCamDoc::CWebCamDoc() = default;

CWebCamDoc::~CWebCamDoc() = default;
