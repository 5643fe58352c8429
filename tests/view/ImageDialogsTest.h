#pragma once

#include <functional>

#include "app/GraphDocumentsTest.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "view/STMView.h"

// An image window whose menu commands open dialogs that the test answers through the dialog hook,
// with clicks and choices sent as the controls send them.
class ImageDialogsTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        GraphDocumentsTest::TearDown();
    }
    // A ramp along the columns over 100 nm x 100 nm, titled "ramp", in its window.
    CSTMView* OpenRamp(int columns = 32, int rows = 32)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                pImage->m_mxData[r][c] = static_cast<double>(c);
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(100.0, "nm"));
        pImage->SetYAmplitude(CMeasure(100.0, "nm"));
        pImage->SetZAmplitude(CMeasure(1.0, "nm"));
        pImage->SetTitle("ramp");
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    static void Click(CDialog* pDialog, int nID)
    {
        CWnd* pControl = pDialog->GetDlgItem(nID);
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                             reinterpret_cast<LPARAM>(pControl ? pControl->m_hWnd : nullptr));
    }
    static CComboBox* Combo(CDialog* pDialog, int nID)
    {
        return dynamic_cast<CComboBox*>(pDialog->GetDlgItem(nID));
    }
    static void Choose(CDialog* pDialog, int nID, int index)
    {
        CComboBox* pCombo = Combo(pDialog, nID);
        ASSERT_NE(pCombo, nullptr) << nID;
        pCombo->SetCurSel(index);
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(pCombo->m_hWnd));
    }
    static CString ItemText(CDialog* pDialog, int nID)
    {
        CString text;
        pDialog->GetDlgItemText(nID, text);
        return text;
    }
    // The command sent to the view as its menu sends it, the dialog it opens answered by the hand;
    // true when a dialog came.
    bool Command(CSTMView* pView, UINT nID, std::function<void(CDialog*)> hand)
    {
        bool bCame = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                bCame = true;
                hand(pDialog);
                // A failed assertion leaves the hand early: the dialog must not keep the test waiting.
                if (::testing::Test::HasFatalFailure())
                    pDialog->EndDialog(IDCANCEL);
            });
        pView->SendMessage(WM_COMMAND, nID);
        SetDialogTestHook({});
        PumpPendingMessages();
        return bCame;
    }
};
