#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "common/MovieFiles.h"
#include "data/GraphicLayerParam.h"
#include "data/ImageMovie.h"
#include "movies/MovView.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "view/DialogGraphicLayerParam.h"
#include "view/STMDoc.h"

namespace
{
// The parameter text over a movie, from the movie window's Display menu.
class MovViewParameterLayerTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        SetFileDialogTestHook({});
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    // Three flat frames of 4 x 4 whose header has offsets and a list of biases per frame.
    CMovView* OpenMovie()
    {
        MovieFile_t file;
        file.iRows = 4;
        file.iColumns = 4;
        for (int f = 0; f < 3; ++f)
            file.frames.push_back(std::vector<double>(16, f));
        file.strGeneralLines = "    Z Amplitude: 10 nm\r\n";
        file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 100 nm\r\n    Y Amplitude: 100 nm\r\n"
                                "\r\n[Offsets List]\r\n\r\n    Frame 000 offset: 1 nm\r\n"
                                "\r\n[Bias list]\r\n\r\n    Frame 000: 1 V\r\n    Frame 001: 2 V\r\n"
                                "\r\n[zzz]\r\n\r\n    Hidden: 1\r\n";
        const std::string path = m_folder.WriteFile("words.mov", MovieBytes(file));
        auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
        auto* pView = pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
        if (!pView || !pView->GetMovie())
            return nullptr;
        pView->GetMovie()->m_iDelay = 1000000;
        PumpPendingMessages();
        return pView;
    }
    static void Click(CDialog* pDialog, int nID)
    {
        CWnd* pControl = pDialog->GetDlgItem(nID);
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                             reinterpret_cast<LPARAM>(pControl ? pControl->m_hWnd : nullptr));
    }
    static std::vector<CString> Items(CDialog* pDialog, int nID)
    {
        std::vector<CString> items;
        if (auto* pCombo = dynamic_cast<CComboBox*>(pDialog->GetDlgItem(nID)))
            for (int i = 0; i < pCombo->GetCount(); ++i)
            {
                CString text;
                pCombo->GetLBText(i, text);
                items.push_back(text);
            }
        return items;
    }
    static void ChooseSection(CDialog* pDialog, const char* pszSection)
    {
        auto* pCombo = dynamic_cast<CComboBox*>(pDialog->GetDlgItem(IDC_COMBO_PARAM_TITLE));
        ASSERT_NE(pCombo, nullptr);
        ASSERT_GE(pCombo->SelectString(-1, pszSection), 0) << pszSection;
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_PARAM_TITLE, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(pCombo->m_hWnd));
    }
    static CGraphicLayerParam* MovieLayer(CMovView* pView)
    {
        return dynamic_cast<CGraphicLayerParam*>(pView->FindLayer(LAYER_NAME_PARAMETER));
    }
};
} // namespace

TEST_F(MovViewParameterLayerTest, TheMovieOffersItsFrameKeysWithTheirUnits)
{
    CMovView* pView = OpenMovie();
    ASSERT_NE(pView, nullptr);
    std::vector<CString> sections;
    std::vector<CString> offsets;
    std::vector<CString> general;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            sections = Items(pDialog, IDC_COMBO_PARAM_TITLE);
            ChooseSection(pDialog, "General Info");
            general = Items(pDialog, IDC_COMBO_PARAM_LABEL);
            ChooseSection(pDialog, "Offsets List");
            offsets = Items(pDialog, IDC_COMBO_PARAM_LABEL);
            Click(pDialog, IDOK);
        });
    pView->SendMessage(WM_COMMAND, ID_MOVIE_PARAM_LAYER);
    SetDialogTestHook({});
    EXPECT_EQ(std::find(sections.begin(), sections.end(), CString("zzz")), sections.end());
    EXPECT_NE(std::find(general.begin(), general.end(), CString("{Frame # Time}")), general.end());
    EXPECT_NE(std::find(general.begin(), general.end(), CString("{Frame # Bias}")), general.end());
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_EQ(offsets[0], "{Frame # Offset}");
    CGraphicLayerParam* pLayer = MovieLayer(pView);
    ASSERT_NE(pLayer, nullptr);
    EXPECT_EQ(pLayer->GetSource(), CGraphicLayerParam::SOURCE_HEADER);
    EXPECT_EQ(pLayer->GetKey(), "{Frame # Offset}");
    EXPECT_EQ(pLayer->GetUnit(), "nm");
    EXPECT_EQ(pLayer->GetSourceImage(), pView->GetMovie());
}

TEST_F(MovViewParameterLayerTest, AWordListGivesEachFrameItsLineAndDeleteTakesTheLayerOut)
{
    CMovView* pView = OpenMovie();
    ASSERT_NE(pView, nullptr);
    const std::string words = m_folder.WriteFile("words.txt", "first\r\nsecond\r\nthird");
    const CString missing = (m_folder.Path() / "none.txt").string().c_str();
    CString result;
    bool bDeleteShown = true;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            bDeleteShown = pDialog->GetDlgItem(IDC_DELETE_LAYER)->IsWindowVisible() != FALSE;
            EXPECT_TRUE(pDialog->GetDlgItem(IDC_RADIO_PARAM_FILE)->IsWindowVisible());
            // A file that is not there keeps the list and says so.
            SetFileDialogTestHook([&](const CFileDialog&) { return missing; });
            Click(pDialog, IDC_BUTTON_PARAM_FILE_BROWSE);
            SetFileDialogTestHook([&](const CFileDialog&) { return CString(words.c_str()); });
            Click(pDialog, IDC_BUTTON_PARAM_FILE_BROWSE);
            pDialog->GetDlgItemText(IDC_EDIT_PARAM_FILE_LOAD_RESULT, result);
            EXPECT_TRUE(pDialog->IsDlgButtonChecked(IDC_RADIO_PARAM_FILE));
            Click(pDialog, IDOK);
        });
    pView->SendMessage(WM_COMMAND, ID_MOVIE_PARAM_LAYER);
    SetDialogTestHook({});
    SetFileDialogTestHook({});
    EXPECT_FALSE(bDeleteShown);
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes[0], CString(CDialogGraphicLayerParam::MESSAGE_LOAD_FAILED) + missing);
    EXPECT_EQ(result, "3 lines loaded from words.txt");
    CGraphicLayerParam* pLayer = MovieLayer(pView);
    ASSERT_NE(pLayer, nullptr);
    EXPECT_EQ(pLayer->GetSource(), CGraphicLayerParam::SOURCE_WORDS);
    CImageMovie* pMovie = pView->GetMovie();
    pMovie->SetCurrentFrame(1, TRUE);
    EXPECT_EQ(pLayer->BuildText(), "second");
    pMovie->SetCurrentFrame(2, TRUE);
    EXPECT_EQ(pLayer->BuildText(), "third");

    // The command edits that same layer; Delete this layer takes it out.
    const int layers = pView->GetLayerCount();
    bool bEditedThatLayer = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pEditor = dynamic_cast<CDialogGraphicLayerParam*>(pDialog);
            bEditedThatLayer = pEditor && pEditor->GetLayer() == pLayer;
            EXPECT_TRUE(pDialog->GetDlgItem(IDC_DELETE_LAYER)->IsWindowVisible());
            EXPECT_TRUE(pDialog->IsDlgButtonChecked(IDC_RADIO_PARAM_FILE));
            Click(pDialog, IDC_DELETE_LAYER);
        });
    pView->SendMessage(WM_COMMAND, ID_MOVIE_PARAM_LAYER);
    SetDialogTestHook({});
    EXPECT_TRUE(bEditedThatLayer);
    EXPECT_EQ(pView->GetLayerCount(), layers - 1);
    EXPECT_EQ(MovieLayer(pView), nullptr);
}
