#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "app/GraphDocumentsTest.h"
#include "browser/DialogGraphPreview.h"
#include "common/ClipboardHolder.h"
#include "common/VolumeDataSets.h"
#include "controls/NumericEdit.h"
#include "data/ButtonPreview.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/STMPalette.h"
#include "foundation/IniFile.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/GlobalMemory.h"
#include "resources/Resource.h"
#include "view/STMDoc.h"
#include "view3d/Dialog3DSettingsIsoSurface.h"
#include "view3d/DialogCenterLDOSData.h"
#include "view3d/DialogChangeIsoValue.h"
#include "view3d/DialogCreateSTMTypeIsoSurface.h"
#include "view3d/DialogIsoSurfaceChangeAtomsAndBonds.h"
#include "view3d/DialogIsoSurfacePreview.h"
#include "view3d/IsoSurfaceView.h"

namespace
{
// A volume image with two atoms in the iso-surface window; its commands sent as its menu sends
// them, the dialogs they open answered through the dialog hook.
class IsoSurfaceViewTest : public GraphDocumentsTest
{
protected:
    void SetUp() override
    {
        GraphDocumentsTest::SetUp();
        std::unique_ptr<CImageIsoSurface> pSurface = MakeBallVolume(10, 10.0);
        PutVolumeAtoms(*pSurface, {{0.25, 0.5, 0.5}, {0.75, 0.5, 0.5}});
        pSurface->ExtractIsoSurface(0.5, false);
        pSurface->SetTitle("ball");
        m_pSurface = pSurface.get();
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pSurface.release(), false);
        ASSERT_NE(pDoc, nullptr);
        m_pView = dynamic_cast<CIsoSurfaceView*>(pDoc->GetFirstView());
        ASSERT_NE(m_pView, nullptr);
        PumpPendingMessages();
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        SetColorDialogTestHook({});
        SetFileDialogTestHook({});
        GraphDocumentsTest::TearDown();
    }

    // The command sent to the view, the dialog it opens answered by the hand; true when one came.
    bool Command(UINT nID, const std::function<void(CDialog*)>& hand = {})
    {
        bool bCame = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                bCame = true;
                if (hand)
                    hand(pDialog);
                else
                    pDialog->EndDialog(IDCANCEL);
            });
        m_pView->SendMessage(WM_COMMAND, nID);
        SetDialogTestHook({});
        PumpPendingMessages();
        return bCame;
    }
    static void Click(CDialog* pDialog, int nID)
    {
        CWnd* pControl = pDialog->GetDlgItem(nID);
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                             reinterpret_cast<LPARAM>(pControl ? pControl->m_hWnd : nullptr));
    }
    // The field's value set as typed, then the field left.
    static void Enter(CDialog* pDialog, int nID, double lfValue)
    {
        auto* pEdit = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(nID));
        ASSERT_NE(pEdit, nullptr) << nID;
        pEdit->SetValue(lfValue);
        pEdit->Reformat();
    }
    static double Shown(CDialog* pDialog, int nID)
    {
        auto* pEdit = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(nID));
        return pEdit ? pEdit->GetValue() : -1.0;
    }
    // The surfaces of the open iso-surface windows other than the test's own.
    std::vector<CImageIsoSurface*> OtherSurfaces() const
    {
        std::vector<CImageIsoSurface*> surfaces;
        for (CDocument* pDoc : m_pApp->m_pDocTemplateIsoSurface->GetDocuments())
            if (auto* pGraphDoc = dynamic_cast<CSTMDoc*>(pDoc);
                pGraphDoc && pGraphDoc->GetGraph() != m_pSurface)
                surfaces.push_back(dynamic_cast<CImageIsoSurface*>(pGraphDoc->GetGraph()));
        return surfaces;
    }

    CIsoSurfaceView* m_pView = nullptr;
    CImageIsoSurface* m_pSurface = nullptr;
};
} // namespace

TEST_F(IsoSurfaceViewTest, TheWindowIsSquareAndShowsTheRenderingAtItsSize)
{
    m_pView->UpdateWindow();
    PumpPendingMessages();
    CRect client;
    m_pView->GetClientRect(&client);
    EXPECT_GT(client.Width(), 0);
    EXPECT_EQ(client.Width(), client.Height());
    ASSERT_NE(m_pSurface->GetBitmapInfo(), nullptr);
    EXPECT_EQ(m_pSurface->GetBitmapInfo()->biWidth, client.Width());
    EXPECT_FALSE(m_pSurface->m_bRedraw);
    // A new size renders anew at the next paint.
    m_pView->SendMessage(WM_SIZE, 0, MAKELPARAM(client.Width(), client.Height()));
    EXPECT_TRUE(m_pSurface->m_bRedraw);
}

TEST_F(IsoSurfaceViewTest, AnIsoValueTypedButNotAppliedIsNotTaken)
{
    const int nBefore = m_pSurface->m_iTriangles;
    EXPECT_TRUE(Command(ID_DISPLAY_CHANGE_ISOVALUE,
                        [](CDialog* pDialog)
                        {
                            EXPECT_NE(dynamic_cast<CDialogChangeIsoValue*>(pDialog), nullptr);
                            EXPECT_DOUBLE_EQ(Shown(pDialog, IDC_EDIT_ISOVALUE), 0.5);
                            Enter(pDialog, IDC_EDIT_ISOVALUE, 0.2);
                            Click(pDialog, IDC_BUTTON_ISOVALUE_OK);
                        }));
    EXPECT_EQ(m_pSurface->m_lfIsoValue, 0.5);
    EXPECT_EQ(m_pSurface->m_iTriangles, nBefore);

    EXPECT_TRUE(Command(ID_DISPLAY_CHANGE_ISOVALUE,
                        [](CDialog* pDialog)
                        {
                            Enter(pDialog, IDC_EDIT_ISOVALUE, 0.2);
                            Click(pDialog, IDC_BUTTON_ISOVALUE_APPLY);
                            // Enter does not close the dialog; its OK does.
                            pDialog->SendMessage(WM_COMMAND, IDOK);
                            EXPECT_TRUE(pDialog->IsWindowVisible());
                            Enter(pDialog, IDC_EDIT_ISOVALUE, 0.9);
                            Click(pDialog, IDC_BUTTON_ISOVALUE_OK);
                        }));
    EXPECT_DOUBLE_EQ(m_pSurface->m_lfIsoValue, 0.2);
    // A larger sphere: more triangles.
    EXPECT_GT(m_pSurface->m_iTriangles, nBefore);
    EXPECT_TRUE(m_pSurface->m_bRedraw || m_pSurface->GetBitmapInfo());
}

TEST_F(IsoSurfaceViewTest, CentringCountsFromTheUnshiftedDataAndOpensTheResult)
{
    EXPECT_TRUE(Command(ID_PROCESS_FILTER_CENTER_LDOS_DATA,
                        [](CDialog* pDialog)
                        {
                            auto* pCenter = dynamic_cast<CDialogCenterLDOSData*>(pDialog);
                            ASSERT_NE(pCenter, nullptr);
                            Enter(pDialog, IDC_EDIT_ISOSURFACE_OFFSET_X, 1);
                            Click(pDialog, IDC_BUTTON_ISOSURFACE_CENTER_APPLY);
                            Enter(pDialog, IDC_EDIT_ISOSURFACE_OFFSET_X, 2);
                            Click(pDialog, IDC_BUTTON_ISOSURFACE_CENTER_APPLY);
                            // Offsets stop at the mesh.
                            Enter(pDialog, IDC_EDIT_ISOSURFACE_OFFSET_Y, 40);
                            EXPECT_EQ(Shown(pDialog, IDC_EDIT_ISOSURFACE_OFFSET_Y), 9.0);
                            Enter(pDialog, IDC_EDIT_ISOSURFACE_OFFSET_Y, 0);
                            Click(pDialog, IDC_BUTTON_ISOSURFACE_CENTER_OK);
                        }));
    const std::vector<CImageIsoSurface*> others = OtherSurfaces();
    ASSERT_EQ(others.size(), 1U);
    std::unique_ptr<CImageIsoSurface> pExpected(m_pSurface->ShiftData(2, 0, 0));
    // Its progress texts reach the status bar.
    PumpPendingMessages();
    EXPECT_EQ(others[0]->GetValue(5, 3, 3), pExpected->GetValue(5, 3, 3));
    EXPECT_EQ(others[0]->GetValue(2, 4, 4), m_pSurface->GetValue(0, 4, 4));
    EXPECT_GE(others[0]->GetTitle().Find("center"), 0);
}

TEST_F(IsoSurfaceViewTest, TheSTMImageIsComputedOnlyWhenAValueChangedAndOpensOnOK)
{
    // Without an Apply nothing opens.
    EXPECT_TRUE(Command(ID_PROCESS_FILTER_CREATE_STM_TYPE_IMAGE,
                        [](CDialog* pDialog) { Click(pDialog, IDC_BUTTON_CREATE_STM_TYPE_ISOSURFACE_OK); }));
    EXPECT_TRUE(m_pApp->m_pDocTemplateSTM->GetDocuments().empty());

    EXPECT_TRUE(Command(ID_PROCESS_FILTER_CREATE_STM_TYPE_IMAGE,
                        [](CDialog* pDialog)
                        {
                            auto* pSTM = dynamic_cast<CDialogCreateSTMTypeIsoSurface*>(pDialog);
                            ASSERT_NE(pSTM, nullptr);
                            // The larger diagonal of a 5.29 Angstrom square, to one significant digit.
                            EXPECT_DOUBLE_EQ(Shown(pDialog, IDC_EDIT_STM_IMAGE_SIZE), 7.0);
                            EXPECT_EQ(Shown(pDialog, IDC_EDIT_STM_IMAGE_POINTS), 128.0);
                            EXPECT_TRUE(pDialog->IsDlgButtonChecked(IDC_CHECK_FILL_DEEP_HOLES));
                            Enter(pDialog, IDC_EDIT_STM_IMAGE_POINTS, 16);
                            Click(pDialog, IDC_BUTTON_CREATE_STM_TYPE_ISOSURFACE_APPLY);
                            const CImageSTM* pFirst = pSTM->GetResult();
                            ASSERT_NE(pFirst, nullptr);
                            EXPECT_EQ(pFirst->GetColumns(), 16);
                            // Nothing changed: the same image.
                            Click(pDialog, IDC_BUTTON_CREATE_STM_TYPE_ISOSURFACE_APPLY);
                            EXPECT_EQ(pSTM->GetResult(), pFirst);
                            // The points alone, then the fill alone, compute anew.
                            Enter(pDialog, IDC_EDIT_STM_IMAGE_POINTS, 12);
                            Click(pDialog, IDC_BUTTON_CREATE_STM_TYPE_ISOSURFACE_APPLY);
                            ASSERT_NE(pSTM->GetResult(), nullptr);
                            EXPECT_EQ(pSTM->GetResult()->GetColumns(), 12);
                            const CImageSTM* pSecond = pSTM->GetResult();
                            pDialog->CheckDlgButton(IDC_CHECK_FILL_DEEP_HOLES, BST_UNCHECKED);
                            Click(pDialog, IDC_BUTTON_CREATE_STM_TYPE_ISOSURFACE_APPLY);
                            EXPECT_NE(pSTM->GetResult(), pSecond);
                            Click(pDialog, IDC_BUTTON_CREATE_STM_TYPE_ISOSURFACE_OK);
                        }));
    ASSERT_EQ(m_pApp->m_pDocTemplateSTM->GetDocuments().size(), 1U);
    auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->m_pDocTemplateSTM->GetDocuments().front());
    ASSERT_NE(pDoc, nullptr);
    auto* pImage = dynamic_cast<CImageSTM*>(pDoc->GetGraph());
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetColumns(), 12);
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Calculated");
}

TEST_F(IsoSurfaceViewTest, TheAtomsDialogStylesTheSelectedAtomsAndTheSpheres)
{
    EXPECT_TRUE(Command(ID_DISPLAY_ATOMS_AND_BONDS_SETTINGS,
                        [](CDialog* pDialog)
                        {
                            ASSERT_NE(dynamic_cast<CDialogIsoSurfaceChangeAtomsAndBonds*>(pDialog), nullptr);
                            auto* pList = dynamic_cast<CListCtrl*>(pDialog->GetDlgItem(IDC_LIST_ATOMS));
                            ASSERT_NE(pList, nullptr);
                            ASSERT_EQ(pList->GetItemCount(), 2);
                            EXPECT_EQ(pList->GetColumnHeading(5), "Color (R,G,B)");
                            EXPECT_EQ(pList->GetItemText(0, 5), "(255,000,000)");
                            EXPECT_EQ(pList->GetItemText(1, 7), "Yes");
                            // The three-state button: Medium, then unchecked Low, checked High, Medium again.
                            CString text;
                            pDialog->GetDlgItemText(IDC_BUTTON_SPHERE_QUALITY, text);
                            EXPECT_EQ(text, "Medium");
                            for (const char* pszNext : {"Low", "High"})
                            {
                                Click(pDialog, IDC_BUTTON_SPHERE_QUALITY);
                                pDialog->GetDlgItemText(IDC_BUTTON_SPHERE_QUALITY, text);
                                EXPECT_EQ(text, pszNext);
                            }
                            // Both atoms: a custom radius, the automatic colour of carbon, hidden.
                            pList->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
                            pDialog->CheckDlgButton(IDC_RADIO_ATOM_RADIUS_AUTO, BST_UNCHECKED);
                            pDialog->CheckDlgButton(IDC_RADIO_ATOM_RADIUS_CUSTOM, BST_CHECKED);
                            Enter(pDialog, IDC_EDIT_ATOM_RADIUS, 0.5);
                            Click(pDialog, IDC_BUTTON_ATOM_RADIUS_APPLY);
                            Click(pDialog, IDC_BUTTON_ATOM_COLOR_APPLY);
                            Click(pDialog, IDC_BUTTON_ATOM_VISIBILITY);
                            EXPECT_EQ(pList->GetItemText(1, 6), "0.500000");
                            EXPECT_EQ(pList->GetItemText(0, 5), "Auto: (160,160,160)");
                            EXPECT_EQ(pList->GetItemText(1, 7), "No");
                            // Enter closes this one as OK does.
                            pDialog->SendMessage(WM_COMMAND, IDOK);
                        }));
    EXPECT_EQ(m_pSurface->m_iSphereQuality, CDialogIsoSurfaceChangeAtomsAndBonds::QUALITY_HIGH);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(m_pSurface->m_plfAtomRadii[i], 0.5) << i;
        EXPECT_EQ(m_pSurface->m_pbAtomRadiusAuto[i], 0) << i;
        EXPECT_EQ(m_pSurface->m_pAtomColors[i], CImageIsoSurface::GetAutoAtomColor(6)) << i;
        EXPECT_EQ(m_pSurface->m_pbAtomVisible[i], 0) << i;
    }
}

TEST_F(IsoSurfaceViewTest, TheThreeDSettingsHoldTheCellCountsAndRestoreTheShippedOnes)
{
    // The user's saved counts are 3; the shipped ones 1.
    CIniFile* pIni = GetIniFile();
    ASSERT_NE(pIni, nullptr);
    pIni->SetNumber(C3DParam::SECTION_ISO_SURFACE, CImageIsoSurface::KEY_CELLS_V1, 3);
    const C3DParam before = m_pSurface->m_3DParam;
    EXPECT_TRUE(Command(ID_DISPLAY_3DSETTINGS,
                        [](CDialog* pDialog)
                        {
                            Enter(pDialog, IDC_EDIT_CELLS_V1, 12);
                            Enter(pDialog, IDC_EDIT_ALPHA, 0.5);
                            Click(pDialog, IDCANCEL);
                        }));
    EXPECT_TRUE(m_pSurface->m_3DParam == before);
    EXPECT_EQ(m_pSurface->m_iCellsV1, 1);

    SetColorDialogTestHook(
        [](CHOOSECOLORA& choice)
        {
            choice.rgbResult = RGB(1, 2, 3);
            return TRUE;
        });
    EXPECT_TRUE(Command(
        ID_DISPLAY_3DSETTINGS,
        [](CDialog* pDialog)
        {
            auto* pSettings = dynamic_cast<CDialog3DSettingsIsoSurface*>(pDialog);
            ASSERT_NE(pSettings, nullptr);
            CWnd* pCaption = pDialog;
            CString caption;
            pCaption->GetWindowText(caption);
            EXPECT_EQ(caption, "3D Settings and Preview");
            Enter(pDialog, IDC_EDIT_CELLS_V1, 12);
            EXPECT_EQ(Shown(pDialog, IDC_EDIT_CELLS_V1), 9.0);
            Enter(pDialog, IDC_EDIT_CELLS_V2, 0);
            EXPECT_EQ(Shown(pDialog, IDC_EDIT_CELLS_V2), 1.0);
            Click(pDialog, IDC_BUTTON_3D_RESTORE);
            EXPECT_EQ(Shown(pDialog, IDC_EDIT_CELLS_V1), 1.0);
            EXPECT_EQ(pSettings->GetSurface()->m_iCellsV1, 1);
            Enter(pDialog, IDC_EDIT_CELLS_V3, 2);
            // "Color:" switches to the single colour, from the palette too.
            Click(pDialog, IDC_BUTTON_TEXTURE_DEFAULT);
            EXPECT_TRUE(pDialog->IsDlgButtonChecked(IDC_BUTTON_TEXTURE_DEFAULT));
            EXPECT_EQ(pSettings->GetSurface()->m_3DParam.m_iTextureType, C3DParam::TEXTURE_PALETTE);
            Click(pDialog, IDC_BUTTON_BASECOLOR);
            EXPECT_FALSE(pDialog->IsDlgButtonChecked(IDC_BUTTON_TEXTURE_DEFAULT));
            auto* pType = dynamic_cast<CComboBox*>(pDialog->GetDlgItem(IDC_COMBO_DISPLAYTYPE_ISOSURFACE));
            ASSERT_NE(pType, nullptr);
            EXPECT_EQ(pType->GetCount(), 5);
            pType->SetCurSel(CImageIsoSurface::DISPLAY_ATOMS_BONDS);
            pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_DISPLAYTYPE_ISOSURFACE, CBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(pType->m_hWnd));
            // Enter does not close it.
            pDialog->SendMessage(WM_COMMAND, IDOK);
            EXPECT_TRUE(pDialog->IsWindowVisible());
            Click(pDialog, IDC_BUTTON_3DSETTINGS_OK);
        }));
    EXPECT_EQ(m_pSurface->m_iCellsV3, 2);
    EXPECT_EQ(m_pSurface->m_3DParam.m_iTextureType, C3DParam::TEXTURE_UNIFORM);
    EXPECT_EQ(m_pSurface->m_3DParam.m_colorBase, RGB(1, 2, 3));
    EXPECT_EQ(m_pSurface->m_3DParam.m_iDisplayType, CImageIsoSurface::DISPLAY_ATOMS_BONDS);
}

TEST_F(IsoSurfaceViewTest, InfoShowsTheMeshCellAndTrianglesAndRenamesTheDocument)
{
    EXPECT_TRUE(Command(ID_DISPLAY_INFO,
                        [this](CDialog* pDialog)
                        {
                            ASSERT_NE(dynamic_cast<CDialogIsoSurfacePreview*>(pDialog), nullptr);
                            CString text;
                            pDialog->GetDlgItemText(IDC_STATIC_ISOSURFACE_MESH, text);
                            EXPECT_EQ(text, "10x10x10");
                            pDialog->GetDlgItemText(IDC_STATIC_ISOSURFACE_V1, text);
                            EXPECT_EQ(text, "( 5.291770, 0.000000, 0.000000 )");
                            pDialog->GetDlgItemText(IDC_STATIC_ISOSURFACE_ISOVALUE, text);
                            EXPECT_EQ(text, "0.5");
                            pDialog->GetDlgItemText(IDC_STATIC_ISOSURFACE_TRIANGLES, text);
                            EXPECT_EQ(atoi(text.GetString()), m_pSurface->m_iTriangles);
                            pDialog->SetDlgItemText(IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME, "renamed");
                            Click(pDialog, IDOK);
                        }));
    EXPECT_EQ(m_pSurface->GetTitle(), "renamed");

    // A double click on the surface is the same Info.
    bool bInfo = false;
    SetDialogTestHook(
        [&bInfo](CDialog* pDialog)
        {
            bInfo = dynamic_cast<CDialogIsoSurfacePreview*>(pDialog) != nullptr;
            pDialog->EndDialog(IDCANCEL);
        });
    m_pView->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    SetDialogTestHook({});
    EXPECT_TRUE(bInfo);

    // The browser's preview of a surface is this dialog too.
    CImageIsoSurface copy(*m_pSurface);
    std::unique_ptr<CDialogGraphPreview> pPreview(CreateGraphPreviewDialog(&copy, 1, "ball.ldos", nullptr));
    EXPECT_NE(dynamic_cast<CDialogIsoSurfacePreview*>(pPreview.get()), nullptr);
}

TEST_F(IsoSurfaceViewTest, TheVolumeProcessesOpenNewWindowsWithTheirNames)
{
    const struct
    {
        UINT nID;
        const char* pszName;
        bool bAtoms;
    } processes[] = {
        {ID_PROCESS_FILTER_DUPLICATE, "duplicate", true},
        {ID_PROCESS_FILTER_REVERSEZ, "reverse", true},
        {ID_PROCESS_FILTER_CHANGE_X_FOR_Z, "x for z", false},
        {ID_PROCESS_FILTER_CHANGE_Y_FOR_Z, "y for z", false},
    };
    std::size_t nOpen = 0;
    for (const auto& process : processes)
    {
        m_pView->SendMessage(WM_COMMAND, process.nID);
        PumpPendingMessages();
        const std::vector<CImageIsoSurface*> others = OtherSurfaces();
        ASSERT_EQ(others.size(), ++nOpen) << process.pszName;
        const CImageIsoSurface* pNew = others.back();
        EXPECT_GE(pNew->GetTitle().Find(process.pszName), 0) << pNew->GetTitle().GetString();
        EXPECT_EQ(pNew->m_bAtoms != FALSE, process.bAtoms) << process.pszName;
        EXPECT_GT(pNew->m_iTriangles, 0) << process.pszName;
    }
}

TEST_F(IsoSurfaceViewTest, SaveAsWritesTheGridOrTheRenderingAndNamesTheDocument)
{
    m_pView->UpdateWindow();
    PumpPendingMessages();
    for (const char* pszName : {"saved.ldos", "saved.bmp"})
    {
        const std::filesystem::path path = m_folder.Path() / pszName;
        SetFileDialogTestHook([&](const CFileDialog&) { return CString(path.string().c_str()); });
        m_pView->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        SetFileDialogTestHook({});
        ASSERT_TRUE(std::filesystem::exists(path)) << pszName;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (std::string(pszName).ends_with("bmp"))
        {
            EXPECT_EQ(bytes.substr(0, 2), "BM");
            EXPECT_EQ(bytes.size(), m_pSurface->GetBitmapInfo()->biSizeImage + 54);
        }
        else
            EXPECT_EQ(bytes.substr(0, 2), "KH");
        EXPECT_EQ(m_pSurface->GetTitle(), pszName);
    }
}

TEST_F(IsoSurfaceViewTest, TheZScaleOfTheControlDialogReachesTheSurface)
{
    CImageIsoSurface scaled(*m_pSurface);
    scaled.SetZScaleFactor(2.5);
    scaled.SetZScaleOffset(0.1);
    m_pSurface->m_bRedraw = FALSE;
    m_pView->SendMessage(WM_APPLY_Z_SCALE, 0, reinterpret_cast<LPARAM>(&scaled));
    EXPECT_EQ(m_pSurface->GetZScaleFactor(), 2.5);
    EXPECT_EQ(m_pSurface->GetZScaleOffset(), 0.1);
    // Cancelled, the control still repaints with a new rendering.
    m_pSurface->m_bRedraw = FALSE;
    EXPECT_TRUE(Command(ID_SCREEN_Z_SCALE_CONTROL));
    EXPECT_TRUE(m_pSurface->GetBitmapInfo() != nullptr);
    EXPECT_TRUE(Command(ID_SCREEN_LUT_SETTING));
}

TEST_F(IsoSurfaceViewTest, CopyPutsTheLastRenderingOnTheClipboardAndABusyClipboardIsSaid)
{
    m_pView->UpdateWindow();
    PumpPendingMessages();
    const BITMAPINFOHEADER* pInfo = m_pSurface->GetBitmapInfo();
    ASSERT_NE(pInfo, nullptr);
    m_pView->SendMessage(WM_COMMAND, ID_EDIT_COPYTOCLIPBOARD);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE hDib = GetClipboardData(CF_DIB);
    ASSERT_NE(hDib, nullptr);
    auto* pBytes = static_cast<const BYTE*>(GlobalLock(hDib));
    ASSERT_NE(pBytes, nullptr);
    EXPECT_EQ(0, std::memcmp(pBytes, pInfo, sizeof(BITMAPINFOHEADER)));
    EXPECT_EQ(
        0, std::memcmp(pBytes + sizeof(BITMAPINFOHEADER), m_pSurface->GetBitmapBits(), pInfo->biSizeImage));
    GlobalUnlock(hDib);
    CloseClipboard();

    // A change not painted yet is rendered for the copy.
    m_pSurface->m_3DParam.m_colorBackground = RGB(1, 2, 3);
    m_pSurface->m_bRedraw = TRUE;
    m_pView->SendMessage(WM_COMMAND, ID_EDIT_COPYTOCLIPBOARD);
    ASSERT_TRUE(OpenClipboard(nullptr));
    hDib = GetClipboardData(CF_DIB);
    ASSERT_NE(hDib, nullptr);
    pBytes = static_cast<const BYTE*>(GlobalLock(hDib));
    ASSERT_NE(pBytes, nullptr);
    // The first pixel of the bottom row, blue, green, red.
    EXPECT_EQ(pBytes[sizeof(BITMAPINFOHEADER)], 3);
    EXPECT_EQ(pBytes[sizeof(BITMAPINFOHEADER) + 1], 2);
    EXPECT_EQ(pBytes[sizeof(BITMAPINFOHEADER) + 2], 1);
    GlobalUnlock(hDib);
    CloseClipboard();

    {
        CHeldOnOtherThread held = HoldTheClipboard();
        m_arrBoxes.clear();
        m_pView->SendMessage(WM_COMMAND, ID_EDIT_COPYTOCLIPBOARD);
    }
    ASSERT_EQ(m_arrBoxes.size(), 1U);
    EXPECT_EQ(m_arrBoxes[0], CIsoSurfaceView::MESSAGE_NO_CLIPBOARD);
}

TEST_F(IsoSurfaceViewTest, SetAsDefaultStoresTheLookAndCellsAndTexturesComeFromVolumesOfTheSameMesh)
{
    // Two other volumes: one of the same mesh, one of another.
    std::unique_ptr<CImageIsoSurface> pSame = MakeBallVolume(10, 10.0);
    pSame->SetTitle("same mesh");
    std::unique_ptr<CImageIsoSurface> pOther = MakeBallVolume(8, 10.0);
    pOther->SetTitle("other mesh");
    ASSERT_NE(m_pApp->OpenGraphInNewDocument(pSame.release(), false), nullptr);
    ASSERT_NE(m_pApp->OpenGraphInNewDocument(pOther.release(), false), nullptr);
    PumpPendingMessages();
    std::vector<CString> offered;
    bool bSettings = false;
    // One hand for both dialogs: the settings, and the selection its "Image..." opens.
    SetDialogTestHook(
        [&offered, &bSettings](CDialog* pDialog)
        {
            if (dynamic_cast<CImageSTMSelectDialog*>(pDialog))
            {
                for (UINT nToggle : {IDC_T1, IDC_T2, IDC_T3, IDC_T4})
                {
                    CString title;
                    pDialog->GetDlgItemText(static_cast<int>(nToggle), title);
                    if (!title.IsEmpty())
                        offered.push_back(title);
                }
                // A click on a toggle chooses its candidate and closes the selection.
                Click(pDialog, IDC_T2);
                return;
            }
            bSettings = dynamic_cast<CDialog3DSettingsIsoSurface*>(pDialog) != nullptr;
            ASSERT_TRUE(bSettings);
            Click(pDialog, IDC_BUTTON_TEXTURE_IMAGE);
            EXPECT_TRUE(pDialog->IsDlgButtonChecked(IDC_BUTTON_TEXTURE_IMAGE));
            Enter(pDialog, IDC_EDIT_CELLS_V2, 4);
            Enter(pDialog, IDC_EDIT_LIGHTTILT, 20);
            Click(pDialog, IDC_BUTTON_3D_SET_DEFAULT);
            Click(pDialog, IDC_BUTTON_3DSETTINGS_OK);
        });
    m_pView->SendMessage(WM_COMMAND, ID_DISPLAY_3DSETTINGS);
    SetDialogTestHook({});
    PumpPendingMessages();
    EXPECT_TRUE(bSettings);
    ASSERT_EQ(offered.size(), 2U);
    EXPECT_EQ(offered[0], "ball");
    EXPECT_EQ(offered[1], "same mesh");
    EXPECT_EQ(m_pSurface->m_3DParam.m_iTextureType, C3DParam::TEXTURE_BITMAP);
    const auto* pTexture = dynamic_cast<const CImageIsoSurface*>(m_pSurface->m_3DParam.GetTextureImage());
    ASSERT_NE(pTexture, nullptr);
    EXPECT_EQ(pTexture->GetTitle(), "same mesh");
    CIniFile* pIni = GetIniFile();
    EXPECT_EQ(pIni->GetNumber(C3DParam::SECTION_ISO_SURFACE, CImageIsoSurface::KEY_CELLS_V2), 4.0);
    // A new surface starts with the saved look.
    EXPECT_EQ(CImageIsoSurface().m_iCellsV2, 4);
    EXPECT_FLOAT_EQ(C3DParam(C3DParam::KIND_ISO_SURFACE).m_fLightTiltAngle, 20.0F);
}

TEST_F(IsoSurfaceViewTest, ThePaletteEditorPreviewsTheSurfaceAndItsOKColoursIt)
{
    m_pView->UpdateWindow();
    PumpPendingMessages();
    const COLORREF before = m_pSurface->GetPalette()->GetColor(0);
    EXPECT_TRUE(Command(ID_SCREEN_LUT_SETTING,
                        [](CDialog* pDialog)
                        {
                            auto* pPreview =
                                dynamic_cast<CButtonPreview*>(pDialog->GetDlgItem(IDC_PREVIEW_DIALOG_IMAGE));
                            ASSERT_NE(pPreview, nullptr);
                            ASSERT_NE(pPreview->GetGraph(), nullptr);
                            EXPECT_TRUE(pPreview->GetGraph()->IsIsoSurface());
                            Click(pDialog, IDC_BUTTON_INVERT_PALETTE);
                            Click(pDialog, IDC_LUT_OK);
                        }));
    EXPECT_EQ(m_pSurface->GetPalette()->GetColor(255), before);
    EXPECT_TRUE(m_pSurface->m_bRedraw || m_pSurface->GetBitmapInfo());
}
