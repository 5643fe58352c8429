#pragma once

#include <memory>

#include "view/Dialog2dFFTFilter.h"

class CImageMovie;
class CImageSTM;
class CMovView;

// The 2D Fourier filter of a whole movie: the filter is designed on the movie's first frame with
// the image's "2d FFT filter" dialog, and each "Create Window" opens a copy of the movie whose
// every frame passes through it: the spectrum, the filtered frame or the filtered spectrum. The
// movie itself is never changed; the dialog stays open for further results. GUI thread only.
class CDialogMovieFFT : public CDialog2dFFTFilter
{
public:
    static constexpr const char* PROCESS_NAME = "fft";

    CDialogMovieFFT(const CImageMovie* pMovie, CWnd* pParent);
    ~CDialogMovieFFT() override;

    const char* GetRuntimeClassName() const override { return "CDialogMovieFFT"; }
    // The first frame taking part becomes the frame the filter is designed on; FALSE, with the
    // base's message, when it cannot be transformed.
    BOOL SetDesignFrame();
    // A copy of the movie with the filter as designed now and the output (CMovFilter's
    // FFT_OUTPUT_...), opened in a new window named "fft"; the view, or null.
    CMovView* CreateFilteredMovie(int iOutput);
    const CImageMovie* GetResult() const { return m_pMovieResult.get(); }

protected:
    void OnButtonCW1();
    void OnButtonCW2();
    void OnButtonCW3();

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CImageMovie> m_pMovie;
    std::unique_ptr<CImageMovie> m_pMovieResult;
    std::unique_ptr<CImageSTM> m_pDesignFrame;
};
