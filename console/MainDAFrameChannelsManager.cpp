#include <memory>
#include <vector>

#include "acquisition/2ndFeedback.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ChannelsManagerDialogInterface.h"
#include "console/MainDAFrame.h"
#include "foundation/MessageBoxes.h"
#include "foundation/MutexHold.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoDrawingConfig.h"
#include "platform/ui/CmdUI.h"
#include "platform/win/LogSink.h"

namespace
{
ChannelsManagerDialogMaker g_pfnChannelsManagerDialogMaker = nullptr;

constexpr char TEXT_CHANNELS_IN_USE[] = "The channels are in use; try again.";
// The scan holds the document's data lock only while it stores a line: a lock not had within
// this bound is held by something stuck, and the user should not wait out the general bound.
constexpr DWORD CHANNELS_LOCK_WAIT_MS = 5000;
constexpr char TEXT_LITHO_INVALID[] = "Lithography code could be invalid now. Please, revise it.";

// Every input channel enabled and kept as the user's configuration, the default file written.
void ResetInputChannels(CChannelsManagerInput& inputs)
{
    for (int i = 0; i < inputs.GetChannelCount(); ++i)
    {
        CChannelInput* pChannel = inputs.GetInputChannel(i);
        if (!pChannel)
            continue;
        pChannel->SetEnabled(true);
        pChannel->SetPrimaryDefault(false);
        pChannel->UpdateAcquiredImages(true);
    }
    inputs.SelectDefaultChannel();
    inputs.SaveToFile(CString());
    inputs.NotifyChannelsChanged(false);
}

// The manager's pending load carried out: a primary back to its default channels, a file, or
// every primary at its defaults. The input channels that go are disabled and retired, never
// deleted while the acquisition runs, since a loop or window may still point at one; the
// feedback loops take the new channel of their input.
void ApplyPendingLoad(CChannelsManager& manager)
{
    const CString strPrimary = manager.GetLoadPrimary();
    const CString strFile = manager.GetLoadFile();
    auto* pInputs = dynamic_cast<CChannelsManagerInput*>(&manager);
    auto* pOutputs = dynamic_cast<CChannelsManagerOutput*>(&manager);
    CFeedback* pFeedback = pInputs ? GetFeedback() : nullptr;
    const int iFeedbackInput = pFeedback ? pFeedback->GetChannelNumber() : -1;
    std::vector<int> arrLoopInputs;
    for (int i = 0; pInputs && i < Get2ndFeedbackCount(); ++i)
        arrLoopInputs.push_back(Get2ndFeedback(i) ? Get2ndFeedback(i)->GetInputChannelNumber() : -1);
    if (pInputs)
    {
        if (!strPrimary.IsEmpty())
        {
            // Marked as at its defaults, the primary's channels leave the default file.
            if (CChannelPrimary* pPrimary = pInputs->GetPrimaryChannel(strPrimary))
                pPrimary->m_bDefaultChannels = true;
            pInputs->SaveToFile(CString());
        }
        for (int i = 0; i < pInputs->GetChannelCount(); ++i)
            if (CChannelInput* pInput = pInputs->GetInputChannel(i))
                pInput->SetEnabled(false);
        pInputs->RetireAllChannels();
        if (!strPrimary.IsEmpty())
            pInputs->LoadFromFile(true, CString());
        else if (!strFile.IsEmpty())
            pInputs->LoadFromFile(true, strFile);
        else
            pInputs->ResetToDefaults();
        pInputs->SetDefaultFeedbackChannel(nullptr);
        pInputs->SetDefaultDynamicFeedbackChannel(nullptr);
        if (pFeedback)
            pFeedback->SetChannelByNumber(iFeedbackInput);
        for (int i = 0; i < static_cast<int>(arrLoopInputs.size()); ++i)
            if (C2ndFeedback* pLoop = Get2ndFeedback(i))
                pLoop->SetInputChannel(pInputs->GetChannelByNumber(arrLoopInputs[i]));
    }
    else if (pOutputs)
    {
        // The outputs are rebuilt in place: their objects stay.
        if (!strPrimary.IsEmpty())
            pOutputs->CreateDefaultChannel(strPrimary, false, false);
        else if (!strFile.IsEmpty())
            pOutputs->LoadFromFile(false, strFile);
        else
            for (const CString& strName : pOutputs->GetPrimaryChannelNames())
                pOutputs->CreateDefaultChannel(strName, false, false);
    }
    manager.NotifyChannelsChanged(true);
    manager.SetLoadRequest(false, CString(), CString());
}

// The lithography program refers to channels by name: rebuilt after a change, with a warning
// only when everything compiled before and the program or the active drawing configuration
// no longer does.
void RebuildLithographyAfterChannelChange()
{
    CLithoCodeManager* pLitho = GetLithoCodeManager();
    if (!pLitho)
        return;
    const bool bCompiledBefore = pLitho->AreAllCompiled();
    pLitho->RebuildProgram();
    if (!bCompiledBefore)
        return;
    const CLithoDrawingConfig* pConfig = pLitho->GetCurrentDrawingConfig();
    if (!pLitho->GetRuntimeRecord()->m_pRoot || (pConfig && !pConfig->HasBothRuntimeLists()))
        ShowMessage(TEXT_LITHO_INVALID);
}
} // namespace

void SetChannelsManagerDialogMaker(ChannelsManagerDialogMaker pfnMaker)
{
    g_pfnChannelsManagerDialogMaker = pfnMaker;
}

ChannelsManagerDialogMaker GetChannelsManagerDialogMaker()
{
    return g_pfnChannelsManagerDialogMaker;
}

void CMainDAFrame::OnAcquisitionChannelsManager()
{
    CDADoc* pDoc = GetDADocument();
    if (!pDoc)
        return;
    if (!g_pfnChannelsManagerDialogMaker)
    {
        LogMessage("[CMainDAFrame::OnAcquisitionChannelsManager] No channels manager dialog to open");
        return;
    }
    CChannelsManagerInput& inputs = *pDoc->GetChannelsManagerInput();
    CChannelsManagerOutput& outputs = *pDoc->GetChannelsManagerOutput();
    // The reset is asked of the dialog, which a new round replaces: it is kept here until done.
    bool bResetPending = false;
    for (;;)
    {
        std::unique_ptr<CChannelsManagerDialogInterface> pDialog = g_pfnChannelsManagerDialogMaker();
        if (!pDialog)
        {
            LogMessage(
                "[CMainDAFrame::OnAcquisitionChannelsManager] The channels manager dialog could not be made");
            break;
        }
        pDialog->DoModal();
        bResetPending = bResetPending || pDialog->IsResetInputsRequested();
        if (!inputs.IsLoadRequested() && !outputs.IsLoadRequested() && !bResetPending &&
            !pDialog->IsShowAgainRequested())
            break;
        // The scan reads the channel lists under this lock; a request that cannot have it stays
        // pending for the next dialog.
        const CMutexHold hold(*pDoc, DADOC_MUTEX_LINE_COPY, "CMainDAFrame::OnAcquisitionChannelsManager",
                              CHANNELS_LOCK_WAIT_MS);
        if (!hold.IsHeld())
        {
            ShowMessage(TEXT_CHANNELS_IN_USE);
            continue;
        }
        if (bResetPending)
        {
            ResetInputChannels(inputs);
            pDialog->ClearResetInputsRequest();
            bResetPending = false;
        }
        else if (!pDialog->IsShowAgainRequested())
            ApplyPendingLoad(inputs.IsLoadRequested() ? static_cast<CChannelsManager&>(inputs) : outputs);
    }
    RebuildLithographyAfterChannelChange();
}

void CMainDAFrame::OnUpdateAcquisitionChannelsManager(CCmdUI* pCmdUI)
{
    // The channel lists live with the acquisition.
    pCmdUI->Enable(GetDADocument() ? TRUE : FALSE);
}
