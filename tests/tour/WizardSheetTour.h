#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "modes/wizard/WizardPropertyPage.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "shell/ZoltToolBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

inline constexpr char WIZARD_CAPTION[] = "Zolt Acquisition Wizard";
inline constexpr DWORD PAGE_WAIT_MS = 20000;

// The wizard tours' fixture: a new user in the acquisition's wizard mode on the simulated board and unit, the
// shipped AFM head active, before the acquisition runs.
class WizardSheetTour : public TourTest
{
protected:
    // pszHeadKeys: more lines of the section "Heads", each "    key: value\n".
    void PrepareWizardFace(const char* pszActiveHead = "1", const char* pszHeadKeys = "")
    {
        {
            std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
            user << "[Acquisition Settings]\n\n    Advanced acquisition as default: No\n"
                    "    Ask for the default acquisition every time?: No\n\n"
                 << "[Heads]\n\n    Active head: " << pszActiveHead << "\n"
                 << pszHeadKeys;
        }
        ASSERT_TRUE(Start());
        for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                    "Advanced/Control Unit Selection/Simulation"})
            ASSERT_TRUE(Menu(pszItem));
        ASSERT_TRUE(Menu("Acquisition/Wizard Mode"));
        ASSERT_NE(GetMainDAFrame(), nullptr);
        ASSERT_TRUE(GetMainDAFrame()->m_bIsWizardDAFrame);
    }
    static CWizardPropertySheet* Sheet(CTourControls& controls)
    {
        return dynamic_cast<CWizardPropertySheet*>(controls.GetWindow());
    }
    // The shown toolbar that holds the button, or null.
    static CZoltToolBar* BarWith(UINT nID)
    {
        for (CToolBar* pBar : ToolBarsWith(nID))
            if (pBar->IsWindowVisible())
                return dynamic_cast<CZoltToolBar*>(pBar);
        return nullptr;
    }
    // The button shows the picture of the bitmap, within the bound (the frame changes it when
    // it handles the request).
    ::testing::AssertionResult Shows(UINT nID, UINT nBitmapID)
    {
        CZoltToolBar* pBar = BarWith(nID);
        if (!pBar)
            return ::testing::AssertionFailure() << "no shown toolbar holds " << nID;
        return WaitFor("the picture " + std::to_string(nBitmapID) + " on " + std::to_string(nID),
                       [pBar, nID, nBitmapID]
                       {
                           UINT nCommand = 0;
                           UINT nStyle = 0;
                           int iImage = -1;
                           pBar->GetButtonInfo(pBar->CommandToIndex(nID), nCommand, nStyle, iImage);
                           return iImage >= 0 && iImage == pBar->GetImageIndex(nBitmapID);
                       });
    }
    // The button's state after its update: TB_ISBUTTONCHECKED or TB_ISBUTTONENABLED.
    static bool ButtonState(UINT nID, UINT nMessage)
    {
        CZoltToolBar* pBar = BarWith(nID);
        if (!pBar)
            return false;
        pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        return pBar->SendMessage(nMessage, nID) != 0;
    }
    static bool IsChecked(UINT nID) { return ButtonState(nID, TB_ISBUTTONCHECKED); }
    static bool IsSaving() { return GetMicro() && GetMicro()->m_bSaveImageToDisk; }
    static int SavingType() { return GetSavingOptions() ? GetSavingOptions()->m_iSavingType.load() : -1; }
    // The continuous saving options, accepted into the folder or cancelled.
    void OnContinuousOptions(const std::filesystem::path& folder, bool bAccept)
    {
        OnDialog("Continuous Saving Options",
                 [&folder, bAccept](CTourControls& dialog)
                 {
                     if (!bAccept)
                     {
                         EXPECT_TRUE(dialog.Press(dialog.FindByText("Cancel")));
                         return;
                     }
                     EXPECT_TRUE(dialog.Type(IDC_EDIT_SAVING_OPTIONS_FOLDER, PathText(folder)));
                     EXPECT_TRUE(dialog.Type(IDC_EDIT_SAVING_OPTIONS_NAME, "Sample"));
                     EXPECT_TRUE(dialog.Press(dialog.FindByText("OK")));
                 });
    }
    // The sheet's active page is the one of the step, within the bound.
    static bool ReachesStep(CWizardPropertySheet* pSheet, int iStep)
    {
        return PumpMessagesUntil(
            [pSheet, iStep]
            {
                const auto* pPage = dynamic_cast<const CWizardPropertyPage*>(pSheet->GetActivePage());
                return pPage && pPage->GetLogicalPage() == iStep;
            },
            PAGE_WAIT_MS);
    }
    // From the welcome page to the head step.
    static ::testing::AssertionResult ReachTheHeadStep(const CTourControls& sheet,
                                                       CWizardPropertySheet* pSheet)
    {
        if (!ReachesStep(pSheet, WIZARD_STEP_INTRO))
            return ::testing::AssertionFailure() << "the welcome step did not come";
        if (::testing::AssertionResult next = sheet.Press(ID_WIZNEXT); !next)
            return next;
        if (!ReachesStep(pSheet, WIZARD_STEP_HEAD))
            return ::testing::AssertionFailure() << "the head step did not come";
        return ::testing::AssertionSuccess();
    }
    // From the welcome page through the head step: the head's picture chosen, the tip and the
    // sample left as they are mounted, and Next.
    static ::testing::AssertionResult PassTheHeadStep(const CTourControls& sheet,
                                                      CWizardPropertySheet* pSheet, UINT nHead)
    {
        if (::testing::AssertionResult reached = ReachTheHeadStep(sheet, pSheet); !reached)
            return reached;
        // Each click only once the one before it was taken.
        ::testing::AssertionResult done = sheet.Press(nHead);
        if (done)
            done = sheet.Check(IDC_IMAGE_TIP, false);
        if (done)
            done = sheet.Check(IDC_IMAGE_SAMPLE, false);
        return done ? sheet.Press(ID_WIZNEXT) : done;
    }
};
