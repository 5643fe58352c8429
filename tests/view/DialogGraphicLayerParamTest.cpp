#include <gtest/gtest.h>

#include <vector>

#include <cstring>

#include "data/GraphicLayerParam.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FontDialog.h"
#include "resources/Resource.h"
#include "view/DialogGraphicLayerParam.h"
#include "view/ImageDialogsTest.h"

namespace
{
class DialogGraphicLayerParamTest : public ImageDialogsTest
{
protected:
    static CGraphicLayerParam* ParameterLayer(CSTMView* pView)
    {
        for (int i = pView->GetLayerCount() - 1; i >= 0; --i)
            if (auto* pLayer = dynamic_cast<CGraphicLayerParam*>(pView->GetLayer(i)))
                return pLayer;
        return nullptr;
    }
    static void Type(CDialog* pDialog, int nID, const char* pszText)
    {
        pDialog->SetDlgItemText(nID, pszText);
        CWnd* pEdit = pDialog->GetDlgItem(nID);
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, EN_CHANGE),
                             reinterpret_cast<LPARAM>(pEdit ? pEdit->m_hWnd : nullptr));
    }
};
} // namespace

TEST_F(DialogGraphicLayerParamTest, ANewFixedTextShowsAtOnceAndStaysWithOK)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    const int layers = pView->GetLayerCount();
    CString strCaption;
    ASSERT_TRUE(Command(pView, ID_ADD_PARAM_LAYER,
                        [&](CDialog* pDialog)
                        {
                            pDialog->GetWindowText(strCaption);
                            // The live layer is in the window while the dialog is open.
                            EXPECT_EQ(pView->GetLayerCount(), layers + 1);
                            Type(pDialog, IDC_EDIT_PARAM_FIXED_TEXT, "Hello");
                            ASSERT_NE(ParameterLayer(pView), nullptr);
                            EXPECT_EQ(ParameterLayer(pView)->GetFixedText(), "Hello");
                            // Texts of the layer's file format are refused.
                            Type(pDialog, IDC_EDIT_PARAM_FIXED_TEXT, "a;b");
                            Click(pDialog, IDOK);
                            EXPECT_TRUE(pDialog->IsWindowVisible());
                            Type(pDialog, IDC_EDIT_PARAM_FIXED_TEXT, "Tip 4");
                            Type(pDialog, IDC_EDIT_PARAM_LAYER_NAME, "tip");
                            Click(pDialog, IDOK);
                        }));
    EXPECT_EQ(strCaption, CDialogGraphicLayerParam::CAPTION_NEW);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogGraphicLayerParam::MESSAGE_FIXED_TEXT);
    ASSERT_EQ(pView->GetLayerCount(), layers + 1);
    CGraphicLayerParam* pLayer = ParameterLayer(pView);
    ASSERT_NE(pLayer, nullptr);
    EXPECT_EQ(pLayer->GetFixedText(), "Tip 4");
    EXPECT_EQ(pLayer->GetName(), "Parameter: tip");
    EXPECT_TRUE(pLayer->IsActive());
}

TEST_F(DialogGraphicLayerParamTest, CancelOfANewLayerTakesOutExactlyThatLayer)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_ADD_PARAM_LAYER, [](CDialog* pDialog) { Click(pDialog, IDOK); }));
    CGraphicLayerParam* pFirst = ParameterLayer(pView);
    ASSERT_NE(pFirst, nullptr);
    const int layers = pView->GetLayerCount();
    ASSERT_TRUE(Command(pView, ID_ADD_PARAM_LAYER, [](CDialog* pDialog) { Click(pDialog, IDCANCEL); }));
    EXPECT_EQ(pView->GetLayerCount(), layers);
    EXPECT_EQ(ParameterLayer(pView), pFirst);
}

TEST_F(DialogGraphicLayerParamTest, AHeaderKeyIsShownAndCancelOfAnEditPutsTheLayerBack)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    for (const char* pszKey : {"Bias", "Zeta", "Amplitude"})
        pView->GetImage()->GetHeader()->SetString("Acquisition", pszKey, "1.5 V");
    ASSERT_TRUE(Command(pView, ID_ADD_PARAM_LAYER,
                        [&](CDialog* pDialog)
                        {
                            CComboBox* pSections = Combo(pDialog, IDC_COMBO_PARAM_TITLE);
                            ASSERT_NE(pSections, nullptr);
                            // Sections and keys are listed in alphabetical order.
                            const auto texts = [](CComboBox* pCombo)
                            {
                                std::vector<CString> arrTexts;
                                for (int i = 0; i < pCombo->GetCount(); ++i)
                                {
                                    CString strText;
                                    pCombo->GetLBText(i, strText);
                                    arrTexts.push_back(strText);
                                }
                                return arrTexts;
                            };
                            const std::vector<CString> sections = texts(pSections);
                            ASSERT_GE(sections.size(), 2u);
                            for (size_t i = 1; i < sections.size(); ++i)
                                EXPECT_LE(sections[i - 1].CompareNoCase(sections[i]), 0)
                                    << sections[i].GetString();
                            ASSERT_GE(pSections->SelectString(-1, "Acquisition"), 0);
                            Choose(pDialog, IDC_COMBO_PARAM_TITLE, pSections->GetCurSel());
                            CComboBox* pKeys = Combo(pDialog, IDC_COMBO_PARAM_LABEL);
                            ASSERT_NE(pKeys, nullptr);
                            EXPECT_EQ(texts(pKeys), (std::vector<CString>{"Amplitude", "Bias", "Zeta"}));
                            ASSERT_GE(pKeys->SelectString(-1, "Bias"), 0);
                            Choose(pDialog, IDC_COMBO_PARAM_LABEL, pKeys->GetCurSel());
                            EXPECT_EQ(ItemText(pDialog, IDC_COMBO_PARAM_LABEL), "Bias");
                            EXPECT_TRUE(pDialog->IsDlgButtonChecked(IDC_RADIO_PARAM_HEADER));
                            Click(pDialog, IDOK);
                        }));
    CGraphicLayerParam* pLayer = ParameterLayer(pView);
    ASSERT_NE(pLayer, nullptr);
    EXPECT_EQ(pLayer->GetSource(), 1);
    EXPECT_EQ(pLayer->GetSection(), "Acquisition");
    EXPECT_EQ(pLayer->GetKey(), "Bias");

    // "Edit Layer" of the layers dialog opens the editor; its Cancel keeps the values.
    bool bCame = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            bCame = dynamic_cast<CDialogGraphicLayerParam*>(pDialog) != nullptr;
            Click(pDialog, IDC_RADIO_PARAM_FIXED);
            EXPECT_EQ(pLayer->GetSource(), 0);
            Click(pDialog, IDCANCEL);
        });
    EXPECT_TRUE(CDialogGraphicLayerParam::EditLayer(pLayer, pView, pView->GetImage()));
    SetDialogTestHook({});
    EXPECT_TRUE(bCame);
    EXPECT_EQ(pLayer->GetSource(), 1);
    EXPECT_EQ(pLayer->GetKey(), "Bias");
}

TEST_F(DialogGraphicLayerParamTest, TheMultipleCommandPutsACopyOverEveryChosenImage)
{
    CSTMView* pOther = OpenRamp();
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pOther, nullptr);
    ASSERT_NE(pView, nullptr);
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            if (dynamic_cast<CImageSTMSelectDialog*>(pDialog))
            {
                Click(pDialog, IDC_T2);
                Click(pDialog, IDOK);
                return;
            }
            Type(pDialog, IDC_EDIT_PARAM_FIXED_TEXT, "both");
            Click(pDialog, IDOK);
        });
    pView->SendMessage(WM_COMMAND, ID_ADD_PARAM_LAYER_MULTIPLE);
    SetDialogTestHook({});
    PumpPendingMessages();
    for (CSTMView* pWindow : {pView, pOther})
    {
        CGraphicLayerParam* pLayer = ParameterLayer(pWindow);
        ASSERT_NE(pLayer, nullptr);
        EXPECT_EQ(pLayer->GetFixedText(), "both");
        EXPECT_EQ(pLayer->GetImage(), pWindow->GetImage());
    }
    EXPECT_NE(ParameterLayer(pView), ParameterLayer(pOther));
}

TEST_F(DialogGraphicLayerParamTest, FontColourAndAngleComeFromTheDialogAndCancelOfAnEditPutsThemBack)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    CRect rcClient;
    pView->GetClientRect(&rcClient);
    ASSERT_GT(rcClient.Width(), 0);
    LONG lStartHeight = 0;
    SetFontDialogTestHook(
        [&](LOGFONT& font, COLORREF& color)
        {
            lStartHeight = font.lfHeight;
            font.lfHeight = -30;
            std::strcpy(font.lfFaceName, "Arial");
            color = RGB(200, 0, 0);
            return TRUE;
        });
    SetColorDialogTestHook(
        [](CHOOSECOLORA& choice)
        {
            choice.rgbResult = RGB(0, 0, 90);
            return TRUE;
        });
    bool bSwatchOnWhileTransparent = true;
    ASSERT_TRUE(Command(pView, ID_ADD_PARAM_LAYER,
                        [&](CDialog* pDialog)
                        {
                            Click(pDialog, IDC_BUTTON_LAYER_PARAM_FONT);
                            CGraphicLayerParam* pLive = ParameterLayer(pView);
                            ASSERT_NE(pLive, nullptr);
                            // Shown at once, and the proportion follows the chosen height.
                            EXPECT_STREQ(pLive->GetFont().lfFaceName, "Arial");
                            EXPECT_EQ(pLive->GetTextColor(), RGB(200, 0, 0));
                            EXPECT_DOUBLE_EQ(pLive->GetFontProportion(), 30.0 / rcClient.Width());
                            // The swatch waits for an opaque background.
                            bSwatchOnWhileTransparent =
                                pDialog->GetDlgItem(IDC_BTN_PARAM_BG_COLOR)->IsWindowEnabled() != FALSE;
                            pDialog->CheckDlgButton(IDC_CHECK_PARAM_BG_TRANS, 0);
                            Click(pDialog, IDC_CHECK_PARAM_BG_TRANS);
                            EXPECT_TRUE(pDialog->GetDlgItem(IDC_BTN_PARAM_BG_COLOR)->IsWindowEnabled());
                            Click(pDialog, IDC_BTN_PARAM_BG_COLOR);
                            EXPECT_EQ(pLive->GetBackgroundColor(), RGB(0, 0, 90));
                            EXPECT_FALSE(pLive->IsTransparent());
                            // A press at the dial's top turns the text upright.
                            CWnd* pDial = pDialog->GetDlgItem(IDC_SLIDER_LAYER_PARAM_TEXT_ESC);
                            ASSERT_NE(pDial, nullptr);
                            CRect rcDial;
                            pDial->GetClientRect(&rcDial);
                            const LPARAM top = MAKELPARAM(rcDial.Width() / 2, 1);
                            pDial->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, top);
                            pDial->SendMessage(WM_LBUTTONUP, 0, top);
                            EXPECT_EQ(pLive->GetAngle(), 90);
                            EXPECT_EQ(pLive->GetFont().lfEscapement, 900);
                            Click(pDialog, IDOK);
                        }));
    SetFontDialogTestHook({});
    SetColorDialogTestHook({});
    EXPECT_FALSE(bSwatchOnWhileTransparent);
    // The chooser started at the size the new text has in the window: the default text font's.
    EXPECT_EQ(lStartHeight, -20);
    CGraphicLayerParam* pLayer = ParameterLayer(pView);
    ASSERT_NE(pLayer, nullptr);
    EXPECT_EQ(pLayer->GetAngle(), 90);

    // An edit that turns the dial and picks another font is undone by Cancel.
    SetFontDialogTestHook(
        [](LOGFONT& font, COLORREF& color)
        {
            std::strcpy(font.lfFaceName, "Courier New");
            color = RGB(0, 255, 0);
            return TRUE;
        });
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pDial =
                dynamic_cast<CRoundSliderCtrl*>(pDialog->GetDlgItem(IDC_SLIDER_LAYER_PARAM_TEXT_ESC));
            ASSERT_NE(pDial, nullptr);
            EXPECT_EQ(pDial->GetPos(), 90);
            Click(pDialog, IDC_BUTTON_LAYER_PARAM_FONT);
            CRect rcDial;
            pDial->GetClientRect(&rcDial);
            const LPARAM left = MAKELPARAM(1, rcDial.Height() / 2);
            pDial->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, left);
            pDial->SendMessage(WM_LBUTTONUP, 0, left);
            EXPECT_EQ(pLayer->GetAngle(), 180);
            EXPECT_EQ(pLayer->GetTextColor(), RGB(0, 255, 0));
            Click(pDialog, IDCANCEL);
        });
    EXPECT_TRUE(CDialogGraphicLayerParam::EditLayer(pLayer, pView, pView->GetImage()));
    SetDialogTestHook({});
    SetFontDialogTestHook({});
    EXPECT_EQ(pLayer->GetAngle(), 90);
    EXPECT_STREQ(pLayer->GetFont().lfFaceName, "Arial");
    EXPECT_EQ(pLayer->GetTextColor(), RGB(200, 0, 0));
    EXPECT_EQ(pLayer->GetBackgroundColor(), RGB(0, 0, 90));
}
