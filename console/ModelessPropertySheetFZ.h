#pragma once

#include <memory>

#include "controls/PropertySheetResizing.h"
#include "platform/win/String.h"

class CCurveAcqSettings;
class CFZDAData;
class CPageDACurveView;
class CPageDAFZSimpleParameters;
class CProgressInStatus;

// The modeless sheet of one curve kind inside its floating frame: it owns the kind's pages, shows
// those of the display data's interface level, passes the runs' progress to the status bar and a
// few panel messages on to its pages. The sheet registers its window as the kind's curve sheet
// while it exists. GUI thread only.
class CModelessPropertySheetFZ : public CPropertySheetResizing
{
public:
    CModelessPropertySheetFZ(CWnd* pParentFrame, const CString& strCaption, const CString& strKind);
    ~CModelessPropertySheetFZ() override;

    const char* GetRuntimeClassName() const override { return "CModelessPropertySheetFZ"; }
    BOOL OnInitDialog() override;

    // The caption of a kind's sheet; empty for a text of no kind.
    static CString GetKindCaption(const CString& strKind);

    CFZDAData* GetDAData() const;
    CCurveAcqSettings* GetAdvancedSettings() const;
    CString GetKind() const { return m_strKind; }
    // Null for generic curves.
    CPageDAFZSimpleParameters* GetSimpleParametersPage() const { return m_pPageSimpleParameters.get(); }
    // Null while the display data has a number of views no layout shows.
    CPageDACurveView* GetCurveViewPage() const { return m_pPageCurveView.get(); }
    CProgressInStatus* GetProgress() const { return m_pProgress.get(); }
    // The curve-view page remade for the display data's number of views.
    void MakeCurveViewPage();
    int GetViewLayout() const { return m_iViewLayout; }
    // The "Do" buttons of the pages that exist, enabled or not.
    void EnableDoButtons(bool bEnable);

protected:
    // The sheet lives inside its frame: no button ends it.
    void OnOK() override {}
    void OnCancel() override {}
    void OnDestroy();
    LRESULT OnProgressInStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnBroadcastRefresh(WPARAM wParam, LPARAM lParam);
    LRESULT OnSavingNumberChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The pages of the display data's level, and the one shown first.
    void AddLevelPages();

    CString m_strKind;
    std::unique_ptr<CPageDACurveView> m_pPageCurveView;
    std::unique_ptr<CPageDAFZSimpleParameters> m_pPageSimpleParameters;
    int m_iViewLayout = 0;
    std::unique_ptr<CProgressInStatus> m_pProgress;
};
