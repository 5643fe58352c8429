#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Icon.h"
#include "platform/win/String.h"
#include "shell/ZoltPropertyPage.h"

class CProgressCtrlX;
class CWizardPropertySheet;

// A picture of a step of a page and its caption beside it.
struct WizardStepPicture_t
{
    UINT nButton;
    UINT nPicture;
    const char* pszCaption;
};
// Where a page's step pictures stand, in dialog units: the first at (x, y), each next one (dx, dy)
// further, its caption iCaptionWidth wide and two lines high beside it.
struct WizardStepPictureLayout_t
{
    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;
    int iCaptionWidth = 0;
};
// A page's step pictures, and the height of its explanation above them, in dialog units.
struct WizardStepPictures_t
{
    int iInfoHeight = 34;
    WizardStepPictureLayout_t layout;
    std::vector<WizardStepPicture_t> arrSteps;
};

// What every step page of the acquisition wizard shares: its logical step number, the banner,
// the explanation and the step number along its top, its sheet, and the common answers to Finish
// ("Acquire": the process list) and Cancel. Every action is logged "[WIZARD] " with the page's
// class name. GUI thread only.
class CWizardPropertyPage : public CZoltPropertyPage
{
public:
    // The page's own controls, in dialog units, come after the common ones.
    CWizardPropertyPage(UINT nIDTemplate, int iLogical, const char* pszInfo,
                        const std::vector<CDialog::UnitItem_t>& arrItems);
    // With the buttons and captions of step pictures, which the page shows from its creation on.
    CWizardPropertyPage(UINT nIDTemplate, int iLogical, const char* pszInfo,
                        const std::vector<CDialog::UnitItem_t>& arrItems,
                        const WizardStepPictures_t& pictures);
    ~CWizardPropertyPage() override;

    int GetLogicalPage() const { return m_iLogical; }
    CWizardPropertySheet* GetSheet() const;

    // Finish ("Acquire") leads to the process list; the framework's move is refused.
    BOOL OnWizardFinish() override;
    // The sheet's exit question, then the page's log line.
    BOOL OnQueryCancel() override;

    // "[WIZARD] <class><suffix>".
    void Log(const char* pszSuffix) const;
    void MarkDone(bool bDone);
    // WM_WIZARD_PAGE_DONE with the page's logical number, posted to the acquire page.
    void ReportDone() const;

protected:
    BOOL OnInitDialog() override;
    // The sheet is making its page windows: activations do nothing then.
    bool IsSkipping() const;
    void SetItemText(UINT nID, const CString& strText);
    void ShowItem(UINT nID, bool bShow);
    void EnableItem(UINT nID, bool bEnable);
    // The step number along the top: "Step n" (AFM numbering or STM numbering).
    void ShowStep(int iAFMStep, int iSTMStep);
    // The template's progress bar of the id gives way to one in the wizard's look, with its place,
    // id and visibility.
    void UseWizardProgressBar(UINT nID);
    // The button shows the icon resource at iSize x iSize pixels. The page owns the icons it shows
    // (buttons show copies) and destroys each when it replaces it and with itself.
    void ShowPicture(UINT nButton, UINT nPicture, int iSize);

private:
    int m_iLogical;
    std::vector<std::unique_ptr<CProgressCtrlX>> m_arrProgressBars;
    std::map<UINT, HICON> m_mapPictures;
    std::vector<WizardStepPicture_t> m_arrStepPictures;
};

// A picture of a step: a flat button showing an icon, WIZARD_STEP_PICTURE_SIZE pixels a side.
inline constexpr DWORD WIZARD_PICTURE_STYLE = BS_PUSHBUTTON | BS_FLAT;
inline constexpr int WIZARD_STEP_PICTURE_SIZE = 24;
// The height of a text of two lines, and of an explanation of two lines, in dialog units.
inline constexpr int WIZARD_TWO_LINES_HEIGHT = 16;
inline constexpr int WIZARD_SHORT_INFO_HEIGHT = 17;

// The wizard's page height and width in dialog units.
inline constexpr int WIZARD_PAGE_CX = 330;
inline constexpr int WIZARD_PAGE_CY = 200;
