#pragma once

#include <functional>
#include <memory>

#include "controls/PropertySheetResizing.h"
#include "platform/ui/Button.h"
#include "process/GraphProcessMultipleInterface.h"

class CFlattenPage;
class CFlattenPlusPage;
class CGraph;
class CGraphProcess;
class CImageSTM;
class CPathsFlattenPage;
class CRegionsFlattenPage;
class CSimpleFlattenPage;

// The sheet in which the user chooses and tunes a flatten while watching its preview: one page per
// flatten kind. The process last run for a preview is kept (as the multiple interface's process),
// so that the opener can apply it to the chosen images on OK; OK on the active page records its
// kind and parameters. Flatten Plus runs in the background: meanwhile the other tabs, OK and
// Cancel are disabled and the sheet refuses to close. GUI thread only.
class CFlattenPropertySheet : public CPropertySheetResizing, public CGraphProcessMultipleInterface
{
public:
    static constexpr const char* CANNOT_CLOSE = "You cannot close while the process is being applied";
    static constexpr UINT ID_APPLY_NOW = 0x3021;

    CFlattenPropertySheet(const char* pszCaption, const CImageSTM* pImage, bool bSimple, bool bRegions,
                          bool bPaths, bool bPlus, bool bPlusRegionControls, CWnd* pParentWnd = nullptr,
                          UINT iSelectPage = 0);
    ~CFlattenPropertySheet() override;

    const char* GetRuntimeClassName() const override { return "CFlattenPropertySheet"; }

    int GetFlattenKind() const { return m_iKind; }
    int GetDirection() const { return m_iDirection; }
    int GetSubtractType() const { return m_iSubtractType; }
    double GetSubstrateFraction() const { return m_lfSubstrateFraction; }

    // Only the active page's choice counts.
    void RecordChoice(CFlattenPage* pPage);
    // False: every tab but the active one, OK and Cancel are disabled; true: enabled again.
    void EnableButtons(bool bEnable);
    void StartFlattenPlus(CGraphProcess* pProcess, CImageSTM* pInput);
    // Before the sheet opens: with an action the sheet has the standard Apply and Help buttons
    // besides OK and Cancel. Apply records the active page's choice and runs the action while the
    // sheet stays open; Help opens the program's help as its Help menu does.
    void SetApplyAction(std::function<void()> action) { m_applyAction = std::move(action); }
    void OnProcessFinished(CGraph** ppOutputs, int nOutputs) override;

    CSimpleFlattenPage* GetSimplePage() const { return m_pSimple.get(); }
    CRegionsFlattenPage* GetRegionsPage() const { return m_pRegions.get(); }
    CPathsFlattenPage* GetPathsPage() const { return m_pPaths.get(); }
    CFlattenPlusPage* GetPlusPage() const { return m_pPlus.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnApplyNow();
    void OnHelp();

    DECLARE_MESSAGE_MAP()

private:
    // False, after the message, while a run goes on.
    bool CanClose();

    std::unique_ptr<CSimpleFlattenPage> m_pSimple;
    std::unique_ptr<CRegionsFlattenPage> m_pRegions;
    std::unique_ptr<CPathsFlattenPage> m_pPaths;
    std::unique_ptr<CFlattenPlusPage> m_pPlus;
    int m_iKind = 0;
    int m_iDirection = 0;
    int m_iSubtractType = 0;
    double m_lfSubstrateFraction = 0.0;
    std::function<void()> m_applyAction;
    CButton m_buttonApply;
    CButton m_buttonHelp;
};
