#pragma once

#include <memory>
#include <vector>

#include "acquisition/DADoc.h"
#include "common/MessageBoxRecorder.h"
#include "modes/ApproachTestFixture.h"

// An approach panel of the class given over the scripted board, with the document registered, the
// boxes recorded and the controls read and clicked as a user does.
template <class TPanel> class ApproachPanelTest : public ApproachEngineTest
{
protected:
    void SetUp() override
    {
        ApproachEngineTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        RecordMessageBoxes(&m_arrBoxes);
        SetMessageBeepTestHook([](UINT) {});
        SetDADoc(&m_doc);
    }
    void TearDown() override
    {
        m_pPanel.reset();
        SetDADoc(nullptr);
        SetMessageBeepTestHook({});
        SetMessageBoxTestHook({});
        ApproachEngineTest::TearDown();
    }
    bool Visible(int nID) const
    {
        const CWnd* pItem = m_pPanel->GetDlgItem(nID);
        return pItem && pItem->IsWindowVisible();
    }
    // Ticks or unticks a push-like button as a click does.
    void Press(int nID, bool bTicked)
    {
        m_pPanel->CheckDlgButton(nID, bTicked ? BST_CHECKED : BST_UNCHECKED);
        m_pPanel->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0);
    }
    CString Text(int nID) const
    {
        CString strText;
        m_pPanel->GetDlgItemText(nID, strText);
        return strText;
    }
    bool WaitForBoardAction(int iAction)
    {
        return Board().WaitUntil([&] { return BoardTook(iAction); }, TEST_BOUND_MS) != FALSE;
    }

    CDADoc m_doc;
    std::unique_ptr<TPanel> m_pPanel;
    std::vector<CString> m_arrBoxes;
};
