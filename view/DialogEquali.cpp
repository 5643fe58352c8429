#include "view/DialogEquali.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "process/GraphProcessEqualize.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
void SetStatus(const CString& text, int nPane)
{
    CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(text, nPane, FALSE);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogEquali, CDialogResizing)
ON_COMMAND(IDC_BUTTON_DEFAULT_EQU, &CDialogEquali::OnDefault)
ON_MESSAGE(WM_PROGRESS_IN_STATUS, &CDialogEquali::OnLimitsChanged)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogEquali::CDialogEquali(const CImageSTM* pImage, CWnd* pParentWnd)
    : CDialogResizing(IDD_DIALOG_EQUALI, pParentWnd)
{
    BuildTemplate();
    if (!pImage)
        return;
    m_pSource.reset(new (std::nothrow) CImageSTM(pImage));
    m_pResult.reset(new (std::nothrow) CImageSTM(pImage));
    if (!m_pSource || !m_pResult || m_pSource->GetRows() != pImage->GetRows())
    {
        LogMessage("[CDialogEquali::CDialogEquali] No memory for the copies of the image");
        m_pSource.reset();
        m_pResult.reset();
    }
}

CDialogEquali::CDialogEquali(const CImageMovie* pMovie, CWnd* pParentWnd)
    : CDialogResizing(IDD_DIALOG_EQUALI, pParentWnd)
{
    BuildTemplate();
    if (!pMovie)
        return;
    m_pSourceMovie.reset(new (std::nothrow) CImageMovie(pMovie));
    m_pResultMovie.reset(new (std::nothrow) CImageMovie(pMovie));
    if (m_pSourceMovie)
    {
        // A header without the movie's extremes has them computed from the frames.
        if (m_pSourceMovie->GetMaximum() <= m_pSourceMovie->GetMinimum())
            m_pSourceMovie->RecalculateMaximumAndMinimum(FALSE, FALSE);
        m_pFrame = m_pSourceMovie->GetCurrentFrameImage();
    }
    if (!m_pSourceMovie || !m_pResultMovie || !m_pFrame)
    {
        LogMessage("[CDialogEquali::CDialogEquali] No copies of the movie and its frame");
        m_pSourceMovie.reset();
        m_pResultMovie.reset();
        m_pFrame.reset();
        return;
    }
    // The labels and the preview read the frame's heights over the whole movie.
    if (m_pSourceMovie->GetMaximum() > m_pSourceMovie->GetMinimum())
    {
        m_pFrame->SetMaximum(m_pSourceMovie->GetMaximum());
        m_pFrame->SetMinimum(m_pSourceMovie->GetMinimum());
    }
}

void CDialogEquali::BuildTemplate()
{
    const std::vector<UnitItem_t> arrItems = {
        {"Static", "Actual image:", 0, 7, 5, 100, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 7, 17, 145, 145, IDC_BUTTON_SOURCE_IMAGE},
        {"Static", "Equalized image:", 0, 160, 5, 100, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 160, 17, 145, 145, IDC_IMAGE},
        {"Static", "Height distribution chart:", 0, 7, 168, 150, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 7, 180, 298, 110, IDC_BUTTON_EQUALIZE_HISTOGRAM},
        {"Button", "Default equalize", WS_TABSTOP, 7, 298, 80, 14, IDC_BUTTON_DEFAULT_EQU},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 180, 298, 60, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 245, 298, 60, 14, IDCANCEL},
    };
    SetTemplateInDialogUnits(313, 318, arrItems);
}

double CDialogEquali::GetMinimum() const
{
    return m_pSourceMovie ? m_pSourceMovie->GetMinimum() : m_pSource ? m_pSource->GetMinimum() : 0.0;
}

double CDialogEquali::GetRange() const
{
    return m_pSourceMovie ? m_pSourceMovie->GetMaximum() - m_pSourceMovie->GetMinimum()
           : m_pSource    ? m_pSource->GetMaximum() - m_pSource->GetMinimum()
                          : 0.0;
}

CDialogEquali::~CDialogEquali()
{
    m_chart.SetImage(nullptr);
    m_chart.SetHistogram(nullptr, 0);
}

BOOL CDialogEquali::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Equalize");
    for (const auto& [pPreview, nID] :
         {std::pair{&m_previewResult, IDC_IMAGE}, std::pair{&m_previewSource, IDC_BUTTON_SOURCE_IMAGE}})
    {
        pPreview->SubclassDlgItem(nID, this);
        pPreview->InitPreview();
        SIZE removed = {};
        pPreview->MakeSquare(&removed);
        pPreview->SetGraph(m_pSourceMovie ? m_pFrame.get() : m_pSource.get());
    }
    SetStatus(STATUS_INSTRUCTION, 0);
    m_chart.SubclassDlgItem(IDC_BUTTON_EQUALIZE_HISTOGRAM, this);
    m_chart.SetImage(m_pSourceMovie ? m_pFrame.get() : m_pSource.get());
    ComputeHistogram();
    Equalize();
    return TRUE;
}

void CDialogEquali::ComputeHistogram()
{
    if ((!m_pSource && !m_pSourceMovie) || m_arrCounts.size() != static_cast<size_t>(BINS))
        return;
    std::fill(m_arrCounts.begin(), m_arrCounts.end(), 0);
    const double minimum = GetMinimum();
    const double range = GetRange();
    double mean = 0.0;
    double sigma = 0.0;
    // Two deviations each way for an image, one for a movie.
    double deviations = 2.0;
    bool bCounted = false;
    if (m_pSourceMovie)
    {
        deviations = 1.0;
        bCounted = m_pSourceMovie->ComputeHeightStatistics(&m_arrCounts, &mean, &sigma) > 0;
    }
    else
    {
        const double maximum = m_pSource->GetMaximum();
        double sum = 0.0;
        double sumOfSquares = 0.0;
        long long count = 0;
        for (int r = 0; r < m_pSource->GetRows(); ++r)
            for (int c = 0; c < m_pSource->GetColumns(); ++c)
            {
                const double v = m_pSource->m_mxData[r][c];
                // Written so that a missing value (NaN) is left out of the counts and the mean.
                if (!(v >= minimum && v <= maximum))
                    continue;
                const int bin = range > 0.0 ? static_cast<int>(std::floor((v - minimum) / range * BINS)) : 0;
                ++m_arrCounts[std::clamp(bin, 0, BINS - 1)];
                sum += v;
                sumOfSquares += v * v;
                ++count;
            }
        bCounted = count > 0;
        if (bCounted)
        {
            mean = sum / count;
            sigma = std::sqrt(std::max(0.0, sumOfSquares / count - mean * mean));
        }
    }
    double upper = 1.0;
    double lower = 0.0;
    if (range > 0.0 && bCounted)
    {
        upper = std::min(1.0, (mean + deviations * sigma - minimum) / range);
        lower = std::max(0.0, (mean - deviations * sigma - minimum) / range);
    }
    m_chart.SetHistogram(m_arrCounts.data(), BINS);
    m_chart.SetLimits(upper, lower);
}

void CDialogEquali::Equalize()
{
    if (!m_pSource && !m_pSourceMovie)
        return;
    double upper = 1.0;
    double lower = 0.0;
    m_chart.GetLimits(&upper, &lower);
    m_lfUpperHeight = GetMinimum() + upper * GetRange();
    m_lfLowerHeight = GetMinimum() + lower * GetRange();
    if (m_pSourceMovie)
    {
        EqualizeMovie();
        return;
    }
    CGraphProcessEqualize process(m_lfLowerHeight, m_lfUpperHeight);
    CGraph* pOutput = nullptr;
    if (process.Run(m_pSource.get(), &pOutput, false) == 0)
    {
        if (auto* pImage = dynamic_cast<CImageSTM*>(pOutput))
            m_pResult.reset(pImage);
        else
            delete pOutput;
    }
    else
        LogMessage("[CDialogEquali::Equalize] The equalisation between %g and %g did not run",
                   m_lfLowerHeight, m_lfUpperHeight);
    if (m_chart.GetSafeHwnd())
        m_chart.Invalidate(TRUE);
    if (m_previewResult.GetSafeHwnd())
    {
        m_previewResult.SetGraph(m_pResult.get());
        m_previewResult.Refresh(FALSE, TRUE);
    }
}

void CDialogEquali::EqualizeMovie()
{
    // Each window from the unchanged source.
    std::unique_ptr<CImageMovie> pResult(new (std::nothrow) CImageMovie(m_pSourceMovie.get()));
    if (pResult)
    {
        // A flat movie keeps its values.
        if (GetRange() > 0.0)
        {
            pResult->AddEqualizeFilter(TRUE, static_cast<float>(m_lfUpperHeight),
                                       static_cast<float>(m_lfLowerHeight));
            pResult->SetMaximum(m_lfUpperHeight);
            pResult->SetMinimum(m_lfLowerHeight);
        }
        m_pResultMovie = std::move(pResult);
        m_previewResult.SetGraph(nullptr);
        m_pResultFrame = m_pResultMovie->GetCurrentFrameImage();
        if (m_pResultFrame && GetRange() > 0.0)
        {
            m_pResultFrame->SetMaximum(m_lfUpperHeight);
            m_pResultFrame->SetMinimum(m_lfLowerHeight);
        }
    }
    else
        LogMessage("[CDialogEquali::EqualizeMovie] No memory for a copy of the movie");
    if (m_chart.GetSafeHwnd())
        m_chart.Invalidate(TRUE);
    if (m_previewResult.GetSafeHwnd())
    {
        m_previewResult.SetGraph(m_pResultFrame.get());
        m_previewResult.Refresh(FALSE, TRUE);
    }
}

void CDialogEquali::OnDefault()
{
    ComputeHistogram();
    m_chart.Invalidate(TRUE);
    Equalize();
}

LRESULT CDialogEquali::OnLimitsChanged(WPARAM, LPARAM)
{
    Equalize();
    return 0;
}

void CDialogEquali::OnDestroy()
{
    CDialogResizing::OnDestroy();
    SetStatus("Ready", 0);
    SetStatus("", 1);
}
