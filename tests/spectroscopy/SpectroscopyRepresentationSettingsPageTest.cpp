#include <gtest/gtest.h>

#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "foundation/IniFile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "resources/Resource.h"
#include "spectroscopy/SpectroscopyImagingViewFixture.h"
#include "spectroscopy/SpectroscopyRepresentationSettingsPage.h"
#include "view/CurveView.h"
#include "view/STMDoc.h"

namespace
{
constexpr const char* SECTION = "Representation Settings";
constexpr const char* KEY_SHOW_ALL = "Show all curves in spectroscopy area's process";
constexpr const char* KEY_TOPOGRAPHY = "Use topography information when extracting FZ curves";

class SpectroscopyRepresentationSettingsPageTest : public SpectroscopyImagingViewTest
{
protected:
    // The page in its sheet: the boxes as shown, then ticked as asked and the sheet ended with
    // the button.
    std::pair<bool, bool> RunPage(bool bShowAll, bool bTopography, UINT nEnd)
    {
        CSpectroscopyRepresentationSettingsPage page;
        CPropertySheet sheet("Representation Settings", m_pApp->m_pMainWnd);
        sheet.AddPage(&page);
        std::pair<bool, bool> shown;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                shown = {page.IsDlgButtonChecked(IDC_CHECK_SHOW_ALL_CURVES_IN_AREA) == BST_CHECKED,
                         page.IsDlgButtonChecked(IDC_CHECK_USE_TOPOGRAPHY_IN_FZ) == BST_CHECKED};
                page.CheckDlgButton(IDC_CHECK_SHOW_ALL_CURVES_IN_AREA,
                                    bShowAll ? BST_CHECKED : BST_UNCHECKED);
                page.CheckDlgButton(IDC_CHECK_USE_TOPOGRAPHY_IN_FZ,
                                    bTopography ? BST_CHECKED : BST_UNCHECKED);
                pDialog->SendMessage(WM_COMMAND, nEnd);
            });
        sheet.DoModal();
        SetDialogTestHook({});
        return shown;
    }
};
} // namespace

TEST_F(SpectroscopyRepresentationSettingsPageTest, OKStoresBothBoxesAndCancelLeavesTheKeysAsTheyWere)
{
    CIniFile* pIni = GetIniFile();
    ASSERT_TRUE(pIni);
    pIni->RemoveKey(SECTION, KEY_SHOW_ALL);
    pIni->RemoveKey(SECTION, KEY_TOPOGRAPHY);
    EXPECT_EQ(RunPage(true, false, IDOK), std::make_pair(false, false)) << "missing keys read as unticked";
    EXPECT_TRUE(pIni->GetBool(SECTION, KEY_SHOW_ALL));
    EXPECT_FALSE(pIni->GetBool(SECTION, KEY_TOPOGRAPHY));

    EXPECT_EQ(RunPage(false, true, IDCANCEL), std::make_pair(true, false));
    EXPECT_TRUE(pIni->GetBool(SECTION, KEY_SHOW_ALL)) << "Cancel keeps the key";
    EXPECT_FALSE(pIni->GetBool(SECTION, KEY_TOPOGRAPHY));

    EXPECT_EQ(RunPage(false, true, IDOK), std::make_pair(true, false));
    EXPECT_FALSE(pIni->GetBool(SECTION, KEY_SHOW_ALL));
    EXPECT_TRUE(pIni->GetBool(SECTION, KEY_TOPOGRAPHY));
    pIni->SetBool(SECTION, KEY_TOPOGRAPHY, false);
}

TEST_F(SpectroscopyRepresentationSettingsPageTest,
       TheTopographySettingMovesTheNextForceCurveWithoutReopeningTheMap)
{
    auto pMap = Map(3, 3, 2);
    pMap->SetScanningMode(CImageSpectroscopyImaging::SCANNING_MODE_FORCE_VOLUME);
    CSpectroscopyImagingView* pView = Open(std::move(pMap));
    ASSERT_TRUE(pView);
    auto xAtPixel = [&](int c, int r)
    {
        Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT);
        Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, c, r));
        Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, c, r));
        PumpPendingMessages();
        auto* pCurveView = CWnd::FromHandleAs<CCurveView>(pView->GetCurveWindow());
        auto* pDoc = pCurveView ? dynamic_cast<CSTMDoc*>(pCurveView->GetDocument()) : nullptr;
        auto* pCurve = pDoc ? dynamic_cast<CCurveFZ*>(pDoc->GetGraph()) : nullptr;
        return pCurve ? pCurve->GetX(0, 0) : -999.0;
    };
    CIniFile* pIni = GetIniFile();
    pIni->SetBool(SECTION, KEY_TOPOGRAPHY, false);
    EXPECT_DOUBLE_EQ(xAtPixel(0, 0), -1) << "the ramp alone";
    RunPage(false, true, IDOK);
    // The topography is column + 10 row: pixel (0, 0) lies 22 below its highest point.
    EXPECT_NE(xAtPixel(0, 0), -1);
    RunPage(false, false, IDOK);
    EXPECT_DOUBLE_EQ(xAtPixel(0, 0), -1);
}
