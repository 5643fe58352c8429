#include <QPushButton>
#include <QScrollBar>

#include <functional>
#include <memory>
#include <vector>

#include "data/GraphDocumentOpener.h"
#include "data/ImageSTMSelectDialog.h"
#include "data_model/PreviewButtonTest.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Document.h"
#include "platform/ui/MultiDocTemplate.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"

namespace
{
constexpr UINT TOGGLES[] = {IDC_T1, IDC_T2, IDC_T3, IDC_T4, IDC_T5, IDC_T6, IDC_T7, IDC_T8, IDC_T9, IDC_T10};

INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog*)>& action)
{
    SetDialogTestHook(action);
    const INT_PTR result = dialog.DoModal();
    SetDialogTestHook({});
    return result;
}

CButton* Toggle(CDialog* pDialog, int slot)
{
    return dynamic_cast<CButton*>(pDialog->GetDlgItem(TOGGLES[slot]));
}

CString ToggleText(CDialog* pDialog, int slot)
{
    CString text;
    Toggle(pDialog, slot)->GetWindowText(text);
    return text;
}

bool IsChecked(CDialog* pDialog, int slot)
{
    return Toggle(pDialog, slot)->GetCheck() == BST_CHECKED;
}

bool IsOKEnabled(CDialog* pDialog)
{
    return pDialog->GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
}

void Scroll(CDialog* pDialog, UINT nCode, int nPos = 0)
{
    CWnd* pBar = pDialog->GetDlgItem(IDC_SCROLLBAR1);
    pDialog->SendMessage(WM_VSCROLL, MAKEWPARAM(nCode, nPos), reinterpret_cast<LPARAM>(pBar->m_hWnd));
}

// Finds the views that the test placed for the graphs.
class CViewsOfGraphs : public CGraphDocumentOpener
{
public:
    bool OpenDocumentFile(const CString&, int) override { return false; }
    bool OpenMovieWithFilters(const CString&, const CString&) override { return false; }
    CView* FindViewOfGraph(const CGraph* pGraph) override
    {
        for (const auto& [pShown, pView] : m_arrViews)
            if (pShown == pGraph)
                return pView;
        return nullptr;
    }
    std::vector<std::pair<const CGraph*, CView*>> m_arrViews;
};

class CPlainView : public CView
{
public:
    void OnDraw(CDC*) override {}
};

CGraph* PreviewGraph(CDialog* pDialog, int slot)
{
    static constexpr UINT PREVIEWS[] = {IDC_IM1, IDC_IM2, IDC_IM3, IDC_IM4, IDC_IM5,
                                        IDC_IM6, IDC_IM7, IDC_IM8, IDC_IM9, IDC_IM10};
    auto* pPreview = dynamic_cast<CButtonPreview*>(pDialog->GetDlgItem(PREVIEWS[slot]));
    return pPreview ? pPreview->GetGraph() : nullptr;
}

class ImageSTMSelectDialogTest : public PreviewButtonTest
{
protected:
    // n small images titled "scan 0", "scan 1", ...
    void MakeCandidates(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            m_arrImages.push_back(MakeRamp(4, 4));
            CString title;
            title.Format("scan %d", i);
            m_arrImages.back()->SetTitle(title);
            m_candidates.Add(m_arrImages.back().get());
        }
    }
    std::vector<CString> Titles(const CArray<CGraph*>& graphs) const
    {
        std::vector<CString> titles;
        for (int i = 0; i < graphs.GetSize(); ++i)
            titles.push_back(graphs[i]->GetTitle());
        return titles;
    }

    std::vector<std::unique_ptr<CImageSTM>> m_arrImages;
    CArray<CGraph*> m_candidates;
};
} // namespace

TEST_F(ImageSTMSelectDialogTest, ElevenCandidatesPageInTwoAndTheReferenceLeadsTheResult)
{
    MakeCandidates(11);
    CImageSTMSelectDialog dialog(m_candidates, &m_parent, TRUE, TRUE);
    EXPECT_EQ(RunModal(dialog,
                       [&](CDialog* pDialog)
                       {
                           CString caption;
                           pDialog->GetWindowText(caption);
                           EXPECT_EQ(caption, "SPM IMAGE Selection");
                           auto* pBar =
                               static_cast<QScrollBar*>(pDialog->GetDlgItem(IDC_SCROLLBAR1)->GetWidget());
                           EXPECT_EQ(pBar->minimum(), 0);
                           EXPECT_EQ(pBar->maximum(), 1);
                           EXPECT_TRUE(qobject_cast<QPushButton*>(Toggle(pDialog, 0)->GetWidget()));
                           EXPECT_EQ(ToggleText(pDialog, 9), "scan 9");
                           // The previews show copies, never the candidates themselves.
                           ASSERT_NE(PreviewGraph(pDialog, 2), nullptr);
                           EXPECT_NE(PreviewGraph(pDialog, 2), m_candidates[2]);
                           EXPECT_EQ(PreviewGraph(pDialog, 2)->GetTitle(), "scan 2");

                           // The reference cannot be unticked, and alone it does not enable OK.
                           EXPECT_TRUE(IsChecked(pDialog, 0));
                           Toggle(pDialog, 0)->Click();
                           EXPECT_TRUE(IsChecked(pDialog, 0));
                           EXPECT_FALSE(IsOKEnabled(pDialog));
                           Toggle(pDialog, 3)->Click();
                           EXPECT_TRUE(IsOKEnabled(pDialog));
                           Toggle(pDialog, 3)->Click();
                           EXPECT_FALSE(IsOKEnabled(pDialog));
                           Toggle(pDialog, 3)->Click();

                           Scroll(pDialog, SB_LINEDOWN);
                           EXPECT_EQ(pBar->value(), 1);
                           EXPECT_EQ(ToggleText(pDialog, 0), "scan 10");
                           EXPECT_FALSE(IsChecked(pDialog, 0));
                           EXPECT_EQ(ToggleText(pDialog, 1), "");
                           EXPECT_EQ(PreviewGraph(pDialog, 1), nullptr);
                           // An empty slot's toggle never stays checked.
                           Toggle(pDialog, 1)->Click();
                           EXPECT_FALSE(IsChecked(pDialog, 1));
                           Toggle(pDialog, 0)->Click();
                           Scroll(pDialog, SB_PAGERIGHT);
                           EXPECT_EQ(ToggleText(pDialog, 0), "scan 10");

                           Scroll(pDialog, SB_LINEUP);
                           EXPECT_EQ(ToggleText(pDialog, 1), "scan 1");
                           EXPECT_TRUE(IsChecked(pDialog, 0));
                           EXPECT_TRUE(IsChecked(pDialog, 3));
                           EXPECT_FALSE(IsChecked(pDialog, 4));
                           pDialog->SendMessage(WM_COMMAND, IDOK);
                       }),
              IDOK);
    EXPECT_EQ(Titles(dialog.GetSelectedImages()), (std::vector<CString>{"scan 0", "scan 3", "scan 10"}));
    EXPECT_EQ(dialog.GetSelectedImages()[1], m_candidates[3]);
    EXPECT_EQ(dialog.GetSelectedIndex(), -1);
}

TEST_F(ImageSTMSelectDialogTest, AToggleShowsThePlainTextOfItsImagesFormattedTitle)
{
    MakeCandidates(2);
    m_arrImages[1]->SetTitle("FFT (1.0{1/nm} x 1.0{1/nm}) m^[2^] ^^");
    CImageSTMSelectDialog dialog(m_candidates, &m_parent, TRUE, FALSE);
    RunModal(dialog,
             [&](CDialog* pDialog)
             {
                 EXPECT_EQ(ToggleText(pDialog, 1), "FFT (1.0{1/nm} x 1.0{1/nm}) m2 ^");
                 pDialog->SendMessage(WM_COMMAND, IDCANCEL);
             });
}

TEST_F(ImageSTMSelectDialogTest, SingleModeAClickOnPageTwoChoosesAndOKAloneCancels)
{
    MakeCandidates(30);
    CImageSTMSelectDialog dialog(m_candidates, &m_parent, FALSE, FALSE);
    bool bSelectAllEnabled = true;
    EXPECT_EQ(RunModal(dialog,
                       [&](CDialog* pDialog)
                       {
                           bSelectAllEnabled =
                               pDialog->GetDlgItem(IDC_BUTTON_STM_SELECT_ALL)->IsWindowEnabled();
                           Scroll(pDialog, SB_THUMBPOSITION, 2);
                           EXPECT_EQ(ToggleText(pDialog, 3), "scan 23");
                           Toggle(pDialog, 3)->Click();
                       }),
              IDOK);
    EXPECT_FALSE(bSelectAllEnabled);
    EXPECT_EQ(dialog.GetSelectedIndex(), 23);
    EXPECT_EQ(dialog.GetFirstSelectedImage(), m_candidates[23]);

    CImageSTMSelectDialog unchosen(m_candidates, &m_parent, FALSE, FALSE);
    EXPECT_EQ(RunModal(unchosen, [](CDialog* pDialog) { pDialog->SendMessage(WM_COMMAND, IDOK); }), IDCANCEL);
    EXPECT_EQ(unchosen.GetSelectedIndex(), -1);
    EXPECT_EQ(unchosen.GetFirstSelectedImage(), nullptr);
}

TEST_F(ImageSTMSelectDialogTest, SelectAllOnOnePageAndAMultipleChoiceWithNothingTickedCancels)
{
    MakeCandidates(10);
    CImageSTMSelectDialog dialog(m_candidates, &m_parent, TRUE, FALSE);
    EXPECT_EQ(RunModal(dialog,
                       [&](CDialog* pDialog)
                       {
                           auto* pBar =
                               static_cast<QScrollBar*>(pDialog->GetDlgItem(IDC_SCROLLBAR1)->GetWidget());
                           EXPECT_EQ(pBar->maximum(), 0);
                           Scroll(pDialog, SB_LINEDOWN);
                           EXPECT_EQ(ToggleText(pDialog, 0), "scan 0");
                           EXPECT_FALSE(IsChecked(pDialog, 0));
                           pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_STM_SELECT_ALL);
                           EXPECT_TRUE(IsChecked(pDialog, 0));
                           EXPECT_TRUE(IsChecked(pDialog, 9));
                           EXPECT_TRUE(IsOKEnabled(pDialog));
                           pDialog->SendMessage(WM_COMMAND, IDOK);
                       }),
              IDOK);
    EXPECT_EQ(dialog.GetSelectedImages().GetSize(), 10);

    CImageSTMSelectDialog nothing(m_candidates, &m_parent, TRUE, FALSE);
    EXPECT_EQ(RunModal(nothing, [](CDialog* pDialog) { pDialog->SendMessage(WM_COMMAND, IDOK); }), IDCANCEL);
    EXPECT_TRUE(nothing.GetSelectedImages().IsEmpty());
}

TEST_F(ImageSTMSelectDialogTest, CountsAreCheckedAndAnUncopyableCandidateEmptiesThePreviews)
{
    std::vector<MessageBoxParams_t> boxes;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            boxes.push_back(params);
            return IDOK;
        });
    MakeCandidates(1001);
    CImageSTMSelectDialog many(m_candidates, &m_parent, TRUE, FALSE);
    EXPECT_EQ(many.CheckEnoughImages(""), CImageSTMSelectDialog::MAX_CANDIDATES);
    EXPECT_TRUE(boxes.empty());

    CArray<CGraph*> one;
    one.Add(m_candidates[0]);
    CImageSTMSelectDialog single(one, &m_parent, TRUE, TRUE);
    EXPECT_EQ(single.CheckEnoughImages(""), 1);
    EXPECT_EQ(single.CheckEnoughImages("Open a second image first."), 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].strText, CImageSTMSelectDialog::NOT_ENOUGH_IMAGES_TEXT);
    EXPECT_EQ(boxes[0].uType & MB_ICONMASK, MB_ICONHAND);
    EXPECT_EQ(boxes[1].strText, "Open a second image first.");

    // A plain graph has no copy: the box, then no preview shows anything, yet the toggles still choose.
    boxes.clear();
    CGraph plain;
    plain.SetTitle("plain");
    CArray<CGraph*> mixed;
    mixed.Add(m_candidates[0]);
    mixed.Add(&plain);
    CImageSTMSelectDialog failing(mixed, &m_parent, TRUE, FALSE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].strText, CImageSTMSelectDialog::NO_MEMORY_TEXT);
    EXPECT_EQ(RunModal(failing,
                       [&](CDialog* pDialog)
                       {
                           EXPECT_EQ(PreviewGraph(pDialog, 0), nullptr);
                           Toggle(pDialog, 1)->Click();
                           pDialog->SendMessage(WM_COMMAND, IDOK);
                       }),
              IDOK);
    ASSERT_EQ(failing.GetSelectedImages().GetSize(), 1);
    EXPECT_EQ(failing.GetFirstSelectedImage(), &plain);
}

TEST_F(ImageSTMSelectDialogTest, TheViewsOfTheChosenImagesAreThoseOfTheTemplateAsked)
{
    MakeCandidates(4);
    CMultiDocTemplate images(1, nullptr, nullptr, nullptr);
    CMultiDocTemplate curves(2, nullptr, nullptr, nullptr);
    CDocument imageDocument;
    CDocument curveDocument;
    imageDocument.m_bAutoDelete = FALSE;
    curveDocument.m_bAutoDelete = FALSE;
    imageDocument.m_pDocTemplate = &images;
    curveDocument.m_pDocTemplate = &curves;
    CPlainView first;
    CPlainView other;
    CPlainView third;
    imageDocument.AddView(&first);
    curveDocument.AddView(&other);
    imageDocument.AddView(&third);
    CViewsOfGraphs opener;
    opener.m_arrViews = {{m_candidates[0], &first}, {m_candidates[1], &other}, {m_candidates[3], &third}};
    SetGraphDocumentOpener(&opener);

    CImageSTMSelectDialog dialog(m_candidates, &m_parent, TRUE, FALSE);
    RunModal(dialog,
             [](CDialog* pDialog)
             {
                 pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_STM_SELECT_ALL);
                 pDialog->SendMessage(WM_COMMAND, IDOK);
             });
    EXPECT_EQ(dialog.GetViewsOfSelectedImages(&images), (std::vector<CView*>{&first, &third}));
    EXPECT_EQ(dialog.GetViewsOfSelectedImages(&curves), (std::vector<CView*>{&other}));
    SetGraphDocumentOpener(nullptr);
    imageDocument.RemoveView(&first);
    imageDocument.RemoveView(&third);
    curveDocument.RemoveView(&other);
}
