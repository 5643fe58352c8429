#include "console/ButtonZPosition.h"

#include <algorithm>
#include <cmath>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Topo.h"
#include "acquisition/Values.h"
#include "console/PositionSettings.h"
#include "dsp/DspWindowMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
#include "platform/win/Rect.h"

namespace
{
constexpr double DAC_VOLTS = 10.0;
constexpr double DANGER_FRACTION = 0.05;
} // namespace

BEGIN_MESSAGE_MAP(CButtonZPosition, CButton)
ON_MESSAGE(WM_THREAD_UPDATE, &CButtonZPosition::OnRefresh)
END_MESSAGE_MAP()

int CButtonZPosition::ComputeZState(const ZFigures_t& figures)
{
    const double lfBandTop = figures.lfOffsetVolts + figures.lfHalfWindow * figures.lfUpper;
    const double lfWindowTop = figures.lfOffsetVolts + figures.lfHalfWindow;
    if (lfWindowTop - lfBandTop < DANGER_FRACTION * 2.0 * figures.lfHalfWindow)
        return Z_DANGER;
    return figures.bOffsetOutOfRange ? Z_INCORRECT : Z_SAFE;
}

bool CButtonZPosition::GetFigures(ZFigures_t* pFigures)
{
    const CTopo* pTopo = GetTopo();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const CDADoc* pDoc = GetDADoc();
    const CValues* pValues = pDoc ? pDoc->GetValues() : nullptr;
    if (!pTopo || !pPiezo || !pValues || pPiezo->GetZCalibration() == 0.0)
        return false;
    const double lfZ = GetZOffset();
    pFigures->lfOffsetVolts = lfZ / pPiezo->GetZCalibration();
    pFigures->lfHalfWindow = DAC_VOLTS * pTopo->GetZGain();
    pValues->GetZRange(&pFigures->lfLower, &pFigures->lfUpper);
    const CMicro* pMicro = GetMicro();
    pFigures->bOffsetOutOfRange = pMicro && pMicro->IsZOutOfRange(lfZ);
    return true;
}

int CButtonZPosition::GetZState() const
{
    ZFigures_t figures;
    return m_pSettings && GetFigures(&figures) ? ComputeZState(figures) : Z_SAFE;
}

LRESULT CButtonZPosition::OnRefresh(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    Invalidate(FALSE);
    return 0;
}

void CButtonZPosition::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/)
{
    if (!GetSafeHwnd() || !m_pSettings)
        return;
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    CRect rc;
    GetClientRect(&rc);
    ZFigures_t figures;
    const bool bFigures = GetFigures(&figures);
    pDC->FillSolidRect(&rc, m_pSettings->GetColor(bFigures ? ComputeZState(figures) : Z_SAFE));
    if (bFigures && figures.lfHalfWindow > 0)
    {
        // The whole bar spans twice the converter's window around 0 V; larger voltages lower.
        const double lfPixelsPerVolt = rc.Height() / (4.0 * figures.lfHalfWindow);
        const auto pixel = [&](double lfVolts)
        { return rc.top + rc.Height() / 2 + static_cast<int>(std::lround(lfVolts * lfPixelsPerVolt)); };
        int iTop = pixel(figures.lfOffsetVolts + figures.lfHalfWindow * figures.lfLower);
        int iBottom = pixel(figures.lfOffsetVolts + figures.lfHalfWindow * figures.lfUpper);
        if (iBottom <= iTop)
        {
            // At least one row, away from the nearer edge.
            if (iTop >= rc.bottom - 1)
                iTop = rc.bottom - 2;
            iBottom = iTop + 1;
        }
        pDC->FillSolidRect(
            CRect(rc.left, std::max<int>(iTop, rc.top), rc.right, std::min<int>(iBottom, rc.bottom)),
            m_pSettings->GetColor(CPositionSettings::COLOR_Z_BAND));
        CPen dotted(PS_DOT, 1, m_pSettings->GetColor(CPositionSettings::COLOR_MARKERS));
        CPen* pOld = pDC->SelectObject(&dotted);
        // XOR with the black marker colour would leave the bar as it is: its complement shows.
        const int iOldMode = pDC->SetROP2(R2_NOTXORPEN);
        for (const double lfLine :
             {figures.lfOffsetVolts - figures.lfHalfWindow, figures.lfOffsetVolts + figures.lfHalfWindow})
        {
            const int y = pixel(lfLine);
            pDC->MoveTo(rc.left, y);
            pDC->LineTo(rc.right, y);
        }
        pDC->SetROP2(iOldMode);
        pDC->SelectObject(pOld);
    }
    ReleaseDC(pDC);
}
