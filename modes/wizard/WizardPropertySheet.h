#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/win/String.h"
#include "shell/ZoltPropertySheet.h"

class CWizardPropertyPage;

// Logical numbers of the wizard's steps, the same for every head type.
enum WizardStep_e
{
    WIZARD_STEP_INTRO = 0,
    WIZARD_STEP_HEAD = 1,
    // Laser for an AFM head, head and sample for an STM head.
    WIZARD_STEP_LASER = 2,
    WIZARD_STEP_PHOTODIODE = 3,
    WIZARD_STEP_DYNAMIC = 4,
    WIZARD_STEP_APPROACH = 5,
    WIZARD_STEP_TOPO = 6,
    WIZARD_STEP_ACQUIRE = 7
};

// A page reports its step to the acquire page: wParam the logical number, after the done flag.
inline constexpr UINT WM_WIZARD_PAGE_DONE = WM_APP + 0xCF;
// The photodiode data's display message, handed on to the active page.
inline constexpr UINT WM_WIZARD_PHOTODIODE_DISPLAY = WM_APP + 0x14;
inline constexpr int WIZARD_PAGE_SLOTS = 9;

// The acquisition wizard: a modal wizard-style sheet that leads from the head to the first image,
// one page a step, or one page alone for a single step. Its last page is the process list, which
// runs every step not yet done. The done flags are kept by sheet index. GUI thread only.
class CWizardPropertySheet : public CZoltPropertySheet
{
public:
    // The full sheet: nine pages, then the pages the head type does not use are removed when the
    // acquisition document exists.
    CWizardPropertySheet();
    // One page: 1 head, 2 laser (AFM) or sample, 3 photodiode, 4 dynamic, 5 approach, 6
    // topography, 7 acquire; any other number makes a sheet without pages.
    CWizardPropertySheet(int iLogicalPage, bool bLive);
    // Scanning after an apply comes back when the hardware was live.
    ~CWizardPropertySheet() override;
    CWizardPropertySheet(const CWizardPropertySheet&) = delete;
    CWizardPropertySheet& operator=(const CWizardPropertySheet&) = delete;

    const char* GetRuntimeClassName() const override { return "CWizardPropertySheet"; }
    BOOL OnInitDialog() override;

    // The sheet index of a logical step; -1 for a number that names none.
    int MapPage(int iLogical) const;
    // With bMap the page is a logical number, else a sheet index. An index outside the flags sets
    // nothing and answers false (logged).
    void SetPageDone(int iPage, bool bDone, bool bMap);
    bool IsPageDone(int iPage, bool bMap) const;
    bool IsMultiPage() const { return GetPageCount() > 1; }
    bool AreAllPagesDone() const;
    int CountPagesNotDone() const;
    // A one-page sheet always answers its page; null (logged) for an index outside the sheet.
    CWizardPropertyPage* GetWizardPage(int iPage, bool bMap) const;
    // The AFM sheet keeps the laser, photodiode and dynamic pages, the STM sheet the sample page.
    void RemovePagesForHead();
    // The acquire page shows, and Back from it returns to the page of the step.
    void JumpToAcquire(int iLogical);
    // The set point in the sheet's unit into the scan, the scan bar and the microscope.
    void SetSetPoint(double lfValue);
    void UpdateFinishTooltip(bool bFinished);
    // The exit question of a multi-page sheet (unless it is not to be asked); then the frame's
    // set-up for a cancelled wizard and the wizard bar's pending size. False keeps the sheet.
    bool ConfirmCancel();
    void SetButtons(DWORD dwFlags) { SetWizardButtons(dwFlags); }
    void ShowIntroCheck(bool bShow);
    // Null without an acquire page.
    CWizardPropertyPage* GetAcquirePage() const;
    // The acquisition document exists.
    static bool HasDocument();
    // The board is the simulated one.
    static bool IsSimulated();

    bool m_bAFM = true;
    bool m_bAskOnCancel = true;
    bool m_bSkip = true;
    bool m_bLive = false;
    int m_iBackPage = -1;
    CString m_strSetPointUnit;

protected:
    void OnIntroCheck();
    LRESULT OnPhotodiodeDisplay(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void InitWizard(bool bLive);
    void AddWizardPage(std::unique_ptr<CWizardPropertyPage> pPage);
    // The sheet index of the page with that logical number, or -1.
    int FindLogical(int iLogical) const;

    std::vector<std::unique_ptr<CWizardPropertyPage>> m_arrWizardPages;
    std::array<bool, WIZARD_PAGE_SLOTS> m_tbDone{};
    CButton m_checkIntro;
};
