#pragma once

#include <memory>

#include "view/Button2dfft.h"
#include "view/DialogFFT.h"

class CImageSTM;
class CNumericEdit;
class CScrollBar;

// "FFT Measuring": spatial frequencies read on an image that is a spectrum. The spectrum shows,
// zoomed about its centre, in the picking control, whose measuring run writes k, the wavelength
// and, for line spectra with an X frequency, the temporal frequency under the mouse. The FFT type
// and the k convention come from the spectrum's header; the convention is read back after OK.
class CDialogFFTMeasure : public CDialogFFT
{
public:
    static constexpr const char* K_CONVENTION_TEXTS[] = {"k = 1/wavelength", "k = 2Pi/wavelength",
                                                         "k = Pi/wavelength"};
    static constexpr const char* FFT_TYPE_TEXTS[] = {"2D-FFT", "1D-FFT (rows)", "1D-FFT (columns)",
                                                     "1D-No Pad FT (rows)", "1D-No Pad FT (columns)"};

    CDialogFFTMeasure(CImageSTM* pImage, CWnd* pParentWnd);
    ~CDialogFFTMeasure() override;

    const char* GetRuntimeClassName() const override { return "CDialogFFTMeasure"; }

    // The index of a text of those tables; 0 for any other text.
    static int KConventionOfText(const CString& text);
    static int FFTTypeOfText(const CString& text);

    int GetKConvention() const { return m_iKConvention; }
    int GetFFTType() const { return m_iFFTType; }
    CButton2dfft& GetPickingControl() { return m_picking; }
    CImageSTM* GetShownSpectrum() const { return m_pShown.get(); }

    // "Start measuring": the picking control measures with the zoom now in effect.
    void StartMeasuring();
    // The shown spectrum resampled about the centre of the full one.
    void ZoomSpectrum(double lfZoom);

    void ApplySelection() override {}
    BOOL IsMaximumSearch() override;
    int GetSpectrumRows() override;
    int GetSpectrumColumns() override;
    double GetLineDuration() override;
    // c columns / Kx (Kx the X amplitude in 1/Å, c the convention's factor); Kx itself for the
    // column spectra; 0 for a zero amplitude.
    double GetSpectrumSizeX() override;
    double GetSpectrumSizeY() override;
    int GetSearchWindowSize() override;
    void EndMeasuring() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnStart();
    void OnShowCentreCross();
    void OnMeasureMaximum();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericEditChange(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    double ZoomValue() const;
    double SpectrumSize(bool bX);

    CButton2dfft m_picking;
    int m_iKConvention = 0;
    int m_iFFTType = 0;
    std::unique_ptr<CNumericEdit> m_pEditZoom;
    std::unique_ptr<CNumericEdit> m_pEditWindowSize;
    BOOL m_bShowCentreCross = TRUE;
    BOOL m_bMeasureMaximum = FALSE;
    int m_iZoomSlider = 100;
    std::unique_ptr<CImageSTM> m_pFull;
    std::unique_ptr<CImageSTM> m_pShown;
};
