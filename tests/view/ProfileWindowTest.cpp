#include <gtest/gtest.h>

#include "app/GraphDocumentsTest.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerProfiles.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Icon.h"
#include "platform/ui/MessageBox.h"
#include "view/CurveView.h"

namespace
{
// An image window with a profiles layer whose profile shows in a curve window of its own, the two
// tied as the image view ties them.
class ProfileWindowTest : public GraphDocumentsTest
{
protected:
    void SetUp() override
    {
        GraphDocumentsTest::SetUp();
        auto* pImage = new CImageSTM;
        pImage->SetSize(16, 16);
        pImage->UpdateLimits();
        CDocument* pImageDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        ASSERT_NE(pImageDoc, nullptr);
        m_pImageView = dynamic_cast<CSTMView*>(pImageDoc->GetFirstView());
        ASSERT_NE(m_pImageView, nullptr);
        m_pLayer = AddProfile({{1, 2}, {10, 12}});
        m_pCurveView = OpenProfileWindow(m_pLayer);
        ASSERT_NE(m_pCurveView, nullptr);
        PumpPendingMessages();
    }

    CGraphicLayerProfiles* AddProfile(std::initializer_list<CPoint> points)
    {
        auto* pLayer = new CGraphicLayerProfiles;
        CArray<CPoint> polyline;
        for (const CPoint& point : points)
            polyline.Add(point);
        pLayer->SetPoints(polyline);
        pLayer->SetView(m_pImageView);
        EXPECT_TRUE(m_pImageView->AddLayer(pLayer));
        return pLayer;
    }
    CCurveView* OpenProfileWindow(CGraphicLayerProfiles* pLayer)
    {
        auto* pCurve = new CCurve("nm", "nm", 0);
        pCurve->SetSize(1, 3, true);
        for (int j = 0; j < 3; ++j)
            pCurve->SetPoint(0, j, j, j * j);
        pCurve->UpdateLimits(false);
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pCurve, false);
        auto* pView = pDoc ? dynamic_cast<CCurveView*>(pDoc->GetFirstView()) : nullptr;
        if (!pView)
            return nullptr;
        pView->SetProfileLayer(pLayer);
        pView->SetProfileLinked(true);
        pLayer->SetProfileWindow(pView);
        return pView;
    }
    int CurveWindowCount() const
    {
        int count = 0;
        for (CZoltMultiDocTemplate* pTemplate : {m_pApp->m_pDocTemplateCurve, m_pApp->m_pDocTemplateCurveFZ})
            if (pTemplate)
                count += static_cast<int>(pTemplate->GetDocuments().size());
        return count;
    }
    int ProfileCount() const
    {
        int count = 0;
        for (int i = 0; i < m_pImageView->GetLayerCount(); ++i)
            count += m_pImageView->GetLayer(i)->GetName() == LAYER_NAME_PROFILES ? 1 : 0;
        return count;
    }

    CSTMView* m_pImageView = nullptr;
    CGraphicLayerProfiles* m_pLayer = nullptr;
    CCurveView* m_pCurveView = nullptr;
};
} // namespace

TEST_F(ProfileWindowTest, ProfilesReadFromAHeaderBelongToTheViewAndDeletingThemFreesTheirWindow)
{
    AddProfile({{3, 3}, {4, 8}});
    CImageSTM* pImage = m_pImageView->GetImage();
    m_pImageView->WriteLayersToHeader(pImage->GetHeader());

    CCommonSTMViewInterface reader;
    ASSERT_TRUE(reader.CreateDefaultLayers());
    reader.ReadLayersFromHeader(pImage);
    ASSERT_EQ(reader.GetLayerCount(), 5);
    for (int i : {3, 4})
    {
        auto* pRead = dynamic_cast<CGraphicLayerProfiles*>(reader.GetLayer(i));
        ASSERT_NE(pRead, nullptr) << i;
        EXPECT_EQ(pRead->GetView(), &reader) << i;
        EXPECT_EQ(pRead->GetProfileWindow(), nullptr) << i;
    }

    // The window outlives the layers: it no longer points at its layer.
    ASSERT_EQ(m_pCurveView->GetProfileLayer(), m_pLayer);
    m_pImageView->DeleteAllLayers();
    EXPECT_EQ(m_pCurveView->GetProfileLayer(), nullptr);
    EXPECT_EQ(m_pImageView->GetLayerCount(), 0);
}

TEST_F(ProfileWindowTest, CancellingTheLayersDialogBringsBackEveryLayerWithItsWindow)
{
    const int count = m_pImageView->GetLayerCount();
    // The dialog deletes the contours and moves the profile, then is cancelled.
    const int answer = m_pImageView->EditLayers(
        [](CArray<CGraphicLayer*>& layers, CSTMView*)
        {
            delete layers[2];
            layers.RemoveAt(2);
            for (CGraphicLayer* pLayer : layers)
                if (auto* pProfiles = dynamic_cast<CGraphicLayerProfiles*>(pLayer))
                {
                    CArray<CPoint> moved;
                    moved.Add(CPoint(0, 0));
                    pProfiles->SetPoints(moved);
                }
            return IDCANCEL;
        });
    EXPECT_EQ(answer, IDCANCEL);
    ASSERT_EQ(m_pImageView->GetLayerCount(), count);
    EXPECT_EQ(m_pImageView->GetLayer(2)->GetName(), LAYER_NAME_CONTOURS);
    auto* pRestored = dynamic_cast<CGraphicLayerProfiles*>(m_pImageView->GetLayer(count - 1));
    ASSERT_NE(pRestored, nullptr);
    ASSERT_EQ(pRestored->GetPoints().GetSize(), 2);
    EXPECT_EQ(pRestored->GetPoints()[1], CPoint(10, 12));
    EXPECT_EQ(pRestored->GetView(), m_pImageView);
    EXPECT_EQ(pRestored->GetProfileWindow(), m_pCurveView);
    EXPECT_EQ(m_pCurveView->GetProfileLayer(), pRestored);

    // On OK the dialog's changes stay.
    EXPECT_EQ(m_pImageView->EditLayers(
                  [](CArray<CGraphicLayer*>& layers, CSTMView*)
                  {
                      delete layers[2];
                      layers.RemoveAt(2);
                      return IDOK;
                  }),
              IDOK);
    EXPECT_EQ(m_pImageView->GetLayerCount(), count - 1);
    EXPECT_EQ(m_pImageView->FindLayer(LAYER_NAME_CONTOURS), nullptr);
    EXPECT_EQ(m_pCurveView->GetProfileLayer(), pRestored);
}

TEST_F(ProfileWindowTest, AProfileTakesTheWindowsStateAndGoesWithItsWindow)
{
    // The window's copy of the profile, moved and hidden: the view's own layer takes the points and
    // keeps its active flag.
    CGraphicLayerProfiles moved(m_pLayer);
    CArray<CPoint> points;
    points.Add(CPoint(5, 5));
    moved.SetPoints(points);
    moved.SetActive(FALSE);
    m_pImageView->SendMessage(WM_PROFILE_CHANGED, reinterpret_cast<WPARAM>(m_pCurveView->GetSafeHwnd()),
                              reinterpret_cast<LPARAM>(&moved));
    ASSERT_EQ(m_pLayer->GetPoints().GetSize(), 1);
    EXPECT_EQ(m_pLayer->GetPoints()[0], CPoint(5, 5));
    EXPECT_TRUE(m_pLayer->IsActive());

    // A second profile without a window stays when the first one's window closes.
    CGraphicLayerProfiles* pSecond = AddProfile({{0, 0}, {1, 1}});
    ASSERT_EQ(ProfileCount(), 2);
    m_pImageView->SetCurrentProfile(m_pLayer);
    const int curves = CurveWindowCount();
    m_pCurveView->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_EQ(CurveWindowCount(), curves - 1);
    EXPECT_EQ(ProfileCount(), 1);
    EXPECT_EQ(m_pImageView->GetCurrentProfile(), nullptr);

    // A window that does not report to the image: its profile stays and forgets the window.
    CCurveView* pUnlinked = OpenProfileWindow(pSecond);
    ASSERT_NE(pUnlinked, nullptr);
    pUnlinked->SetProfileLinked(false);
    pUnlinked->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_EQ(ProfileCount(), 1);
    EXPECT_EQ(pSecond->GetProfileWindow(), nullptr);
}

TEST_F(ProfileWindowTest, ClosingTheImageClosesItsProfileWindows)
{
    CGraphicLayerProfiles* pSecond = AddProfile({{2, 2}, {3, 9}});
    ASSERT_NE(OpenProfileWindow(pSecond), nullptr);
    const int curves = CurveWindowCount();
    m_pImageView->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_EQ(CurveWindowCount(), curves - 2);
}

TEST_F(ProfileWindowTest, TheWindowsIconAndTheSelectionFollowTheActiveWindow)
{
    CFrameWnd* pFrame = m_pCurveView->GetParentFrame();
    const HICON hActive = LoadIcon(nullptr, MAKEINTRESOURCEA(IDR_CURVE_PROFILE_ACTIVE));
    const HICON hInactive = LoadIcon(nullptr, MAKEINTRESOURCEA(IDR_CURVE_PROFILE_INACTIVE));
    ASSERT_NE(hActive, nullptr);
    ASSERT_NE(hInactive, nullptr);
    m_pLayer->SetSelected(true);
    EXPECT_EQ(pFrame->GetIcon(TRUE), hActive);
    m_pLayer->SetSelected(false);
    EXPECT_EQ(pFrame->GetIcon(TRUE), hInactive);

    // A drawn profile window selects its profile while it is active; the image view unselects its
    // profiles when it is left.
    m_pCurveView->Invalidate(FALSE);
    m_pCurveView->UpdateWindow();
    ASSERT_FALSE(m_pCurveView->IsFirstDraw());
    m_pCurveView->OnActivateView(TRUE, m_pCurveView, nullptr);
    EXPECT_TRUE(m_pLayer->IsSelected());
    EXPECT_EQ(pFrame->GetIcon(TRUE), hActive);
    m_pImageView->OnActivateView(FALSE, nullptr, m_pImageView);
    EXPECT_FALSE(m_pLayer->IsSelected());
    EXPECT_EQ(pFrame->GetIcon(TRUE), hInactive);
}
