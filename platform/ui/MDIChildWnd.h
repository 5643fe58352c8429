#pragma once

#include "platform/ui/FrameWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/win/Types.h"

// A child frame in the MDI client of a CMDIFrameWnd: a sub-window with its own title, menu
// (m_hMenuShared, shown by the MDI frame while the child is active), bars and view. It hears of
// its activation through WM_MDIACTIVATE (OnMDIActivate). Like every frame it deletes itself once
// its window is destroyed.
class CMDIChildWnd : public CFrameWnd
{
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Makes the child in the MDI client of pParentWnd, or of the application's main window when
    // that is null.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CMDIFrameWnd* pParentWnd = nullptr,
                        CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource,
                   DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();

    // With nCmdShow -1 a new child takes the maximised state of the active one.
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The menu the MDI frame shows while this child is active; null for the frame's default.
    HMENU m_hMenuShared = nullptr;

    QMainWindow* GetLayoutHost() const override;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    void BringToTop(int nCmdShow) override;

    // bActivate tells whether this child gains the activation.
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    void OnSetFocus(CWnd* pOldWnd);

    DECLARE_MESSAGE_MAP()
};

// The map line of WM_MDIACTIVATE for a child: void OnMDIActivate(BOOL, CWnd*, CWnd*).
#define ON_WM_MDIACTIVATE()                                                                                  \
    {                                                                                                        \
        WM_MDIACTIVATE, 0, 0, 0,                                                                             \
            ZOLT_MAP_HANDLER(                                                                                \
                pThis->OnMDIActivate(reinterpret_cast<HWND>(call.lParam) == pThis->m_hWnd ? TRUE : FALSE,    \
                                     CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)),                  \
                                     CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)));                 \
                return 0;)                                                                                   \
    }                                                                                                        \
    ,
