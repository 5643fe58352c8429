#include <vector>

#include "console/MainDAFrame.h"
#include "console/WebCamView.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Document.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMultiDocTemplate.h"

void CMainDAFrame::OnWebcam()
{
    if (m_pWebCamDoc)
    {
        // The view's end clears the member.
        CDocument* pDoc = m_pWebCamDoc;
        m_pWebCamDoc = nullptr;
        pDoc->OnCloseDocument();
        UpdateAntiNoiseThread();
        return;
    }
    const CCommonApp* pApp = GetCommonApp();
    std::vector<CZoltMultiDocTemplate*> arrTemplates;
    if (!pApp || !pApp->GetTemplatesOfMenu(IDR_WEBCAM, &arrTemplates) || arrTemplates.empty() ||
        !arrTemplates.front())
    {
        LogMessage("[CMainDAFrame::OnWebcam] No camera window template");
        return;
    }
    m_pWebCamDoc = arrTemplates.front()->OpenDocumentFile(nullptr, TRUE);
    if (m_pWebCamDoc && pApp->IsAcquisitionWizard())
    {
        const auto* pView = dynamic_cast<CWebCamView*>(m_pWebCamDoc->GetFirstView());
        if (!pView || !pView->IsPreviewing())
        {
            CDocument* pDoc = m_pWebCamDoc;
            m_pWebCamDoc = nullptr;
            pDoc->OnCloseDocument();
        }
    }
    UpdateAntiNoiseThread();
}

void CMainDAFrame::OnUpdateWebcam(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_pWebCamDoc ? 1 : 0);
}
