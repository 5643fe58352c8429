#pragma once

#include "shell/ZoltDialog.h"

// "Correlation settings": whether the correlation images enlarge the image with zeros, how a
// non-square image is made square and whether the result is normalised. The three keys of
// "Correlation settings" of the main settings are read at opening and written on OK; the
// correlations read them each time they run. GUI thread only.
class CDialogCorrelationSettings : public CZoltDialog
{
public:
    static constexpr const char* CAPTION = "Correlation settings";
    static constexpr const char* PADDING_MODE_ZEROS = "Zeros";

    explicit CDialogCorrelationSettings(CWnd* pParent = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogCorrelationSettings"; }

    // 0 "Yes", 1 "No".
    int m_iDuplicate = 0;
    // 0 "Zeros", 1 "Image (Periodic)".
    int m_iPadding = 0;
    BOOL m_bNormalize = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Normalising means nothing without added zeros: no duplication with periodic padding.
    void OnRadio(UINT nID);

    DECLARE_MESSAGE_MAP()
};
