#pragma once

#include <array>
#include <memory>

#include "console/AcquiredLineReceiver.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCustomTabCtrl;
class CDialog2ndFeedback;

// The frame's "Auxiliary feedback loops" bar: a tab page for each of the three auxiliary loops
// ("2nd", "3rd", "4th"). The loops' notices that the frame broadcasts to its bars reach every page
// through it, and every acquired line refreshes the pages' output levels. GUI thread only.
class CDialogFeedbackAuxiliar : public CZoltDialogBar, public CAcquiredLineReceiver
{
public:
    static constexpr const char* CAPTION = "Auxiliary feedback loops";
    static constexpr int PAGES = 3;

    CDialogFeedbackAuxiliar();
    ~CDialogFeedbackAuxiliar() override;
    CDialogFeedbackAuxiliar(const CDialogFeedbackAuxiliar&) = delete;
    CDialogFeedbackAuxiliar& operator=(const CDialogFeedbackAuxiliar&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogFeedbackAuxiliar"; }
    // The first call makes a page for each loop that exists.
    void InitToolTips() override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Null outside 0 to 2 and for a loop without a page.
    CDialog2ndFeedback* GetPage(int iIndex) const;
    CCustomTabCtrl* GetTabs() const { return m_pTabs.get(); }
    void OnLineAcquired(int iLine) override;
    void RefreshInputCombos();
    void RefreshOutputCombos();
    // Sends or posts the message to every page that has a window.
    void RelayMessage(bool bSend, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    BOOL OnInitDialog() override;

private:
    // The tab control owns the pages.
    std::unique_ptr<CCustomTabCtrl> m_pTabs;
    std::array<CDialog2ndFeedback*, PAGES> m_tpPages = {};
};
