#include "platform/kits/ResizableGrip.h"

#include <QPointer>
#include <QSizeGrip>

#include <new>

#include "platform/ui/Wnd.h"
#include "platform/win/LogSink.h"

// The grip goes with the window's widget when the window goes first.
struct CResizableGrip::Grip_t
{
    QPointer<QSizeGrip> pWidget;
};

CResizableGrip::CResizableGrip() = default;

CResizableGrip::~CResizableGrip()
{
    if (m_pGrip)
        delete m_pGrip->pWidget.data();
}

BOOL CResizableGrip::CreateSizeGrip()
{
    const CWnd* pWnd = GetResizableWnd();
    QWidget* pParent = pWnd ? pWnd->GetWidget() : nullptr;
    if (!pParent)
        return FALSE;
    try
    {
        if (!m_pGrip)
            m_pGrip = std::make_unique<Grip_t>();
        delete m_pGrip->pWidget.data();
        m_pGrip->pWidget = new QSizeGrip(pParent);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CResizableGrip::CreateSizeGrip] Out of memory for the size grip");
        return FALSE;
    }
    m_pGrip->pWidget->resize(m_pGrip->pWidget->sizeHint());
    UpdateSizeGrip();
    return TRUE;
}

void CResizableGrip::UpdateSizeGrip()
{
    const CWnd* pWnd = GetResizableWnd();
    QSizeGrip* pGrip = m_pGrip ? m_pGrip->pWidget.data() : nullptr;
    if (!pGrip || !pWnd || !pWnd->GetWidget())
        return;
    RECT rectClient;
    pWnd->GetClientRect(&rectClient);
    pGrip->move(rectClient.right - pGrip->width(), rectClient.bottom - pGrip->height());
    pGrip->raise();
    pGrip->setVisible(!pWnd->IsZoomed());
}

BOOL CResizableGrip::IsSizeGripVisible() const
{
    const QSizeGrip* pGrip = m_pGrip ? m_pGrip->pWidget.data() : nullptr;
    return pGrip && !pGrip->isHidden() ? TRUE : FALSE;
}
