#include "platform/ui/ProgressCtrl.h"

#include <QProgressBar>

#include <algorithm>

BEGIN_MESSAGE_MAP(CProgressCtrl, CWnd)
ON_MESSAGE(PBM_SETPOS, &CProgressCtrl::OnSetPos)
ON_MESSAGE(PBM_DELTAPOS, &CProgressCtrl::OnDeltaPos)
ON_MESSAGE(PBM_SETSTEP, &CProgressCtrl::OnSetStep)
ON_MESSAGE(PBM_STEPIT, &CProgressCtrl::OnStepIt)
ON_MESSAGE(PBM_SETRANGE32, &CProgressCtrl::OnSetRange32)
ON_MESSAGE(PBM_GETRANGE, &CProgressCtrl::OnGetRange)
ON_MESSAGE(PBM_GETPOS, &CProgressCtrl::OnGetPos)
END_MESSAGE_MAP()

CProgressCtrl::~CProgressCtrl() = default;

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CProgressCtrl::CreateWidget(QWidget* pParentWidget, DWORD)
{
    auto* pBar = new QProgressBar(pParentWidget);
    pBar->setTextVisible(false);
    pBar->setRange(m_nLower, m_nUpper);
    pBar->setValue(m_nPos);
    return pBar;
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(nLower), static_cast<LPARAM>(nUpper));
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    nLower = m_nLower;
    nUpper = m_nUpper;
}

int CProgressCtrl::SetPos(int nPos)
{
    return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos)));
}

int CProgressCtrl::GetPos() const
{
    return m_nPos;
}

int CProgressCtrl::OffsetPos(int nPos)
{
    return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(nPos)));
}

int CProgressCtrl::SetStep(int nStep)
{
    return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(nStep)));
}

int CProgressCtrl::StepIt()
{
    return static_cast<int>(SendMessage(PBM_STEPIT));
}

int CProgressCtrl::Clamp(int nPos) const
{
    return std::clamp(nPos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
}

void CProgressCtrl::Show()
{
    if (auto* pBar = qobject_cast<QProgressBar*>(GetWidget()))
    {
        pBar->setRange(m_nLower, m_nUpper);
        pBar->setValue(m_nPos);
    }
}

LRESULT CProgressCtrl::OnSetPos(WPARAM wParam, LPARAM)
{
    const int nOld = m_nPos;
    m_nPos = Clamp(static_cast<int>(wParam));
    Show();
    return nOld;
}

LRESULT CProgressCtrl::OnDeltaPos(WPARAM wParam, LPARAM)
{
    const int nOld = m_nPos;
    m_nPos = Clamp(m_nPos + static_cast<int>(wParam));
    Show();
    return nOld;
}

LRESULT CProgressCtrl::OnSetStep(WPARAM wParam, LPARAM)
{
    const int nOld = m_nStep;
    m_nStep = static_cast<int>(wParam);
    return nOld;
}

LRESULT CProgressCtrl::OnStepIt(WPARAM, LPARAM)
{
    const int nOld = m_nPos;
    const long long llNext = static_cast<long long>(m_nPos) + m_nStep;
    if (llNext > m_nUpper)
        m_nPos = m_nLower + static_cast<int>((llNext - m_nLower) % std::max(1, m_nUpper - m_nLower));
    else
        m_nPos = Clamp(static_cast<int>(llNext));
    Show();
    return nOld;
}

LRESULT CProgressCtrl::OnSetRange32(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lOld =
        static_cast<LRESULT>(MAKELONG(static_cast<UINT>(m_nLower), static_cast<UINT>(m_nUpper)));
    m_nLower = static_cast<int>(wParam);
    m_nUpper = static_cast<int>(lParam);
    m_nPos = Clamp(m_nPos);
    Show();
    return lOld;
}

LRESULT CProgressCtrl::OnGetRange(WPARAM wParam, LPARAM)
{
    return wParam ? m_nLower : m_nUpper;
}

LRESULT CProgressCtrl::OnGetPos(WPARAM, LPARAM)
{
    return m_nPos;
}
