#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/LogLines.h"
#include "foundation/CxImageCollection.h"
#include "foundation/Logger.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"

// A shown dialog with three statics of the template to take over, the program's picture
// collection and an application object (its log and its brush cache).
class PictureControlTest : public GuiTest
{
protected:
    static constexpr UINT IDD_PICTURES = 9301;
    static constexpr int IDC_FIRST = 9311;
    static constexpr int IDC_SECOND = 9312;
    static constexpr int IDC_THIRD = 9313;

    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CZoltApp>();
        m_pCollection = std::make_unique<CCxImageCollection>();
        ASSERT_EQ(GetCxImageCollection(), m_pCollection.get());
        m_pDialog = std::make_unique<CDialog>(IDD_PICTURES);
        m_pDialog->SetTemplateSize(400, 300);
        ASSERT_TRUE(
            m_pDialog->AddItem("Static", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 90), IDC_FIRST));
        ASSERT_TRUE(
            m_pDialog->AddItem("Static", "", WS_CHILD | WS_VISIBLE, CRect(100, 10, 180, 70), IDC_SECOND));
        ASSERT_TRUE(
            m_pDialog->AddItem("Static", "", WS_CHILD | WS_VISIBLE, CRect(200, 10, 260, 70), IDC_THIRD));
        ASSERT_TRUE(m_pDialog->Create(IDD_PICTURES));
        m_pDialog->ShowWindow(SW_SHOW);
        PumpPendingMessages();
    }
    void TearDown() override
    {
        if (m_pDialog && m_pDialog->GetSafeHwnd())
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        PumpPendingMessages();
        m_pCollection.reset();
        m_pApp.reset();
        GuiTest::TearDown();
    }

    // The colour the window shows at the point of its client area, once pending paints ran.
    static COLORREF Shown(CWnd* pWnd, int x, int y)
    {
        PumpPendingMessages();
        CClientDC dc(pWnd);
        return dc.GetPixel(x, y);
    }
    static void Fill(CWnd* pWnd, COLORREF color)
    {
        CClientDC dc(pWnd);
        CRect rcClient;
        pWnd->GetClientRect(&rcClient);
        dc.FillSolidRect(&rcClient, color);
    }
    static CSize WindowSize(const CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        return CSize(rect.Width(), rect.Height());
    }

    std::unique_ptr<CZoltApp> m_pApp;
    std::unique_ptr<CCxImageCollection> m_pCollection;
    std::unique_ptr<CDialog> m_pDialog;
};
