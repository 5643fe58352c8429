#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "common/GuiTest.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "data/ButtonPreview.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

// An application whose representation frame is the test's own, with a log.
class CPreviewTestApp : public CCommonApp
{
public:
    CZoltMainFrame* GetRepresentationFrame() const override { return m_pFrame; }
    bool IsAcquisitionMode() const override { return m_bAcquisition; }

    CLogger m_logger;
    CZoltMainFrame* m_pFrame = nullptr;
    bool m_bAcquisition = false;
};

// The dialog a preview button sits in: it records the private messages it gets.
class CPreviewParent : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_APP)
            m_arrMessages.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const
    {
        int count = 0;
        for (const Message_t& msg : m_arrMessages)
            count += msg.message == message ? 1 : 0;
        return count;
    }

    struct Message_t
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message_t> m_arrMessages;
};

// A shown parent window, a representation frame with a status bar, settings in a private folder
// that draw images without interpolation, and images made to measure.
class PreviewButtonTest : public GuiTest
{
protected:
    static constexpr UINT IDR_TEST_FRAME = 9401;
    static constexpr UINT IDC_PREVIEW = 9402;

    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_pSettings = std::make_unique<CIniFile>((m_folder.Path() / "Zolt.ini").string().c_str(), "", true,
                                                 "", false, "", false);
        m_pSettings->m_bSaveOnDestroy = false;
        m_pSettings->m_bWarningsOff = true;
        m_pSettings->SetString("Representation Settings", "Interpolate method", "None");
        SetIniFile(m_pSettings.get());
        m_pApp = std::make_unique<CPreviewTestApp>();
        ASSERT_TRUE(RegisterMenuResource(IDR_TEST_FRAME, {{"&File", 0, MF_POPUP, {{"E&xit", 1}}}}));
        m_pApp->m_pFrame = new CZoltMainFrame;
        ASSERT_TRUE(m_pApp->m_pFrame->LoadFrame(IDR_TEST_FRAME));
        ASSERT_TRUE(m_pApp->m_pFrame->CreateStatusBar(3));
        m_pApp->m_pFrame->MoveWindow(0, 0, 900, 300);
        ASSERT_TRUE(m_parent.Create(nullptr, "Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(0, 0, 700, 500), nullptr, 0));
        PumpPendingMessages();
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        if (m_pApp && m_pApp->m_pFrame)
            m_pApp->m_pFrame->DestroyWindow();
        PumpPendingMessages();
        m_pApp.reset();
        SetIniFile(nullptr);
        CButtonPreview::SetLockTimeoutForTests(0);
        GuiTest::TearDown();
    }

    // The button as an owner-drawn child of the parent at the rectangle; the test's button goes
    // with its window before the parent.
    void Place(CButtonPreview* pButton, const CRect& rect)
    {
        ASSERT_TRUE(pButton->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, &m_parent, IDC_PREVIEW));
        PumpPendingMessages();
    }

    // rows x columns of value(row, column).
    static std::unique_ptr<CImageSTM> MakeImage(int rows, int columns,
                                                const std::function<double(int, int)>& value)
    {
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                pImage->m_mxData[r][c] = value(r, c);
        pImage->UpdateLimits();
        return pImage;
    }
    // The ramp that rises along the rows: black at row 0 (the bottom), white at the top.
    static std::unique_ptr<CImageSTM> MakeRamp(int rows, int columns)
    {
        return MakeImage(rows, columns, [](int r, int) { return r; });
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
    static void Repaint(CWnd* pWnd)
    {
        pWnd->Invalidate();
        pWnd->UpdateWindow();
        PumpPendingMessages();
    }

    // Mouse input as the desktop gives it, with the modifier keys held.
    static void Mouse(CWnd* pWnd, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::NoButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* pWidget = pWnd->GetWidget();
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, QPointF(x, y), pWidget->mapToGlobal(QPointF(x, y)), button, held, modifiers);
        QApplication::sendEvent(pWidget, &event);
    }
    static void Click(CWnd* pWnd, int x, int y, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Mouse(pWnd, QEvent::MouseButtonPress, x, y, button, modifiers);
        if (button == Qt::RightButton)
        {
            // The desktop raises the context menu at the right press.
            QWidget* pWidget = pWnd->GetWidget();
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(x, y), pWidget->mapToGlobal(QPoint(x, y)),
                                   modifiers);
            QApplication::sendEvent(pWidget, &menu);
        }
        Mouse(pWnd, QEvent::MouseButtonRelease, x, y, button, modifiers);
    }

    CString StatusText() const { return m_pApp->m_pFrame->GetStatusText(1); }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pSettings;
    std::unique_ptr<CPreviewTestApp> m_pApp;
    CPreviewParent m_parent;
};
