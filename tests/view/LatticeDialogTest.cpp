#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/ColorButton.h"
#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "data/GraphicLayerLattice.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/ZoltImage.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MouseCapture.h"
#include "resources/Resource.h"
#include "view/DialogLattice.h"
#include "view/DialogLayers.h"
#include "view/ImageDialogsTest.h"

namespace fs = std::filesystem;

namespace
{
// Gaussian bumps on a square grid of the period in pixels, 1 nm a pixel.
CImageSTM* NewBumps(int size, int period)
{
    auto* pImage = new CImageSTM;
    pImage->SetSize(size, size);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
        {
            const double dx = (c % period) - period / 2;
            const double dy = (r % period) - period / 2;
            pImage->m_mxData[r][c] = std::exp(-(dx * dx + dy * dy) / 3.0);
        }
    pImage->UpdateLimits();
    pImage->SetXAmplitude(CMeasure(size, "nm"));
    pImage->SetYAmplitude(CMeasure(size, "nm"));
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    pImage->SetTitle("bumps");
    return pImage;
}

class LatticeDialogTest : public ImageDialogsTest
{
protected:
    int DocumentCount() const { return static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size()); }
    CSTMView* NewestView() const
    {
        CDocument* pLast = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
        return pLast ? dynamic_cast<CSTMView*>(pLast->GetFirstView()) : nullptr;
    }
    CSTMView* OpenBumps(int size = 64, int period = 8)
    {
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(NewBumps(size, period), false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    static CDialogLattice* Lattice(CDialog* pDialog) { return dynamic_cast<CDialogLattice*>(pDialog); }
    static void Type(CDialog* pDialog, int nID, double lfValue)
    {
        auto* pEdit = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(nID));
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetValue(lfValue);
        pDialog->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    static double Value(CDialog* pDialog, int nID)
    {
        auto* pEdit = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(nID));
        return pEdit ? pEdit->GetValue() : NAN;
    }
    // The grid pixel of the preview under the mouse cursor.
    static CPoint GridUnderCursor(CButtonLattice& preview)
    {
        POINT cursor{};
        CPoint grid(-1, -1);
        if (GetCursorPos(&cursor))
        {
            preview.ScreenToClient(&cursor);
            preview.ClientToGrid(CPoint(cursor.x, cursor.y), &grid);
        }
        return grid;
    }
    // The background of each vector field: first vector's length and angle, second's length and angle.
    static std::vector<COLORREF> VectorFieldColours(CDialog* pDialog)
    {
        std::vector<COLORREF> colours;
        for (const int nID :
             {IDC_LATTICE_ELEMENT_NUM, IDC_LATTICE_ROTATE, IDC_LATTICE_DISTANCE, IDC_LATTICE_V2ANGLE})
        {
            auto* pEdit = dynamic_cast<CNumericColorEdit*>(pDialog->GetDlgItem(nID));
            colours.push_back(pEdit ? pEdit->GetStateColor() : CLR_INVALID);
        }
        return colours;
    }
    static bool Finish(CDialogLattice* pLattice)
    {
        return PumpMessagesUntil([pLattice] { return !pLattice->IsChainRunning(); }, 30000);
    }
};
} // namespace

TEST_F(LatticeDialogTest, TheLatticeTypesSetTheirDistancesAndTheReconstructionsASecondOfRootThreeTimes)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    struct TypeCase_t
    {
        int iType;
        double lfDistanceNm;
        bool bSecondRootThree;
    };
    // The model types keep the distance they had (one nm by default).
    const TypeCase_t cases[] = {{0, 1.92, true},  {1, 1.92, true},  {2, 2.68, true},  {3, 2.68, true},
                                {4, 2.68, false}, {5, 2.68, false}, {6, 2.68, false}, {7, 0.246, false}};
    ASSERT_TRUE(Command(
        pView, ID_PROCESS_LATTICE,
        [&](CDialog* pDialog)
        {
            CDialogLattice* pLattice = Lattice(pDialog);
            ASSERT_NE(pLattice, nullptr);
            ASSERT_NE(pLattice->GetCurrentLayer(), nullptr);
            EXPECT_EQ(ItemText(pDialog, IDC_LATTICE_STATIC_DISTANCE), "L. Distance(nm):");
            for (const TypeCase_t& c : cases)
            {
                const double lfBefore = pLattice->GetCurrentLayer()->GetRedLattice().m_lfMaximumDiagonal;
                Choose(pDialog, IDC_LATTICE_TYPE, c.iType);
                const CRedLattice& r = pLattice->GetCurrentLayer()->GetRedLattice();
                EXPECT_EQ(r.m_iType, c.iType);
                EXPECT_NEAR(Value(pDialog, IDC_LATTICE_DISTANCE), c.lfDistanceNm, 1e-3) << c.iType;
                // 65 drawn pixels over 64 nm.
                EXPECT_NEAR(r.m_lfMinimumDiagonal, c.lfDistanceNm * 65.0 / 64.0, 1e-9) << c.iType;
                if (c.bSecondRootThree)
                    EXPECT_NEAR(r.m_lfMaximumDiagonal, std::sqrt(3.0) * r.m_lfMinimumDiagonal, 1e-9);
                else
                    EXPECT_DOUBLE_EQ(r.m_lfMaximumDiagonal, lfBefore) << c.iType;
            }
            Click(pDialog, IDC_LATTICE_CANCEL);
        }));
}

TEST_F(LatticeDialogTest, AViewInThreeDTurnsToItsTopViewAndTheImageHeaderKeepsIt)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    pView->SetViewType(1, true);
    ASSERT_TRUE(
        Command(pView, ID_PROCESS_LATTICE, [](CDialog* pDialog) { Click(pDialog, IDC_LATTICE_CANCEL); }));
    EXPECT_EQ(pView->GetViewType(), 0);
    EXPECT_EQ(pView->GetImage()->GetHeader()->GetString("Miscellaneous", "View type"), "2d");
}

TEST_F(LatticeDialogTest, TheWindowSizeAndTheCentreAreHeldToTheirRanges)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_PROCESS_LATTICE,
                        [&](CDialog* pDialog)
                        {
                            CDialogLattice* pLattice = Lattice(pDialog);
                            ASSERT_NE(pLattice, nullptr);
                            EXPECT_EQ(pLattice->GetWindowSize(), CDialogLattice::INITIAL_WINDOW_SIZE);
                            Type(pDialog, IDC_LATTICE_WIN_SIZE, 3);
                            EXPECT_EQ(pLattice->GetWindowSize(), 5);
                            EXPECT_EQ(pLattice->GetZoomImage()->GetRows(), 5);
                            Type(pDialog, IDC_LATTICE_WIN_SIZE, 150);
                            EXPECT_EQ(pLattice->GetWindowSize(), 100);
                            EXPECT_EQ(pLattice->GetZoomImage()->GetColumns(), 100);
                            Type(pDialog, IDC_LATTICE_CENTERX, 1000);
                            Type(pDialog, IDC_LATTICE_CENTERY, -5);
                            const CRedLattice& r = pLattice->GetCurrentLayer()->GetRedLattice();
                            EXPECT_DOUBLE_EQ(r.m_lfCenterX, 64.0);
                            EXPECT_DOUBLE_EQ(r.m_lfCenterY, 0.0);
                            Click(pDialog, IDC_LATTICE_CANCEL);
                        }));
}

TEST_F(LatticeDialogTest, OKAfterCorrelatedOpensTheCorrelationWithTheLatticeLayer)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    const int documents = DocumentCount();
    std::vector<double> shown;
    CSTMView* pResult = nullptr;
    ASSERT_TRUE(Command(pView, ID_PROCESS_LATTICE,
                        [&](CDialog* pDialog)
                        {
                            CDialogLattice* pLattice = Lattice(pDialog);
                            ASSERT_NE(pLattice, nullptr);
                            Choose(pDialog, IDC_LATTICE_IMAGE_TO_SHOW, CDialogLattice::SHOW_CORRELATED);
                            const CImageSTM* pShown = pLattice->GetDisplayedImage();
                            for (int c = 0; c < pShown->GetColumns(); ++c)
                                shown.push_back(pShown->m_mxData[10][c]);
                            Click(pDialog, IDC_BUTTON_LATTICE_OK);
                            pResult = pLattice->GetResultView();
                        }));
    ASSERT_EQ(DocumentCount(), documents + 1);
    ASSERT_NE(pResult, nullptr);
    EXPECT_EQ(pResult, NewestView());
    const CImageSTM* pImage = pResult->GetImage();
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(static_cast<size_t>(pImage->GetColumns()), shown.size());
    for (int c = 0; c < pImage->GetColumns(); ++c)
        EXPECT_DOUBLE_EQ(pImage->m_mxData[10][c], shown[static_cast<size_t>(c)]);
    // The correlation differs from the bumps.
    EXPECT_NE(shown,
              std::vector<double>(pView->GetImage()->m_mxData[10], pView->GetImage()->m_mxData[10] + 64));
    const CGraphicLayer* pLayer = pResult->FindLayer("Lattice");
    ASSERT_NE(pLayer, nullptr);
    EXPECT_NE(dynamic_cast<const CGraphicLayerLattice*>(pLayer), nullptr);
    EXPECT_EQ(pImage->GetHeader()
                      ->GetString(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_IMAGE_PROCESSES)
                      .Find("correct") >= 0,
              true);
}

TEST_F(LatticeDialogTest, SaveAsWritesThePreviewAsATwentyFourBitBitmap)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    // The locales' runs of this program go side by side: each writes a file of its own.
    const fs::path path =
        fs::path(::testing::TempDir()) / ("lattice-preview-" + std::to_string(::getpid()) + ".bmp");
    fs::remove(path);
    ASSERT_TRUE(Command(pView, ID_PROCESS_LATTICE,
                        [&](CDialog* pDialog)
                        {
                            CDialogLattice* pLattice = Lattice(pDialog);
                            ASSERT_NE(pLattice, nullptr);
                            EXPECT_TRUE(pLattice->SaveBitmap(path.string().c_str()));
                            // A folder cannot be written as a file.
                            EXPECT_FALSE(pLattice->SaveBitmap(::testing::TempDir().c_str()));
                            Click(pDialog, IDC_LATTICE_CANCEL);
                        }));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0].Find(CImageSTM::MESSAGE_CANNOT_SAVE), 0);
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 54u);
    auto le32 = [&](size_t at)
    { return static_cast<int>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24); };
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    const int columns = le32(18);
    const int rows = le32(22);
    EXPECT_GT(columns, 0);
    EXPECT_EQ(columns % 4, 0);
    EXPECT_GT(rows, 0);
    EXPECT_EQ(le32(2), 54 + 3 * columns * rows);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(54 + 3 * columns * rows));
    EXPECT_EQ(le32(10), 54);
    EXPECT_EQ(bytes[28], 24);
    // The picture is drawn: not all one colour.
    bool bVaries = false;
    for (size_t i = 57; i < bytes.size() && !bVaries; ++i)
        bVaries = bytes[i] != bytes[54 + (i - 54) % 3];
    EXPECT_TRUE(bVaries);
}

// The five colour buttons show the current layer's drawing colours; each opens the colour chooser
// on its colour, and the lattice is drawn in what was chosen. A new layer starts with the defaults,
// and going back to the first shows its colours again.
TEST_F(LatticeDialogTest, TheColourButtonsSetTheLayersDrawingColours)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    const COLORREF chosen = RGB(255, 0, 255);
    const fs::path path =
        fs::path(::testing::TempDir()) / ("lattice-colours-" + std::to_string(::getpid()) + ".bmp");
    // The pixels of the colour in the saved preview.
    const auto countPixels = [&path](COLORREF color)
    {
        std::ifstream file(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        int count = 0;
        for (size_t i = 54; i + 2 < bytes.size(); i += 3)
            count += bytes[i] == GetBValue(color) && bytes[i + 1] == GetGValue(color) &&
                     bytes[i + 2] == GetRValue(color);
        return count;
    };
    std::vector<COLORREF> offered;
    ASSERT_TRUE(Command(
        pView, ID_PROCESS_LATTICE,
        [&](CDialog* pDialog)
        {
            CDialogLattice* pLattice = Lattice(pDialog);
            ASSERT_NE(pLattice, nullptr);
            CGraphicLayerLattice* pFirst = pLattice->GetCurrentLayer();
            ASSERT_NE(pFirst, nullptr);
            const CRedLattice defaults;
            for (int k = 0; k < CRedLattice::COLORS; ++k)
            {
                auto* pButton = dynamic_cast<CColorButton*>(pDialog->GetDlgItem(IDC_BUTTON_COLOR1 + k));
                ASSERT_NE(pButton, nullptr) << k;
                EXPECT_EQ(pButton->GetFaceColor(), defaults.m_arrColors[k]) << k;
            }
            ASSERT_TRUE(pLattice->SaveBitmap(path.string().c_str()));
            EXPECT_EQ(countPixels(chosen), 0);
            // Cancel of the chooser keeps the colour.
            SetColorDialogTestHook([](CHOOSECOLORA&) { return FALSE; });
            Click(pDialog, IDC_BUTTON_COLOR1);
            EXPECT_EQ(pFirst->GetRedLattice().m_arrColors[0], defaults.m_arrColors[0]);
            SetColorDialogTestHook(
                [&](CHOOSECOLORA& choice)
                {
                    offered.push_back(choice.rgbResult);
                    choice.rgbResult = chosen;
                    return TRUE;
                });
            for (int k = 0; k < CRedLattice::COLORS; ++k)
                Click(pDialog, IDC_BUTTON_COLOR1 + k);
            SetColorDialogTestHook({});
            for (int k = 0; k < CRedLattice::COLORS; ++k)
            {
                EXPECT_EQ(pFirst->GetRedLattice().m_arrColors[k], chosen) << k;
                EXPECT_EQ(
                    dynamic_cast<CColorButton*>(pDialog->GetDlgItem(IDC_BUTTON_COLOR1 + k))->GetFaceColor(),
                    chosen)
                    << k;
            }
            ASSERT_TRUE(pLattice->SaveBitmap(path.string().c_str()));
            EXPECT_GT(countPixels(chosen), 0) << "the lattice is drawn in the chosen colour";

            Click(pDialog, IDC_LATTICE_NEWLAYER);
            ASSERT_NE(pLattice->GetCurrentLayer(), pFirst);
            EXPECT_EQ(dynamic_cast<CColorButton*>(pDialog->GetDlgItem(IDC_BUTTON_COLOR3))->GetFaceColor(),
                      defaults.m_arrColors[2]);
            Choose(pDialog, IDC_LATTICE_ACTIVE_LAYER, 0);
            EXPECT_EQ(pLattice->GetCurrentLayer(), pFirst);
            EXPECT_EQ(dynamic_cast<CColorButton*>(pDialog->GetDlgItem(IDC_BUTTON_COLOR3))->GetFaceColor(),
                      chosen);
            Click(pDialog, IDC_LATTICE_CANCEL);
        }));
    fs::remove(path);
    const CRedLattice defaults;
    EXPECT_EQ(offered,
              std::vector<COLORREF>(defaults.m_arrColors, defaults.m_arrColors + CRedLattice::COLORS))
        << "each chooser opens on the button's colour";
}

// With Look For set, each click of the marking takes the top of the window around it in the
// picture, whose columns run from the image's last to its first.
TEST_F(LatticeDialogTest, LookForSnapsEachMarkToTheTopUnderTheClick)
{
    // Tops where column and row are 4 modulo 8: at 3 modulo 8 in the picture both ways.
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_PROCESS_LATTICE,
                        [&](CDialog* pDialog)
                        {
                            CDialogLattice* pLattice = Lattice(pDialog);
                            ASSERT_NE(pLattice, nullptr);
                            Type(pDialog, IDC_LATTICE_WIN_SIZE, 5);
                            pDialog->CheckDlgButton(IDC_LATTICE_VECTOR, 1);
                            Click(pDialog, IDC_LATTICE_VECTOR);
                            Choose(pDialog, IDC_LATTICE_LOOK_FOR, CDialogLattice::LOOK_FOR_MAXIMUM);
                            CButtonLattice& preview = pLattice->GetLatticePreview();
                            preview.ClickAt(CPoint(5, 4));
                            preview.ClickAt(CPoint(13, 2));
                            preview.ClickAt(CPoint(4, 12));
                            EXPECT_EQ(preview.GetMarkedPoint(0), CPoint(3, 3));
                            EXPECT_EQ(preview.GetMarkedPoint(1), CPoint(11, 3));
                            EXPECT_EQ(preview.GetMarkedPoint(2), CPoint(3, 11));
                            Click(pDialog, IDC_LATTICE_CANCEL);
                        }));
}

// On the 2D FFT shown, the marks are frequencies: the spectrum's centre gives the image's centre and
// each peak the point one period from it in its direction. The bumps repeat every 8 nm both ways.
TEST_F(LatticeDialogTest, MarksOnTheSpectrumPeaksGiveTheLatticeVectorsOfTheirPeriods)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_PROCESS_LATTICE,
                        [&](CDialog* pDialog)
                        {
                            CDialogLattice* pLattice = Lattice(pDialog);
                            ASSERT_NE(pLattice, nullptr);
                            Choose(pDialog, IDC_LATTICE_IMAGE_TO_SHOW, CDialogLattice::SHOW_FFT);
                            ASSERT_TRUE(pLattice->IsShowingFFT());
                            Type(pDialog, IDC_LATTICE_WIN_SIZE, 5);
                            pDialog->CheckDlgButton(IDC_LATTICE_VECTOR, 1);
                            Click(pDialog, IDC_LATTICE_VECTOR);
                            Choose(pDialog, IDC_LATTICE_LOOK_FOR, CDialogLattice::LOOK_FOR_MAXIMUM);
                            CButtonLattice& preview = pLattice->GetLatticePreview();
                            // The zero frequency at picture (31, 31); the first peaks 8 away.
                            preview.ClickAt(CPoint(31, 31));
                            preview.ClickAt(CPoint(38, 32));
                            preview.ClickAt(CPoint(30, 22));
                            EXPECT_EQ(preview.GetMarkedPoint(0), CPoint(32, 32));
                            EXPECT_EQ(preview.GetMarkedPoint(1), CPoint(40, 32));
                            EXPECT_EQ(preview.GetMarkedPoint(2), CPoint(32, 24));
                            EXPECT_NEAR(Value(pDialog, IDC_LATTICE_ELEMENT_NUM), 8.0, 1e-3);
                            EXPECT_NEAR(Value(pDialog, IDC_LATTICE_DISTANCE), 8.0, 1e-3);
                            EXPECT_NEAR(std::fabs(Value(pDialog, IDC_LATTICE_V2ANGLE)), 90.0, 1e-2);
                            // A peak off the axes: one period along its diagonal.
                            EXPECT_EQ(pLattice->FftPeakToPoint(CPoint(39, 39)), CPoint(36, 36));
                            Click(pDialog, IDC_LATTICE_CANCEL);
                        }));
}

TEST_F(LatticeDialogTest, ThreeClicksMarkTheVectorsAndTheLayersDialogOpensOnTheDialogsLayers)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    bool bLayersCame = false;
    ASSERT_TRUE(
        Command(pView, ID_PROCESS_LATTICE,
                [&](CDialog* pDialog)
                {
                    CDialogLattice* pLattice = Lattice(pDialog);
                    ASSERT_NE(pLattice, nullptr);
                    pDialog->CheckDlgButton(IDC_LATTICE_VECTOR, 1);
                    Click(pDialog, IDC_LATTICE_VECTOR);
                    EXPECT_EQ(ItemText(pDialog, IDC_LATTICE_STATIC_ELEMENT_NUM), "V1 Length(nm):");
                    const COLORREF crV1 = CDialogLattice::V1_FIELD_COLOR;
                    const COLORREF crV2 = CDialogLattice::V2_FIELD_COLOR;
                    EXPECT_EQ(VectorFieldColours(pDialog), (std::vector<COLORREF>{crV1, crV1, crV2, crV2}));
                    CButtonLattice& preview = pLattice->GetLatticePreview();
                    preview.ClickAt(CPoint(20, 40));
                    EXPECT_TRUE(preview.IsBusy());
                    preview.ClickAt(CPoint(30, 40));
                    preview.ClickAt(CPoint(20, 32));
                    EXPECT_FALSE(preview.IsBusy());
                    // 10 pixels along x, 8 up: 1 nm a pixel.
                    EXPECT_NEAR(Value(pDialog, IDC_LATTICE_ELEMENT_NUM), 10.0, 1e-3);
                    EXPECT_NEAR(Value(pDialog, IDC_LATTICE_DISTANCE), 8.0, 1e-3);
                    EXPECT_NEAR(Value(pDialog, IDC_LATTICE_V2ANGLE), 90.0, 1e-2);
                    CRealPoint o, e1, e2;
                    ASSERT_TRUE(pLattice->GetVectorPointsInUnits(&o, &e1, &e2));
                    EXPECT_DOUBLE_EQ(o.x, 20.0);
                    EXPECT_DOUBLE_EQ(o.y, 64.0 - 41.0);
                    // A typed length moves the end along its vector.
                    Type(pDialog, IDC_LATTICE_ELEMENT_NUM, 5.0);
                    ASSERT_TRUE(pLattice->GetVectorPointsInUnits(&o, &e1, &e2));
                    EXPECT_NEAR(e1.x - o.x, 5.0, 1e-9);
                    EXPECT_NEAR(e1.y - o.y, 0.0, 1e-9);
                    // A typed value keeps its vector's colour.
                    EXPECT_EQ(VectorFieldColours(pDialog)[0], crV1);

                    SetDialogTestHook(
                        [&](CDialog* pLayers)
                        {
                            bLayersCame = dynamic_cast<CDialogLayers*>(pLayers) != nullptr;
                            Click(pLayers, IDCANCEL);
                        });
                    Click(pDialog, IDC_LATTICE_LAYERS);
                    EXPECT_NE(pLattice->GetCurrentLayer(), nullptr);
                    // Back in lattice mode the fields are white again.
                    pDialog->CheckDlgButton(IDC_LATTICE_VECTOR, 0);
                    Click(pDialog, IDC_LATTICE_VECTOR);
                    const COLORREF crWhite = CDialogLattice::FIELD_COLOR;
                    EXPECT_EQ(VectorFieldColours(pDialog),
                              (std::vector<COLORREF>{crWhite, crWhite, crWhite, crWhite}));
                    Click(pDialog, IDC_LATTICE_CANCEL);
                }));
    EXPECT_TRUE(bLayersCame);
}

TEST_F(LatticeDialogTest, MultipleCellsTilesTheImageAndThenEveryAddedImageInOrder)
{
    std::vector<CSTMView*> others;
    for (int i = 0; i < 3; ++i)
        others.push_back(OpenBumps(32, 8));
    CSTMView* pView = OpenBumps(32, 8);
    ASSERT_NE(pView, nullptr);
    const int documents = DocumentCount();
    int iShown = 0;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            if (dynamic_cast<CImageSTMSelectDialog*>(pDialog))
            {
                Click(pDialog, IDC_T2);
                Click(pDialog, IDC_T3);
                Click(pDialog, IDC_T4);
                Click(pDialog, IDOK);
                return;
            }
            CDialogLattice* pLattice = Lattice(pDialog);
            ASSERT_NE(pLattice, nullptr);
            ++iShown;
            EXPECT_EQ(pLattice->GetImageCount(), 3);
            EXPECT_EQ(ItemText(pDialog, IDC_LATTICE_CANCEL), "Exit");
            EXPECT_NE(pLattice->GetPattern(), nullptr);
            if (iShown == 1)
            {
                Click(pDialog, IDC_BUTTON_LATTICE_REPEAT);
                EXPECT_TRUE(Finish(pLattice));
            }
            Click(pDialog, IDC_LATTICE_CANCEL);
        });
    pView->SendMessage(WM_COMMAND, ID_PROCESS_MULTIPLE_MESH_AVG);
    SetDialogTestHook({});
    PumpPendingMessages();
    EXPECT_EQ(iShown, 2);
    EXPECT_TRUE(m_arrBoxes.empty());
    // The image and the three added ones, each tiled at its own size; the second Exit adds none.
    ASSERT_EQ(DocumentCount(), documents + 4);
    const auto& docs = m_pApp->m_pDocTemplateSTM->GetDocuments();
    for (size_t i = docs.size() - 4; i < docs.size(); ++i)
    {
        auto* pResult = dynamic_cast<CSTMView*>(docs[i]->GetFirstView());
        ASSERT_NE(pResult, nullptr);
        EXPECT_EQ(pResult->GetImage()->GetColumns(), 32);
        EXPECT_EQ(pResult->GetImage()->GetRows(), 32);
    }
}

TEST_F(LatticeDialogTest, MeshAverageSingleCellAndACustomSizedTiling)
{
    CSTMView* pView = OpenBumps(32, 8);
    ASSERT_NE(pView, nullptr);
    const int documents = DocumentCount();
    ASSERT_TRUE(Command(pView, ID_PROCESS_MESH_AVG,
                        [&](CDialog* pDialog)
                        {
                            CDialogLattice* pLattice = Lattice(pDialog);
                            ASSERT_NE(pLattice, nullptr);
                            EXPECT_FALSE(pDialog->GetDlgItem(IDC_BUTTON_LATTICE_OK)->IsWindowVisible());
                            ASSERT_NE(pLattice->GetPattern(), nullptr);
                            Click(pDialog, IDC_BUTTON_NEW_LATTICE);
                            Click(pDialog, IDC_BUTTON_LATTICE_CUSTOMIZED_SIZE);
                            Type(pDialog, IDC_LATTICE_HORIZONTAL, 9000);
                            EXPECT_EQ(pLattice->GetCustomWidth(), CDialogLattice::MAXIMUM_CUSTOM_SIZE);
                            Type(pDialog, IDC_LATTICE_HORIZONTAL, 40);
                            Type(pDialog, IDC_LATTICE_VERTICAL, 24);
                            // The press's posted start, taken at once: the run has not ended yet.
                            pDialog->SendMessage(CDialogLattice::WM_LATTICE_MESH_AVERAGE_NEXT,
                                                 static_cast<WPARAM>(-1), 0);
                            EXPECT_EQ(ItemText(pDialog, IDC_BUTTON_LATTICE_REPEAT), "Stop");
                            // Exit waits while the tiling runs.
                            Click(pDialog, IDC_LATTICE_CANCEL);
                            EXPECT_TRUE(pDialog->IsWindowVisible());
                            EXPECT_TRUE(Finish(pLattice));
                            Click(pDialog, IDC_LATTICE_CANCEL);
                        }));
    ASSERT_EQ(DocumentCount(), documents + 2);
    const CImageSTM* pTiled = NewestView()->GetImage();
    EXPECT_EQ(pTiled->GetColumns(), 40);
    EXPECT_EQ(pTiled->GetRows(), 24);
    EXPECT_NEAR(pTiled->GetXAmplitude().GetValue("nm"), 40.0, 1e-9);
}

TEST_F(LatticeDialogTest, VectorsMarkedByHandInMeshAverageShowTheirAveragedCellAtOnce)
{
    CSTMView* pView = OpenBumps(32, 8);
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_PROCESS_MESH_AVG,
                        [&](CDialog* pDialog)
                        {
                            CDialogLattice* pLattice = Lattice(pDialog);
                            ASSERT_NE(pLattice, nullptr);
                            auto* pCombo =
                                dynamic_cast<CComboBox*>(pDialog->GetDlgItem(IDC_LATTICE_ACTIVE_LAYER));
                            ASSERT_NE(pCombo, nullptr);
                            // Each pick snaps to the bump beside it.
                            Type(pDialog, IDC_LATTICE_WIN_SIZE, 5);
                            Click(pDialog, IDC_LATTICE_MARK_VECTORS);
                            EXPECT_EQ(pCombo->GetCurSel(), 0) << "the zoom while marking";
                            EXPECT_EQ(pLattice->GetPattern(), nullptr);
                            CButtonLattice& preview = pLattice->GetLatticePreview();
                            for (const CPoint& point : {CPoint(4, 4), CPoint(12, 4), CPoint(4, 12)})
                                preview.ClickAt(point);
                            EXPECT_EQ(preview.GetState(), CButtonLattice::STATE_NONE);
                            EXPECT_EQ(pCombo->GetCurSel(), CButtonLattice::MESH_PATTERN_ENTRY);
                            EXPECT_NE(pLattice->GetPattern(), nullptr);
                            Click(pDialog, IDC_LATTICE_CANCEL);
                        }));
}

TEST_F(LatticeDialogTest, WithoutALatticeFoundTheVectorsStartAtQuartersAndMarkVectorsDropsThePattern)
{
    // A flat image has no peaks to find.
    auto* pImage = NewBumps(32, 8);
    pImage->ZeroData();
    pImage->UpdateLimits();
    CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
    auto* pView = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_PROCESS_MESH_AVG,
                        [&](CDialog* pDialog)
                        {
                            CDialogLattice* pLattice = Lattice(pDialog);
                            ASSERT_NE(pLattice, nullptr);
                            const CGraphicLayerLattice* pLayer = pLattice->GetCurrentLayer();
                            ASSERT_NE(pLayer, nullptr);
                            EXPECT_DOUBLE_EQ(pLayer->m_lfX0, 16.0);
                            EXPECT_DOUBLE_EQ(pLayer->m_lfY0, 16.0);
                            EXPECT_DOUBLE_EQ(pLayer->m_lfX1, 8.0);
                            EXPECT_DOUBLE_EQ(pLayer->m_lfY1, 16.0);
                            EXPECT_DOUBLE_EQ(pLayer->m_lfX2, 16.0);
                            EXPECT_DOUBLE_EQ(pLayer->m_lfY2, 8.0);
                            pLattice->GetLatticePreview().SetState(CButtonLattice::STATE_DISCARD);
                            pLattice->GetLatticePreview().ClickAt(CPoint(2, 2));
                            EXPECT_EQ(pLattice->GetLatticePreview().GetDiscardedCells().GetSize(), 1);
                            Click(pDialog, IDC_LATTICE_MARK_VECTORS);
                            EXPECT_EQ(pLattice->GetLatticePreview().GetDiscardedCells().GetSize(), 0);
                            EXPECT_EQ(pLattice->GetPattern(), nullptr);
                            Click(pDialog, IDC_LATTICE_CANCEL);
                        }));
}

TEST_F(LatticeDialogTest, MultipleLatticeWithOneImageAndAnImageWithoutSizeAreRefused)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    EXPECT_FALSE(
        Command(pView, ID_PROCESS_MULTIPLE_LATTICE, [](CDialog* pDialog) { Click(pDialog, IDCANCEL); }));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CImageSTMSelectDialog::NOT_ENOUGH_IMAGES_TEXT);

    auto* pFlat = NewBumps(16, 4);
    pFlat->SetXAmplitude(CMeasure(0.0, "nm"));
    CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pFlat, false);
    auto* pNoSize = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    ASSERT_NE(pNoSize, nullptr);
    for (UINT nID : {ID_PROCESS_LATTICE, ID_PROCESS_MESH_AVG})
        EXPECT_FALSE(Command(pNoSize, nID, [](CDialog* pDialog) { Click(pDialog, IDCANCEL); }));
    ASSERT_EQ(m_arrBoxes.size(), 3u);
    EXPECT_EQ(m_arrBoxes[1], "Cannot process the image. ");
}

TEST_F(LatticeDialogTest, MultipleLatticeShowsTheDialogTwiceAndOKCorrectsEachAddedImage)
{
    OpenBumps();
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    const int documents = DocumentCount();
    int iShown = 0;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            if (dynamic_cast<CImageSTMSelectDialog*>(pDialog))
            {
                Click(pDialog, IDC_T2);
                Click(pDialog, IDOK);
                return;
            }
            ASSERT_NE(Lattice(pDialog), nullptr);
            ++iShown;
            Click(pDialog, iShown == 1 ? IDC_LATTICE_CANCEL : IDC_BUTTON_LATTICE_OK);
        });
    pView->SendMessage(WM_COMMAND, ID_PROCESS_MULTIPLE_LATTICE);
    SetDialogTestHook({});
    PumpPendingMessages();
    EXPECT_EQ(iShown, 2);
    // OK's own copy of the displayed image, and the corrected added image.
    ASSERT_EQ(DocumentCount(), documents + 2);
    EXPECT_NE(NewestView()->FindLayer("Lattice"), nullptr);
}

TEST_F(LatticeDialogTest, PairsOfImagePointsAndVerticesResampleTheImageOntoTheLattice)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    std::vector<double> before;
    std::vector<double> after;
    int iCorrections = -1;
    ASSERT_TRUE(
        Command(pView, ID_PROCESS_LATTICE,
                [&](CDialog* pDialog)
                {
                    CDialogLattice* pLattice = Lattice(pDialog);
                    ASSERT_NE(pLattice, nullptr);
                    Type(pDialog, IDC_LATTICE_WIN_SIZE, 5);
                    pDialog->CheckDlgButton(IDC_LATTICE_VECTOR, 1);
                    Click(pDialog, IDC_LATTICE_VECTOR);
                    CButtonLattice& preview = pLattice->GetLatticePreview();
                    for (const CPoint& point : {CPoint(4, 4), CPoint(12, 4), CPoint(4, 12)})
                        preview.ClickAt(point);
                    preview.Refresh(FALSE, TRUE);
                    PumpPendingMessages();
                    ASSERT_GT(pLattice->GetCurrentLayer()->GetPointCount(), 0);

                    pDialog->CheckDlgButton(IDC_LATTICE_CORRECT, 1);
                    Click(pDialog, IDC_LATTICE_CORRECT);
                    ASSERT_EQ(preview.GetState(), CButtonLattice::STATE_MARK_PAIRS);
                    // A vertex far from every lattice point is refused; the image point waits.
                    preview.ClickAt(CPoint(9, 4));
                    preview.ClickAt(CPoint(8, 8));
                    EXPECT_TRUE(preview.HasPendingImagePoint());
                    preview.UndoPair();
                    EXPECT_FALSE(preview.HasPendingImagePoint());
                    // Two pairs are too few: nothing changes.
                    for (const CPoint& point : {CPoint(5, 4), CPoint(4, 4), CPoint(13, 4), CPoint(12, 4)})
                        preview.ClickAt(point);
                    EXPECT_EQ(preview.GetPairCount(), 2);
                    preview.ApplyPairs();
                    EXPECT_EQ(preview.GetCorrections().GetCount(), 0);
                    EXPECT_FALSE(pDialog->IsDlgButtonChecked(IDC_LATTICE_CORRECT));

                    // Every image point one pixel right of its vertex: the picture moves one pixel left.
                    const CImageSTM* pImage = pLattice->GetDisplayedImage();
                    for (int c = 0; c < pImage->GetColumns(); ++c)
                        before.push_back(pImage->m_mxData[30][c]);
                    pDialog->CheckDlgButton(IDC_LATTICE_CORRECT, 1);
                    Click(pDialog, IDC_LATTICE_CORRECT);
                    for (const CPoint& point : {CPoint(5, 4), CPoint(4, 4), CPoint(13, 4), CPoint(12, 4),
                                                CPoint(5, 12), CPoint(4, 12), CPoint(13, 12), CPoint(12, 12)})
                        preview.ClickAt(point);
                    EXPECT_EQ(preview.GetPairCount(), 4);
                    preview.ApplyPairs();
                    iCorrections = preview.GetCorrections().GetCount();
                    for (int c = 0; c < pImage->GetColumns(); ++c)
                        after.push_back(pImage->m_mxData[30][c]);
                    Click(pDialog, IDC_LATTICE_CANCEL);
                }));
    EXPECT_EQ(iCorrections, 1);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CButtonLattice::MESSAGE_NO_VERTEX);
    ASSERT_EQ(before.size(), 64u);
    ASSERT_EQ(after.size(), 64u);
    for (int c = 1; c < 63; ++c)
        EXPECT_NEAR(after[static_cast<size_t>(c)], before[static_cast<size_t>(c - 1)], 1e-9) << c;
}

TEST_F(LatticeDialogTest, TheHundredAndTwentiethPairSaysSoAndAppliesThePairs)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    int iPairsAtEnd = -1;
    int iCorrections = -1;
    int iStateAtEnd = -1;
    ASSERT_TRUE(Command(pView, ID_PROCESS_LATTICE,
                        [&](CDialog* pDialog)
                        {
                            CDialogLattice* pLattice = Lattice(pDialog);
                            ASSERT_NE(pLattice, nullptr);
                            Type(pDialog, IDC_LATTICE_WIN_SIZE, 5);
                            pDialog->CheckDlgButton(IDC_LATTICE_VECTOR, 1);
                            Click(pDialog, IDC_LATTICE_VECTOR);
                            CButtonLattice& preview = pLattice->GetLatticePreview();
                            for (const CPoint& point : {CPoint(4, 4), CPoint(12, 4), CPoint(4, 12)})
                                preview.ClickAt(point);
                            preview.Refresh(FALSE, TRUE);
                            PumpPendingMessages();
                            pDialog->CheckDlgButton(IDC_LATTICE_CORRECT, 1);
                            Click(pDialog, IDC_LATTICE_CORRECT);
                            // An undo with nothing marked keeps nothing.
                            preview.UndoPair();
                            EXPECT_EQ(preview.GetPairCount(), 0);
                            const CPoint vertices[3] = {CPoint(4, 4), CPoint(12, 4), CPoint(4, 12)};
                            for (int i = 0; i < CButtonLattice::MAX_PAIRS; ++i)
                            {
                                const CPoint vertex = vertices[i % 3];
                                preview.ClickAt(CPoint(vertex.x + 1, vertex.y));
                                preview.ClickAt(vertex);
                            }
                            iPairsAtEnd = preview.GetPairCount();
                            iCorrections = preview.GetCorrections().GetCount();
                            iStateAtEnd = preview.GetState();
                            Click(pDialog, IDC_LATTICE_CANCEL);
                        }));
    EXPECT_EQ(iPairsAtEnd, CButtonLattice::MAX_PAIRS);
    EXPECT_EQ(iCorrections, 1);
    EXPECT_EQ(iStateAtEnd, CButtonLattice::STATE_NONE);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CButtonLattice::MESSAGE_TOO_MANY_PAIRS);
}

TEST_F(LatticeDialogTest, TheArrowKeysMoveTheMarkingPointWithinThePictureAndEnterTakesIt)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_PROCESS_LATTICE,
                        [&](CDialog* pDialog)
                        {
                            CDialogLattice* pLattice = Lattice(pDialog);
                            ASSERT_NE(pLattice, nullptr);
                            pDialog->CheckDlgButton(IDC_LATTICE_VECTOR, 1);
                            Click(pDialog, IDC_LATTICE_VECTOR);
                            CButtonLattice& preview = pLattice->GetLatticePreview();
                            // The marking starts in the middle of the picture, with the cursor there.
                            EXPECT_EQ(preview.GetMarkingPoint(), CPoint(32, 32));
                            EXPECT_EQ(GridUnderCursor(preview), CPoint(32, 32));
                            preview.ClickAt(CPoint(60, 10));
                            // 64 nm: a step of 1 pixel, 6 with Shift, held at the last column.
                            preview.MoveMarkingPoint(VK_RIGHT, true);
                            EXPECT_EQ(preview.GetMarkingPoint(), CPoint(63, 10));
                            preview.MoveMarkingPoint(VK_RIGHT, false);
                            EXPECT_EQ(preview.GetMarkingPoint(), CPoint(63, 10));
                            preview.SendMessage(WM_KEYUP, VK_LEFT, 0);
                            preview.SendMessage(WM_KEYUP, VK_UP, 0);
                            EXPECT_EQ(preview.GetMarkingPoint(), CPoint(62, 9));
                            // The cursor follows the keys, so that the mouse goes on from there.
                            EXPECT_EQ(GridUnderCursor(preview), CPoint(62, 9));
                            preview.SendMessage(WM_KEYUP, VK_RETURN, 0);
                            EXPECT_EQ(preview.GetPickCount(), 2);
                            preview.ClickAt(CPoint(60, 2));
                            CRealPoint o, e1, e2;
                            ASSERT_TRUE(pLattice->GetVectorPointsInUnits(&o, &e1, &e2));
                            EXPECT_NEAR(e1.x - o.x, 2.0, 1e-9);
                            EXPECT_NEAR(e1.y - o.y, 1.0, 1e-9);
                            Click(pDialog, IDC_LATTICE_CANCEL);
                        }));
}

TEST_F(LatticeDialogTest, LosingTheFocusEndsAMarkingButAnImagePointWaitsForItsVertex)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_PROCESS_LATTICE,
                        [&](CDialog* pDialog)
                        {
                            CDialogLattice* pLattice = Lattice(pDialog);
                            ASSERT_NE(pLattice, nullptr);
                            Type(pDialog, IDC_LATTICE_WIN_SIZE, 5);
                            CButtonLattice& preview = pLattice->GetLatticePreview();
                            auto markVectors = [&]
                            {
                                pDialog->CheckDlgButton(IDC_LATTICE_VECTOR, 1);
                                Click(pDialog, IDC_LATTICE_VECTOR);
                                ASSERT_EQ(preview.GetState(), CButtonLattice::STATE_MARK_VECTORS);
                            };
                            // Half marked vectors: "Vector" is cleared and the model lattice is back.
                            markVectors();
                            RECT clip{};
                            // While marking the cursor stays over the picture.
                            EXPECT_TRUE(GetClipCursor(&clip));
                            preview.ClickAt(CPoint(4, 4));
                            EXPECT_TRUE(preview.IsBusy());
                            preview.SendMessage(WM_KILLFOCUS, 0, 0);
                            EXPECT_FALSE(GetClipCursor(&clip));
                            EXPECT_EQ(preview.GetState(), CButtonLattice::STATE_NONE);
                            EXPECT_FALSE(preview.IsBusy());
                            EXPECT_FALSE(pDialog->IsDlgButtonChecked(IDC_LATTICE_VECTOR));
                            EXPECT_FALSE(pLattice->GetCurrentLayer()->IsFlagVector());

                            markVectors();
                            for (const CPoint& point : {CPoint(4, 4), CPoint(12, 4), CPoint(4, 12)})
                                preview.ClickAt(point);
                            preview.Refresh(FALSE, TRUE);
                            PumpPendingMessages();
                            // Without a marking the focus comes and goes freely.
                            preview.SendMessage(WM_KILLFOCUS, 0, 0);
                            EXPECT_TRUE(pDialog->IsDlgButtonChecked(IDC_LATTICE_VECTOR));

                            pDialog->CheckDlgButton(IDC_LATTICE_CORRECT, 1);
                            Click(pDialog, IDC_LATTICE_CORRECT);
                            // An image point waiting for its vertex keeps the marking.
                            preview.ClickAt(CPoint(5, 4));
                            POINT before{};
                            ASSERT_TRUE(GetCursorPos(&before));
                            preview.SendMessage(WM_KILLFOCUS, 0, 0);
                            EXPECT_EQ(preview.GetState(), CButtonLattice::STATE_MARK_PAIRS);
                            EXPECT_TRUE(preview.HasPendingImagePoint());
                            // The cursor is free while the focus is away, and held again, where it
                            // was, when it is back.
                            EXPECT_FALSE(GetClipCursor(&clip));
                            SetCursorPos(before.x + 300, before.y + 200);
                            preview.SendMessage(WM_SETFOCUS, 0, 0);
                            EXPECT_TRUE(GetClipCursor(&clip));
                            POINT after{};
                            ASSERT_TRUE(GetCursorPos(&after));
                            EXPECT_EQ(after.x, before.x);
                            EXPECT_EQ(after.y, before.y);
                            for (const CPoint& point :
                                 {CPoint(4, 4), CPoint(13, 4), CPoint(12, 4), CPoint(5, 12), CPoint(4, 12)})
                                preview.ClickAt(point);
                            EXPECT_EQ(preview.GetPairCount(), 3);
                            // Between pairs the focus elsewhere applies them, as a right click does.
                            preview.SendMessage(WM_KILLFOCUS, 0, 0);
                            EXPECT_EQ(preview.GetState(), CButtonLattice::STATE_NONE);
                            EXPECT_EQ(preview.GetCorrections().GetCount(), 1);
                            EXPECT_FALSE(pDialog->IsDlgButtonChecked(IDC_LATTICE_CORRECT));
                            EXPECT_FALSE(GetClipCursor(&clip));
                            Click(pDialog, IDC_LATTICE_CANCEL);
                        }));
}

TEST_F(LatticeDialogTest, AltEnterTakesThePointUnderTheMouseAndTheFindWindowFollowsLookFor)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    bool bOpenAfterAltEnter = false;
    ASSERT_TRUE(Command(pView, ID_PROCESS_LATTICE,
                        [&](CDialog* pDialog)
                        {
                            CDialogLattice* pLattice = Lattice(pDialog);
                            ASSERT_NE(pLattice, nullptr);
                            CButtonLattice& preview = pLattice->GetLatticePreview();
                            EXPECT_EQ(preview.GetFindWindowHalf(), 0);
                            pDialog->CheckDlgButton(IDC_LATTICE_VECTOR, 1);
                            Click(pDialog, IDC_LATTICE_VECTOR);
                            // No extremum looked for: no find window.
                            EXPECT_EQ(preview.GetFindWindowHalf(), 0);
                            Choose(pDialog, IDC_LATTICE_LOOK_FOR, CDialogLattice::LOOK_FOR_MAXIMUM);
                            EXPECT_EQ(preview.GetFindWindowHalf(), CDialogLattice::INITIAL_WINDOW_SIZE / 2);
                            Choose(pDialog, IDC_LATTICE_LOOK_FOR, CDialogLattice::LOOK_FOR_NONE);

                            // The mouse over the picture moves the point that Enter takes.
                            CRect client;
                            preview.GetClientRect(&client);
                            const SIZE fitted =
                                CButtonLayered::FittedSize(64, 64, client.Width(), client.Height());
                            const CPoint over((20 * fitted.cx + fitted.cx / 2) / 64,
                                              (30 * fitted.cy + fitted.cy / 2) / 64);
                            preview.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
                            EXPECT_EQ(preview.GetMarkingPoint(), CPoint(20, 30));
                            preview.SetFocus();
                            PumpPendingMessages();
                            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                            {
                                QKeyEvent key(type, Qt::Key_Return, Qt::AltModifier);
                                QApplication::sendEvent(preview.GetWidget(), &key);
                            }
                            PumpPendingMessages();
                            EXPECT_EQ(preview.GetPickCount(), 1);
                            bOpenAfterAltEnter = pDialog->m_hWnd && pDialog->IsWindowVisible();
                            Click(pDialog, IDC_LATTICE_CANCEL);
                        }));
    EXPECT_TRUE(bOpenAfterAltEnter);
}

TEST_F(LatticeDialogTest, AClickOutsideAMarkingMovesTheLatticeCentreOrTheVectorsOrigin)
{
    CSTMView* pView = OpenBumps();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_PROCESS_LATTICE,
                        [&](CDialog* pDialog)
                        {
                            CDialogLattice* pLattice = Lattice(pDialog);
                            ASSERT_NE(pLattice, nullptr);
                            CButtonLattice& preview = pLattice->GetLatticePreview();
                            // 1 nm a pixel: the centre edits show the clicked pixel in nm.
                            preview.ClickAt(CPoint(20, 10));
                            const CRedLattice& r = pLattice->GetCurrentLayer()->GetRedLattice();
                            EXPECT_DOUBLE_EQ(r.m_lfCenterX, 20.0);
                            EXPECT_DOUBLE_EQ(r.m_lfCenterY, 10.0);
                            EXPECT_NEAR(Value(pDialog, IDC_LATTICE_CENTERX), 20.0, 1e-9);
                            // An arrow key steps it by a hundredth of the 64 nm, held at the edge.
                            preview.SendMessage(WM_KEYUP, VK_RIGHT, 0);
                            preview.SendMessage(WM_KEYUP, VK_UP, 0);
                            EXPECT_NEAR(Value(pDialog, IDC_LATTICE_CENTERX), 20.64, 1e-9);
                            EXPECT_NEAR(Value(pDialog, IDC_LATTICE_CENTERY), 9.36, 1e-9);
                            for (int i = 0; i < 20; ++i)
                                preview.SendMessage(WM_KEYUP, VK_UP, 0);
                            EXPECT_DOUBLE_EQ(Value(pDialog, IDC_LATTICE_CENTERY), 0.0);
                            preview.ClickAt(CPoint(20, 10));

                            pDialog->CheckDlgButton(IDC_LATTICE_VECTOR, 1);
                            Click(pDialog, IDC_LATTICE_VECTOR);
                            for (const CPoint& point : {CPoint(4, 4), CPoint(12, 4), CPoint(4, 12)})
                                preview.ClickAt(point);
                            // The vectors travel with their origin.
                            preview.ClickAt(CPoint(30, 40));
                            const CGraphicLayerLattice* pLayer = pLattice->GetCurrentLayer();
                            EXPECT_NEAR(pLayer->m_lfX0, 30.0, 1e-9);
                            EXPECT_NEAR(pLayer->m_lfY0, 40.0, 1e-9);
                            EXPECT_NEAR(pLayer->m_lfX1 - pLayer->m_lfX0, 8.0, 1e-9);
                            EXPECT_NEAR(pLayer->m_lfY1 - pLayer->m_lfY0, 0.0, 1e-9);
                            EXPECT_NEAR(pLayer->m_lfY2 - pLayer->m_lfY0, 8.0, 1e-9);
                            Click(pDialog, IDC_LATTICE_CANCEL);
                        }));
}

TEST_F(LatticeDialogTest, TinyFlatAndOneColumnImagesMarkAndDiscardWithoutFault)
{
    struct Tiny_t
    {
        const char* pszName;
        int iRows;
        int iColumns;
        bool bFlat;
    };
    for (const Tiny_t& tiny : {Tiny_t{"1 x 1", 1, 1, false}, Tiny_t{"2 x 2", 2, 2, false},
                               Tiny_t{"flat", 8, 8, true}, Tiny_t{"one column", 8, 1, false}})
    {
        SCOPED_TRACE(tiny.pszName);
        auto* pImage = new CImageSTM;
        pImage->SetSize(tiny.iRows, tiny.iColumns);
        for (int r = 0; r < tiny.iRows; ++r)
            for (int c = 0; c < tiny.iColumns; ++c)
                pImage->m_mxData[r][c] = tiny.bFlat ? 0.0 : r + 2.0 * c;
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(tiny.iColumns, "nm"));
        pImage->SetYAmplitude(CMeasure(tiny.iRows, "nm"));
        pImage->SetZAmplitude(CMeasure(1.0, "nm"));
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        auto* pView = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
        ASSERT_NE(pView, nullptr);
        // Each dialog takes the image, and its preview stands every marking.
        for (UINT nCommand : {ID_PROCESS_MESH_AVG, ID_PROCESS_LATTICE})
            EXPECT_TRUE(Command(
                pView, nCommand,
                [&](CDialog* pDialog)
                {
                    CDialogLattice* pLattice = Lattice(pDialog);
                    ASSERT_NE(pLattice, nullptr);
                    CButtonLattice& preview = pLattice->GetLatticePreview();
                    for (int iState : {CButtonLattice::STATE_DISCARD, CButtonLattice::STATE_MARK_VECTORS,
                                       CButtonLattice::STATE_MARK_PAIRS})
                    {
                        preview.SetState(iState);
                        for (const CPoint& grid : {CPoint(0, 0), CPoint(tiny.iColumns - 1, tiny.iRows - 1),
                                                   CPoint(0, 0), CPoint(1000, 1000)})
                        {
                            CRect client;
                            preview.GetClientRect(&client);
                            preview.SendMessage(WM_MOUSEMOVE, 0,
                                                MAKELPARAM(client.Width() / 2, client.Height() / 2));
                            preview.ClickAt(grid);
                            preview.RedrawWindow();
                            PumpPendingMessages();
                        }
                        preview.EndMarking();
                    }
                    pLattice->GetLatticePreview().RedrawWindow();
                    Click(pDialog, IDC_LATTICE_CANCEL);
                }));
        m_arrBoxes.clear();
    }
}
