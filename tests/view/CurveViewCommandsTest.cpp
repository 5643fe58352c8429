#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "common/RecordingCmdUI.h"
#include "controls/DialogAskForValue.h"
#include "controls/NumericEdit.h"
#include "data/CurveFZ.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProcesses.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "data/DialogCommentsRepresentation.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/IniFile.h"
#include "platform/ui/StandardCommands.h"
#include "resources/Resource.h"
#include "view/CurveAnalysisHooks.h"
#include "view/CurvePreviewDialog.h"
#include "view/CurveWindowTest.h"
#include "view/DialogCurveRedimension.h"
#include "view/DialogDIDVNormSettings.h"
#include "view/DialogDerivateCurve.h"
#include "view/DialogDerivateSettings.h"
#include "view/DragWndCurve.h"

namespace
{
using CurveViewCommandsTest = CurveWindowTest;

void CollectCommands(const std::vector<MenuItemTemplate_t>& items, std::set<UINT>* pIDs)
{
    for (const MenuItemTemplate_t& item : items)
    {
        if (item.nID)
            pIDs->insert(item.nID);
        CollectCommands(item.arrPopup, pIDs);
    }
}

// The item at the path of texts ("/" between the popups), or null.
const MenuItemTemplate_t* FindItem(const std::vector<MenuItemTemplate_t>& items, const CString& strPath)
{
    const int iSlash = strPath.Find('/');
    const CString strName = iSlash < 0 ? strPath : strPath.Left(iSlash);
    for (const MenuItemTemplate_t& item : items)
        if (item.strText == strName)
            return iSlash < 0 ? &item : FindItem(item.arrPopup, strPath.Mid(iSlash + 1));
    return nullptr;
}

// What the command's update handler says: enabled and checked, -1 for nothing.
struct UpdateState_t
{
    int m_iEnabled;
    int m_iChecked;
};
UpdateState_t Update(CCurveView* pView, UINT nID)
{
    CRecordingCmdUI state;
    state.m_nID = nID;
    pView->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    return {state.m_iEnabled, state.m_iChecked};
}

void SetDerivativeSettings(bool bAuto, bool bPercentage, bool bPoints, double lfPercentage, double lfPoints)
{
    using D = CDialogDerivateSettings;
    CIniFile* pIni = GetIniFile();
    pIni->SetBool(D::SECTION, D::KEY_AUTO, bAuto);
    pIni->SetBool(D::SECTION, D::KEY_PERCENTAGE, bPercentage);
    pIni->SetBool(D::SECTION, D::KEY_POINTS, bPoints);
    pIni->SetNumber(D::SECTION, D::KEY_PERCENTAGE_WIDTH, lfPercentage);
    pIni->SetNumber(D::SECTION, D::KEY_POINTS_WIDTH, lfPoints);
}
} // namespace

TEST_F(CurveViewCommandsTest, EachKindsMenuHoldsItsOwnCommands)
{
    // The Display menu of each kind, item by item, names its states as the kind does.
    struct Display_t
    {
        UINT nIDResource;
        std::vector<CString> arrItems;
    };
    const Display_t displays[] = {
        {IDR_CURVE, {"&Derivate", "&Average", "&Info..."}},
        {IDR_CURVE_FZ, {"&dF/dZ", "&Forward", "&Backward", "F&orw + Back ", "&Average", "&Info..."}},
        {IDR_CURVE_IV,
         {"&IV", "&dI/dV", "&Normalized Derivate", "&Logarithm", "&Forward", "&Backward", "F&orw + Back ",
          "&Average", "&Info..."}},
        {IDR_CURVE_IZ,
         {"&IZ", "&Logarithm", "&dI/dZ", "&Forward", "&Backward", "F&orw + Back ", "&Average",
          "&Show Barrier height", "&Info..."}},
        {IDR_CURVE_ZV, {"&ZV", "&dZ/dV", "&Forward", "&Backward", "F&orw + Back ", "&Average", "&Info..."}},
        {IDR_CURVE_PROFILE_ACTIVE, {"&Derivate", "&Info..."}},
        {IDR_CURVE_HISTOGRAM, {"&Info..."}},
    };
    for (const Display_t& test : displays)
    {
        const std::vector<MenuItemTemplate_t> menu = CCurveView::BuildMenu(test.nIDResource);
        const MenuItemTemplate_t* pDisplay = FindItem(menu, "&Display");
        ASSERT_NE(pDisplay, nullptr) << test.nIDResource;
        std::vector<CString> arrItems;
        for (const MenuItemTemplate_t& item : pDisplay->arrPopup)
            arrItems.push_back(item.strText);
        EXPECT_EQ(arrItems, test.arrItems) << test.nIDResource;
    }

    // The processes and settings: where each kind has them, and where it has none.
    struct Item_t
    {
        UINT nIDResource;
        const char* pszPath;
        UINT nID;
    };
    const Item_t present[] = {
        {IDR_CURVE, "&Process/&Average Line", ID_BUTTON_CURVE_AVERAGE},
        {IDR_CURVE, "&Process/FM-AFM &Inversion Procedure...", ID_FM_AFM_INVERSION_PROCEDURE},
        {IDR_CURVE, "&Process/&Multiple FM-AFM Inversion Procedure...",
         ID_FM_AFM_INVERSION_PROCEDURE_MULTIPLE},
        {IDR_CURVE, "&Process/Curve to &Image", ID_PROCESS_CURVE_TO_IMAGE},
        {IDR_CURVE_FZ, "&Process/&Calibrate...", ID_CURVE_CALIBRATE},
        {IDR_CURVE_FZ, "&Process/&Fit force to zero/Z ma&ximum", ID_CURVE_FITZEROMAX},
        {IDR_CURVE_FZ, "&Process/&Fit distance to zero/&Arbitrary offset...",
         ID_CURVE_ARBITRARY_OFFSET_FORCE_DISTANCE},
        {IDR_CURVE_FZ, "&Process/&Force vs tip-sample distance", ID_CURVE_FZ_FORCE_DISTANCE},
        {IDR_CURVE_FZ, "&Process/Extract Line...", ID_PROCESS_CURVE_EXTRACT_LINE},
        {IDR_CURVE_IV, "&Process/&Offset", ID_CURVE_OFFSET},
        {IDR_CURVE_IV, "&Settings/Normalization Se&ttings...\tCtrl+Alt+F10", ID_CURVE_SETTINGSNORMALIZATION},
        {IDR_CURVE_ZV, "&Process/&Offset", ID_CURVE_OFFSET},
        {IDR_CURVE_PROFILE_ACTIVE, "&Process/&FitLine", ID_CURVE_FITLINE},
        {IDR_CURVE_PROFILE_ACTIVE, "&Process/&Wavelet Analysis", ID_BUTTON_PRF_WAVELET},
        {IDR_CURVE_PROFILE_ACTIVE, "&Process/&Zoom", ID_CURVE_ZOOM},
        {IDR_CURVE_HISTOGRAM, "&Process/Change Curve type...", ID_PROCESS_CURVE_TO_CURVE},
        {IDR_CURVE_HISTOGRAM, "&Process/&Fourier Transform...", ID_CURVE_PROFILE_POWER_SPECTRUM},
        {IDR_CURVE_HISTOGRAM, "&Process/Measure &distance", ID_CURVE_MEASURELINE},
        {IDR_CURVE_HISTOGRAM, "&Process/&Measure point", ID_CURVE_MEASUREPOINT},
        {IDR_CURVE_HISTOGRAM, "&Process/Merge Curves", ID_CURVE_MERGE_CURVES},
        {IDR_CURVE_HISTOGRAM, "&Process/Power Spectrum &Density...", ID_CURVE_PROFILE_POWER_SPECTRUM_DENSITY},
        {IDR_CURVE_HISTOGRAM, "&Process/&Recalibrate...", ID_FILTER_RECALIBRATE_CURVE},
        {IDR_CURVE_HISTOGRAM, "&Process/M&ultiple Recalibrate...", ID_FILTER_MULTIPLE_RECALIBRATE_CURVE},
        {IDR_CURVE_HISTOGRAM, "&Process/Redime&nsion", ID_PROCESS_FILTER_REDIMENSION},
        {IDR_CURVE_HISTOGRAM, "&Settings/&Drawing settings...", ID_CURVE_DRAWINGSETTINGS},
        {IDR_CURVE_HISTOGRAM, "&Settings/&Derivate settings...", ID_CURVE_DERIVATESETTINGS},
        {IDR_CURVE_ZV, "&Process/&Reset", ID_CURVE_RESET},
        {IDR_CURVE_ZV, "&Process/R&everse", ID_CURVE_REVERSE},
        {IDR_CURVE_ZV, "&Process/Reverse X Axis", ID_CURVE_REVERSE_X},
        {IDR_CURVE_ZV, "&Process/&Smooth", ID_CURVE_SMOOTH},
    };
    for (const Item_t& test : present)
    {
        const std::vector<MenuItemTemplate_t> menu = CCurveView::BuildMenu(test.nIDResource);
        const MenuItemTemplate_t* pItem = FindItem(menu, test.pszPath);
        ASSERT_NE(pItem, nullptr) << test.nIDResource << " lacks " << test.pszPath;
        EXPECT_EQ(pItem->nID, test.nID) << test.pszPath;
    }
    const Item_t absent[] = {
        {IDR_CURVE_HISTOGRAM, nullptr, ID_CURVE_ZOOM},
        {IDR_CURVE_HISTOGRAM, nullptr, ID_CURVE_RESET},
        {IDR_CURVE_HISTOGRAM, nullptr, ID_CURVE_SMOOTH},
        {IDR_CURVE_HISTOGRAM, nullptr, ID_PROCESS_CURVE_EXTRACT_LINE},
        {IDR_CURVE_PROFILE_ACTIVE, nullptr, ID_PROCESS_CURVE_TO_IMAGE},
        {IDR_CURVE_PROFILE_ACTIVE, nullptr, ID_PROCESS_CURVE_EXTRACT_LINE},
        {IDR_CURVE_FZ, nullptr, ID_FM_AFM_INVERSION_PROCEDURE},
        {IDR_CURVE_FZ, nullptr, ID_CURVE_OFFSET},
        {IDR_CURVE_IV, nullptr, ID_CURVE_FITLINE},
        {IDR_CURVE_IV, nullptr, ID_CURVE_DISPLAY_PHI},
        {IDR_CURVE, nullptr, ID_CURVE_SETTINGSNORMALIZATION},
    };
    for (const Item_t& test : absent)
    {
        std::set<UINT> ids;
        CollectCommands(CCurveView::BuildMenu(test.nIDResource), &ids);
        EXPECT_FALSE(ids.count(test.nID)) << test.nIDResource << " shows " << test.nID;
    }
}

TEST_F(CurveViewCommandsTest, BothDirectionsAtOnceStayDisabledBesideTheDirectionsOfTheCurve)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x; }, 11, "V", "nA", 2);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(Update(pView, ID_CURVE_SHOW_FORWBACK).m_iEnabled, 0);
    EXPECT_EQ(Update(pView, ID_CURVE_SHOW_FORWARD).m_iEnabled, 1);
    EXPECT_EQ(Update(pView, ID_CURVE_SHOW_BACKWARD).m_iEnabled, 1);
    Command(pView, ID_CURVE_SHOW_FORWBACK);
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(CurveViewCommandsTest, MergeCurvesJoinsTheChosenCurvesOfConvertibleUnitsIntoANewWindow)
{
    CCurveView* pAlone = Open<CCurveIV>([](double x) { return x; }, 11, "V", "nA");
    ASSERT_NE(pAlone, nullptr);
    // Alone among the curves of its units, the curve cannot be merged: the selection says why.
    Open([](double x) { return x; }, 11, "nm", "nN");
    const std::vector<CSTMDoc*> arrBefore = CurveDocuments();
    bool bSelection = false;
    SetDialogTestHook([&bSelection](CDialog*) { bSelection = true; });
    Command(pAlone, ID_CURVE_MERGE_CURVES);
    EXPECT_FALSE(bSelection);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CImageSTMSelectDialog::NOT_ENOUGH_IMAGES_TEXT);
    EXPECT_TRUE(NewCurves(arrBefore).empty());

    // A curve in millivolts joins, converted; the curve in nanometres is not offered.
    m_arrBoxes.clear();
    Open<CCurveIV>([](double x) { return 2.0 * x; }, 11, "mV", "nA", 2);
    const std::vector<CSTMDoc*> arrOpen = CurveDocuments();
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            auto* pSelect = dynamic_cast<CImageSTMSelectDialog*>(pDialog);
            ASSERT_NE(pSelect, nullptr);
            pSelect->SendMessage(WM_COMMAND, IDC_BUTTON_STM_SELECT_ALL, 0);
            pSelect->SendMessage(WM_COMMAND, IDOK, 0);
            PumpPendingMessages();
        });
    Command(pAlone, ID_CURVE_MERGE_CURVES);
    const std::vector<CCurve*> arrNew = NewCurves(arrOpen);
    ASSERT_EQ(arrNew.size(), 1u) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
    const CCurve* pMerged = arrNew[0];
    ASSERT_EQ(pMerged->GetNumberOfLines(), 3);
    EXPECT_EQ(pMerged->GetXUnit(), "V");
    EXPECT_DOUBLE_EQ(pMerged->GetX(0, 10), 10.0);
    EXPECT_DOUBLE_EQ(pMerged->GetX(1, 10), 0.01);
    EXPECT_DOUBLE_EQ(pMerged->GetY(2, 10), 21.0);
    // Cancelled, nothing is merged.
    SetDialogTestHook([](CDialog* pDialog) { pDialog->EndDialog(IDCANCEL); });
    const std::vector<CSTMDoc*> arrAfter = CurveDocuments();
    Command(pAlone, ID_CURVE_MERGE_CURVES);
    EXPECT_TRUE(NewCurves(arrAfter).empty());
}

TEST_F(CurveViewCommandsTest, MultipleRecalibrateRecalibratesEachChosenCurveIntoItsOwnWindow)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x; }, 11, "V", "nA");
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(Update(pView, ID_FILTER_MULTIPLE_RECALIBRATE_CURVE).m_iEnabled, 0) << "one curve open";
    Open([](double x) { return 3.0 * x; }, 21, "nm", "nN", 2);
    EXPECT_EQ(Update(pView, ID_FILTER_MULTIPLE_RECALIBRATE_CURVE).m_iEnabled, 1);
    int nSheets = 0;
    SetDialogTestHook(
        [&nSheets](CDialog* pDialog)
        {
            if (auto* pSelect = dynamic_cast<CImageSTMSelectDialog*>(pDialog))
                pSelect->SendMessage(WM_COMMAND, IDC_BUTTON_STM_SELECT_ALL, 0);
            else
                ++nSheets;
            pDialog->SendMessage(WM_COMMAND, IDOK, 0);
        });
    const std::vector<CSTMDoc*> arrBefore = CurveDocuments();
    Command(pView, ID_FILTER_MULTIPLE_RECALIBRATE_CURVE);
    EXPECT_EQ(nSheets, 1) << "the sheet is asked once for all the curves";
    const std::vector<CCurve*> arrNew = NewCurves(arrBefore);
    ASSERT_EQ(arrNew.size(), 2u);
    std::vector<int> arrPoints;
    for (const CCurve* pCurve : arrNew)
        arrPoints.push_back(pCurve->GetNumberOfPoints(0));
    std::sort(arrPoints.begin(), arrPoints.end());
    EXPECT_EQ(arrPoints, (std::vector<int>{11, 21}));
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(CurveViewCommandsTest, DisplayStatesComeFromTheBaseCopyAndAreCheckedWhileShown)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x * x * x + 1.0; }, 41);
    ASSERT_NE(pView, nullptr);
    SetDerivativeSettings(true, false, false, 0, 0);
    const std::vector<double> normal = Values(pView->GetCurve());
    struct Case_t
    {
        UINT nID;
        bool (CCurve::*pIsState)() const;
    };
    const Case_t cases[] = {
        {ID_CURVE_SHOW_DERIVATE, &CCurve::IsDerivateState},
        {ID_CURVE_SHOW_DERIVATE_NORMALIZE, &CCurve::IsDerivateNormalizeState},
        {ID_CURVE_SHOW_LOGARITHM, &CCurve::IsLogarizeState},
    };
    for (const Case_t& test : cases)
    {
        EXPECT_EQ(Update(pView, test.nID).m_iEnabled, 1) << test.nID;
        EXPECT_EQ(Update(pView, test.nID).m_iChecked, 0) << test.nID;
        Command(pView, test.nID);
        ASSERT_TRUE((pView->GetCurve()->*test.pIsState)())
            << test.nID << ": " << m_arrBoxes.size() << " boxes";
        EXPECT_EQ(Update(pView, test.nID).m_iChecked, 1) << test.nID;
        EXPECT_EQ(Update(pView, ID_CURVE_SHOW_NORMAL).m_iChecked, 0);
        EXPECT_TRUE(pView->GetBaseCurve()->IsNormalState()) << "the base copy stays as it was";
        EXPECT_NE(Values(pView->GetCurve()), normal);
        EXPECT_TRUE(pView->GetDocument()->CDocument::IsModified());
        Command(pView, ID_CURVE_SHOW_NORMAL);
        EXPECT_TRUE(pView->GetCurve()->IsNormalState());
        EXPECT_EQ(Values(pView->GetCurve()), normal);
    }
    EXPECT_TRUE(m_arrBoxes.empty());
    // The logarithm of the base, not of the derivative shown.
    CCurve* pLogarithm = pView->GetBaseCurve()->Clone();
    ASSERT_TRUE(pLogarithm->Logarize(false));
    Command(pView, ID_CURVE_SHOW_DERIVATE);
    Command(pView, ID_CURVE_SHOW_LOGARITHM);
    EXPECT_TRUE(pView->GetCurve()->IsLogarizeState());
    EXPECT_EQ(Values(pView->GetCurve()), Values(pLogarithm));
    delete pLogarithm;
}

TEST_F(CurveViewCommandsTest, ProcessesReachTheBaseCopyOnlyInTheNormalState)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x * x + 1.0; }, 21);
    ASSERT_NE(pView, nullptr);
    SetDerivativeSettings(true, false, false, 0, 0);
    const std::vector<double> normal = Values(pView->GetCurve());

    // In a derived state the process changes the curve shown; back to normal it is gone.
    Command(pView, ID_CURVE_SHOW_LOGARITHM);
    const std::vector<double> logarithm = Values(pView->GetCurve());
    Command(pView, ID_CURVE_REVERSE);
    EXPECT_NE(Values(pView->GetCurve()), logarithm);
    EXPECT_TRUE(pView->GetCurve()->IsLogarizeState());
    Command(pView, ID_CURVE_SHOW_NORMAL);
    EXPECT_EQ(Values(pView->GetCurve()), normal);

    // In the normal state it changes the base copy too, and later states include it.
    Command(pView, ID_CURVE_REVERSE);
    const std::vector<double> reversed = Values(pView->GetCurve());
    EXPECT_NE(reversed, normal);
    EXPECT_EQ(Values(pView->GetBaseCurve()), reversed);
    Command(pView, ID_CURVE_SHOW_DERIVATE);
    Command(pView, ID_CURVE_SHOW_NORMAL);
    EXPECT_EQ(Values(pView->GetCurve()), reversed);

    // Reset forgets everything since the window opened, the axis titles included.
    Command(pView, ID_CURVE_SHOW_DERIVATE);
    CDragWndCurve* pY = pView->GetTextWindow(CCurveView::TITLE_Y);
    ASSERT_NE(pY, nullptr);
    EXPECT_NE(pY->GetTextProperties().GetText().GetPlainText(),
              pView->GetResetCurve()->GetYAxisText(true).GetPlainText());
    Command(pView, ID_CURVE_RESET);
    EXPECT_TRUE(pView->GetCurve()->IsNormalState());
    EXPECT_EQ(Values(pView->GetCurve()), normal);
    EXPECT_EQ(Values(pView->GetBaseCurve()), normal);
    EXPECT_EQ(pY->GetTextProperties().GetText().GetPlainText(),
              pView->GetResetCurve()->GetYAxisText(true).GetPlainText());
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(CurveViewCommandsTest, TheDerivativeTogglesOnlyOnACurveOfNoKind)
{
    SetDerivativeSettings(true, false, false, 0, 0);
    CCurveView* pGeneric = Open([](double x) { return x * x; }, 21);
    ASSERT_NE(pGeneric, nullptr);
    Command(pGeneric, ID_CURVE_SHOW_DERIVATE);
    EXPECT_TRUE(pGeneric->GetCurve()->IsDerivateState());
    Command(pGeneric, ID_CURVE_SHOW_DERIVATE);
    EXPECT_TRUE(pGeneric->GetCurve()->IsNormalState()) << "a second derivative command goes back";

    CCurveView* pIV = Open<CCurveIV>([](double x) { return x * x; }, 21);
    ASSERT_NE(pIV, nullptr);
    Command(pIV, ID_CURVE_SHOW_DERIVATE);
    const std::vector<double> derivative = Values(pIV->GetCurve());
    Command(pIV, ID_CURVE_SHOW_DERIVATE);
    EXPECT_TRUE(pIV->GetCurve()->IsDerivateState()) << "a typed curve computes it again from the base";
    EXPECT_EQ(Values(pIV->GetCurve()), derivative);
    // A curve of no kind has no normalised derivative nor logarithm.
    EXPECT_EQ(Update(pGeneric, ID_CURVE_SHOW_DERIVATE_NORMALIZE).m_iEnabled, 0);
    EXPECT_EQ(Update(pGeneric, ID_CURVE_SHOW_LOGARITHM).m_iEnabled, 0);
}

TEST_F(CurveViewCommandsTest, TheIntervalComesFromTheSettingsAndAnIntervalTooWideAsksForOthers)
{
    struct Case_t
    {
        bool bAuto, bPercentage, bPoints;
        double lfPercentage, lfPoints;
        int nPoints;
        int iExpected;
    };
    const Case_t cases[] = {
        {true, true, true, 10, 7, 100, -1},    {false, true, false, 10, 7, 100, 10},
        {false, true, true, 10, 7, 100, 10},   {false, false, true, 10, 7, 100, 7},
        {false, false, false, 10, 7, 100, -1}, {false, true, false, 0.5, 7, 100, -1},
        {false, false, true, 0, 0, 100, -1},   {false, true, false, 10, 7, 55, 5},
    };
    for (const Case_t& test : cases)
    {
        SetDerivativeSettings(test.bAuto, test.bPercentage, test.bPoints, test.lfPercentage, test.lfPoints);
        EXPECT_EQ(CCurveView::GetDerivativeWidth(test.nPoints), test.iExpected)
            << test.bAuto << test.bPercentage << test.bPoints << " " << test.lfPercentage << " "
            << test.lfPoints;
    }

    CCurveView* pView = Open<CCurveIV>([](double x) { return x * x; }, 20);
    ASSERT_NE(pView, nullptr);
    SetDerivativeSettings(false, false, true, 10, 11);
    // Cancel in the settings ends the command: nothing changes.
    int nDialogs = 0;
    SetDialogTestHook(
        [&nDialogs](CDialog* pDialog)
        {
            ++nDialogs;
            EXPECT_NE(dynamic_cast<CDialogDerivateSettings*>(pDialog), nullptr);
            pDialog->EndDialog(IDCANCEL);
        });
    Command(pView, ID_CURVE_SHOW_DERIVATE);
    EXPECT_EQ(nDialogs, 1);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Number of points too big. Please change settings\n");
    EXPECT_TRUE(pView->GetCurve()->IsNormalState());
    EXPECT_FALSE(pView->GetDocument()->CDocument::IsModified());

    // An interval that fits, chosen there, lets the derivative run.
    m_arrBoxes.clear();
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            pDialog->CheckDlgButton(IDC_RADIO_DERIVATE_POINTS, BST_CHECKED);
            pDialog->CheckDlgButton(IDC_RADIO_DERIVATE_AUTO, BST_UNCHECKED);
            pDialog->CheckDlgButton(IDC_RADIO_DERIVATE_PERCENTAGE, BST_UNCHECKED);
            pDialog->SetDlgItemText(IDC_EDIT_DERIVATE_POINTS, "5");
            pDialog->SendMessage(WM_COMMAND, IDOK, 0);
        });
    Command(pView, ID_CURVE_SHOW_DERIVATE);
    EXPECT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_TRUE(pView->GetCurve()->IsDerivateState());
    EXPECT_EQ(CCurveView::GetDerivativeWidth(20), 5);
}

TEST_F(CurveViewCommandsTest, TheDerivativeSettingsStartAtAFourteenthOfThePointsUntilAWidthIsStored)
{
    struct Shown_t
    {
        CString strCaption;
        CString strPoints;
    };
    auto open = [](CCurveView* pView)
    {
        Shown_t shown;
        SetDialogTestHook(
            [&shown](CDialog* pDialog)
            {
                EXPECT_NE(dynamic_cast<CDialogDerivateCurve*>(pDialog), nullptr);
                pDialog->GetWindowText(shown.strCaption);
                pDialog->GetDlgItemText(IDC_EDIT_DERIVATE_POINTS, shown.strPoints);
                pDialog->EndDialog(IDCANCEL);
            });
        Command(pView, ID_CURVE_DERIVATESETTINGS);
        return shown;
    };
    ASSERT_FALSE(
        GetIniFile()->HasKey(CDialogDerivateSettings::SECTION, CDialogDerivateSettings::KEY_POINTS_WIDTH));
    CCurveView* pHundred = Open([](double x) { return x; }, 100);
    ASSERT_NE(pHundred, nullptr);
    const Shown_t shown = open(pHundred);
    EXPECT_EQ(shown.strCaption, "Derivate Settings");
    EXPECT_EQ(shown.strPoints, "7");
    CCurveView* pTen = Open([](double x) { return x; }, 10);
    ASSERT_NE(pTen, nullptr);
    EXPECT_EQ(open(pTen).strPoints, "0") << "fewer than 14 points start at none";
    // A stored width is shown whatever the curve's size.
    SetDerivativeSettings(false, false, true, 10, 11);
    EXPECT_EQ(open(pHundred).strPoints, "11");
    EXPECT_EQ(open(pTen).strPoints, "11");
}

TEST_F(CurveViewCommandsTest, CtrlAltF10AsksOnlyACurrentVoltageCurveForItsNormalisation)
{
    struct Case_t
    {
        bool bIV;
        Qt::KeyboardModifiers modifiers;
        bool bAsked;
    };
    const Case_t cases[] = {
        {true, Qt::ControlModifier | Qt::AltModifier, true},
        {true, Qt::ControlModifier, false},
        {true, Qt::AltModifier, false},
        {false, Qt::ControlModifier | Qt::AltModifier, false},
    };
    for (const Case_t& test : cases)
    {
        CCurveView* pView = test.bIV ? Open<CCurveIV>([](double x) { return x * x * x + x; }, 41)
                                     : Open([](double x) { return x; }, 41);
        ASSERT_NE(pView, nullptr);
        bool bAsked = false;
        SetDialogTestHook(
            [&bAsked](CDialog* pDialog)
            {
                bAsked = dynamic_cast<CDialogDIDVNormSettings*>(pDialog) != nullptr;
                pDialog->EndDialog(IDCANCEL);
            });
        pView->SetFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, test.modifiers);
        QApplication::sendEvent(pView->GetWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F10, test.modifiers);
        QApplication::sendEvent(pView->GetWidget(), &release);
        PumpPendingMessages();
        EXPECT_EQ(bAsked, test.bAsked) << test.bIV << " " << test.modifiers.toInt();
        SetDialogTestHook({});
    }
}

TEST_F(CurveViewCommandsTest, AFailedProcessSaysSoAndKeepsTheCurveShown)
{
    // Too few points for the derivative's fit.
    CCurveView* pView = Open<CCurveIV>([](double x) { return x; }, 2);
    ASSERT_NE(pView, nullptr);
    SetDerivativeSettings(true, false, false, 0, 0);
    const CCurve* pShown = pView->GetCurve();
    Command(pView, ID_CURVE_SHOW_DERIVATE);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Error doing process in curve\n");
    EXPECT_EQ(pView->GetCurve(), pShown);
    EXPECT_TRUE(pView->GetCurve()->IsNormalState());
}

TEST_F(CurveViewCommandsTest, AResamplingThatGivesNothingSaysSoAndOpensNoWindow)
{
    // A single point has no line to resample.
    CCurveView* pView = Open<CCurveIV>([](double x) { return x; }, 1);
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(m_pApp->m_pDocTemplateCurveIV, nullptr);
    const size_t nCurves = m_pApp->m_pDocTemplateCurveIV->GetDocuments().size();
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            pDialog->SetDlgItemText(IDC_NEW_NUM_POINTS, "5");
            pDialog->SendMessage(WM_COMMAND, IDOK, 0);
        });
    Command(pView, ID_PROCESS_FILTER_REDIMENSION);
    SetDialogTestHook({});
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Error doing process in curve\n");
    EXPECT_EQ(m_pApp->m_pDocTemplateCurveIV->GetDocuments().size(), nCurves);
    EXPECT_EQ(pView->GetCurve()->GetNumberOfPoints(0), 1);
}

TEST_F(CurveViewCommandsTest, ARepeatedCommandRunsOnceOnEveryLinkedView)
{
    CCurveView* pFirst = Open<CCurveIV>([](double x) { return std::sin(x); }, 31);
    CCurveView* pSecond = Open<CCurveIV>([](double x) { return std::cos(x); }, 31);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    std::vector<std::vector<double>> expected;
    for (CCurveView* pView : {pFirst, pSecond})
    {
        CCurve* pOnce = pView->GetCurve()->Clone();
        ASSERT_TRUE(pOnce->Smooth());
        expected.push_back(Values(pOnce));
        delete pOnce;
    }
    for (CCurveView* pView : {pFirst, pSecond})
    {
        pView->SetLinked(true);
        pView->AddLinkedView(pFirst);
        pView->AddLinkedView(pSecond);
    }
    Command(pFirst, ID_CURVE_SMOOTH);
    EXPECT_EQ(Values(pFirst->GetCurve()), expected[0]);
    EXPECT_EQ(Values(pSecond->GetCurve()), expected[1]);
}

TEST_F(CurveViewCommandsTest, ProcessCommandsAreEnabledAsTheCurveTakesThem)
{
    CCurveView* pFZ = Open<CCurveFZ>([](double x) { return x; }, 21, "nm", "V");
    CCurveView* pIV = Open<CCurveIV>([](double x) { return x; }, 21);
    ASSERT_NE(pFZ, nullptr);
    ASSERT_NE(pIV, nullptr);
    EXPECT_EQ(Update(pFZ, ID_CURVE_FITZEROMAX).m_iEnabled, 1);
    EXPECT_EQ(Update(pIV, ID_CURVE_FITZEROMAX).m_iEnabled, 0);
    EXPECT_EQ(Update(pIV, ID_CURVE_OFFSET).m_iEnabled, 1);
    EXPECT_EQ(Update(pFZ, ID_CURVE_OFFSET).m_iEnabled, 0);
    EXPECT_EQ(Update(pIV, ID_CURVE_RESET).m_iEnabled, 1);
    // A disabled command does nothing when sent anyway.
    const std::vector<double> before = Values(pIV->GetCurve());
    Command(pIV, ID_CURVE_FITZEROMAX);
    EXPECT_EQ(Values(pIV->GetCurve()), before);
    EXPECT_TRUE(m_arrBoxes.empty());
    // The arbitrary offset asks for its value: Y less 1.5.
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            ASSERT_NE(dynamic_cast<CDialogAskForValue*>(pDialog), nullptr);
            static_cast<CDialogAskForValue*>(pDialog)->GetNumericEdit()->SetValue(1.5);
            pDialog->SendMessage(WM_COMMAND, IDOK, 0);
        });
    const std::vector<double> force = Values(pFZ->GetCurve());
    Command(pFZ, ID_CURVE_ARBITRARY_OFFSET);
    const std::vector<double> shifted = Values(pFZ->GetCurve());
    ASSERT_EQ(shifted.size(), force.size());
    for (size_t i = 0; i < force.size(); ++i)
        EXPECT_NEAR(shifted[i], force[i] - 1.5, 1e-9);
    EXPECT_TRUE(pFZ->GetDocument()->CDocument::IsModified());
    // Offset changes what the curve holds: the document is modified.
    Command(pIV, ID_CURVE_OFFSET);
    EXPECT_TRUE(pIV->GetDocument()->CDocument::IsModified());
}

TEST_F(CurveViewCommandsTest, InfoShowsTheCurveAndItsEditedCommentsReachTheCurveOnLoad)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return 2 * x; }, 11);
    ASSERT_NE(pView, nullptr);
    pView->GetCurve()->SetTitle("measured.iv.cur");
    std::vector<CString> arrShown;
    SetDialogTestHook(
        [&arrShown](CDialog* pDialog)
        {
            // The comments are edited in their own dialog, opened from Info.
            if (auto* pComments = dynamic_cast<CDialogCommentsRepresentation*>(pDialog))
            {
                pComments->SetDlgItemText(IDC_RICHEDIT_COMMENTS, "tip changed\nsecond line");
                pComments->SendMessage(WM_COMMAND, IDOK, 0);
                return;
            }
            ASSERT_NE(dynamic_cast<CCurvePreviewDialog*>(pDialog), nullptr);
            for (int nID :
                 {IDC_CURVE_PREVIEW_LINES, IDC_CURVE_PREVIEW_POINTS, IDC_LABEL_CURVE_PREVIEW_X_MAXIMUM,
                  IDC_CURVE_PREVIEW_X_MAXIMUM, IDC_LABEL_CURVE_PREVIEW_Y_MINIMUM, IDC_CURVE_PREVIEW_Y_MINIMUM,
                  IDC_CURVE_PREVIEW_CURVETYPE})
            {
                CString strText;
                pDialog->GetDlgItemText(nID, strText);
                arrShown.push_back(strText);
            }
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_CURVE_PREVIEW_COMMENTS, 0);
            CString strLine;
            pDialog->GetDlgItemText(IDC_STATIC_COMMENTS, strLine);
            arrShown.push_back(strLine);
            pDialog->SendMessage(WM_COMMAND, IDOK, 0);
        });
    // A double click in the window is the Info command.
    pView->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    PumpPendingMessages();
    const std::vector<CString> expected = {
        "1",          "11", "X-Maximum [V]:", "10", "Y-Minimum [nA]:", "0", pView->GetCurve()->GetFileTitle(),
        "tip changed"};
    EXPECT_EQ(arrShown, expected);
    EXPECT_EQ(pView->GetCurve()->GetComments(), "tip changed\nsecond line");
    EXPECT_EQ(pView->GetBaseCurve()->GetComments(), "tip changed\nsecond line");
    EXPECT_TRUE(pView->GetDocument()->CDocument::IsModified());
    EXPECT_EQ(pView->GetDocument()->GetTitle(), "measured.iv.cur");

    // Cancel keeps the comments.
    pView->GetDocument()->SetModifiedFlag(FALSE);
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            if (auto* pComments = dynamic_cast<CDialogCommentsRepresentation*>(pDialog))
            {
                pComments->SetDlgItemText(IDC_RICHEDIT_COMMENTS, "dropped");
                pComments->SendMessage(WM_COMMAND, IDOK, 0);
                return;
            }
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_CURVE_PREVIEW_COMMENTS, 0);
            pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    Command(pView, ID_CURVE_DISPLAY_INFO);
    EXPECT_EQ(pView->GetCurve()->GetComments(), "tip changed\nsecond line");
    EXPECT_FALSE(pView->GetDocument()->CDocument::IsModified());
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(CurveViewCommandsTest, ImageRedimensionAndRecalibrationOpenTheirResultsInNewWindows)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x; }, 11, "V", "nA", 3);
    ASSERT_NE(pView, nullptr);
    auto count = [](CZoltMultiDocTemplate* pTemplate)
    { return pTemplate ? static_cast<int>(pTemplate->GetDocuments().size()) : -1; };
    // The curves of the curve windows, which the results join.
    auto curves = [this]()
    {
        std::vector<CCurve*> arrCurves;
        for (CZoltMultiDocTemplate* pTemplate : {m_pApp->m_pDocTemplateCurve, m_pApp->m_pDocTemplateCurveIV})
            if (pTemplate)
                for (CDocument* pDoc : pTemplate->GetDocuments())
                    if (auto* pSTMDoc = dynamic_cast<CSTMDoc*>(pDoc))
                        if (auto* pCurve = dynamic_cast<CCurve*>(pSTMDoc->GetGraph()))
                            arrCurves.push_back(pCurve);
        return arrCurves;
    };
    // The one curve that came with the command.
    auto newCurve = [&curves](const std::vector<CCurve*>& arrBefore) -> CCurve*
    {
        CCurve* pFound = nullptr;
        int nNew = 0;
        for (CCurve* pCurve : curves())
            if (std::find(arrBefore.begin(), arrBefore.end(), pCurve) == arrBefore.end())
            {
                pFound = pCurve;
                ++nNew;
            }
        return nNew == 1 ? pFound : nullptr;
    };
    const int nImages = count(m_pApp->m_pDocTemplateSTM);
    Command(pView, ID_PROCESS_CURVE_TO_IMAGE);
    EXPECT_EQ(count(m_pApp->m_pDocTemplateSTM), nImages + 1);

    struct Case_t
    {
        const char* pszTyped;
        int nExpected;
    };
    // The dialog holds the count within 2 and 32767.
    for (const Case_t test : {Case_t{"5", 5}, Case_t{"1", 2}})
    {
        SetDialogTestHook(
            [&test](CDialog* pDialog)
            {
                EXPECT_NE(dynamic_cast<CDialogCurveRedimension*>(pDialog), nullptr);
                CString strCurrent;
                pDialog->GetDlgItemText(IDC_CURRENT_NUM_POINTS, strCurrent);
                EXPECT_EQ(strCurrent, "11");
                pDialog->SetDlgItemText(IDC_NEW_NUM_POINTS, test.pszTyped);
                pDialog->SendMessage(WM_COMMAND, IDOK, 0);
            });
        const std::vector<CCurve*> arrBefore = curves();
        Command(pView, ID_PROCESS_FILTER_REDIMENSION);
        CCurve* pResult = newCurve(arrBefore);
        ASSERT_NE(pResult, nullptr) << test.pszTyped;
        EXPECT_EQ(pResult->GetNumberOfPoints(0), test.nExpected);
        EXPECT_EQ(pResult->GetNumberOfLines(), 3);
    }
    EXPECT_EQ(pView->GetCurve()->GetNumberOfPoints(0), 11) << "the source stays";

    // The sheet accepted as it opens recalibrates onto the curve's own extents.
    SetDialogTestHook([](CDialog* pDialog) { pDialog->SendMessage(WM_COMMAND, IDOK, 0); });
    std::vector<CCurve*> arrBefore = curves();
    Command(pView, ID_FILTER_RECALIBRATE_CURVE);
    CCurve* pRecalibrated = newCurve(arrBefore);
    ASSERT_NE(pRecalibrated, nullptr);
    const std::vector<double> expected = Values(pView->GetCurve());
    const std::vector<double> values = Values(pRecalibrated);
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-9);
    // Cancel opens nothing.
    SetDialogTestHook([](CDialog* pDialog) { pDialog->EndDialog(IDCANCEL); });
    arrBefore = curves();
    Command(pView, ID_PROCESS_FILTER_REDIMENSION);
    Command(pView, ID_FILTER_RECALIBRATE_CURVE);
    EXPECT_EQ(curves().size(), arrBefore.size());
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(CurveViewCommandsTest, TheNormalisationSettingsReachTheCurveAndTheNormalisedDerivativeFollows)
{
    CCurveView* pView = Open<CCurveIV>([](double x) { return x * x * x + x; }, 41);
    ASSERT_NE(pView, nullptr);
    SetDerivativeSettings(true, false, false, 0, 0);
    Command(pView, ID_CURVE_SHOW_DERIVATE_NORMALIZE);
    ASSERT_TRUE(pView->GetCurve()->IsDerivateNormalizeState());
    bool bEnabledWhileOff = true;
    SetDialogTestHook(
        [&bEnabledWhileOff](CDialog* pDialog)
        {
            ASSERT_NE(dynamic_cast<CDialogDIDVNormSettings*>(pDialog), nullptr);
            pDialog->CheckDlgButton(IDC_CHECK_IVBROADENING, BST_UNCHECKED);
            pDialog->SendMessage(WM_COMMAND, IDC_CHECK_IVBROADENING, 0);
            bEnabledWhileOff = pDialog->GetDlgItem(IDC_EDIT_BROADENING_FACTOR)->IsWindowEnabled() != FALSE;
            pDialog->CheckDlgButton(IDC_CHECK_IVBROADENING, BST_CHECKED);
            pDialog->SendMessage(WM_COMMAND, IDC_CHECK_IVBROADENING, 0);
            pDialog->SetDlgItemText(IDC_EDIT_BROADENING_FACTOR, "0.5");
            pDialog->CheckDlgButton(IDC_RADIO_FFTMETHOD, BST_UNCHECKED);
            pDialog->CheckDlgButton(IDC_RADIO_REALSPACEMETHOD, BST_CHECKED);
            pDialog->SendMessage(WM_COMMAND, IDOK, 0);
        });
    Command(pView, ID_CURVE_SETTINGSNORMALIZATION);
    EXPECT_FALSE(bEnabledWhileOff) << "without the broadening its factors are greyed";
    auto* pBase = dynamic_cast<CCurveIV*>(pView->GetBaseCurve());
    ASSERT_NE(pBase, nullptr);
    EXPECT_TRUE(pBase->m_bUseIVBroadening);
    EXPECT_FALSE(pBase->m_bBroadeningByFFT);
    EXPECT_NEAR(pBase->m_lfBroadeningFactor, 0.5, 1e-9);
    EXPECT_TRUE(pView->GetCurve()->IsDerivateNormalizeState());
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
    // Only current-voltage curves have the settings.
    CCurveView* pGeneric = Open([](double x) { return x; }, 11);
    ASSERT_NE(pGeneric, nullptr);
    EXPECT_EQ(Update(pGeneric, ID_CURVE_SETTINGSNORMALIZATION).m_iEnabled, 0);
}

TEST_F(CurveViewCommandsTest, TheAnalysesOfOtherToolsRunThroughTheirRunnersAndCancelWithoutThem)
{
    CCurveView* pView = Open([](double x) { return x; }, 11, "nm", "nm");
    ASSERT_NE(pView, nullptr);
    // The application's own density and wavelet dialogs stand aside.
    SetPowerSpectrumDensityRunner({});
    SetWaveletAnalysisRunner({});
    Command(pView, ID_CURVE_PROFILE_POWER_SPECTRUM_DENSITY);
    EXPECT_TRUE(m_arrBoxes.empty()) << "without a runner nothing shows";
    int nPoints = -1;
    SetPowerSpectrumDensityRunner([&nPoints](CCurve* pCurve) { nPoints = pCurve->GetNumberOfPoints(0); });
    Command(pView, ID_CURVE_PROFILE_POWER_SPECTRUM_DENSITY);
    SetPowerSpectrumDensityRunner({});
    EXPECT_EQ(nPoints, 11);

    CImageSTM image;
    CCurve* pProfile = pView->GetCurve();
    EXPECT_FALSE(RunWaveletAnalysis(&image, pProfile, 1.0, 2, 5, nullptr));
    std::pair<int, int> indices{-1, -1};
    SetWaveletAnalysisRunner(
        [&indices](CImageSTM*, CCurve*, double, int i1, int i2, CWnd*)
        {
            indices = {i1, i2};
            return true;
        });
    EXPECT_TRUE(RunWaveletAnalysis(&image, pProfile, 1.0, -3, 40, nullptr));
    EXPECT_EQ(indices, std::make_pair(0, 10)) << "the indices stay on the profile's points";
    EXPECT_FALSE(RunWaveletAnalysis(&image, nullptr, 1.0, 0, 1, nullptr));
    SetWaveletAnalysisRunner({});
}

TEST_F(CurveViewCommandsTest, EveryCommandOfEachKindLeavesAOnePointOrAFlatCurveShown)
{
    using Factory_t = CCurveView* (CurveViewCommandsTest::*)(const std::function<double(double)>&, int,
                                                             const char*, const char*, int);
    const Factory_t kinds[] = {
        &CurveViewCommandsTest::Open<CCurve>,        &CurveViewCommandsTest::Open<CCurveFZ>,
        &CurveViewCommandsTest::Open<CCurveIV>,      &CurveViewCommandsTest::Open<CCurveIZ>,
        &CurveViewCommandsTest::Open<CCurveZV>,      &CurveViewCommandsTest::Open<CCurveHistogram>,
        &CurveViewCommandsTest::Open<CCurveProfile>,
    };
    struct Shape_t
    {
        const char* pszName;
        int nPoints;
        double (*pF)(double);
    };
    const Shape_t shapes[] = {
        {"one point", 1, [](double) { return 3.0; }},
        {"flat", 11, [](double) { return 3.0; }},
    };
    // Every dialog a command opens is cancelled; message boxes are answered by the fixture.
    SetDialogTestHook([](CDialog* pDialog) { pDialog->EndDialog(IDCANCEL); });
    for (const Factory_t open : kinds)
        for (const Shape_t& shape : shapes)
        {
            CCurveView* pView = (this->*open)(shape.pF, shape.nPoints, "nm", "nm", 1);
            ASSERT_NE(pView, nullptr);
            const UINT nResource = pView->GetToolBarsResource();
            std::set<UINT> ids;
            for (const MenuItemTemplate_t& menu : CCurveView::BuildMenu(nResource))
                if (menu.strText == "&Display" || menu.strText == "&Process" || menu.strText == "&Settings")
                    CollectCommands(menu.arrPopup, &ids);
            ASSERT_FALSE(ids.empty()) << nResource;
            for (const UINT nID : ids)
            {
                if (Update(pView, nID).m_iEnabled != 1)
                    continue;
                Command(pView, nID);
                ASSERT_NE(pView->GetCurve(), nullptr) << nResource << " " << shape.pszName << " " << nID;
                EXPECT_GT(pView->GetCurve()->GetNumberOfPoints(-1), 0)
                    << nResource << " " << shape.pszName << " " << nID;
            }
            Draw(pView);
        }
}
