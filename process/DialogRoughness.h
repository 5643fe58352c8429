#pragma once

#include <memory>
#include <vector>

#include "controls/ButtonHisChar.h"
#include "controls/ButtonVertical.h"
#include "controls/DialogResizing.h"
#include "platform/win/String.h"

class CCurveHistogram;
class CImageSTM;

// "Roughness Analysis": the height statistics of a private copy of an image between two limits
// (automatic from the image or typed), their histogram as bars and the image's plane offset and
// ironed surface. OK leaves the histogram for the caller to turn into a curve. GUI thread only.
class CDialogRoughness : public CDialogResizing
{
public:
    static constexpr const char* TITLE = "Roughness Analysis";
    static constexpr int DEFAULT_INTERVALS = 100;
    static constexpr const char* MESSAGE_MAX_BELOW_MIN = "Maximum height must be greater that minimum Height";
    static constexpr const char* MESSAGE_INTERVALS_TOO_FEW = "Interval number must be greater than 0";
    static constexpr const char* MESSAGE_INTERVALS_TOO_MANY = "Interval number must be smaller than %d";
    static constexpr const char* MESSAGE_NOT_A_NUMBER = "Please enter a number.";

    explicit CDialogRoughness(CWnd* pParentView = nullptr);
    ~CDialogRoughness() override;

    const char* GetRuntimeClassName() const override { return "CDialogRoughness"; }

    // Replaces the copy of the image the dialog works on.
    void SetImage(const CImageSTM* pImage);
    // The present histogram as one line of the curve, with the figures in its header.
    void FillHistogramCurve(CCurveHistogram* pCurve) const;

    // Unit factor, limits and statistics, in that order.
    void CalculateRoughness();

    // The handlers' work, public for the tests that drive the dialog.
    void OnApply();
    void OnAuto();
    void OnCustomize();
    void OnIntervalsKillFocus();
    // iDelta <= 0 is the upper arrow: one interval more.
    void OnSpinIntervals(int iDelta);

    const int* GetHistogram() const { return m_arrHistogram.data(); }
    int GetHistogramCapacity() const { return static_cast<int>(m_arrHistogram.size()); }
    const CButtonHisChar& GetHistogramPreview() const { return m_previewHistogram; }
    CImageSTM* GetImage() const { return m_pImage.get(); }

    int m_iMinCount = 0;
    int m_iMaxCount = 0;
    double m_lfAverageHeight = 0.0;
    int m_iIntervals = 0;
    double m_lfMaxHeight = 0.0;
    double m_lfMinHeight = 0.0;
    float m_fPlaneOffset = 0.0F;
    double m_lfRms = 0.0;
    double m_lfRoughnessAverage = 0.0;
    double m_lfSkewness = 0.0;
    double m_lfKurtosis = 0.0;
    double m_lfPeakToPeak = 0.0;
    double m_lfMaxValue = 0.0;
    double m_lfMinValue = 0.0;
    CString m_strHeightUnit;
    CString m_strXLabel;
    CString m_strXLeft;
    CString m_strXRight;
    bool m_bCustomLimits = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void UpdateLabels();
    void ShowIronedSurface();
    void EnableLimitEdits();

    CButtonVertical m_labelY;
    CButtonVertical m_labelTop;
    CButtonHisChar m_previewHistogram;
    CButtonVertical m_labelBottom;
    std::vector<int> m_arrHistogram;
    std::unique_ptr<CImageSTM> m_pImage;
};
