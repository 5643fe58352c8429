#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ZoltApp.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Array.h"
#include "platform/win/MailClient.h"

namespace
{
struct Asked_t
{
    CString strText;
    CString strCaption;
    UINT uType;
};

// The program on the simulated hardware, its boxes recorded and answered with m_iAnswer.
class DumpMailOfferTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrAsked.push_back({params.strText, params.strCaption, params.uType});
                return m_iAnswer;
            });
        ASSERT_TRUE(StartProgram("DumpMailOffer"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_arrAsked.clear();
    }
    // The offer of a dump and its marker, as the crash handler posts it; true once answered.
    bool Offer(const std::string& strDump, const std::string& strMarker, bool bThisRun)
    {
        auto* pPaths = new CArray<CString>;
        pPaths->Add(strDump.c_str());
        pPaths->Add(strMarker.c_str());
        const std::size_t nBefore = m_arrAsked.size();
        if (!::PostMessage(m_pFrame->GetSafeHwnd(), WM_OFFER_DUMP_MAIL, reinterpret_cast<WPARAM>(pPaths),
                           bThisRun ? 1 : 0))
        {
            delete pPaths;
            return false;
        }
        return PumpMessagesUntil([&] { return m_arrAsked.size() > nBefore; }, 10000);
    }

    CMainDAFrame* m_pFrame = nullptr;
    std::vector<Asked_t> m_arrAsked;
    int m_iAnswer = IDNO;
};

TEST_F(DumpMailOfferTest, NoDeletesDumpAndMarkerAndTheWizardAsksInItsOwnBox)
{
    const std::string strDump = m_folder.WriteFile("a.dump", "dump");
    const std::string strMarker = m_folder.WriteFile("a.dump0", "");
    ASSERT_TRUE(Offer(strDump, strMarker, false));
    EXPECT_EQ(m_arrAsked.back().strText.Find("A general error happened the last time Zolt was executed.\n"),
              0);
    EXPECT_EQ(m_arrAsked.back().uType & (MB_TYPEMASK | MB_ICONMASK),
              static_cast<UINT>(MB_YESNO | MB_ICONERROR));
    EXPECT_NE(m_arrAsked.back().strCaption, "Acquisition Wizard - Error");
    EXPECT_FALSE(std::filesystem::exists(strDump));
    EXPECT_FALSE(std::filesystem::exists(strMarker));

    // The acquisition face in wizard mode.
    m_pApp->OnAcquisition();
    ASSERT_TRUE(m_pApp->IsAcquisitionMode());
    m_pFrame->m_bIsWizardDAFrame = true;
    SetMailLauncherHook([](const CArray<CString>&) { return TRUE; });
    m_iAnswer = IDYES;
    const std::string strKept = m_folder.WriteFile("b.dump", "dump");
    const std::string strKeptMarker = m_folder.WriteFile("b.dump0", "");
    ASSERT_TRUE(Offer(strKept, strKeptMarker, true));
    SetMailLauncherHook(nullptr);
    m_pFrame->m_bIsWizardDAFrame = false;
    EXPECT_EQ(m_arrAsked.back().strCaption, "Acquisition Wizard - Error");
    EXPECT_NE(m_arrAsked.back().strText.Find("A general error has been detected"), -1);
    EXPECT_TRUE(std::filesystem::exists(strKept));
    EXPECT_FALSE(std::filesystem::exists(strKeptMarker));
}
} // namespace
