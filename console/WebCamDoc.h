#pragma once

#include "platform/ui/RuntimeClass.h"
#include "shell/ZoltDoc.h"

// The document of the "Optical Microscope" window; it holds nothing: the camera is the view's.
class CWebCamDoc : public CZoltDoc
{
    DECLARE_DYNCREATE(CWebCamDoc)

public:
    CWebCamDoc();
    ~CWebCamDoc() override;

    // The window's toolbar shows and hides its buttons again as the face's mode has them kept:
    // the wizard keeps a list of its own.
    void RefreshToolbar();
};
