#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/ProgramFolderTest.h"
#include "console/DialogChannelsManager.h"
#include "console/MainDAFrame.h"
#include "console/PropertyPageChannelsManager.h"
#include "console/PropertyPageChannelsManagerInput.h"
#include "console/PropertySheetChannelsManagerInput.h"
#include "console/PropertySheetChannelsManagerOutput.h"
#include "foundation/UnitTexts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CRuntime.h"
#include "resources/Resource.h"

namespace
{
// The program on the simulated board during an acquisition, with an AFM head; the sheets made as
// the channels manager dialog makes them; every box's text kept and answered by m_iAnswer.
class ChannelsManagerSheetsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText);
                return m_iAnswer;
            });
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        ASSERT_TRUE(StartProgram("ChannelsManagerSheets"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        m_pDoc = m_pFrame->GetDADocument();
        ASSERT_NE(m_pDoc, nullptr);
        m_arrBoxes.clear();
    }
    void TearDown() override
    {
        SetDialogTestHook(nullptr);
        m_pSheet.reset();
        FinishAcquisitionQuietly();
        ProgramFolderTest::TearDown();
        SetHeadSettings(nullptr);
    }
    CChannelsManagerInput& Inputs() const { return *m_pDoc->GetChannelsManagerInput(); }
    CChannelsManagerOutput& Outputs() const { return *m_pDoc->GetChannelsManagerOutput(); }

    // The sheet of the kind with its pages, as the dialog's tab gets it (no window).
    template <typename T> T& MakeSheet(int iKind)
    {
        m_pSheet.reset(
            static_cast<CPropertySheetChannelsManager*>(CPropertySheetChannelsManager::Make(iKind)));
        return *static_cast<T*>(m_pSheet.get());
    }
    CPropertySheetChannelsManagerInput& Standard()
    {
        return MakeSheet<CPropertySheetChannelsManagerInput>(CHANNELS_MANAGER_SHEET_STANDARD);
    }
    // The first page whose channel has a physical input of the Standard group besides Topography.
    static CPropertyPageChannelsManagerInput* PlainInputPage(CPropertySheetChannelsManager& sheet)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
        {
            auto* pPage = static_cast<CPropertyPageChannelsManagerInput*>(sheet.GetPage(i));
            if (pPage->GetPrimaryName() != "Topography" && !pPage->IsFactorLocked() &&
                sheet.GetPagesByName(pPage->GetChannelName()).size() == 1)
                return pPage;
        }
        return nullptr;
    }
    // Shows the channels manager dialog modally; the step acts in it and must end it.
    void ShowDialog(const std::function<void(CDialogChannelsManager&)>& step)
    {
        CDialogChannelsManager dialog(m_pFrame);
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                step(dialog);
                if (pDialog->GetSafeHwnd() && pDialog->IsWindowVisible())
                    pDialog->EndDialog(IDABORT);
            });
        dialog.DoModal();
        SetDialogTestHook(nullptr);
    }
    static void Press(CWnd* pWnd, UINT nID) { pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

    CHeadSettings m_head;
    CMainDAFrame* m_pFrame = nullptr;
    CDADoc* m_pDoc = nullptr;
    std::unique_ptr<CPropertySheetChannelsManager> m_pSheet;
    std::vector<CString> m_arrBoxes;
    int m_iAnswer = IDYES;
};
} // namespace

TEST_F(ChannelsManagerSheetsTest, EachSheetHoldsAPagePerUnitOfTheChannelsOfItsGroup)
{
    struct
    {
        int iKind;
        const char* pszGroup;
    } const cases[] = {
        {CHANNELS_MANAGER_SHEET_STANDARD, PRIMARY_GROUP_STANDARD},
        {CHANNELS_MANAGER_SHEET_RETRACE, PRIMARY_GROUP_RETRACE},
        {CHANNELS_MANAGER_SHEET_JUMPING_PLUS, PRIMARY_GROUP_JUMPING_PLUS},
    };
    for (const auto& c : cases)
    {
        auto& sheet = MakeSheet<CPropertySheetChannelsManagerInput>(c.iKind);
        int iUnits = 0;
        for (int i = 0; i < Inputs().GetChannelCount(); ++i)
            if (Inputs().GetInputChannel(i)->GetPrimaryGroup() == c.pszGroup)
                iUnits += Inputs().GetInputChannel(i)->GetUnitCount();
        ASSERT_GT(iUnits, 0) << c.pszGroup;
        ASSERT_EQ(sheet.GetPageCount(), iUnits) << c.pszGroup;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
        {
            const CPropertyPageChannelsManager* pPage = sheet.GetPage(i);
            const CChannel* pChannel = pPage->GetManagerChannel();
            ASSERT_NE(pChannel, nullptr);
            EXPECT_EQ(pPage->GetCaption(),
                      CString(c.pszGroup) + "::" + pChannel->GetName() + " (" + pPage->GetUnitName() + ")");
            // Only the channel's current unit is its default one.
            EXPECT_EQ(pPage->IsDefaultUnit(),
                      pChannel->FindUnit(pPage->GetUnitName()) == pChannel->GetUnitIndex());
        }
        // The other groups' primaries may stay without pages.
        EXPECT_EQ(sheet.Validate(), 0) << c.pszGroup;
    }
    auto& outputs = MakeSheet<CPropertySheetChannelsManagerOutput>(CHANNELS_MANAGER_SHEET_OUTPUT);
    int iOutputUnits = 0;
    for (int i = 0; i < Outputs().GetChannelCount(); ++i)
        iOutputUnits += Outputs().GetChannel(i)->GetUnitCount();
    EXPECT_EQ(outputs.GetPageCount(), iOutputUnits);
    EXPECT_EQ(outputs.Validate(), 0);
}

TEST_F(ChannelsManagerSheetsTest, AChangedUnitCarriesFactorAndOffsetWhenTheUnitsConvert)
{
    struct
    {
        const char* pszFrom;
        const char* pszTo;
        double lfScale;
    } const cases[] = {
        {"nm", UNIT_TEXT_ANGSTROM, 10.0},
        {"V", "mV", 1000.0},
        {"nm", "not a unit", 1.0},
        {"nA", "V", 1.0},
    };
    for (const auto& c : cases)
    {
        auto& sheet = Standard();
        CPropertyPageChannelsManager* pPage = PlainInputPage(sheet);
        ASSERT_NE(pPage, nullptr);
        pPage->GetEditedChannel()->SetUnit(c.pszFrom, 2.5, -0.5, 0);
        pPage->SetModified(false);
        pPage->ChangeUnit(c.pszTo);
        EXPECT_EQ(pPage->GetUnitName(), c.pszTo);
        EXPECT_DOUBLE_EQ(pPage->GetFactor(), 2.5 * c.lfScale) << c.pszFrom << " -> " << c.pszTo;
        EXPECT_DOUBLE_EQ(pPage->GetOffset(), -0.5 * c.lfScale) << c.pszFrom << " -> " << c.pszTo;
        EXPECT_TRUE(pPage->IsModified());
        EXPECT_TRUE(pPage->GetCaption().Find(CString("(") + c.pszTo + ")") > 0);
    }
}

TEST_F(ChannelsManagerSheetsTest, InconsistentPagesAreRefusedWithTheirMessagesAndNothingChanges)
{
    auto& sheet = Standard();
    CPropertyPageChannelsManagerInput* pPlain = PlainInputPage(sheet);
    ASSERT_NE(pPlain, nullptr);
    CPropertyPageChannelsManager* pOther = nullptr;
    for (int i = 0; i < sheet.GetPageCount() && !pOther; ++i)
        if (sheet.GetPage(i)->GetPrimaryName() != pPlain->GetPrimaryName())
            pOther = sheet.GetPage(i);
    ASSERT_NE(pOther, nullptr);
    ASSERT_TRUE(sheet.SetActivePage(pPlain));
    CPropertyPageChannelsManager* pNew = sheet.NewChannel();
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(sheet.Validate(), 0);
    // The name of a channel of another primary.
    pNew->GetEditedChannel()->SetName(pOther->GetChannelName());
    EXPECT_EQ(sheet.Validate(), CPropertySheetChannelsManager::NAME_OF_OTHER_PRIMARY);
    // The same name, primary and unit as another page.
    pNew->GetEditedChannel()->SetName(pPlain->GetChannelName());
    pNew->GetEditedChannel()->SetUnitName(pPlain->GetUnitName(), 0);
    EXPECT_EQ(sheet.Validate(), CPropertySheetChannelsManager::CHANNEL_EXISTS);
    // Refused when saved: the copy keeps what it had, the manager is untouched.
    const int iChannels = Inputs().GetChannelCount();
    m_arrBoxes.clear();
    EXPECT_FALSE(pNew->SaveChanges());
    EXPECT_EQ(Inputs().GetChannelCount(), iChannels);
    EXPECT_EQ(pNew->GetChannelName(), pPlain->GetChannelName());
    for (const int iCode : {CPropertySheetChannelsManager::NAME_OF_OTHER_PRIMARY,
                            CPropertySheetChannelsManager::UNCOVERED_PRIMARY, -4})
        sheet.ShowValidationError(iCode);
    EXPECT_EQ(m_arrBoxes, (std::vector<CString>{"The channel already exists.",
                                                "This name is associated to another primary channel.",
                                                "There is a primary channel without an associated channel"}));

    // Removing the only page of a primary of the sheet's group is refused; the page stays.
    auto& fresh = Standard();
    CPropertyPageChannelsManager* pOnly = PlainInputPage(fresh);
    ASSERT_NE(pOnly, nullptr);
    ASSERT_TRUE(fresh.SetActivePage(pOnly));
    const int iPages = fresh.GetPageCount();
    m_arrBoxes.clear();
    EXPECT_FALSE(fresh.RemoveActivePage());
    EXPECT_EQ(fresh.GetPageCount(), iPages);
    EXPECT_EQ(fresh.GetActivePage(), pOnly);
    EXPECT_EQ(m_arrBoxes, std::vector<CString>{"There is a primary channel without an associated channel"});
}

TEST_F(ChannelsManagerSheetsTest, ANewChannelTakesTheFirstFreeNameAndJoinsTheManagerWhenApplied)
{
    auto& sheet = Standard();
    CPropertyPageChannelsManagerInput* pActive = PlainInputPage(sheet);
    ASSERT_NE(pActive, nullptr);
    ASSERT_TRUE(sheet.SetActivePage(pActive));
    const int iPages = sheet.GetPageCount();
    CString strExpected;
    strExpected.Format("Channel %d", iPages);
    // A page already named so: the smallest free number from 0 is taken.
    const bool bTaken = sheet.FindPageByName(strExpected) >= 0;
    CPropertyPageChannelsManager* pNew = sheet.NewChannel();
    ASSERT_NE(pNew, nullptr);
    if (!bTaken)
    {
        EXPECT_EQ(pNew->GetChannelName(), strExpected);
    }
    EXPECT_EQ(sheet.FindPageByName(pNew->GetChannelName()), iPages);
    EXPECT_EQ(pNew->GetUnitName(), "V");
    EXPECT_DOUBLE_EQ(pNew->GetFactor(), 1.0);
    EXPECT_DOUBLE_EQ(pNew->GetOffset(), 0.0);
    EXPECT_EQ(pNew->GetPrimaryName(), pActive->GetPrimaryName());
    EXPECT_EQ(pNew->GetManagerChannel(), nullptr);
    EXPECT_TRUE(pNew->IsModified());
    EXPECT_EQ(sheet.GetActivePage(), pNew);

    // The page count's name taken: the next one counts from 0.
    CString strTaken;
    strTaken.Format("Channel %d", sheet.GetPageCount());
    pNew->GetEditedChannel()->SetName(strTaken);
    CString strSecond = "Channel 0";
    for (int i = 1; sheet.FindPageByName(strSecond) >= 0; ++i)
        strSecond.Format("Channel %d", i);
    const int iChannels = Inputs().GetChannelCount();
    m_iAnswer = IDYES;
    // Leaving the modified page asks to save it first.
    CPropertyPageChannelsManager* pSecond = sheet.NewChannel();
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->GetChannelName(), strSecond);
    EXPECT_EQ(m_arrBoxes, std::vector<CString>{CPropertyPageChannelsManager::SAVE_QUESTION});
    ASSERT_TRUE(pSecond->SaveChanges());
    EXPECT_EQ(Inputs().GetChannelCount(), iChannels + 2) << m_arrBoxes.size();
    const CChannel* pMade = Inputs().GetChannelByName(strSecond, true);
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pSecond->GetManagerChannel(), pMade);
    EXPECT_EQ(pMade->GetUnitName(0), "V");
    EXPECT_EQ(pMade->GetPrimaryChannelName(), pActive->GetPrimaryName());
}

TEST_F(ChannelsManagerSheetsTest, PagesOfOneNameBecomeTheUnitsOfOneChannelAndARenamedPageSplitsOff)
{
    auto& sheet = Standard();
    CPropertyPageChannelsManagerInput* pPlain = PlainInputPage(sheet);
    ASSERT_NE(pPlain, nullptr);
    CChannel* pChannel = pPlain->GetManagerChannel();
    const CString strName = pChannel->GetName();
    const CString strUnit = pPlain->GetUnitName();
    ASSERT_TRUE(sheet.SetActivePage(pPlain));
    // A second unit page: a new channel given the name, on the same primary.
    CPropertyPageChannelsManager* pSecond = sheet.NewChannel();
    ASSERT_NE(pSecond, nullptr);
    pSecond->GetEditedChannel()->SetName(strName);
    pSecond->GetEditedChannel()->SetUnit("mV", 1000.0, 5.0, 0);
    sheet.SetDefaultUnitPage(pSecond);
    ASSERT_TRUE(pSecond->SaveChanges());
    ASSERT_EQ(pChannel->GetUnitCount(), 2);
    EXPECT_EQ(pChannel->GetUnitName(0), strUnit);
    EXPECT_EQ(pChannel->GetUnitName(1), "mV");
    EXPECT_DOUBLE_EQ(pChannel->GetFactor(1), 1000.0);
    EXPECT_DOUBLE_EQ(pChannel->GetOffset(1), 5.0);
    EXPECT_EQ(pChannel->GetUnitIndex(), 1);
    EXPECT_FALSE(pPlain->IsDefaultUnit());
    EXPECT_EQ(Inputs().GetChannelByName(strName, true), pChannel);

    // The second unit renamed: a channel of its own with that single unit.
    pSecond->GetEditedChannel()->SetName("Split");
    sheet.SetDefaultUnitPage(pPlain);
    ASSERT_TRUE(pSecond->SaveChanges());
    ASSERT_EQ(pChannel->GetUnitCount(), 1);
    EXPECT_EQ(pChannel->GetUnitName(0), strUnit);
    const CChannel* pSplit = Inputs().GetChannelByName("Split", true);
    ASSERT_NE(pSplit, nullptr);
    ASSERT_NE(pSplit, pChannel);
    ASSERT_EQ(pSplit->GetUnitCount(), 1);
    EXPECT_EQ(pSplit->GetUnitName(0), "mV");
    EXPECT_DOUBLE_EQ(pSplit->GetFactor(0), 1000.0);
}

TEST_F(ChannelsManagerSheetsTest, ARemovedChannelLeavesTheListButStaysSoundForWhatStillPointsAtIt)
{
    auto& sheet = Standard();
    CPropertyPageChannelsManagerInput* pPlain = PlainInputPage(sheet);
    ASSERT_NE(pPlain, nullptr);
    auto* pChannel = static_cast<CChannelInput*>(pPlain->GetManagerChannel());
    const CString strName = pChannel->GetName();
    // The feedback loop points at the channel; another page keeps its primary covered.
    GetFeedback()->SetChannel(pChannel);
    ASSERT_TRUE(sheet.SetActivePage(pPlain));
    CPropertyPageChannelsManager* pKeeper = sheet.NewChannel();
    ASSERT_NE(pKeeper, nullptr);
    ASSERT_TRUE(pKeeper->SaveChanges());
    ASSERT_TRUE(sheet.SetActivePage(pPlain));
    const int iChannels = Inputs().GetChannelCount();
    ASSERT_TRUE(sheet.RemoveActivePage());
    EXPECT_EQ(sheet.FindPageByName(strName), -1);
    EXPECT_EQ(Inputs().GetChannelCount(), iChannels);
    ASSERT_NE(sheet.GetActivePage(), nullptr);
    ASSERT_TRUE(sheet.GetActivePage()->SaveChanges());
    EXPECT_EQ(Inputs().GetChannelCount(), iChannels - 1);
    EXPECT_EQ(Inputs().FindChannelIndex(pChannel), -1);
    // What pointed at it reads a channel still alive (the address sanitizer would see a freed one).
    EXPECT_EQ(pChannel->GetName(), strName);
    const CFeedback* pFeedback = GetFeedback();
    EXPECT_FALSE(pFeedback->GetChannelName().IsEmpty());
}

TEST_F(ChannelsManagerSheetsTest, TheLastActiveChannelStaysActiveAndTheFlagIsSharedByTheChannelsPages)
{
    auto& sheet = Standard();
    CPropertyPageChannelsManagerInput* pPlain = PlainInputPage(sheet);
    ASSERT_NE(pPlain, nullptr);
    // Every other input channel is off, in the manager and on the pages.
    for (int i = 0; i < Inputs().GetChannelCount(); ++i)
        if (Inputs().GetInputChannel(i) != pPlain->GetManagerChannel())
            Inputs().GetInputChannel(i)->SetEnabled(false);
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (sheet.GetPage(i) != pPlain)
            static_cast<CPropertyPageChannelsManagerInput*>(sheet.GetPage(i))->SetActive(false);
    pPlain->SetActive(true);
    pPlain->ToggleActive();
    EXPECT_TRUE(pPlain->IsActive());
    EXPECT_EQ(m_arrBoxes, std::vector<CString>{"At least one channel should be activated."});
    EXPECT_TRUE(pPlain->GetActiveLed().IsLit()) << "the lamp of the channel kept active went out";

    // With another channel on, the flag goes, and every unit page of the channel follows.
    static_cast<CPropertyPageChannelsManagerInput*>(sheet.GetPage(0) == pPlain ? sheet.GetPage(1)
                                                                               : sheet.GetPage(0))
        ->SetActive(true);
    ASSERT_TRUE(sheet.SetActivePage(pPlain));
    auto* pSecond = static_cast<CPropertyPageChannelsManagerInput*>(sheet.NewChannel());
    pSecond->GetEditedChannel()->SetName(pPlain->GetChannelName());
    pSecond->GetEditedChannel()->SetUnit("mV", 1000.0, 0.0, 0);
    pSecond->SetActive(true);
    pPlain->ToggleActive();
    sheet.ShareActive(pPlain);
    EXPECT_FALSE(pPlain->IsActive());
    EXPECT_FALSE(pSecond->IsActive());
    EXPECT_FALSE(pPlain->GetActiveLed().IsLit());
    EXPECT_FALSE(pSecond->GetActiveLed().IsLit());
    // Lit again: green while the channel is acquired now, amber while it waits for another mode.
    pPlain->ToggleActive();
    EXPECT_TRUE(pPlain->GetActiveLed().IsLit());
    const CChannelInput* pInput = static_cast<const CChannelInput*>(pPlain->GetEditedChannel());
    EXPECT_EQ(pPlain->GetActiveLed().GetColourState(),
              pInput->IsAcquired() ? CLedButton::STATE_ON : CLedButton::STATE_WAITING);
}

TEST_F(ChannelsManagerSheetsTest, TheDialogsTabsShowTheTreeAndAnEditedPageIsAppliedFromIt)
{
    constexpr double FINE_FACTOR = 1.234567891e-7;
    const CChannel* pEdited = nullptr;
    CString strName;
    CString strUnit;
    ShowDialog(
        [&](CDialogChannelsManager& dialog)
        {
            auto* pSheet = dynamic_cast<CPropertySheetChannelsManagerInput*>(dialog.GetSheet(0));
            ASSERT_NE(pSheet, nullptr);
            ASSERT_NE(pSheet->GetTree().GetSafeHwnd(), nullptr);
            // The group's node holds every page of the tab.
            HTREEITEM hGroup = pSheet->GetTree().GetRootItem();
            ASSERT_NE(hGroup, nullptr);
            EXPECT_EQ(pSheet->GetTree().GetItemText(hGroup), "Standard");
            int iItems = 0;
            // The group shows the folder, each of its pages the channel picture.
            int nImage = -1;
            int nSelected = -1;
            ASSERT_TRUE(pSheet->GetTree().GetItemImage(hGroup, nImage, nSelected));
            EXPECT_EQ(nImage, CPropertySheetChannelsManager::FOLDER_IMAGE);
            for (HTREEITEM h = pSheet->GetTree().GetChildItem(hGroup); h;
                 h = pSheet->GetTree().GetNextSiblingItem(h))
            {
                ++iItems;
                ASSERT_TRUE(pSheet->GetTree().GetItemImage(h, nImage, nSelected));
                EXPECT_EQ(nImage, CPropertySheetChannelsManager::CHANNEL_IMAGE)
                    << pSheet->GetTree().GetItemText(h).GetString();
            }
            EXPECT_EQ(iItems, pSheet->GetPageCount());

            CPropertyPageChannelsManagerInput* pPage = PlainInputPage(*pSheet);
            ASSERT_NE(pPage, nullptr);
            ASSERT_TRUE(pSheet->SetActivePage(pPage));
            ASSERT_NE(pPage->GetSafeHwnd(), nullptr);
            EXPECT_TRUE(pPage->IsWindowVisible());
            pEdited = pPage->GetManagerChannel();
            // A factor finer than the field shows is kept whole by a change of the name.
            pPage->GetEditedChannel()->SetFactor(FINE_FACTOR, 0);
            pPage->UpdateControls();
            strUnit = pPage->GetUnitName();
            strName = pPage->GetChannelName() + " edited";
            pPage->SetDlgItemText(IDC_EDIT_CHANNELS_MANAGER_NAME, strName);
            EXPECT_TRUE(pPage->IsModified());
            CString strTitle;
            dialog.GetWindowText(strTitle);
            EXPECT_EQ(strTitle, "Channels manager*");
            Press(&dialog, IDC_BUTTON_CHANNELS_MANAGER_APPLY);
            EXPECT_FALSE(pPage->IsModified());
            dialog.EndDialog(IDCANCEL);
        });
    ASSERT_NE(pEdited, nullptr);
    EXPECT_EQ(pEdited->GetName(), strName);
    EXPECT_DOUBLE_EQ(pEdited->GetFactor(pEdited->FindUnit(strUnit)), FINE_FACTOR);
}

TEST_F(ChannelsManagerSheetsTest, TheFeedbackChannelCannotBeDeactivatedAndTheDefaultBoxesStayTicked)
{
    ShowDialog(
        [&](CDialogChannelsManager& dialog)
        {
            auto* pSheet = dynamic_cast<CPropertySheetChannelsManagerInput*>(dialog.GetSheet(0));
            ASSERT_NE(pSheet, nullptr);
            CPropertyPageChannelsManagerInput* pPage = PlainInputPage(*pSheet);
            ASSERT_NE(pPage, nullptr);
            ASSERT_TRUE(pSheet->SetActivePage(pPage));
            CFeedback* pFeedback = GetFeedback();
            pFeedback->SetChannel(static_cast<CChannelInput*>(pPage->GetManagerChannel()));
            ASSERT_EQ(pFeedback->GetChannel(), pPage->GetManagerChannel());
            pFeedback->SetFeedback(1, true);
            m_arrBoxes.clear();
            Press(pPage, IDC_CHECK_CHANNELS_MANAGER_ACTIVE);
            EXPECT_EQ(m_arrBoxes, std::vector<CString>{"Feedback channel cannot be deactivated"});
            EXPECT_TRUE(pPage->IsActive());
            EXPECT_FALSE(pPage->IsModified());
            pFeedback->SetFeedback(0, true);

            // A ticked "Default unit" stays ticked and changes nothing.
            ASSERT_TRUE(pPage->IsDefaultUnit());
            Press(pPage, IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_UNIT);
            EXPECT_EQ(pPage->IsDlgButtonChecked(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_UNIT), BST_CHECKED);
            EXPECT_FALSE(pPage->IsModified());

            // "No" to the save question brings the copy back into the controls.
            const CString strName = pPage->GetChannelName();
            pPage->SetDlgItemText(IDC_EDIT_CHANNELS_MANAGER_NAME, "Never kept");
            ASSERT_TRUE(pPage->IsModified());
            m_iAnswer = IDNO;
            EXPECT_TRUE(pPage->AskSaveChanges());
            CString strShown;
            pPage->GetDlgItemText(IDC_EDIT_CHANNELS_MANAGER_NAME, strShown);
            EXPECT_EQ(strShown, strName);
            EXPECT_FALSE(pPage->IsModified());
            EXPECT_EQ(pPage->GetManagerChannel()->GetName(), strName);
            dialog.EndDialog(IDCANCEL);
        });
}

TEST_F(ChannelsManagerSheetsTest, AnOutputPageOnlyShowsAndAnSTMHeadHasOneDefaultFeedbackBox)
{
    m_head.m_strType = HEAD_TYPE_STM;
    ShowDialog(
        [&](CDialogChannelsManager& dialog)
        {
            auto* pInputs = dynamic_cast<CPropertySheetChannelsManagerInput*>(dialog.GetSheet(0));
            ASSERT_NE(pInputs, nullptr);
            CPropertyPageChannelsManager* pInput = pInputs->GetActivePage();
            ASSERT_NE(pInput, nullptr);
            ASSERT_NE(pInput->GetSafeHwnd(), nullptr);
            CString strLabel;
            pInput->GetDlgItemText(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK, strLabel);
            EXPECT_EQ(strLabel, "Default feedback channel");
            EXPECT_FALSE(
                pInput->GetDlgItem(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK_DYNAMIC)->IsWindowVisible());
            EXPECT_FALSE(pInput->GetDlgItem(IDC_STATIC_DEFAULT_FEEDBACK_CHANNEL)->IsWindowVisible());

            dialog.SelectTab(dialog.GetTabCount() - 1);
            auto* pOutputs =
                dynamic_cast<CPropertySheetChannelsManagerOutput*>(dialog.GetSheet(dialog.GetTabCount() - 1));
            ASSERT_NE(pOutputs, nullptr);
            CPropertyPageChannelsManager* pOutput = pOutputs->GetActivePage();
            ASSERT_NE(pOutput, nullptr);
            ASSERT_NE(pOutput->GetSafeHwnd(), nullptr);
            EXPECT_TRUE(pOutput->IsWindowVisible());
            for (const UINT nID :
                 {IDC_BUTTON_CHANNELS_MANAGER_NEW_CHANNEL, IDC_BUTTON_CHANNELS_MANAGER_REMOVE_CHANNEL,
                  IDC_CHECK_CHANNELS_MANAGER_ACTIVE, IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK})
                EXPECT_FALSE(pOutput->GetDlgItem(static_cast<int>(nID))->IsWindowVisible()) << nID;
            for (const UINT nID : {IDC_EDIT_CHANNELS_MANAGER_NAME, IDC_EDIT_CHANNELS_MANAGER_FACTOR,
                                   IDC_EDIT_CHANNELS_MANAGER_OFFSET, IDC_COMBO_CHANNELS_MANAGER_UNIT,
                                   IDC_COMBO_CHANNELS_MANAGER_ASSOCIATED_CHANNEL})
                EXPECT_FALSE(pOutput->GetDlgItem(static_cast<int>(nID))->IsWindowEnabled()) << nID;
            CString strFactorLabel;
            pOutput->GetDlgItemText(IDC_STATIC_CHANNELS_MANAGER_FACTOR, strFactorLabel);
            EXPECT_EQ(strFactorLabel, "Conversion factor (" + pOutput->GetUnitName() + " / Voutput):");
            dialog.EndDialog(IDCANCEL);
        });
}

TEST_F(ChannelsManagerSheetsTest, TheTopographyInNanometresShowsItsCalibratedFactorLocked)
{
    ShowDialog(
        [&](CDialogChannelsManager& dialog)
        {
            auto* pSheet = dynamic_cast<CPropertySheetChannelsManagerInput*>(dialog.GetSheet(0));
            ASSERT_NE(pSheet, nullptr);
            CPropertyPageChannelsManagerInput* pTopography = nullptr;
            for (int i = 0; i < pSheet->GetPageCount() && !pTopography; ++i)
                if (pSheet->GetPage(i)->GetPrimaryName() == "Topography" &&
                    pSheet->GetPage(i)->GetUnitName() == "nm")
                    pTopography = static_cast<CPropertyPageChannelsManagerInput*>(pSheet->GetPage(i));
            ASSERT_NE(pTopography, nullptr);
            ASSERT_TRUE(pSheet->SetActivePage(pTopography));
            EXPECT_TRUE(pTopography->IsFactorLocked());
            EXPECT_FALSE(pTopography->GetDlgItem(IDC_EDIT_CHANNELS_MANAGER_FACTOR)->IsWindowEnabled());
            EXPECT_FALSE(pTopography->GetDlgItem(IDC_EDIT_CHANNELS_MANAGER_OFFSET)->IsWindowEnabled());
            CString strFactor;
            pTopography->GetDlgItemText(IDC_EDIT_CHANNELS_MANAGER_FACTOR, strFactor);
            const double lfCalibrated =
                pTopography->GetManagerChannel()->GetFactor(pTopography->GetManagerChannel()->FindUnit("nm"));
            EXPECT_NEAR(AtofC(strFactor.GetString()), lfCalibrated, 5e-7);
            dialog.EndDialog(IDCANCEL);
        });
}

TEST_F(ChannelsManagerSheetsTest,
       TheDeflectionsNanometresAndNanonewtonsAreLockedWhileTheForceCalibrationIsApplied)
{
    CForceCaliData* pCalibration = GetForceCaliData();
    ASSERT_NE(pCalibration, nullptr);
    pCalibration->m_lfConversionFactor = 25.0;
    // The locked state of each unit page of the deflection, by unit.
    const auto locks = [this]()
    {
        std::vector<std::pair<CString, bool>> arrLocks;
        CPropertySheetChannelsManagerInput& sheet = Standard();
        for (int i = 0; i < sheet.GetPageCount(); ++i)
        {
            auto* pPage = static_cast<CPropertyPageChannelsManagerInput*>(sheet.GetPage(i));
            if (pPage->GetPrimaryName() == "Channel 1")
                arrLocks.emplace_back(pPage->GetUnitName(), pPage->IsFactorLocked());
        }
        return arrLocks;
    };
    // The calibrated units alone, not applied: the user may still edit them.
    pCalibration->UpdateChannelUnits(true);
    const std::vector<std::pair<CString, bool>> arrUnapplied = locks();
    pCalibration->UpdateChannelUnits(false);
    pCalibration->SetCalibrationOn(true, false);
    const std::vector<std::pair<CString, bool>> arrApplied = locks();
    pCalibration->SetCalibrationOn(false, false);
    const std::vector<std::pair<CString, bool>> arrExpectedUnapplied = {
        {"V", false}, {"nm", false}, {"nN", false}};
    const std::vector<std::pair<CString, bool>> arrExpectedApplied = {
        {"V", false}, {"nm", true}, {"nN", true}};
    EXPECT_EQ(arrUnapplied, arrExpectedUnapplied);
    EXPECT_EQ(arrApplied, arrExpectedApplied);
}

TEST_F(ChannelsManagerSheetsTest, AModifiedPageSavedOnChoosingItsGroupShowsTheGroupsNode)
{
    const CChannel* pEdited = nullptr;
    CString strName;
    CString strNodeText;
    ShowDialog(
        [&](CDialogChannelsManager& dialog)
        {
            auto* pSheet = dynamic_cast<CPropertySheetChannelsManagerInput*>(dialog.GetSheet(0));
            ASSERT_NE(pSheet, nullptr);
            CPropertyPageChannelsManagerInput* pPage = PlainInputPage(*pSheet);
            ASSERT_NE(pPage, nullptr);
            ASSERT_TRUE(pSheet->SetActivePage(pPage));
            pEdited = pPage->GetManagerChannel();
            strName = pPage->GetChannelName() + " saved";
            pPage->SetDlgItemText(IDC_EDIT_CHANNELS_MANAGER_NAME, strName);
            ASSERT_TRUE(pPage->IsModified());
            // Yes to saving: the pages are applied and the tree is made anew under the choice.
            m_iAnswer = IDYES;
            m_arrBoxes.clear();
            pSheet->GetTree().SelectItem(pSheet->GetTree().GetRootItem());
            EXPECT_EQ(m_arrBoxes.size(), 1U);
            CWnd* pNode = pSheet->GetDlgItem(IDC_STATIC_CHANNELS_MANAGER_EMPTY_NODE);
            if (pNode)
                pNode->GetWindowText(strNodeText);
            dialog.EndDialog(IDCANCEL);
        });
    ASSERT_NE(pEdited, nullptr);
    EXPECT_EQ(pEdited->GetName(), strName);
    EXPECT_NE(strNodeText.Find("Standard"), -1) << strNodeText.GetString();
}
