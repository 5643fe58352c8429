#pragma once

#include <memory>
#include <vector>

#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CCurve;
class CImageMovie;
class CMovView;
class CNumericEdit;
class CSTMView;

// "Advanced drift correction of a movie": the drift taken out by correlating the frames (against
// the first, the previous or a renewed reference, within a radius, the uncovered canvas filled
// with the minimum, the middle or the maximum), or the frames shifted by the displacements or
// the positions a curve file lists, one point per frame. The result opens in a new movie window;
// the movie itself stays. Correlation needs square frames of a power-of-two side; the curve files
// serve any movie. From an image window the dialog is "Align Images": the open images chosen go
// into a temporary movie, which is aligned, and every aligned frame opens as an image again.
// GUI thread only.
class CDialogMovieAdvancedDriftCorrection : public CZoltDialog
{
public:
    static constexpr const char* MESSAGE_WRONG_FILE = "Wrong file type";
    static constexpr const char* MESSAGE_SHORT_CURVE = "The curve has less points than the movie";
    static constexpr const char* CURVE_FILTER = "Generic curve source files (*.cur)|*.cur||";

    static constexpr const char* MESSAGE_NOT_SQUARE =
        "This image is not correct for this process. It should be \nsquare and the number of rows should be "
        "power of two.";

    explicit CDialogMovieAdvancedDriftCorrection(CMovView* pView);
    explicit CDialogMovieAdvancedDriftCorrection(CSTMView* pImageView);
    ~CDialogMovieAdvancedDriftCorrection() override;

    const char* GetRuntimeClassName() const override { return "CDialogMovieAdvancedDriftCorrection"; }
    BOOL OnInitDialog() override;
    void OnOK() override;

    // -1 "Minimum", 1 "Maximum", else 0.
    int GetPaddingCode() const;
    // The frames shifted by the points of the curve, one per frame (s = 1 displacements, -1
    // positions), opened in a new window; FALSE, with the message, for a curve too short or
    // amplitudes that do not convert to its units.
    BOOL ShiftByCurve(const CCurve& curve, int iSign);
    void OnLoadDisplacements();
    void OnLoadPositions();
    // The images to align, chosen among the open images of the view's size, the view's first.
    void OnSelectImages();
    const CImageMovie* GetAlignMovie() const { return m_pAlignMovie.get(); }

protected:
    void OnCheckInfluenceRadius();

    DECLARE_MESSAGE_MAP()

private:
    void LoadCurve(int iSign);

    CMovView* m_pView = nullptr;
    CSTMView* m_pImageView = nullptr;
    std::unique_ptr<CNumericEdit> m_pEditRadius;
    std::unique_ptr<CImageMovie> m_pAlignMovie;
    std::vector<CString> m_arrTitles;
    std::vector<CString> m_arrTimes;
    CString m_strTemporaryMovie;
};
