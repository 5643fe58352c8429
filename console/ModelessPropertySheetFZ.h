#pragma once

#include <memory>
#include <vector>

#include "controls/PropertySheetResizing.h"
#include "platform/win/String.h"

class CCurveAcqSettings;
class CFZDAData;
class CPageDACurveView;
class CPageDAExtraSettings;
class CPageDAFZPiezoresponse;
class CPageDAFZSelec;
class CPageDAFZ_IV;
class CPageDAProcessFZ;
class CPageDAViewSettings;
class CPageDAFZSimpleParameters;
class CPageFZ;
class CPropertyPage;
class CProgressInStatus;

// The modeless sheet of one curve kind inside its floating frame: it owns the kind's pages, shows
// those of the display data's interface level, passes the runs' progress to the status bar and a
// few panel messages on to its pages. The sheet registers its window as the kind's curve sheet
// while it exists. The process page has a slot, empty until the page exists, as the IV and
// piezoresponse pages' are for the kinds without them: every add, removal and activation skips an
// empty slot. GUI thread only.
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
    // The settings page of the kind (Advanced level); null for a text of no kind.
    CPageFZ* GetKindPage() const { return m_pPageKind.get(); }
    // Null while the display data has a number of views no layout shows.
    CPageDACurveView* GetCurveViewPage() const { return m_pPageCurveView.get(); }
    CPageDAFZSelec* GetSelectionPage() const { return m_pPageSelection.get(); }
    CPageDAViewSettings* GetViewSettingsPage() const { return m_pPageViewSettings.get(); }
    CPageDAExtraSettings* GetExtraSettingsPage() const { return m_pPageExtraSettings.get(); }
    // Null for the kinds that take no IV curves at their points.
    CPageDAFZ_IV* GetIVPage() const { return m_pPageIV.get(); }
    CPageDAProcessFZ* GetProcessPage() const { return m_pPageProcess.get(); }
    // Null for the kinds other than generic curves.
    CPageDAFZPiezoresponse* GetPiezoresponsePage() const { return m_pPagePiezoresponse.get(); }
    CProgressInStatus* GetProgress() const { return m_pProgress.get(); }
    // The curve-view page remade for the display data's number of views.
    void MakeCurveViewPage();
    int GetViewLayout() const { return m_iViewLayout; }
    // The "Do" buttons of the pages that exist, enabled or not.
    void EnableDoButtons(bool bEnable);
    // Takes the page out of the sheet when it is in it; the sheet keeps owning it.
    void RemovePageKeep(CPropertyPage* pPage);
    // Every page in the sheet above index 0 but the given one is taken out.
    void RemoveAllPagesExcept(const CPropertyPage* pPage);
    // Adds the process page when it is not in the sheet.
    void EnsureProcessPage();
    bool IsPageInSheet(const CPropertyPage* pPage) const;

protected:
    // The sheet lives inside its frame: no button ends it.
    void OnOK() override {}
    void OnCancel() override {}
    void OnDestroy();
    LRESULT OnProgressInStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnBroadcastRefresh(WPARAM wParam, LPARAM lParam);
    LRESULT OnSavingNumberChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnLevelSimple(WPARAM wParam, LPARAM lParam);
    LRESULT OnLevelAdvanced(WPARAM wParam, LPARAM lParam);
    LRESULT OnLevelPFM(WPARAM wParam, LPARAM lParam);
    LRESULT OnViewsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnIVsChanged(WPARAM wParam, LPARAM lParam);
    // A view double-clicked on the curve-view page: the process page takes its curve.
    LRESULT OnViewSelected(WPARAM wParam, LPARAM lParam);
    // The scan bar switched the bias range: the piezoresponse page takes its new bias limits.
    LRESULT OnBiasRangeChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnStartStop(WPARAM wParam, LPARAM lParam);
    LRESULT OnSaveRequest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The pages of the display data's level, and the one shown first.
    void AddLevelPages();
    // The pages of a level, in the order of their tabs; empty slots are skipped.
    std::vector<CPropertyPage*> LevelPages(int iLevel) const;
    // Adds the page unless it is empty or in the sheet already.
    void AddPageIfMissing(CPropertyPage* pPage);
    // The advanced settings take IV curves at their points.
    bool HasIVs() const;
    // The IV page added when the settings take IV curves and it is missing, with no new data.
    void AddIVPageIfMissing();
    // The pages of the level added where missing, the others but page 0 taken out.
    void SwitchLevel(int iLevel);

    CString m_strKind;
    std::unique_ptr<CPageDAViewSettings> m_pPageViewSettings;
    std::unique_ptr<CPageFZ> m_pPageKind;
    std::unique_ptr<CPageDACurveView> m_pPageCurveView;
    std::unique_ptr<CPageDAFZSelec> m_pPageSelection;
    std::unique_ptr<CPageDAFZSimpleParameters> m_pPageSimpleParameters;
    std::unique_ptr<CPageDAFZPiezoresponse> m_pPagePiezoresponse;
    std::unique_ptr<CPageDAProcessFZ> m_pPageProcess;
    std::unique_ptr<CPageDAFZ_IV> m_pPageIV;
    std::unique_ptr<CPageDAExtraSettings> m_pPageExtraSettings;
    int m_iViewLayout = 0;
    std::unique_ptr<CProgressInStatus> m_pProgress;
};
