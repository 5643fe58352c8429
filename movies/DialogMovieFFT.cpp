#include "movies/DialogMovieFFT.h"

#include <algorithm>

#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/MovFilter.h"
#include "foundation/Logger.h"
#include "movies/MovView.h"
#include "resources/Resource.h"
#include "shell/ZoltWaitCursor.h"

BEGIN_MESSAGE_MAP(CDialogMovieFFT, CDialog2dFFTFilter)
ON_COMMAND(IDC_BUTTON_CW1, &CDialogMovieFFT::OnButtonCW1)
ON_COMMAND(IDC_BUTTON_CW2, &CDialogMovieFFT::OnButtonCW2)
ON_COMMAND(IDC_BUTTON_CW3, &CDialogMovieFFT::OnButtonCW3)
END_MESSAGE_MAP()

CDialogMovieFFT::CDialogMovieFFT(const CImageMovie* pMovie, CWnd* pParent)
    : CDialog2dFFTFilter(pParent), m_pMovie(pMovie ? std::make_unique<CImageMovie>(pMovie) : nullptr)
{
}

CDialogMovieFFT::~CDialogMovieFFT() = default;

BOOL CDialogMovieFFT::SetDesignFrame()
{
    if (!m_pMovie)
        return FALSE;
    m_pDesignFrame = m_pMovie->GetFrameImage(m_pMovie->GetFirstFrame(false), FALSE, "", "");
    return m_pDesignFrame ? SetImage(m_pDesignFrame.get()) : FALSE;
}

void CDialogMovieFFT::OnButtonCW1()
{
    CreateFilteredMovie(CMovFilter::FFT_OUTPUT_SPECTRUM);
}

void CDialogMovieFFT::OnButtonCW2()
{
    CreateFilteredMovie(CMovFilter::FFT_OUTPUT_FILTERED);
}

void CDialogMovieFFT::OnButtonCW3()
{
    CreateFilteredMovie(CMovFilter::FFT_OUTPUT_FILTERED_SPECTRUM);
}

CMovView* CDialogMovieFFT::CreateFilteredMovie(int iOutput)
{
    if (!m_pMovie || GetFFTColumns() < 1 || GetFFTRows() < 1)
        return nullptr;
    CZoltWaitCursor wait;
    MovieFFTSettings_t settings;
    settings.iNormalization = m_iStoredNormalization;
    settings.iFilter = m_iStoredFilter;
    settings.iWindow = std::max(0, m_iWindow);
    settings.iDisplay = m_iStoredDisplay;
    settings.iFFTType = m_iStoredFFTType;
    settings.iKConvention = m_iStoredKConvention;
    settings.iOutput = iOutput;
    auto pResult = std::make_unique<CImageMovie>(m_pMovie.get());
    pResult->AddFFTFilter(settings, GetFFTColumns(), GetFFTRows(), GetCumulativeFilter());
    // The spectra take the transform's lateral sizes and unit.
    const CImageSTM* pSpectrum = GetRawSpectrumDisplay();
    if (iOutput != CMovFilter::FFT_OUTPUT_FILTERED && pSpectrum)
    {
        pResult->SetXAmplitude(pSpectrum->GetXAmplitude());
        pResult->SetYAmplitude(pSpectrum->GetYAmplitude());
        pResult->SetZAmplitude(CMeasure(pResult->GetZAmplitude().GetValue(""), pSpectrum->GetZUnit()));
    }
    m_pMovieResult = std::move(pResult);
    auto pWindowCopy = std::make_unique<CImageMovie>(m_pMovieResult.get());
    pWindowCopy->LoadFrame(-1);
    CMovView* pView = CMovView::OpenFilteredMovie(pWindowCopy.get(), PROCESS_NAME);
    if (pView)
        pWindowCopy.release();
    return pView;
}
