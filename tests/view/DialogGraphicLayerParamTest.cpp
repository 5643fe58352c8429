#include <gtest/gtest.h>

#include "data/GraphicLayerParam.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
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
    pView->GetImage()->GetHeader()->SetString("Acquisition", "Bias", "1.5 V");
    ASSERT_TRUE(Command(pView, ID_ADD_PARAM_LAYER,
                        [&](CDialog* pDialog)
                        {
                            CComboBox* pSections = Combo(pDialog, IDC_COMBO_PARAM_TITLE);
                            ASSERT_NE(pSections, nullptr);
                            ASSERT_GE(pSections->SelectString(-1, "Acquisition"), 0);
                            Choose(pDialog, IDC_COMBO_PARAM_TITLE, pSections->GetCurSel());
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
