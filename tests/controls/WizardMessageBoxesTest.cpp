#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/LogLines.h"
#include "common/ProcessLogTest.h"
#include "common/SourceFolders.h"
#include "common/TemporaryFolder.h"
#include "controls/WizardMessageBoxes.h"
#include "foundation/IniFile.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"

namespace
{
// The boxes are answered by a hook that notes what each was asked to show; the program's
// references come from the shipped settings.
class WizardMessageBoxesTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(m_folder.IsValid());
        const std::string userPath = m_folder.WriteFile("Zolt.ini", "");
        m_pIni = std::make_unique<CIniFile>(userPath.c_str(), "DefaultIni.ini", true, "", true,
                                            (ResourcesDir() + "/Ini").c_str(), false);
        m_pIni->m_bSaveOnDestroy = false;
        SetIniFile(m_pIni.get());
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_asked.push_back(params);
                return m_iAnswer;
            });
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetIniFile(nullptr);
        ProcessLogTest::TearDown();
    }
    static CString LastLogText()
    {
        const CArray<CString> lines = LogLines();
        if (lines.GetSize() == 0)
            return "<empty log>";
        const CString& line = lines[lines.GetSize() - 1];
        const int start = line.Find(")]&nbsp;") + 8;
        return line.Mid(start, line.Find("</li>") - start);
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    std::vector<MessageBoxParams_t> m_asked;
    int m_iAnswer = IDOK;
};
} // namespace

TEST_F(WizardMessageBoxesTest, AWizardBoxShowsItsIconAndTheDefaultButtonsAndLogsItsPlainText)
{
    EXPECT_EQ(ShowWizardMessageBox("Check the tip.<br>", "", MB_OK, MB_ICONWARNING, 0, 1, nullptr), IDOK);
    ASSERT_EQ(m_asked.size(), 1u);
    const MessageBoxParams_t& box = m_asked[0];
    EXPECT_EQ(box.strText, "<center><h2><font color=black>Acquisition Wizard</font></h2></center><br><hr><br>"
                           "<font size ='5'>Check the tip.<br></font><br>");
    // No caption and no icon are added by the program.
    EXPECT_EQ(box.strCaption, "");
    EXPECT_EQ(box.uType, MB_OK | MB_ICONWARNING | MB_NORESOURCE);
    EXPECT_TRUE(box.buttonTexts.empty());
    EXPECT_EQ(box.iBackgroundEffect, 2);
    EXPECT_EQ(box.arrBackgroundColors[0], RGB(255, 214, 72));
    EXPECT_EQ(box.arrBackgroundColors[1], RGB(255, 214, 72));
    EXPECT_EQ(box.arrBackgroundColors[2], RGB(255, 128, 0));
    EXPECT_EQ(box.iTimeoutSeconds, 0);
    EXPECT_EQ(LastLogText(), "[WM_MESSAGE_BOX] Check the tip. -> OK");
}

TEST_F(WizardMessageBoxesTest, TheButtonSetsNameYesAndNoAndOnlyOneIconIsTaken)
{
    const struct
    {
        int iSet;
        UINT icon;
        int iAnswer;
        UINT type;
        const char* pszYes;
        const char* pszNo;
    } cases[] = {
        {2, MB_ICONQUESTION, IDYES, MB_YESNO | MB_ICONQUESTION, "Exit Wizard", "Continue"},
        {3, MB_ICONERROR, IDNO, MB_YESNO | MB_ICONERROR, "Start Wizard", "Cancel"},
        // An invalid combination of icons adds none.
        {3, MB_ICONWARNING | MB_ICONINFORMATION, IDNO, MB_YESNO, "Start Wizard", "Cancel"},
        {3, MB_USERICON, IDYES, MB_YESNO | MB_USERICON, "Start Wizard", "Cancel"},
    };
    for (const auto& testCase : cases)
    {
        m_asked.clear();
        m_iAnswer = testCase.iAnswer;
        EXPECT_EQ(
            ShowWizardMessageBox("Go on?", "Wizard", MB_YESNO, testCase.icon, 7, testCase.iSet, nullptr),
            testCase.iAnswer);
        ASSERT_EQ(m_asked.size(), 1u);
        EXPECT_EQ(m_asked[0].uType, testCase.type) << testCase.icon;
        EXPECT_EQ(m_asked[0].strCaption, "Wizard");
        ASSERT_EQ(m_asked[0].buttonTexts.size(), 2u);
        EXPECT_EQ(m_asked[0].buttonTexts.at(IDYES), testCase.pszYes);
        EXPECT_EQ(m_asked[0].buttonTexts.at(IDNO), testCase.pszNo);
    }
    // "Do not show again" is offered under the wizard's own store name.
    bool bDontShow = false;
    ShowWizardMessageBox("Again?", "", MB_OK, 0, 0, 1, &bDontShow);
    EXPECT_EQ(m_asked.back().strCheckBoxName, "Zolt Acquisition Wizard");
}

TEST_F(WizardMessageBoxesTest, TheSimulationAdviceLinksTheAddressesAndSaysAcquisitionGoesOnSimulated)
{
    ShowSimulationModeAdvice();
    ASSERT_EQ(m_asked.size(), 1u);
    const MessageBoxParams_t& box = m_asked[0];
    EXPECT_EQ(box.strCaption, "Zolt");
    EXPECT_EQ(box.uType & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_OK));
    EXPECT_EQ(box.iBackgroundEffect, 2);
    const CString& strPage = box.strText;
    EXPECT_EQ(strPage.Find("<center><h2><font color=black>Zolt Advice</font></h2></center><br><hr><br><br>"
                           "<icon idres=116 width=708 height=440></br></br><font size ='5'>"),
              0);
    const CString strLinks = "<a href=\"mailto:contact@example.org\">contact@example.org</a>" +
                             CString(' ', 86) +
                             "<a href=\"https://example.org/zolt\">example.org/zolt</a></font></br>";
    EXPECT_NE(strPage.Find(strLinks), -1) << strPage.GetString();
    const CString strEnd =
        "<center><font size ='6'>Acquisition will continue in Simulation Mode.</font></center>";
    EXPECT_EQ(strPage.Right(strEnd.GetLength()), strEnd);
    // The whole page is logged.
    EXPECT_NE(LastLogText().Find("Simulation Mode."), -1);
}
