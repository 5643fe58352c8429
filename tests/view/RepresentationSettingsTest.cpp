#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "app/MainFrame.h"
#include "app/RepresentationSettingsPropertySheet.h"
#include "controls/NumericEdit.h"
#include "data/ImageIsoSurface.h"
#include "foundation/IniFile.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "view/DialogLutMain.h"
#include "view/ImageRepresentationSettingsPage.h"
#include "view/ProfileRepresentationSettingsPage.h"
#include "view3d/IsoSurfaceRepresentationSettingsPage.h"

namespace
{
constexpr const char* SECTION = "Representation Settings";

class RepresentationSettingsTest : public GraphDocumentsTest
{
protected:
    CIniFile* Ini() const { return m_pApp->GetIniFile(); }
    // The sheet opened on the page, the action run on it before OK.
    void RunSheet(int iPage, const std::function<void(CRepresentationSettingsPropertySheet&)>& action)
    {
        CRepresentationSettingsPropertySheet sheet("Settings", m_pApp->GetMainFrame(), iPage);
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                action(sheet);
                pDialog->SendMessage(WM_COMMAND, IDOK);
            });
        EXPECT_EQ(sheet.DoModal(), IDOK);
        SetDialogTestHook({});
    }
    void RunSheet(int iPage, const std::function<void(CImageRepresentationSettingsPage&)>& action)
    {
        RunSheet(iPage, [&](CRepresentationSettingsPropertySheet& sheet) { action(*sheet.GetImagePage()); });
    }
    static bool Checked(CImageRepresentationSettingsPage& page, int nID)
    {
        return page.IsDlgButtonChecked(nID) == BST_CHECKED;
    }
    static CString Selected(CImageRepresentationSettingsPage& page)
    {
        auto* pCombo = dynamic_cast<CComboBox*>(page.GetDlgItem(IDC_COMBO_MULTIPLE_FILES_OPENING_ACTION));
        CString text;
        if (pCombo && pCombo->GetCurSel() >= 0)
            pCombo->GetLBText(pCombo->GetCurSel(), text);
        return text;
    }
};
} // namespace

TEST_F(RepresentationSettingsTest, TheImagePageShowsAndWritesTheStoredChoices)
{
    const struct
    {
        const char* stored;
        bool bLinearShown;
        bool bNoneShown;
        const char* written;
    } cases[] = {
        {nullptr, true, false, "Linear"},
        {"linear", false, false, "Linear"},
        {"None", false, true, "None"},
    };
    for (const auto& test : cases)
    {
        Ini()->RemoveKey(SECTION, "Interpolate method");
        if (test.stored)
            Ini()->SetString(SECTION, "Interpolate method", test.stored);
        bool bLinear = false;
        bool bNone = false;
        RunSheet(1,
                 [&](CImageRepresentationSettingsPage& page)
                 {
                     bLinear = Checked(page, IDC_LINEAR_INTERPOLATE);
                     bNone = Checked(page, IDC_NONE_INTERPOLATE);
                 });
        EXPECT_EQ(bLinear, test.bLinearShown) << (test.stored ? test.stored : "(none)");
        EXPECT_EQ(bNone, test.bNoneShown);
        EXPECT_EQ(Ini()->GetString(SECTION, "Interpolate method"), test.written);
    }
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(RepresentationSettingsTest, OldMultipleFileActionsAndUnknownOnes)
{
    Ini()->SetString(SECTION, "Extract multiple file to folder", "Yes");
    CString shown;
    RunSheet(1, [&](CImageRepresentationSettingsPage& page) { shown = Selected(page); });
    EXPECT_EQ(shown, "Extract and load");
    EXPECT_EQ(Ini()->GetString(SECTION, "Extract multiple file to folder"), "Extract and load");

    // An action the list does not know is kept.
    Ini()->SetString(SECTION, "Extract multiple file to folder", "Shred");
    RunSheet(1, [&](CImageRepresentationSettingsPage& page) { shown = Selected(page); });
    EXPECT_EQ(shown, "");
    EXPECT_EQ(Ini()->GetString(SECTION, "Extract multiple file to folder"), "Shred");
}

TEST_F(RepresentationSettingsTest, ThePaletteIsStoredRelativeToThePaletteFolder)
{
    const CString folder = m_pApp->GetLutPath();
    const struct
    {
        CString typed;
        CString stored;
        CString palette;
    } cases[] = {
        {folder + "\\Sub\\Gray.lut", "Sub\\Gray.lut", "Sub\\Gray.lut"},
        {folder + "/Gray.lut", "Gray.lut", folder + "/Gray.lut"},
        {"D:\\Palettes\\Gray.lut", "D:\\Palettes\\Gray.lut", "D:\\Palettes\\Gray.lut"},
    };
    for (const auto& test : cases)
    {
        RunSheet(1, [&](CImageRepresentationSettingsPage& page)
                 { page.SetDlgItemText(IDC_EDIT_DEFAULT_LUT, test.typed); });
        EXPECT_EQ(Ini()->GetString(SECTION, "Default LUT"), test.stored) << test.typed.GetString();
        EXPECT_EQ(m_pApp->GetDefaultPaletteName(), test.palette) << test.typed.GetString();
    }
}

TEST_F(RepresentationSettingsTest, APageNeverShownWritesNothing)
{
    Ini()->RemoveKey(SECTION, "Interpolate method");
    Ini()->SetString(SECTION, "Z Relative", "Never");
    RunSheet(0, [](CImageRepresentationSettingsPage&) {});
    EXPECT_FALSE(Ini()->HasKey(SECTION, "Interpolate method"));
    EXPECT_EQ(Ini()->GetString(SECTION, "Z Relative"), "Never");
    EXPECT_FALSE(CRepresentationSettingsPropertySheet("Settings", nullptr, 0).GetImagePage()->WasConfirmed());
}

TEST_F(RepresentationSettingsTest, TheProfilePageMendsOddValuesAndRestoresTheColours)
{
    Ini()->SetInt(SECTION, "Influence Radius Look For", 5);
    Ini()->SetInt(SECTION, "Profile Measuring Size Cross On Image", 0);
    Ini()->SetBool(SECTION, "Perform Profile Using Influence Radius", true);
    Ini()->SetInt(SECTION, "Active profile color Red component", 1);
    Ini()->SetInt(SECTION, "Default profile color Blue component", 2);
    bool bAverage = false;
    bool bShowEnabled = true;
    CString size;
    RunSheet(2,
             [&](CRepresentationSettingsPropertySheet& sheet)
             {
                 CProfileRepresentationSettingsPage& page = *sheet.GetProfilePage();
                 bAverage = page.IsDlgButtonChecked(IDC_INFLUENCE_RADIUS_LOOK_FOR_AVERAGE) == BST_CHECKED;
                 bShowEnabled =
                     page.GetDlgItem(IDC_INFLUENCE_RADIUS_SHOW_SIGNIFICANT_POINTS)->IsWindowEnabled();
                 page.GetDlgItemText(IDC_EDIT_PRF_MEASURING_SIZE_CROSS_ON_STM, size);
                 EXPECT_EQ(page.GetActiveColor(), RGB(1, 252, 80));
                 page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DEFAULT_COLORS, BN_CLICKED));
             });
    EXPECT_TRUE(bAverage);
    EXPECT_FALSE(bShowEnabled);
    EXPECT_EQ(size, "1");
    EXPECT_EQ(Ini()->GetString(SECTION, "Influence Radius Look For"), "2");
    EXPECT_EQ(Ini()->GetString(SECTION, "Profile Measuring Size Cross On Image"), "1");
    const struct
    {
        const char* key;
        const char* value;
    } colours[] = {
        {"Active profile color Red component", "40"},     {"Active profile color Green component", "252"},
        {"Active profile color Blue component", "80"},    {"Default profile color Red component", "150"},
        {"Default profile color Green component", "190"}, {"Default profile color Blue component", "255"},
    };
    for (const auto& colour : colours)
        EXPECT_EQ(Ini()->GetString(SECTION, colour.key), colour.value) << colour.key;
}

TEST_F(RepresentationSettingsTest, OlderProfileColoursAreReadOnceAndRemoved)
{
    Ini()->SetNumber(SECTION, "Active profile color", static_cast<double>(RGB(10, 20, 30)));
    EXPECT_EQ(CProfileRepresentationSettingsPage::ReadProfileColor("Active profile color", RGB(1, 1, 1)),
              RGB(10, 20, 30));
    EXPECT_FALSE(Ini()->HasKey(SECTION, "Active profile color"));
    Ini()->SetNumber(SECTION, "Default profile color", -1.0);
    EXPECT_EQ(CProfileRepresentationSettingsPage::ReadProfileColor("Default profile color", RGB(1, 2, 3)),
              RGB(1, 2, 3));
}

TEST_F(RepresentationSettingsTest, BrowseChoosesTheDefaultPaletteInThePaletteFileDialog)
{
    const CString chosen = m_pApp->GetLutPath() + "/Chosen.lut";
    std::vector<CString> messages;
    SetMessageBoxTestHook(
        [&messages](const MessageBoxParams_t& params)
        {
            messages.push_back(params.strText);
            return IDOK;
        });
    CString title;
    SetFileDialogTestHook(
        [&](const CFileDialog& dialog)
        {
            title = dialog.m_strTitle;
            return chosen;
        });
    RunSheet(1,
             [&](CImageRepresentationSettingsPage& page)
             {
                 page.SendMessage(WM_COMMAND, IDC_BUTTON_BROWSE_LUT);
                 CString shown;
                 page.GetDlgItemText(IDC_EDIT_DEFAULT_LUT, shown);
                 EXPECT_EQ(shown, chosen);
             });
    SetFileDialogTestHook({});
    SetMessageBoxTestHook({});
    EXPECT_EQ(title, "Palette Files ");
    // No default palette yet: the dialog starts from the grey ramp and says so.
    EXPECT_NE(std::find(messages.begin(), messages.end(), CString(CDialogLutMain::MESSAGE_NO_PALETTE)),
              messages.end());
    // Inside the palette folder the choice is stored by its name.
    EXPECT_EQ(Ini()->GetString("Representation Settings", "Default LUT"), "Chosen.lut");
}

TEST_F(RepresentationSettingsTest, TheIsoSurfacePageHoldsTheInitialIsoValueWithinItsRangeForGridsReadLater)
{
    const CImageIsoSurface before;
    Ini()->SetNumber(SECTION, "Initial IsoValue for IsoSurfaces", 0.25);
    const struct
    {
        double typed;
        double written;
    } cases[] = {{0.03, 0.03}, {7.0, 1.0}, {0.0, 1e-10}};
    for (const auto& test : cases)
    {
        RunSheet(3,
                 [&](CRepresentationSettingsPropertySheet& sheet)
                 {
                     CIsoSurfaceRepresentationSettingsPage* pPage = sheet.GetIsoSurfacePage();
                     ASSERT_NE(pPage->GetSafeHwnd(), nullptr);
                     auto* pEdit = dynamic_cast<CNumericEdit*>(pPage->GetDlgItem(IDC_EDIT_INITIAL_ISOVALUE));
                     ASSERT_NE(pEdit, nullptr);
                     pEdit->SetValue(test.typed);
                 });
        EXPECT_DOUBLE_EQ(Ini()->GetNumber(SECTION, "Initial IsoValue for IsoSurfaces"), test.written)
            << test.typed;
        EXPECT_DOUBLE_EQ(CImageIsoSurface().m_lfIsoValue, test.written) << test.typed;
    }
    // A surface made before keeps its own.
    EXPECT_NE(before.m_lfIsoValue, 1e-10);
}
