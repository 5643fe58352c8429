#pragma once

#include <memory>
#include <vector>

#include "controls/PropertyPageResizing.h"
#include "platform/win/String.h"
#include "process/ButtonPWTDraw.h"

class CFlattenPropertySheet;
class CImageSTM;

// The base of the flatten sheet's pages: the image as it is on the left ("Actual"), the preview
// of the page's flatten on the right ("Filtered"), the subtract type and, where the page has one,
// the direction. The page keeps three copies of the sheet's image: the input (never changed), the
// preview result and the mask of the last Flatten Plus run. GUI thread only.
class CFlattenPage : public CPropertyPageResizing
{
public:
    // The flatten kinds the sheet records.
    static constexpr int KIND_SIMPLE = 0;
    static constexpr int KIND_REGIONS = 1;
    static constexpr int KIND_PATHS = 2;
    static constexpr int KIND_PLUS = 3;

    CFlattenPage(UINT nIDTemplate, const char* pszCaption, CFlattenPropertySheet* pSheet,
                 const CImageSTM* pImage);
    ~CFlattenPage() override;

    const char* GetRuntimeClassName() const override { return "CFlattenPage"; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;

    virtual int GetKind() const = 0;
    // The preview of the page's flatten of the input: a new image (the mask, when one is made,
    // into *ppMask), or null when the run failed or goes on in the background.
    virtual CImageSTM* CreatePreviewResult(CImageSTM* pInput, CImageSTM** ppMask, bool bApply);
    // A subtract type or direction has changed.
    virtual void OnParametersChanged();
    // A background run's results (either may be null): the right pane shows the result, the left
    // one the mask when "Calculated substrate" is chosen.
    void ShowResult(CImageSTM* pResult, CImageSTM* pMask);
    void RunPreview(bool bApply);
    // The sheet's run started or ended: the controls a run must not change follow.
    virtual void OnProcessingChanged(bool /*bProcessing*/) {}

    int GetSubtractType() const { return m_iSubtractType; }
    int GetDirection() const { return m_iDirection; }
    CImageSTM* GetInput() const { return m_pInput.get(); }
    CImageSTM* GetResult() const { return m_pResult.get(); }
    CImageSTM* GetMask() const { return m_pMask.get(); }
    CButtonPWTDraw& GetLeftPane() { return m_paneLeft; }
    CButtonPWTDraw& GetRightPane() { return m_paneRight; }
    // The help shown for the whole page.
    virtual CString GetHelpText() const = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The page's template: the panes, labels, the subtract type, the Apply button with its text,
    // the direction when asked, then the page's own items.
    void BuildTemplate(const char* pszApplyText, bool bDirection, const std::vector<UnitItem_t>& items);
    void OnSubtractOffset() { SetSubtractType(0); }
    void OnSubtractLine() { SetSubtractType(1); }
    void OnSubtractParabola() { SetSubtractType(2); }
    void OnDirectionRows() { SetDirection(0); }
    void OnDirectionColumns() { SetDirection(1); }
    virtual void OnApplyButton();
    // The pane that is shown with the mask on the left, or the input.
    void ShowLeftImage();
    // A right click on a pane ends what it was doing, and the status bar's text with it.
    static void ClearToolStatusText();
    DECLARE_MESSAGE_MAP()

    CFlattenPropertySheet* m_pSheet;
    CButtonPWTDraw m_paneLeft;
    CButtonPWTDraw m_paneRight;
    std::unique_ptr<CImageSTM> m_pInput;
    std::unique_ptr<CImageSTM> m_pResult;
    std::unique_ptr<CImageSTM> m_pMask;
    int m_iSubtractType = 0;
    int m_iDirection = 0;
    bool m_bLeftShowsMask = false;
    bool m_bHasDirection = false;

private:
    void SetSubtractType(int iType);
    void SetDirection(int iDirection);
};
