#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/ActiveLever.h"
#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/ModalSteps.h"
#include "common/TemporaryFolder.h"
#include "controls/NumericColorEdit.h"
#include "foundation/IniFile.h"
#include "modes/calibration/DialogLeverSettings.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* TWO_LEVERS = "[AAA]\n"
                                   "    Lever L1: 90\n"
                                   "    Lever force constant: 3\n"
                                   "    Lever shape: Rectangular\n"
                                   "[Active lever]\n"
                                   "    Active lever name: Soft\n"
                                   "    Active 2nd head lever name: AAA\n"
                                   "[Soft]\n"
                                   "    Lever L1: 200\n"
                                   "    Lever L2: 40\n"
                                   "    Lever force constant: 0.2\n"
                                   "    Lever resonance frequency: 13000\n"
                                   "    Tip length: 3\n"
                                   "    Tip radius: 20\n"
                                   "    Lever material: Nitride\n"
                                   "    Lever shape: Tipless V\n"
                                   "    Tip material: Silicon\n"
                                   "    Tip shape: Pyramid\n";

// A lever file of the test's own over shipped defaults with one lever, every box answered and
// kept.
class DialogLeverSettingsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        UseFile(TWO_LEVERS);
        RecordMessageBoxes(&m_arrTexts, &m_iAnswer);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetDialogTestHook({});
        SetLeverIniFile(nullptr);
        GuiTest::TearDown();
    }
    void UseFile(const char* pszUser)
    {
        SetLeverIniFile(nullptr);
        m_pFile.reset();
        const std::string strUser = m_folder.WriteFile("Lever.ini", pszUser);
        const std::string strDefaults =
            m_folder.WriteFile("DefaultLever.ini", "[Active lever]\n"
                                                   "    Active lever name: Shipped\n"
                                                   "[Shipped]\n"
                                                   "    Lever L1: 125\n"
                                                   "    Lever force constant: 40\n");
        m_pFile = std::make_unique<CIniFile>(strUser.c_str(), strDefaults.c_str(), true, "", true, "", false);
        m_pFile->m_bWarningsOff = true;
        m_pFile->m_bSaveOnDestroy = false;
        SetLeverIniFile(m_pFile.get());
    }
    // A fresh reading of what the user file holds on disk.
    std::unique_ptr<CIniFile> Reread() const
    {
        auto pFile = std::make_unique<CIniFile>(m_pFile->GetUserFilePath(), "", true, "", false, "", false);
        pFile->m_bWarningsOff = true;
        pFile->m_bSaveOnDestroy = false;
        return pFile;
    }
    INT_PTR Run(bool bEditable, const std::function<void(CDialogLeverSettings&)>& steps)
    {
        CDialogLeverSettings dialog(bEditable, nullptr);
        return RunModalSteps(dialog, steps);
    }
    static void Press(CDialog& dialog, UINT nID) { dialog.SendMessage(WM_COMMAND, nID, 0); }
    static CListBox& List(CDialog& dialog)
    {
        return *static_cast<CListBox*>(dialog.GetDlgItem(static_cast<int>(IDC_LIST_LEVER)));
    }
    static std::vector<CString> Listed(CDialog& dialog)
    {
        std::vector<CString> arrItems;
        CString strItem;
        for (int i = 0; i < List(dialog).GetCount(); ++i)
        {
            List(dialog).GetText(i, strItem);
            arrItems.push_back(strItem);
        }
        return arrItems;
    }
    static CString Selected(CDialog& dialog)
    {
        CString strItem;
        if (List(dialog).GetCurSel() >= 0)
            List(dialog).GetText(List(dialog).GetCurSel(), strItem);
        return strItem;
    }
    // A click on the lever in the list, or a double click that shows it.
    static void ClickLever(CDialog& dialog, const char* pszName, bool bDouble)
    {
        List(dialog).SetCurSel(List(dialog).FindStringExact(-1, pszName));
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST_LEVER, bDouble ? LBN_DBLCLK : LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(List(dialog).GetSafeHwnd()));
    }
    static CString Text(CDialog& dialog, UINT nID)
    {
        CString strText;
        dialog.GetDlgItem(static_cast<int>(nID))->GetWindowText(strText);
        return strText;
    }
    static void Type(CDialog& dialog, UINT nID, const char* pszText)
    {
        dialog.GetDlgItem(static_cast<int>(nID))->SetWindowText(pszText);
    }
    static double Number(CDialogLeverSettings& dialog, const char* pszKey)
    {
        return dialog.GetNumberEdit(pszKey)->GetValue();
    }
    bool Said(const CString& strText) const
    {
        for (const CString& strSaid : m_arrTexts)
            if (strSaid == strText)
                return true;
        return false;
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pFile;
    std::vector<CString> m_arrTexts;
    int m_iAnswer = IDOK;
};
} // namespace

TEST_F(DialogLeverSettingsTest, OpensOnTheMountedLeverWithItsOwnShapeAndNeverListsTheActiveSection)
{
    Run(true,
        [&](CDialogLeverSettings& dialog)
        {
            CString strCaption;
            dialog.GetWindowText(strCaption);
            EXPECT_EQ(strCaption, "Lever Settings");
            // "AAA" sorts before "Active lever", which is no lever.
            EXPECT_EQ(Listed(dialog), (std::vector<CString>{"AAA", "Soft"}));
            EXPECT_EQ(Selected(dialog), "Soft");
            EXPECT_EQ(Text(dialog, IDC_EDIT_LEVER_NAME), "Soft");
            EXPECT_DOUBLE_EQ(Number(dialog, "Lever L1"), 200.0);
            EXPECT_DOUBLE_EQ(Number(dialog, "Lever force constant"), 0.2);
            EXPECT_DOUBLE_EQ(Number(dialog, "Lever resonance frequency"), 13000.0);
            EXPECT_DOUBLE_EQ(Number(dialog, "Tip radius"), 20.0);
            EXPECT_EQ(Text(dialog, IDC_EDIT_LEVER_MATERIAL), "Nitride");
            EXPECT_EQ(Text(dialog, IDC_EDIT_TIP_SHAPE), "Pyramid");
            // The typed shape joins the three of the list and is chosen.
            auto& shapes = *static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(IDC_COMBO_SHAPE)));
            EXPECT_EQ(shapes.GetCount(), 4);
            CString strShape;
            shapes.GetLBText(shapes.GetCurSel(), strShape);
            EXPECT_EQ(strShape, "Tipless V");

            // A double click shows the other lever; a missing key reads 0.
            ClickLever(dialog, "AAA", true);
            EXPECT_DOUBLE_EQ(Number(dialog, "Lever L1"), 90.0);
            EXPECT_DOUBLE_EQ(Number(dialog, "Lever L2"), 0.0);
            shapes.GetLBText(shapes.GetCurSel(), strShape);
            EXPECT_EQ(strShape, "Rectangular");
        });
}

TEST_F(DialogLeverSettingsTest, SavingUnderAnExistingNameInAnyCaseAsksAndANewNameJoinsTheList)
{
    struct Case_t
    {
        const char* pszName;
        // The lever the save is about, as listed.
        const char* pszLever;
        int iAnswer;
        bool bAsked;
        bool bWritten;
        std::vector<CString> arrListed;
    };
    const Case_t arrCases[] = {
        {"Soft", "Soft", IDCANCEL, true, false, {"AAA", "Soft"}},
        {"Soft", "Soft", IDOK, true, true, {"AAA", "Soft"}},
        // The file keeps one section whatever its name's case: "soft" is the lever "Soft".
        {"soft", "Soft", IDCANCEL, true, false, {"AAA", "Soft"}},
        {"SOFT", "Soft", IDOK, true, true, {"AAA", "Soft"}},
        {"Stiff", "Stiff", IDOK, false, true, {"AAA", "Soft", "Stiff"}},
        {"", "", IDOK, false, false, {"AAA", "Soft"}},
    };
    for (const Case_t& test : arrCases)
    {
        UseFile(TWO_LEVERS);
        m_arrTexts.clear();
        m_iAnswer = test.iAnswer;
        Run(true,
            [&](CDialogLeverSettings& dialog)
            {
                Type(dialog, IDC_EDIT_LEVER_NAME, test.pszName);
                dialog.GetNumberEdit("Lever L1")->SetValue(333.0);
                Type(dialog, IDC_EDIT_TIP_MATERIAL, "Diamond");
                Press(dialog, IDC_BUTTON_SAVE_LEVER);
                EXPECT_EQ(
                    Said(CString(test.pszLever) + ":This name Already exist. Do you want to overwrite it?"),
                    test.bAsked)
                    << test.pszName;
                EXPECT_EQ(Listed(dialog), test.arrListed) << test.pszName;
                if (test.bWritten)
                {
                    EXPECT_EQ(Selected(dialog), CString(test.pszLever));
                }
            });
        const std::unique_ptr<CIniFile> pDisk = Reread();
        if (test.bWritten)
        {
            EXPECT_DOUBLE_EQ(pDisk->GetNumber(test.pszLever, "Lever L1"), 333.0) << test.pszName;
            EXPECT_EQ(pDisk->GetString(test.pszLever, "Tip material"), "Diamond");
            EXPECT_EQ(pDisk->GetString(test.pszLever, "Lever shape"), "Tipless V");
        }
        else
        {
            EXPECT_DOUBLE_EQ(pDisk->GetNumber("Soft", "Lever L1"), 200.0) << test.pszName;
        }
        if (!*test.pszName)
        {
            EXPECT_TRUE(Said("No Valid Name. Please type another"));
        }
    }
}

TEST_F(DialogLeverSettingsTest, DeleteAsksRemovesTheLeverAndShowsTheFirstButNeverTheLastOne)
{
    Run(true,
        [&](CDialogLeverSettings& dialog)
        {
            m_iAnswer = IDCANCEL;
            Press(dialog, IDC_BUTTON_DELETE_LEVER);
            EXPECT_TRUE(Said("Removing: Soft. Are you sure?"));
            EXPECT_EQ(Listed(dialog).size(), 2u);
            m_iAnswer = IDOK;
            Press(dialog, IDC_BUTTON_DELETE_LEVER);
            EXPECT_EQ(Listed(dialog), std::vector<CString>{"AAA"});
            EXPECT_EQ(Selected(dialog), "AAA");
            EXPECT_DOUBLE_EQ(Number(dialog, "Lever L1"), 90.0);
            m_arrTexts.clear();
            Press(dialog, IDC_BUTTON_DELETE_LEVER);
            EXPECT_EQ(m_arrTexts, std::vector<CString>{"There must be at least 1 lever in the list"});
            EXPECT_EQ(Listed(dialog), std::vector<CString>{"AAA"});
        });
    const std::unique_ptr<CIniFile> pDisk = Reread();
    const CStringsArray sections = pDisk->GetSections();
    for (int i = 0; i < sections.GetSize(); ++i)
        EXPECT_NE(sections[i], "Soft");
    // The mounted lever's entry is not the editor's to change.
    EXPECT_EQ(pDisk->GetString("Active lever", "Active lever name"), "Soft");
}

TEST_F(DialogLeverSettingsTest, OkMountsTheChosenLeverCancelDoesNotAndWhileMeasuringItStays)
{
    EXPECT_EQ(Run(true,
                  [&](CDialogLeverSettings& dialog)
                  {
                      ClickLever(dialog, "AAA", false);
                      Press(dialog, IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_EQ(m_pFile->GetString("Active lever", "Active lever name"), "Soft");

    EXPECT_EQ(Run(true,
                  [&](CDialogLeverSettings& dialog)
                  {
                      ClickLever(dialog, "AAA", false);
                      Press(dialog, IDC_ACCEPT);
                  }),
              IDOK);
    EXPECT_EQ(m_arrTexts.back(), "Current lever: AAA");
    EXPECT_EQ(m_pFile->GetString("Active lever", "Active lever name"), "AAA");
    CActiveLever lever;
    lever.Load(0);
    EXPECT_EQ(lever.GetName(), "AAA");
    EXPECT_DOUBLE_EQ(lever.GetForceConstant(), 3.0);

    // While measuring the list can be looked at but nothing changed.
    Run(false,
        [&](CDialogLeverSettings& dialog)
        {
            EXPECT_FALSE(dialog.GetDlgItem(static_cast<int>(IDC_BUTTON_SAVE_LEVER))->IsWindowEnabled());
            EXPECT_FALSE(dialog.GetNumberEdit("Lever L1")->IsWindowEnabled());
            ClickLever(dialog, "Soft", true);
            Press(dialog, IDC_ACCEPT);
        });
    EXPECT_EQ(m_arrTexts.back(), "Cannot change active lever when measuring\nCurrent lever: AAA");
    EXPECT_EQ(m_pFile->GetString("Active lever", "Active lever name"), "AAA");
}

TEST_F(DialogLeverSettingsTest, AFirstStartListsTheShippedLeversAndTheActiveLeverReadsEachHeadsOwn)
{
    UseFile("");
    CopyShippedLevers(*m_pFile);
    Run(true,
        [&](CDialogLeverSettings& dialog)
        {
            EXPECT_EQ(Listed(dialog), std::vector<CString>{"Shipped"});
            EXPECT_EQ(Selected(dialog), "Shipped");
            EXPECT_DOUBLE_EQ(Number(dialog, "Lever force constant"), 40.0);
        });

    UseFile(TWO_LEVERS);
    CActiveLever first;
    first.Load(0);
    EXPECT_EQ(first.GetName(), "Soft");
    EXPECT_DOUBLE_EQ(first.GetL1(), 200.0);
    EXPECT_DOUBLE_EQ(first.GetL2(), 40.0);
    EXPECT_DOUBLE_EQ(first.GetResonanceFrequency(), 13000.0);
    EXPECT_DOUBLE_EQ(first.GetTipLength(), 3.0);
    EXPECT_DOUBLE_EQ(first.GetTipRadius(), 20.0);
    EXPECT_EQ(first.GetLeverShape(), "Tipless V");
    EXPECT_EQ(first.GetLeverMaterial(), "Nitride");
    EXPECT_EQ(first.GetTipMaterial(), "Silicon");
    EXPECT_EQ(first.GetTipShape(), "Pyramid");
    CActiveLever second;
    second.Load(1);
    EXPECT_EQ(second.GetName(), "AAA");
    EXPECT_DOUBLE_EQ(second.GetForceConstant(), 3.0);
}
