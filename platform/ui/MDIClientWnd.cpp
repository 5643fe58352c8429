#include "platform/ui/MDIClientWnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObjectData.h"
#include "platform/ui/MDIFrameWnd.h"

namespace
{
class CMDIClientArea : public QMdiArea
{
public:
    explicit CMDIClientArea(QWidget* pParent) : QMdiArea(pParent)
    {
        connect(this, &QMdiArea::subWindowActivated, this,
                [this](QMdiSubWindow*)
                {
                    if (auto* pClient = CWnd::FromWidgetAs<CMDIClientWnd>(this))
                        pClient->UpdateActiveChild();
                });
    }

protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        QMdiArea::paintEvent(pEvent);
        QPainter painter(viewport());
        EraseThroughWindow(&painter);
        if (auto* pFrame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromWidget(window())))
            pFrame->OnDrawMDIClientBackground(&painter,
                                              CRect(0, 0, viewport()->width(), viewport()->height()));
    }

private:
    // The client's window may erase the background itself (WM_ERASEBKGND, answering TRUE), on a
    // picture of what Qt painted there; the picture is kept from paint to paint.
    void EraseThroughWindow(QPainter* pPainter)
    {
        CWnd* pWnd = CWnd::FromWidget(this);
        const QSize size = viewport()->size();
        CDC dc;
        if (!pWnd || size.isEmpty() || !dc.CreateCompatibleDC(nullptr))
            return;
        if (m_sizeErase != size)
        {
            m_bitmapErase.DeleteObject();
            if (!m_bitmapErase.CreateCompatibleBitmap(&dc, size.width(), size.height()))
                return;
            m_sizeErase = size;
        }
        CBitmap* pOld = dc.SelectObject(&m_bitmapErase);
        const QColor background = this->background().color();
        dc.FillSolidRect(0, 0, size.width(), size.height(),
                         RGB(background.red(), background.green(), background.blue()));
        const LRESULT lErased = pWnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
        dc.SelectObject(pOld);
        const HGDIOBJ__* pData = LookUpGdiHandle(m_bitmapErase.GetSafeHandle(), GdiKind_t::Bitmap);
        if (lErased && pData && pData->pBitmap)
            pPainter->drawImage(0, 0, pData->pBitmap->ImageForReading());
    }

    CBitmap m_bitmapErase;
    QSize m_sizeErase;
};

// A child that can hold the activation: shown, and still a window.
bool IsLiveChild(const QMdiSubWindow* pSubWindow)
{
    return pSubWindow && !pSubWindow->isHidden() && CWnd::FromWidget(pSubWindow);
}
} // namespace

BEGIN_MESSAGE_MAP(CMDIClientWnd, CWnd)
ON_MESSAGE(WM_MDIACTIVATE, &CMDIClientWnd::OnMDIActivate)
ON_MESSAGE(WM_MDIGETACTIVE, &CMDIClientWnd::OnMDIGetActive)
ON_MESSAGE(WM_MDIDESTROY, &CMDIClientWnd::OnMDIDestroy)
ON_MESSAGE(WM_MDIRESTORE, &CMDIClientWnd::OnMDIRestore)
ON_MESSAGE(WM_MDIMAXIMIZE, &CMDIClientWnd::OnMDIMaximize)
ON_MESSAGE(WM_MDINEXT, &CMDIClientWnd::OnMDINext)
ON_MESSAGE(WM_MDICASCADE, &CMDIClientWnd::OnMDICascade)
ON_MESSAGE(WM_MDITILE, &CMDIClientWnd::OnMDITile)
END_MESSAGE_MAP()

BOOL CMDIClientWnd::Create(CMDIFrameWnd* pFrame)
{
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pFrame,
                        AFX_IDW_PANE_FIRST);
}

QWidget* CMDIClientWnd::CreateWidget(QWidget* pParentWidget, DWORD)
{
    return new CMDIClientArea(pParentWidget);
}

void CMDIClientWnd::PostNcDestroy()
{
    delete this;
}

QMdiArea* CMDIClientWnd::GetArea() const
{
    return qobject_cast<QMdiArea*>(GetWidget());
}

QMdiSubWindow* CMDIClientWnd::GetSubWindow(HWND hWndChild) const
{
    const CWnd* pChild = CWnd::FromHandle(hWndChild);
    auto* pSubWindow = pChild ? qobject_cast<QMdiSubWindow*>(pChild->GetWidget()) : nullptr;
    return pSubWindow && pSubWindow->mdiArea() == GetArea() ? pSubWindow : nullptr;
}

void CMDIClientWnd::UpdateActiveChild(const QMdiSubWindow* pGone)
{
    QMdiArea* pArea = GetArea();
    if (!pArea || m_bUpdating)
        return;
    m_bUpdating = true;
    QMdiSubWindow* pCurrent = pArea->currentSubWindow();
    if (pCurrent == pGone || (pCurrent && !IsLiveChild(pCurrent)))
    {
        // As on the platform the program was designed on, the child active before takes over.
        pCurrent = nullptr;
        const QList<QMdiSubWindow*> arrHistory = pArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = arrHistory.rbegin(); it != arrHistory.rend() && !pCurrent; ++it)
            if (*it != pGone && IsLiveChild(*it))
                pCurrent = *it;
        pArea->setActiveSubWindow(pCurrent);
    }
    const CWnd* pNew = pCurrent ? CWnd::FromWidget(pCurrent) : nullptr;
    const HWND hWndNew = pNew ? pNew->m_hWnd : nullptr;
    m_bUpdating = false;
    if (hWndNew == m_hWndActive)
        return;
    const HWND hWndOld = m_hWndActive;
    m_hWndActive = hWndNew;
    const WPARAM wParam = reinterpret_cast<WPARAM>(hWndOld);
    const LPARAM lParam = reinterpret_cast<LPARAM>(hWndNew);
    if (IsWindow(hWndOld))
        ::SendMessage(hWndOld, WM_MDIACTIVATE, wParam, lParam);
    if (hWndNew)
        ::SendMessage(hWndNew, WM_MDIACTIVATE, wParam, lParam);
    if (auto* pFrame = dynamic_cast<CMDIFrameWnd*>(GetParent()))
        pFrame->OnActiveChildChanged();
}

void CMDIClientWnd::ShowWithoutActivation(QMdiSubWindow* pSubWindow, int nCmdShow)
{
    QMdiArea* pArea = GetArea();
    CWnd* pChild = CWnd::FromWidget(pSubWindow);
    if (!pArea || !pChild)
        return;
    // The area activates what it shows; the activation it takes is given back unheard.
    QMdiSubWindow* pPrevious = pArea->currentSubWindow();
    const bool bWasUpdating = m_bUpdating;
    m_bUpdating = true;
    pChild->ShowWindow(nCmdShow);
    if (pPrevious && pPrevious != pSubWindow && IsLiveChild(pPrevious))
        pArea->setActiveSubWindow(pPrevious);
    m_bUpdating = bWasUpdating;
    UpdateActiveChild();
}

LRESULT CMDIClientWnd::OnMDIActivate(WPARAM wParam, LPARAM)
{
    if (QMdiSubWindow* pSubWindow = GetSubWindow(reinterpret_cast<HWND>(wParam)))
    {
        GetArea()->setActiveSubWindow(pSubWindow);
        UpdateActiveChild();
    }
    return 0;
}

LRESULT CMDIClientWnd::OnMDIGetActive(WPARAM, LPARAM lParam)
{
    UpdateActiveChild();
    if (auto* pbMaximized = reinterpret_cast<BOOL*>(lParam))
    {
        const QMdiSubWindow* pSubWindow = GetSubWindow(m_hWndActive);
        *pbMaximized = pSubWindow && pSubWindow->isMaximized() ? TRUE : FALSE;
    }
    return reinterpret_cast<LRESULT>(m_hWndActive);
}

LRESULT CMDIClientWnd::OnMDIDestroy(WPARAM wParam, LPARAM)
{
    const HWND hWndChild = reinterpret_cast<HWND>(wParam);
    if (GetSubWindow(hWndChild))
        CWnd::FromHandle(hWndChild)->DestroyWindow();
    return 0;
}

LRESULT CMDIClientWnd::OnMDIRestore(WPARAM wParam, LPARAM)
{
    if (QMdiSubWindow* pSubWindow = GetSubWindow(reinterpret_cast<HWND>(wParam)))
        pSubWindow->showNormal();
    return 0;
}

LRESULT CMDIClientWnd::OnMDIMaximize(WPARAM wParam, LPARAM)
{
    if (QMdiSubWindow* pSubWindow = GetSubWindow(reinterpret_cast<HWND>(wParam)))
        pSubWindow->showMaximized();
    return 0;
}

LRESULT CMDIClientWnd::OnMDINext(WPARAM, LPARAM lParam)
{
    if (QMdiArea* pArea = GetArea())
    {
        if (lParam)
            pArea->activatePreviousSubWindow();
        else
            pArea->activateNextSubWindow();
        UpdateActiveChild();
    }
    return 0;
}

LRESULT CMDIClientWnd::OnMDICascade(WPARAM, LPARAM)
{
    if (QMdiArea* pArea = GetArea())
        pArea->cascadeSubWindows();
    return TRUE;
}

LRESULT CMDIClientWnd::OnMDITile(WPARAM, LPARAM)
{
    if (QMdiArea* pArea = GetArea())
        pArea->tileSubWindows();
    return TRUE;
}
