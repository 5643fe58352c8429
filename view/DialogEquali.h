#pragma once

#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "view/ButtonEquali.h"

class CImageMovie;
class CImageSTM;

// "Equalize": the height histogram of an image or a movie, on which the mouse clips a window of
// heights (left button the lower limit, right button the upper one), and beside the unchanged
// image the image clamped to that window, computed again from the source at every change. A
// movie's result is a copy with an equalise filter of the window, spanning it; the previews show
// its current frame.
class CDialogEquali : public CDialogResizing
{
public:
    static constexpr int BINS = 100;
    static constexpr const char* STATUS_INSTRUCTION = "Use mouse buttons to clip regions within the plot";

    CDialogEquali(const CImageSTM* pImage, CWnd* pParentWnd);
    CDialogEquali(const CImageMovie* pMovie, CWnd* pParentWnd);
    ~CDialogEquali() override;

    const char* GetRuntimeClassName() const override { return "CDialogEquali"; }

    // The equalised image, the dialog's; callers copy it.
    const CImageSTM* GetResult() const { return m_pResult.get(); }
    const CImageMovie* GetMovieResult() const { return m_pResultMovie.get(); }
    const std::vector<int>& GetHistogram() const { return m_arrCounts; }
    CButtonEquali& GetChart() { return m_chart; }
    // The heights of the last equalisation.
    double GetLowerHeight() const { return m_lfLowerHeight; }
    double GetUpperHeight() const { return m_lfUpperHeight; }

    // The counts of the source's values over its range and the default window, mean +- 2
    // standard deviations cut to the range for an image, +- 1 over every frame taking part for a
    // movie; a flat image or movie counts every value in bin 0 and keeps the window 0 .. 1, as
    // does a movie without a frame to count.
    void ComputeHistogram();
    // The source clamped to the chart's window into the result.
    void Equalize();

protected:
    BOOL OnInitDialog() override;
    void OnDefault();
    LRESULT OnLimitsChanged(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The window's heights in the source's range.
    double GetMinimum() const;
    double GetRange() const;
    void EqualizeMovie();
    // The template and the controls both constructors share.
    void BuildTemplate();

    CButtonPreview m_previewResult;
    CButtonPreview m_previewSource;
    CButtonEquali m_chart;
    std::vector<int> m_arrCounts = std::vector<int>(BINS, 0);
    double m_lfUpperHeight = 0.0;
    double m_lfLowerHeight = 0.0;
    std::unique_ptr<CImageSTM> m_pSource;
    std::unique_ptr<CImageSTM> m_pResult;
    std::unique_ptr<CImageMovie> m_pSourceMovie;
    std::unique_ptr<CImageMovie> m_pResultMovie;
    // A movie's current frame, over the movie's range, for the chart and the source preview; the
    // result's current frame for its preview.
    std::unique_ptr<CImageSTM> m_pFrame;
    std::unique_ptr<CImageSTM> m_pResultFrame;
};
