#include <gtest/gtest.h>

#include <string>

#include "LithoFaceTest.h"
#include "controls/NumericEdit.h"
#include "foundation/ParametersFile.h"
#include "litho/LithoColorSettings.h"
#include "litho/LithoGeneralColorSettingsPage.h"
#include "litho/LithographyColorSettingsPropertySheet.h"
#include "litho/instructions/LithoFigureDrawing.h"
#include "litho/instructions/LithoNode.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Dialog.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* SECTION = "Lithography Color Settings";

void SetColor(CParametersFile* pFile, const char* pszName, int r, int g, int b)
{
    const std::string name = pszName;
    pFile->SetInt(SECTION, ("Color red. " + name).c_str(), r);
    pFile->SetInt(SECTION, ("Color green. " + name).c_str(), g);
    pFile->SetInt(SECTION, ("Color blue. " + name).c_str(), b);
}
} // namespace

TEST(LithoColorSettings, StoredColoursNeedAllThreeComponentsAndKeepTheirLowBits)
{
    CParametersFile file;
    // New instructions without their blue key keep the default entirely.
    file.SetInt(SECTION, "Color red. New instructions", 1);
    file.SetInt(SECTION, "Color green. New instructions", 2);
    SetColor(&file, "Selected instructions", 300, 7, 8);
    SetColor(&file, "Tip Position", 0, 255, 256);
    file.SetNumber(SECTION, "Dot Size", 2.9);
    CLithoColorSettings settings(&file);
    EXPECT_EQ(settings.GetNewColor(), CLithoColorSettings::DEFAULT_NEW);
    EXPECT_EQ(settings.GetSelectedColor(), RGB(44, 7, 8));
    EXPECT_EQ(settings.GetTipColor(), RGB(0, 255, 0));
    EXPECT_EQ(settings.GetExecutedColor(), CLithoColorSettings::DEFAULT_EXECUTED);
    EXPECT_EQ(settings.GetDotSize(), 2);
    // A dot size below 1 becomes 1.
    file.SetNumber(SECTION, "Dot Size", 0);
    settings.Load(&file);
    EXPECT_EQ(settings.GetDotSize(), 1);

    // What is saved reads back the same.
    CParametersFile saved;
    settings.SetExecutedColor(RGB(9, 10, 11));
    settings.SetDotSize(6);
    settings.Save(&saved);
    CLithoColorSettings again(&saved);
    EXPECT_EQ(again.GetExecutedColor(), RGB(9, 10, 11));
    EXPECT_EQ(again.GetSelectedColor(), RGB(44, 7, 8));
    EXPECT_EQ(again.GetDotSize(), 6);
}

class LithoColorSettingsTest : public LithoFaceTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        SetColorDialogTestHook({});
        LithoFaceTest::TearDown();
    }
};

TEST_F(LithoColorSettingsTest, TheColourSheetChangesTheDrawingColoursOnOkAndNothingOnCancel)
{
    CLithoColorSettings* pColors = GetLithoColorSettings();
    ASSERT_NE(pColors, nullptr);
    LithoNode_t selected;
    selected.m_iSelected = 1;
    EXPECT_EQ(LithoStateColor(selected), CLithoColorSettings::DEFAULT_SELECTED);
    SetColorDialogTestHook(
        [](CHOOSECOLORA& choice)
        {
            choice.rgbResult = RGB(1, 2, 3);
            return TRUE;
        });
    const auto answer = [](bool bOk)
    {
        return [bOk](CDialog* pDialog)
        {
            auto* pSheet = dynamic_cast<CLithographyColorSettingsPropertySheet*>(pDialog);
            ASSERT_NE(pSheet, nullptr);
            CLithoGeneralColorSettingsPage* pPage = pSheet->GetGeneralPage();
            EXPECT_EQ(pPage->GetCaption(), "General Color Settings");
            pPage->SendMessage(WM_COMMAND, IDC_COLOR_INST_SELECTED);
            EXPECT_EQ(pPage->GetWorkingColor(CLithoGeneralColorSettingsPage::SELECTED), RGB(1, 2, 3));
            pPage->GetDotSizeEdit()->SetValue(5);
            pDialog->SendMessage(WM_COMMAND, bOk ? IDOK : IDCANCEL);
        };
    };
    SetDialogTestHook(answer(false));
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_COLOR_SETTINGS);
    EXPECT_EQ(pColors->GetSelectedColor(), CLithoColorSettings::DEFAULT_SELECTED);
    EXPECT_EQ(LithoDotSize(), 3);
    SetDialogTestHook(answer(true));
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_COLOR_SETTINGS);
    EXPECT_EQ(pColors->GetSelectedColor(), RGB(1, 2, 3));
    EXPECT_EQ(LithoStateColor(selected), RGB(1, 2, 3));
    EXPECT_EQ(LithoDotSize(), 5);
}
