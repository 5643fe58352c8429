#include <cmath>
#include <numeric>
#include <vector>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/Topo.h"
#include "console/TopoDlgBar.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Rounding.h"

namespace
{
// Pi as the tuning's angle conversion takes it.
constexpr double TUNING_PI = 3.1415927;
constexpr const char* TOPOGRAPHY_CHANNEL = "Topography";
} // namespace

void CTopoDlgBar::OnTuneAngle()
{
    if (!IsButtonChecked(IDC_CHECK_TOPO_TUNE_ANGLE))
    {
        UpdateToolTip(IDC_CHECK_TOPO_TUNE_ANGLE, TUNE_ANGLE_TIP);
        return;
    }
    const CMicro* pMicro = GetMicro();
    const CTopo* pTopo = GetTopo();
    // A point scan or a scan without its slow axis has no slope to level.
    if (!pMicro || !pTopo || pMicro->IsFastAmplitudeNull() || pMicro->IsSlowAmplitudeNull() ||
        !pTopo->m_bYScan)
    {
        SetButtonCheck(IDC_CHECK_TOPO_TUNE_ANGLE, false);
        return;
    }
    UpdateToolTip(IDC_CHECK_TOPO_TUNE_ANGLE, TUNE_ANGLE_RUNNING_TIP);
    m_arrTuneSlopes.clear();
    m_arrTuneIntercepts.clear();
    m_arrTuneRows.clear();
    if (m_iLastLine >= 0 && !SampleTuneLine(m_iLastLine))
        SetButtonCheck(IDC_CHECK_TOPO_TUNE_ANGLE, false);
}

void CTopoDlgBar::OnLineAcquired(int iRow)
{
    m_iLastLine = iRow;
    if (!GetSafeHwnd())
        return;
    // The DSP thread has posted the Z bar's redraw of this line.
    DrawErrorBar(GetEdit(EDIT_ERROR_PERCENTAGE)->GetValue(), false);
    if (!IsButtonChecked(IDC_CHECK_TOPO_TUNE_ANGLE))
        return;
    if (!SampleTuneLine(iRow))
    {
        SetButtonCheck(IDC_CHECK_TOPO_TUNE_ANGLE, false);
        return;
    }
    ProposeTunedAngle();
}

bool CTopoDlgBar::SampleTuneLine(int iRow)
{
    const CDADoc* pDoc = GetDADoc();
    const CChannelsManagerInput* pChannels = GetChannelsManagerInput();
    const CMicro* pMicro = GetMicro();
    const CChannel* pChannel = pChannels ? pChannels->FindChannel(TOPOGRAPHY_CHANNEL) : nullptr;
    const CImageSTMAcquired* pImage =
        pDoc && pChannel ? pDoc->GetAcquiredImage(true, pChannel->GetMainDataIndex()) : nullptr;
    if (!pImage || !pMicro || iRow < 0 || iRow >= pImage->GetRows() || pImage->GetColumns() < 1)
        return false;
    const int iColumns = pImage->GetColumns();
    const double lfSize = GetEdit(EDIT_SIZE)->GetValue();
    std::vector<double> arrX(static_cast<std::size_t>(iColumns));
    std::vector<double> arrZ(static_cast<std::size_t>(iColumns));
    for (int i = 0; i < iColumns; ++i)
    {
        arrX[static_cast<std::size_t>(i)] = lfSize * i / iColumns - lfSize / 2.0;
        arrZ[static_cast<std::size_t>(i)] = pMicro->ZDACToNanometers(pImage->m_mxData[iRow][i], -1.0, false);
    }
    double lfSlope = 0.0;
    double lfIntercept = 0.0;
    LinearRegression(arrX.data(), arrZ.data(), iColumns, &lfSlope, &lfIntercept);
    const CFeedback* pFeedback = GetFeedback();
    m_arrTuneSlopes.push_back(lfSlope - (pFeedback ? pFeedback->m_fTiltX.load() : 0.0));
    m_arrTuneIntercepts.push_back(lfIntercept);
    m_arrTuneRows.push_back(iRow);
    return true;
}

void CTopoDlgBar::ProposeTunedAngle()
{
    const int iSamples = static_cast<int>(m_arrTuneSlopes.size());
    const double lfMeanSlope =
        iSamples > 0 ? std::accumulate(m_arrTuneSlopes.begin(), m_arrTuneSlopes.end(), 0.0) / iSamples : 0.0;
    const double lfPoints = GetEdit(EDIT_POINTS)->GetValue();
    if (iSamples < 2 || lfMeanSlope == 0.0 || lfPoints <= 0.0)
        return;
    const double lfSize = GetEdit(EDIT_SIZE)->GetValue();
    std::vector<double> arrY;
    for (const int iRow : m_arrTuneRows)
        arrY.push_back(lfSize / lfPoints * iRow);
    double lfYSlope = 0.0;
    double lfIntercept = 0.0;
    LinearRegression(arrY.data(), m_arrTuneIntercepts.data(), iSamples, &lfYSlope, &lfIntercept);
    const double lfDegrees =
        std::atan(lfYSlope / lfMeanSlope) * 180.0 / TUNING_PI + GetEdit(EDIT_ANGLE)->GetAppliedValue();
    int iAngle = (RoundToNearestInt(lfDegrees) + 90) % 360;
    if (iAngle < 0)
        iAngle += 360;
    GetEdit(EDIT_ANGLE)->SetValue(iAngle);
}
