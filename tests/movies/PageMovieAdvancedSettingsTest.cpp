#include <gtest/gtest.h>

#include "acquisition/MovieAcquisitionData.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "movies/PageMovieAdvancedSettings.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "resources/Resource.h"

namespace
{
// The program acquiring on the simulated board and unit, with its movie acquisition data.
class PageMovieAdvancedSettingsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        ASSERT_TRUE(StartProgram("PageMovieAdvancedSettings"));
        CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(pFrame, nullptr);
        ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
        m_pData = GetMovieAcquisitionData();
        ASSERT_NE(m_pData, nullptr);
    }
    void TearDown() override
    {
        FinishAcquisitionQuietly();
        ProgramFolderTest::TearDown();
    }
    // The page in a sheet: its radios as shown, then the other one chosen and the sheet ended.
    std::pair<bool, bool> Run(UINT nEnd)
    {
        CPageMovieAdvancedSettings page;
        CPropertySheet sheet("Acquisition Settings", m_pApp->m_pMainWnd);
        sheet.AddPage(&page);
        std::pair<bool, bool> shown;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                shown = {page.IsDlgButtonChecked(IDC_RADIO_MOVIE_ADVANCED_SETTINGS_NO_ACTION) == BST_CHECKED,
                         page.IsDlgButtonChecked(IDC_RADIO_MOVIE_ADVANCED_SETTINGS_FIND_LOCAL_MAXIMUM) ==
                             BST_CHECKED};
                page.CheckDlgButton(IDC_RADIO_MOVIE_ADVANCED_SETTINGS_NO_ACTION,
                                    shown.first ? BST_UNCHECKED : BST_CHECKED);
                page.CheckDlgButton(IDC_RADIO_MOVIE_ADVANCED_SETTINGS_FIND_LOCAL_MAXIMUM,
                                    shown.first ? BST_CHECKED : BST_UNCHECKED);
                pDialog->SendMessage(WM_COMMAND, nEnd);
            });
        sheet.DoModal();
        SetDialogTestHook({});
        return shown;
    }

    CMovieAcquisitionData* m_pData = nullptr;
};
} // namespace

TEST_F(PageMovieAdvancedSettingsTest, ItShowsTheLocalMaximumOptionAndOKStoresTheOtherChoice)
{
    m_pData->SetFindLocalMaximum(false);
    EXPECT_EQ(Run(IDCANCEL), std::make_pair(true, false));
    EXPECT_FALSE(m_pData->IsFindLocalMaximum());
    EXPECT_EQ(Run(IDOK), std::make_pair(true, false));
    EXPECT_TRUE(m_pData->IsFindLocalMaximum());
    EXPECT_EQ(Run(IDOK), std::make_pair(false, true));
    EXPECT_FALSE(m_pData->IsFindLocalMaximum());
}
