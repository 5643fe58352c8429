#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"

class CImageMovie;
class CMovView;
class CNumericColorEdit;

// "Flooding": the holes below a cut-off height (or the hills above it) of every frame of a movie.
// A copy of the movie takes a flooding filter; for every frame its header gains the flooded area
// as a percentage and as an area, and the flooded volume. The previews play the movie and the
// flooded movie, and the count follows the flooded frame shown; "Create Window" opens the
// flooded movie.
// The settings are remembered per movie title for the rest of the run. GUI thread only.
class CDialogMovieFlooding : public CDialogResizing
{
public:
    static constexpr const char* SECTION_AREA_PERCENT = "Flooding - Area (%) list";
    static constexpr const char* SECTION_AREA = "Flooding - Area list";
    static constexpr const char* SECTION_VOLUME = "Flooding - Volume list";
    static constexpr const char* SECTION_PARAMETERS = "Flooding Parameters";
    static constexpr const char* KEY_TYPE = "Flooding Type";
    static constexpr const char* KEY_CUT_OFF = "Flooding Cut Off";
    static constexpr const char* PROCESS_NAME = "flooding";

    CDialogMovieFlooding(CMovView* pView, const CImageMovie* pMovie);
    ~CDialogMovieFlooding() override;

    const char* GetRuntimeClassName() const override { return "CDialogMovieFlooding"; }
    BOOL OnInitDialog() override;

    // Floods every frame of a new copy of the movie with the controls' settings and records the
    // per-frame figures in its header.
    void ApplyFlooding();
    // The flooded movie in a new movie window, with the flooding's type and cut-off in its header.
    void OnCreateWindow();

    const CImageMovie* GetFloodedMovie() const { return m_pFloodedMovie.get(); }
    // One frame pixel's area and the default smallest feature, both in the unit of the movie's
    // scan area once normalised: w x w pixel areas / 100 with w = 5 x the shorter side / 128.
    static CMeasure GetPixelArea(const CImageMovie& movie);
    static CMeasure GetDefaultMinimumSize(const CImageMovie& movie);
    // The smallest feature in pixels: the size over the pixel area, rounded (0 for an area of 0).
    static int GetMinimumPixels(double lfMinimumSize, double lfPixelArea);
    // The remembered settings of every movie title; for tests.
    static void ForgetSettings();

protected:
    void OnApply();
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreviewNextFrame(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The features the flooding filter found in the frame it flooded last.
    void ShowFeatureCount();

    std::unique_ptr<CImageMovie> m_pMovie;
    std::unique_ptr<CImageMovie> m_pFloodedMovie;
    std::unique_ptr<CNumericColorEdit> m_pEditHeight;
    std::unique_ptr<CNumericColorEdit> m_pEditMinimumSize;
    CButtonPreview m_previewActual;
    CButtonPreview m_previewFlooded;
    CMovView* m_pView;
    CMeasure m_minimumSize;
    CMeasure m_pixelArea;
    CString m_strHeightUnit;
    double m_lfHeight = 0.0;
    bool m_bRestored = false;
    BOOL m_bIgnoreBorders = FALSE;
    BOOL m_bHills = FALSE;
};
