#include <gtest/gtest.h>

#include <vector>

#include "data/GraphicLayer.h"
#include "data/GraphicLayerCenters.h"
#include "data/GraphicLayerGrid.h"
#include "data/GraphicLayerProfiles.h"
#include "foundation/ZoltMessages.h"
#include "view/CurveView.h"
#include "view/DialogLayers.h"
#include "view/ImageDialogsTest.h"

namespace
{
class DialogLayersTest : public ImageDialogsTest
{
protected:
    void SetUp() override
    {
        ImageDialogsTest::SetUp();
        m_pView = OpenRamp(16, 16);
        ASSERT_NE(m_pView, nullptr);
    }
    void TearDown() override
    {
        CDialogLayers::SetParameterLayerEditor(nullptr);
        ImageDialogsTest::TearDown();
    }
    // A profiles layer of the view with its curve window, tied as the view ties them.
    CCurveView* AddProfileWithWindow(CGraphicLayerProfiles** ppLayer)
    {
        auto* pLayer = new CGraphicLayerProfiles;
        CArray<CPoint> points;
        points.Add(CPoint(1, 1));
        points.Add(CPoint(10, 12));
        pLayer->SetPoints(points);
        pLayer->SetView(m_pView);
        EXPECT_TRUE(m_pView->AddLayer(pLayer));
        auto* pCurve = new CCurve("nm", "nm", 0);
        pCurve->SetSize(1, 3, true);
        for (int j = 0; j < 3; ++j)
            pCurve->SetPoint(0, j, j, j);
        pCurve->UpdateLimits(false);
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pCurve, false);
        auto* pWindow = pDoc ? dynamic_cast<CCurveView*>(pDoc->GetFirstView()) : nullptr;
        if (pWindow)
        {
            pWindow->SetProfileLayer(pLayer);
            pWindow->SetProfileLinked(true);
            pLayer->SetProfileWindow(pWindow);
        }
        *ppLayer = pLayer;
        PumpPendingMessages();
        return pWindow;
    }
    int CurveDocumentCount() const
    {
        return static_cast<int>(m_pApp->m_pDocTemplateCurve->GetDocuments().size());
    }
    static std::vector<CString> Entries(CDialog* pDialog)
    {
        std::vector<CString> entries;
        CComboBox* pCombo = Combo(pDialog, IDC_COMBO_LAYER_ACTIVE);
        for (int i = 0; pCombo && i < pCombo->GetCount(); ++i)
        {
            CString text;
            pCombo->GetLBText(i, text);
            entries.push_back(text);
        }
        return entries;
    }
    static bool EditShown(CDialog* pDialog)
    {
        return pDialog->GetDlgItem(IDC_BUTTON_EDIT_LAYER)->IsWindowVisible() != FALSE;
    }
    static bool VisibleTicked(CDialog* pDialog)
    {
        return pDialog->IsDlgButtonChecked(IDC_LAYER_VISIBLE) == BST_CHECKED;
    }

    CSTMView* m_pView = nullptr;
};
} // namespace

TEST_F(DialogLayersTest, TheListNamesEachLayerByIndexAndTheKindsThatStayAreOnlyHidden)
{
    m_pView->AddLayer(new CGraphicLayerCenters);
    ASSERT_EQ(m_pView->GetLayerCount(), 4);
    std::vector<bool> before;
    for (int i = 0; i < 4; ++i)
        before.push_back(m_pView->GetLayer(i)->IsActive() != FALSE);
    std::vector<CString> entries;
    std::vector<bool> ticked;
    ASSERT_TRUE(Command(m_pView, ID_DISPLAY_LAYERS,
                        [&](CDialog* pDialog)
                        {
                            EXPECT_EQ(ItemText(pDialog, 0), "");
                            entries = Entries(pDialog);
                            for (int i = 0; i < 3; ++i)
                            {
                                Choose(pDialog, IDC_COMBO_LAYER_ACTIVE, i);
                                ticked.push_back(VisibleTicked(pDialog));
                                Click(pDialog, IDC_BUTTON_DELETE_LAYER);
                                // Hiding is allowed for every kind.
                                pDialog->CheckDlgButton(IDC_LAYER_VISIBLE, BST_UNCHECKED);
                                Click(pDialog, IDC_LAYER_VISIBLE);
                            }
                            Click(pDialog, IDOK);
                        }));
    EXPECT_EQ(entries, (std::vector<CString>{"0: Base Image", "1: Scalebar", "2: Contours", "3: Centers"}));
    before.pop_back();
    EXPECT_EQ(ticked, before);
    EXPECT_EQ(m_arrBoxes, (std::vector<CString>{CDialogLayers::MESSAGE_IMAGE, CDialogLayers::MESSAGE_SCALEBAR,
                                                CDialogLayers::MESSAGE_CONTOURS}));
    ASSERT_EQ(m_pView->GetLayerCount(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m_pView->GetLayer(i)->IsActive()) << i;
    EXPECT_TRUE(m_pView->GetLayer(3)->IsActive());

    // A grid, in a list of another owner, is only hidden too.
    m_arrBoxes.clear();
    CGraphicLayerGrid grid(static_cast<CGridView*>(nullptr));
    CArray<CGraphicLayer*> layers;
    layers.Add(&grid);
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            Click(pDialog, IDC_BUTTON_DELETE_LAYER);
            Click(pDialog, IDOK);
        });
    CDialogLayers dialog(&layers, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(layers.GetSize(), 1);
    EXPECT_EQ(m_arrBoxes, std::vector<CString>{CDialogLayers::MESSAGE_GRID});
}

TEST_F(DialogLayersTest, EntriesFollowLayerIndexesPastTenAndADeletionSelectsTheFirstAgain)
{
    while (m_pView->GetLayerCount() < 12)
        m_pView->AddLayer(new CGraphicLayerCenters);
    CGraphicLayer* pTenth = m_pView->GetLayer(10);
    std::vector<CString> entries;
    int selectedAfterDelete = -1;
    bool bTickedAfterDelete = false;
    ASSERT_TRUE(Command(m_pView, ID_DISPLAY_LAYERS,
                        [&](CDialog* pDialog)
                        {
                            entries = Entries(pDialog);
                            Choose(pDialog, IDC_COMBO_LAYER_ACTIVE, 10);
                            pDialog->CheckDlgButton(IDC_LAYER_VISIBLE, BST_UNCHECKED);
                            Click(pDialog, IDC_LAYER_VISIBLE);
                            Choose(pDialog, IDC_COMBO_LAYER_ACTIVE, 11);
                            Click(pDialog, IDC_BUTTON_DELETE_LAYER);
                            selectedAfterDelete = Combo(pDialog, IDC_COMBO_LAYER_ACTIVE)->GetCurSel();
                            bTickedAfterDelete = VisibleTicked(pDialog);
                            Click(pDialog, IDOK);
                        }));
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[9], "9: Centers");
    EXPECT_EQ(entries[10], "10: Centers");
    EXPECT_EQ(selectedAfterDelete, 0);
    EXPECT_TRUE(bTickedAfterDelete);
    ASSERT_EQ(m_pView->GetLayerCount(), 11);
    EXPECT_EQ(m_pView->GetLayer(10), pTenth);
    EXPECT_FALSE(pTenth->IsActive());
    EXPECT_TRUE(m_pView->GetLayer(9)->IsActive());
    EXPECT_TRUE(m_pView->GetLayer(3)->IsActive());
}

TEST_F(DialogLayersTest, ADeletedProfileClosesItsWindowOnOKAndCancelLinksTheWindowToTheRestoredLayer)
{
    CGraphicLayerProfiles* pLayer = nullptr;
    CCurveView* pWindow = AddProfileWithWindow(&pLayer);
    ASSERT_NE(pWindow, nullptr);
    const int layers = m_pView->GetLayerCount();
    const int curves = CurveDocumentCount();

    CGraphicLayerProfiles* pPointedWhileOpen = pLayer;
    ASSERT_TRUE(Command(m_pView, ID_DISPLAY_LAYERS,
                        [&](CDialog* pDialog)
                        {
                            Choose(pDialog, IDC_COMBO_LAYER_ACTIVE, layers - 1);
                            Click(pDialog, IDC_BUTTON_DELETE_LAYER);
                            // No window keeps a destroyed layer.
                            pPointedWhileOpen = pWindow->GetProfileLayer();
                            Click(pDialog, IDCANCEL);
                        }));
    EXPECT_EQ(pPointedWhileOpen, nullptr);
    ASSERT_EQ(m_pView->GetLayerCount(), layers);
    auto* pRestored = dynamic_cast<CGraphicLayerProfiles*>(m_pView->GetLayer(layers - 1));
    ASSERT_NE(pRestored, nullptr);
    EXPECT_EQ(pWindow->GetProfileLayer(), pRestored);
    EXPECT_EQ(CurveDocumentCount(), curves);

    ASSERT_TRUE(Command(m_pView, ID_DISPLAY_LAYERS,
                        [&](CDialog* pDialog)
                        {
                            Choose(pDialog, IDC_COMBO_LAYER_ACTIVE, layers - 1);
                            Click(pDialog, IDC_BUTTON_DELETE_LAYER);
                            Click(pDialog, IDOK);
                        }));
    PumpPendingMessages();
    EXPECT_EQ(m_pView->GetLayerCount(), layers - 1);
    EXPECT_EQ(m_pView->FindLayer(LAYER_NAME_PROFILES), nullptr);
    EXPECT_EQ(m_pView->GetCurrentProfile(), nullptr);
    EXPECT_EQ(CurveDocumentCount(), curves - 1);
}

TEST_F(DialogLayersTest, EditLayerShowsForParameterNamesAndOpensTheEditorOnlyOverAnImageView)
{
    static std::vector<CGraphicLayer*> s_edited;
    s_edited.clear();
    CDialogLayers::SetParameterLayerEditor(
        [](CGraphicLayer* pLayer, CSTMView*, CGraph*)
        {
            s_edited.push_back(pLayer);
            pLayer->SetName("renamed");
            return true;
        });
    m_pView->AddLayer(new CGraphicLayerCenters("parameter"));
    const int index = m_pView->GetLayerCount() - 1;
    CGraphicLayer* pParameter = m_pView->GetLayer(index);
    bool bShownOnImage = true;
    bool bShownOnParameter = false;
    CString renamedEntry;
    ASSERT_TRUE(Command(m_pView, ID_DISPLAY_LAYERS,
                        [&](CDialog* pDialog)
                        {
                            bShownOnImage = EditShown(pDialog);
                            Choose(pDialog, IDC_COMBO_LAYER_ACTIVE, index);
                            bShownOnParameter = EditShown(pDialog);
                            Click(pDialog, IDC_BUTTON_EDIT_LAYER);
                            renamedEntry = Entries(pDialog).back();
                            Click(pDialog, IDOK);
                        }));
    EXPECT_FALSE(bShownOnImage);
    EXPECT_TRUE(bShownOnParameter);
    EXPECT_EQ(s_edited, std::vector<CGraphicLayer*>{pParameter});
    EXPECT_EQ(renamedEntry.Right(7), "renamed");

    // Over another owner's list the editor is never opened.
    s_edited.clear();
    CArray<CGraphicLayer*> layers;
    CGraphicLayerCenters other("Parameter");
    layers.Add(&other);
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            Click(pDialog, IDC_BUTTON_EDIT_LAYER);
            Click(pDialog, IDOK);
        });
    CDialogLayers dialog(&layers, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(s_edited.empty());
}
