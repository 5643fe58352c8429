#pragma once

#include "platform/ui/MultiDocTemplate.h"

// Every document template of the program. The frames build their menus at run time, so a
// template takes the menu that the main frame of its face builds for its resource id just before
// it opens its first document, and shows it while one of its documents is active.
class CZoltMultiDocTemplate : public CMultiDocTemplate
{
public:
    CZoltMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                          const CRuntimeClass* pViewClass);

    // The shared menu first, then the framework's opening (which adds the path to the recent
    // files).
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    // Once: gives the menu built for the resource id to the application's templates of that id.
    void InitSharedMenu();

    bool m_bMenuHandleIsIni = false;
};
