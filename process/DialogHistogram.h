#pragma once

#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "platform/win/String.h"

class CCurveHistogram;
class CImageHeader;
class CNumericEdit;

// "Histogram": counts a list of values into equal intervals between 0 and the largest value, or
// between typed limits, and shows the counts as bars; "Create Window" opens a copy of the curve
// as a curve window. The values are converted into the unit in which the largest of them reads
// best. GUI thread only.
class CDialogHistogram : public CDialogResizing
{
public:
    static constexpr const char* TITLE = "Histogram";
    static constexpr int DEFAULT_INTERVALS = 100;
    static constexpr const char* MESSAGE_NO_DOCUMENT = "The new document could not be created.";
    // The factor of the interval width by which the first and last intervals reach past their
    // edges, so that a value on the range's end is not lost to rounding.
    static constexpr double EDGE_TOLERANCE = 1e-9;

    CDialogHistogram(const CString& strImageTitle, int nValues, const CString& strCountedName,
                     const CString& strQuantity, const double* pValues, const CString& strUnit,
                     CWnd* pParent = nullptr);
    ~CDialogHistogram() override;

    const char* GetRuntimeClassName() const override { return "CDialogHistogram"; }

    // The dialog owns the header from now on; its entries go into the curve of "Create Window".
    void SetHeader(CImageHeader* pHeader);

    // The handlers' work, public for the tests that drive the dialog.
    void OnApply();
    void OnAutoOrCustomize();
    void OnCreateWindow();
    // The curve of the present intervals.
    void BuildHistogram();

    CCurveHistogram* GetCurve() const { return m_pCurve.get(); }
    CNumericEdit* GetIntervalsEdit() const { return m_pEditIntervals.get(); }
    const std::vector<double>& GetValues() const { return m_arrValues; }
    CString GetDisplayUnit() const { return m_strDisplayUnit; }
    double GetMaximum() const { return m_dMax; }
    double GetMinimum() const { return m_dMin; }
    bool IsAuto() const { return m_bAuto; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    void ShowAutomaticRange();

    CString m_strImageTitle;
    std::vector<double> m_arrValues;
    CString m_strQuantity;
    CString m_strDisplayUnit;
    std::unique_ptr<CCurveHistogram> m_pCurve;
    std::unique_ptr<CImageHeader> m_pHeader;
    double m_dMax = 0.0;
    double m_dMin = 0.0;
    bool m_bAuto = true;
    std::unique_ptr<CNumericEdit> m_pEditIntervals;
    CButtonPreview m_preview;
};
