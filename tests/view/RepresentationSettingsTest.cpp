#include <gtest/gtest.h>

#include <functional>

#include "app/GraphDocumentsTest.h"
#include "app/MainFrame.h"
#include "app/RepresentationSettingsPropertySheet.h"
#include "foundation/IniFile.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "resources/Resource.h"
#include "view/ImageRepresentationSettingsPage.h"

namespace
{
constexpr const char* SECTION = "Representation Settings";

class RepresentationSettingsTest : public GraphDocumentsTest
{
protected:
    CIniFile* Ini() const { return m_pApp->GetIniFile(); }
    // The sheet opened on the page, the action run on it before OK.
    void RunSheet(int iPage, const std::function<void(CImageRepresentationSettingsPage&)>& action)
    {
        CRepresentationSettingsPropertySheet sheet("Settings", m_pApp->GetMainFrame(), iPage);
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                action(*sheet.GetImagePage());
                pDialog->SendMessage(WM_COMMAND, IDOK);
            });
        EXPECT_EQ(sheet.DoModal(), IDOK);
        SetDialogTestHook({});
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
