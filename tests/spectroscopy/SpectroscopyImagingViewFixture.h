#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "common/RecordingCmdUI.h"
#include "common/SpectroscopyDataSets.h"
#include "data/ImageSpectroscopyImaging.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Printing.h"
#include "platform/ui/WindowMessages.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "view/STMDoc.h"

// Maps in their windows inside a started program, driven by commands and the mouse.
class SpectroscopyImagingViewTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        SetPrintDialogTestHook({});
        SetPageSetupTestHook({});
        // What the status bar was told on the way reaches it before the frame goes.
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    // The data set in its window, painted once.
    CSpectroscopyImagingView* Open(std::unique_ptr<CImageSpectroscopyImaging> pDataSet,
                                   const char* title = "map.gsi")
    {
        pDataSet->SetTitle(title);
        CImageSpectroscopyImaging* pRaw = pDataSet.release();
        if (!m_pApp->OpenGraphInNewDocument(pRaw, false))
            return nullptr;
        auto* pView = dynamic_cast<CSpectroscopyImagingView*>(m_pApp->FindViewOfGraph(pRaw));
        if (pView)
            Paint(pView);
        return pView;
    }
    static std::unique_ptr<CImageSpectroscopyImaging> Map(int iRows, int iColumns, int n)
    {
        return MakeDataSet(
            iRows, iColumns, n, [](int c, int r, int k) { return c + 10 * r + 100 * k; },
            [](int k) { return 0.5 * k - 1; });
    }
    static void Paint(CWnd* pView)
    {
        pView->Invalidate(FALSE);
        pView->UpdateWindow();
        PumpPendingMessages();
    }
    static void Command(CWnd* pView, UINT nID)
    {
        pView->SendMessage(WM_COMMAND, nID, 0);
        PumpPendingMessages();
    }
    static int Enabled(CSpectroscopyImagingView* pView, UINT nID)
    {
        CRecordingCmdUI state;
        pView->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state.m_iEnabled;
    }
    static void Mouse(CWnd* pView, UINT message, POINT point)
    {
        pView->SendMessage(message, 0, MAKELPARAM(point.x, point.y));
    }
    // The centre of a pixel's place in cell 0.
    static POINT PixelCentre(CSpectroscopyImagingView* pView, int c, int r)
    {
        const CImageSpectroscopyImaging* pDataSet = pView->GetImaging();
        const POINT corner = pView->PixelToClient(0, c, r);
        return POINT{corner.x + pDataSet->GetCellWidth(0) / pDataSet->GetNumberOfColumns() / 2,
                     corner.y + pDataSet->GetCellHeight(0) / pDataSet->GetNumberOfRows() / 2};
    }
    template <class T> std::vector<T*> GraphsOf(CZoltMultiDocTemplate* pTemplate) const
    {
        std::vector<T*> graphs;
        for (CDocument* pDoc : pTemplate->GetDocuments())
            if (auto* pGraphDoc = dynamic_cast<CSTMDoc*>(pDoc))
                if (auto* pGraph = dynamic_cast<T*>(pGraphDoc->GetGraph()))
                    graphs.push_back(pGraph);
        return graphs;
    }
};
