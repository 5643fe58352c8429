#pragma once

#include <memory>

#include "data/ButtonPreview.h"
#include "data/ButtonPreviewWithTools.h"
#include "data/ImageSTM.h"
#include "foundation/Mx.h"
#include "view/Button2dfft.h"
#include "view/DialogFFT.h"

class CCurve;
class CNumericEdit;

// "2d FFT filter": the Fourier filter of an image. A copy of the image is transformed; its
// spectrum shows under a choice of display functions, scales and k conventions; marks drawn on it
// pass or cut their regions through a shaped window, the result is transformed back and shown.
// Filters apply one after another and the last one can be undone. Everything runs on the GUI
// thread inside the handlers.
class CDialog2dFFTFilter : public CDialogFFT
{
public:
    static constexpr const char* MESSAGE_NO_MEMORY =
        "There is not enough memory to filter an image of this size.";
    static constexpr const char* MESSAGE_NO_DOCUMENT = "The new document could not be created.";
    static constexpr const char* QUESTION_NOT_TOPOGRAPHY =
        "This filter should be only applied to Topography data\nContinue anyway?";
    // The bytes the system can give at once; tests put their own figure in.
    using AvailableMemoryQuery = ULONGLONG (*)();
    static void SetAvailableMemoryQuery(AvailableMemoryQuery query);

    explicit CDialog2dFFTFilter(CWnd* pParentWnd = nullptr);
    ~CDialog2dFFTFilter() override;

    const char* GetRuntimeClassName() const override { return "CDialog2dFFTFilter"; }

    // Before DoModal. FALSE, with a message and nothing allocated, for an image without values or
    // one whose working set exceeds the available memory; FALSE too when a copy cannot be made.
    BOOL SetImage(CImageSTM* pImage);

    void ApplySelection() override;
    BOOL IsMaximumSearch() override;
    int GetSpectrumRows() override;
    double GetLineDuration() override;
    double GetSpectrumSizeX() override;
    double GetSpectrumSizeY() override;
    int GetSearchWindowSize() override;
    int GetSpectrumColumns() override;
    void EndMeasuring() override;

    // The handlers' work, public for the owner of the results and for the movie dialog.
    void Recompute();
    void Reset();
    void ChangeFFTType(int iFFTType);
    void StartMarking();
    void StartMeasuring();
    void UndoLastFilter();
    void ZoomSpectra(double lfZoom);
    // The power spectral density of the raw spectrum into the PSD curve; FALSE without a spectrum.
    BOOL ComputePsd(int iFFTType);
    // A copy of the image in a new image document.
    void OpenResultWindow(CImageSTM* pImage);

    // The bytes SetImage asks to be available for an image of that size.
    static ULONGLONG GetWorkingSetBytes(int rows, int columns);

    CImageSTM* GetFilteredImage() const { return m_pFilteredImage.get(); }
    CImageSTM* GetRawSpectrumDisplay() const { return m_pRawSpectrum.get(); }
    CImageSTM* GetFilteredSpectrumDisplay() const { return m_pFilteredSpectrum.get(); }
    CImageSTM* GetZoomedRawSpectrum() const { return m_pZoomedRawSpectrum.get(); }
    CImageSTM* GetZoomedFilteredSpectrum() const { return m_pZoomedFilteredSpectrum.get(); }
    CButton2dfft& GetPickingControl() { return m_picking; }
    CCurve* GetPsdCurve() const { return m_pPsdCurve.get(); }
    const CMx<double>& GetCumulativeFilter() const { return m_mxCumulative; }
    const CMx<double>& GetWorkingReal() const { return m_mxReal; }
    const CMx<double>& GetWorkingImaginary() const { return m_mxImaginary; }
    int GetAppliedFilters() const { return m_iAppliedFilters; }
    int GetFFTRows() const { return m_iFFTRows; }
    int GetFFTColumns() const { return m_iFFTColumns; }

    // The control values (the dialog's data exchange reads them from the controls).
    int m_iDisplay = -1;
    int m_iFilter = -1;
    int m_iNormalization = -1;
    int m_iZoomSlider = 0;
    int m_iWindow = -1;
    int m_iFFTType = 0;
    BOOL m_bMeasureMaximum = FALSE;
    BOOL m_bShowCentreCross = TRUE;
    int m_iKConvention = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnFilter();
    void OnReset();
    void OnMeasure();
    void OnUndo();
    void OnPsd();
    void OnCreateWindowRaw();
    void OnCreateWindowFiltered();
    void OnCreateWindowFilteredSpectrum();
    void OnExit();
    void OnMeasureMaximum();
    void OnShowCentreCross();
    void OnDisplayChange();
    void OnFFTTypeChange();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericEditChange(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    // The spectrum displays; bRawChanged false keeps the raw spectrum's display, its units and
    // headers as the last computation left them.
    void ComputeDisplays(int iNormalization, int iDisplay, int iFFTType, int iKConvention,
                         CImageSTM::FFTValueFunction function, bool bRawChanged = true);
    void ResetFilterUI();
    // The controls into the members, or back.
    void ExchangeControls(BOOL bSave);
    // The four spectrum images and the thirteen matrices at the FFT size; FALSE without memory.
    BOOL SizeWorkspace();
    // 2g of "Modulus (Power)" and "RMS"; 1 for other displays.
    double DisplayFactor(int iDisplay, int iFFTType) const;
    double ZoomValue() const;
    bool HasSpectrumSize(const CMx<double>& matrix) const;
    void EnableItem(int nID, BOOL bEnable);

    CImageSTM* m_pSourceImage = nullptr;
    int m_iStoredNormalization = 0;
    int m_iStoredFilter = 0;
    int m_iStoredDisplay = 0;
    int m_iStoredFFTType = 0;
    int m_iStoredKConvention = 0;
    CImageSTM::FFTValueFunction m_pStoredFunction = nullptr;
    int m_iStoredFlag = 1;
    std::unique_ptr<CCurve> m_pPsdCurve;
    CButtonPreviewWithTools m_previewRawSpectrum;
    CButton2dfft m_picking;
    CButtonPreview m_previewRawData;
    CButtonPreview m_previewFilteredData;
    std::unique_ptr<CImageSTM> m_pFilteredImage;
    std::unique_ptr<CImageSTM> m_pSourceCopy;
    std::unique_ptr<CImageSTM> m_pFilteredSpectrum;
    std::unique_ptr<CImageSTM> m_pRawSpectrum;
    std::unique_ptr<CImageSTM> m_pZoomedRawSpectrum;
    std::unique_ptr<CImageSTM> m_pZoomedFilteredSpectrum;
    CMx<double> m_mxRawReal;
    CMx<double> m_mxRawImaginary;
    CMx<double> m_mxReal;
    CMx<double> m_mxImaginary;
    CMx<double> m_mxDisplay;
    CMx<double> m_mxInverseReal;
    CMx<double> m_mxInverseImaginary;
    CMx<double> m_mxMask;
    CMx<double> m_mxScratch;
    CMx<double> m_mxUndoReal;
    CMx<double> m_mxUndoImaginary;
    CMx<double> m_mxCumulative;
    // Filled by the movie dialog.
    std::unique_ptr<CMx<double>> m_pExtraMatrix;
    CMx<double> m_mxUndoCumulative;
    std::unique_ptr<CNumericEdit> m_pEditZoom;
    std::unique_ptr<CNumericEdit> m_pEditWindowSize;
    int m_iAppliedFilters = 0;
    int m_iSourceRows = 0;
    int m_iSourceColumns = 0;
    int m_iFFTColumns = 0;
    int m_iFFTRows = 0;
    bool m_bInitialised = false;
};
