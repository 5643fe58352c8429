#pragma once

#include <memory>

#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CCurve;
class CImageMovie;
class CMovView;
class CNumericEdit;

// "Advanced drift correction of a movie": the drift taken out by correlating the frames (against
// the first, the previous or a renewed reference, within a radius, the uncovered canvas filled
// with the minimum, the middle or the maximum), or the frames shifted by the displacements or
// the positions a curve file lists, one point per frame. The result opens in a new movie window;
// the movie itself stays. Correlation needs square frames of a power-of-two side; the curve files
// serve any movie. GUI thread only.
class CDialogMovieAdvancedDriftCorrection : public CZoltDialog
{
public:
    static constexpr const char* MESSAGE_WRONG_FILE = "Wrong file type";
    static constexpr const char* MESSAGE_SHORT_CURVE = "The curve has less points than the movie";
    static constexpr const char* CURVE_FILTER = "Generic curve source files (*.cur)|*.cur||";

    explicit CDialogMovieAdvancedDriftCorrection(CMovView* pView);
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

protected:
    void OnCheckInfluenceRadius();

    DECLARE_MESSAGE_MAP()

private:
    void LoadCurve(int iSign);

    CMovView* m_pView;
    std::unique_ptr<CNumericEdit> m_pEditRadius;
};
