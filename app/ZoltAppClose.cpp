#include "app/ZoltApp.h"

#include <algorithm>
#include <vector>

#include "console/MainDAFrame.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "litho/MainLithoFrame.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Document.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/StringResources.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"
#include "shell/ZoltMainFrame.h"
#include "shell/ZoltMultiDocTemplate.h"

namespace
{
using TemplateMember_t = CZoltMultiDocTemplate* CZoltApp::*;

// The templates of the documents a user may have changed, in the order a closing pass asks about
// them; the browser's comes after them when the pass includes it. The acquisition, lithography
// design, code and configuration, camera and manipulation documents are not the pass's.
constexpr TemplateMember_t CLOSING_PASS_TEMPLATES[] = {
    &CZoltApp::m_pDocTemplateCurveProfile, &CZoltApp::m_pDocTemplateSTM,
    &CZoltApp::m_pDocTemplateMov,          &CZoltApp::m_pDocTemplateCurve,
    &CZoltApp::m_pDocTemplateCurveFZ,      &CZoltApp::m_pDocTemplateCurveHistogram,
    &CZoltApp::m_pDocTemplateCurveIV,      &CZoltApp::m_pDocTemplateCurveIZ,
    &CZoltApp::m_pDocTemplateCurveZV,      &CZoltApp::m_pDocTemplateSpectroscopyImaging,
    &CZoltApp::m_pDocTemplateCitm,         &CZoltApp::m_pDocTemplateIsoSurface,
    &CZoltApp::m_pDocTemplateLithoCurves,  &CZoltApp::m_pDocTemplateGraphGroup,
};

const char SAVE_QUESTION[] = "%s not saved.\nDo you want to save it?";

// A question's modal loop may have closed a document meanwhile.
bool IsStillOpen(const CZoltMultiDocTemplate* pTemplate, const CDocument* pDoc)
{
    const std::vector<CDocument*> arrOpen = pTemplate->GetDocuments();
    return std::find(arrOpen.begin(), arrOpen.end(), pDoc) != arrOpen.end();
}

CString UntitledName()
{
    char szName[MAX_PATH] = {};
    AfxLoadString(AFX_IDS_UNTITLED, szName, sizeof szName);
    return szName;
}
} // namespace

BOOL CZoltApp::CanCloseApp()
{
    // A close delivered by the modal loop of a question of the pass that runs is refused, so
    // that it leaves that pass and its closing state alone.
    if (m_bInClosingPass)
    {
        LogMessage("[CZoltApp::CanCloseApp] A closing pass runs already: this close is refused");
        return FALSE;
    }
    m_bClosingZolt = true;
    CMainDAFrame* pDAFrame = m_pMainDAFrame;
    CMainLithoFrame* pLithoFrame = m_pMainLithoFrame;
    // The lithography windows go only once every document agreed: a Cancel in the closing pass
    // leaves the program with its lithography code, editors and settings bar as they were.
    if ((pDAFrame && !pDAFrame->QueryClose()) || (pLithoFrame && !pLithoFrame->QueryClose()) ||
        !CloseAllDocumentsAsking(CLOSE_ANSWER_GO_ON, TRUE) || (pLithoFrame && !pLithoFrame->CanClose()))
    {
        m_bClosingZolt = false;
        return FALSE;
    }
    for (int iKind : {MAIN_FRAME_REPRESENTATION, MAIN_FRAME_ACQUISITION, MAIN_FRAME_LITHOGRAPHY})
        if (CZoltMainFrame* pFrame = GetMainFrameOfKind(iKind))
            pFrame->DestroyStatusBar();
    if (m_pInstanceRegistry)
        m_pInstanceRegistry->CloseSharedMemory();
    return TRUE;
}

BOOL CZoltApp::CloseAllDocumentsAsking(int iAnswer, BOOL bIncludeBrowser)
{
    if (m_bInClosingPass)
    {
        LogMessage("[CZoltApp::CloseAllDocumentsAsking] A closing pass runs already: this one is refused");
        return FALSE;
    }
    m_bInClosingPass = true;
    for (TemplateMember_t member : CLOSING_PASS_TEMPLATES)
        CloseTemplateDocuments(this->*member, &iAnswer);
    if (bIncludeBrowser)
        CloseTemplateDocuments(m_pDocTemplateBrowser, &iAnswer);
    m_bInClosingPass = false;
    return iAnswer != CLOSE_ANSWER_CANCEL ? TRUE : FALSE;
}

int CZoltApp::CloseTemplateDocuments(CZoltMultiDocTemplate* pTemplate, int* piAnswer)
{
    if (!pTemplate || *piAnswer == CLOSE_ANSWER_CANCEL)
        return *piAnswer;
    if (*piAnswer == CLOSE_ANSWER_GO_ON || *piAnswer == CLOSE_ANSWER_NOT_SAVED)
        *piAnswer = AskSaveTemplateDocuments(pTemplate);
    if (*piAnswer == CLOSE_ANSWER_DISCARD_ALL)
        pTemplate->CloseAllDocuments(FALSE);
    else if (*piAnswer == CLOSE_ANSWER_SAVE_ALL)
        *piAnswer = SaveTemplateDocuments(pTemplate);
    return *piAnswer;
}

int CZoltApp::AskSaveTemplateDocuments(CZoltMultiDocTemplate* pTemplate)
{
    int iAnswer = CLOSE_ANSWER_GO_ON;
    for (CDocument* pDoc : pTemplate->GetDocuments())
    {
        if (!IsStillOpen(pTemplate, pDoc))
            continue;
        iAnswer = AskSaveDocument(pDoc);
        if (iAnswer != CLOSE_ANSWER_GO_ON && iAnswer != CLOSE_ANSWER_NOT_SAVED)
            break;
        pDoc->OnCloseDocument();
    }
    return iAnswer;
}

int CZoltApp::SaveTemplateDocuments(CZoltMultiDocTemplate* pTemplate)
{
    for (CDocument* pDoc : pTemplate->GetDocuments())
    {
        if (!IsStillOpen(pTemplate, pDoc))
            continue;
        if (pDoc->IsModified() && !pDoc->DoFileSave())
            return CLOSE_ANSWER_CANCEL;
        pDoc->OnCloseDocument();
    }
    return CLOSE_ANSWER_SAVE_ALL;
}

int CZoltApp::AskSaveDocument(CDocument* pDoc)
{
    if (!pDoc || !pDoc->IsModified())
        return CLOSE_ANSWER_GO_ON;
    const CString strName = pDoc->GetTitle().IsEmpty() ? UntitledName() : pDoc->GetTitle();
    CString strQuestion;
    strQuestion.Format(SAVE_QUESTION, strName.GetString());
    bool bDontShowAgain = false;
    switch (ShowMessageBoxParent(strQuestion, MB_YESNOCANCEL, &bDontShowAgain, 0, nullptr))
    {
    case IDYES:
        if (!pDoc->DoFileSave())
            return CLOSE_ANSWER_CANCEL;
        return bDontShowAgain ? CLOSE_ANSWER_SAVE_ALL : CLOSE_ANSWER_GO_ON;
    case IDNO:
        return bDontShowAgain ? CLOSE_ANSWER_DISCARD_ALL : CLOSE_ANSWER_NOT_SAVED;
    default:
        return CLOSE_ANSWER_CANCEL;
    }
}

void CZoltApp::OnWindowCloseAll()
{
    CloseAllDocumentsAsking(CLOSE_ANSWER_GO_ON, FALSE);
}

void CZoltApp::OnTerminationSignal(int iSignal)
{
    // During the start-up its modal windows close at once, and the close waits for its end.
    if (!m_bStarted)
    {
        m_bTerminationRequested = true;
        EndModalLoops(IDCANCEL);
        return;
    }
    // Posted, so that the close runs from the message loop as the menu's Exit does.
    CWnd* pMainWnd = m_pMainWnd;
    if (!pMainWnd || !pMainWnd->PostMessage(WM_COMMAND, ID_APP_EXIT, 0))
        LogMessage("[CZoltApp::OnTerminationSignal] No main window to close after signal %d", iSignal);
}
