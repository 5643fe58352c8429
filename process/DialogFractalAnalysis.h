#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "platform/win/String.h"

class CCurve;
class CDialogFlooding;
class CImageSTM;

// "Fractal Analysis": the perimeter-area method over flooded features. ln P is fitted against
// ln S, which gives alpha of P = µ S^alpha and the fractal dimension D = 2 alpha; the points and
// the fit line form a curve of two lines, shown with its figures and opened on request as a
// curve window. Features with an area or perimeter that is not above 0 have no logarithm and
// are left out. The flooding results are read, never changed. GUI thread only.
class CDialogFractalAnalysis : public CDialogResizing
{
public:
    static constexpr const char* TITLE = "Fractal Analysis";
    static constexpr const char* SECTION_FRACTAL_ANALYSIS_INFO = "Fractal Analysis Info";
    static constexpr const char* MESSAGE_NO_PERIMETER =
        "There is no perimeter. It's imposible to do a fractal analysis.";
    // Comments longer than this show 32 characters of their first line and "...".
    static constexpr int COMMENT_LINE_LENGTH = 35;

    // The arrays and the flooding dialog stay the caller's; the flooding dialog also gives the
    // perimeter check and the flooding figures of the header (none without it).
    CDialogFractalAnalysis(const CImageSTM* pImage, int nFeatures, const double* pAreas,
                           const CString& strAreaUnit, const double* pPerimeters,
                           const CString& strPerimeterUnit, CDialogFlooding* pParent);
    ~CDialogFractalAnalysis() override;

    const char* GetRuntimeClassName() const override { return "CDialogFractalAnalysis"; }

    // The analysis into the curve; FALSE when no perimeter was traced.
    BOOL RunFractalAnalysis();
    // The first line of a comment text as the dialog shows it.
    static CString ShortCommentLine(const CString& comments);

    CCurve* GetCurve() const { return m_pCurve.get(); }
    double GetAlpha() const { return m_lfAlpha; }
    double GetIntercept() const { return m_lfIntercept; }

    // The handlers' work, public for the tests that drive the dialog.
    void OnCreateWindow();
    void OnFullInfo();
    void OnComments();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    void UpdateCurveInfo();

    CButtonPreview m_preview;
    CString m_strCommentLine;
    std::unique_ptr<CCurve> m_pCurve;
    const CImageSTM* m_pImage;
    int m_iFeatures;
    const double* m_pAreas;
    const double* m_pPerimeters;
    CString m_strAreaUnit;
    CString m_strPerimeterUnit;
    CDialogFlooding* m_pFlooding;
    double m_lfAlpha = 0.0;
    double m_lfIntercept = 0.0;
};
