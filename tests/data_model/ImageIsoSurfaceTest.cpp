#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/VolumeDataSets.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "data_model/SceneTest.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "platform/ui/OffscreenGLContext.h"

namespace
{
constexpr double BOHR = CImageIsoSurface::ANGSTROMS_PER_BOHR;
constexpr COLORREF BACKGROUND = RGB(10, 200, 30);

class ImageIsoSurfaceTest : public SceneTest
{
protected:
    template <class F>
    static std::unique_ptr<CImageIsoSurface> Make(int nx, int ny, int nz, double a, double b, double c, F f)
    {
        return MakeVolume(nx, ny, nz, a, b, c, f);
    }

    static std::unique_ptr<CImageIsoSurface> Indexed(int nx, int ny, int nz)
    {
        return Make(nx, ny, nz, 10.0, 10.0, 10.0,
                    [nx, ny](int x, int y, int z) { return x + nx * (y + ny * z); });
    }

    static void PutAtom(CImageIsoSurface& surface, double fx, double fy, double fz)
    {
        PutVolumeAtoms(surface, {{fx, fy, fz}});
    }
    static std::unique_ptr<CImageIsoSurface> Ball(int n, double side) { return MakeBallVolume(n, side); }

    static COLORREF PixelAt(const CImageIsoSurface& surface, int x, int rowFromBottom)
    {
        const BITMAPINFOHEADER* pInfo = surface.GetBitmapInfo();
        const BYTE* pPixel =
            surface.GetBitmapBits() + rowFromBottom * DibRowBytes(pInfo->biWidth, 24) + x * 3;
        return RGB(pPixel[2], pPixel[1], pPixel[0]);
    }

    CTemporaryFolder m_folder;
};
} // namespace

TEST_F(ImageIsoSurfaceTest, TheReducedCopyKeepsAtMost128PointsAnAxisAndAtLeastOne)
{
    const struct
    {
        int n[3];
        int expected[3];
    } cases[] = {
        {{200, 100, 50}, {128, 64, 32}},
        {{128, 128, 128}, {128, 128, 128}},
        {{300, 1, 2}, {128, 1, 1}},
        {{7, 3, 1}, {7, 3, 1}},
    };
    for (const auto& c : cases)
    {
        auto pSource = Make(c.n[0], c.n[1], c.n[2], 5.0, 5.0, 5.0, [](int, int, int) { return 0.0; });
        std::unique_ptr<CImageIsoSurface> pReduced(pSource->CreateReducedCopy());
        ASSERT_TRUE(pReduced) << c.n[0];
        EXPECT_EQ(pReduced->m_iNx, c.expected[0]) << c.n[0];
        EXPECT_EQ(pReduced->m_iNy, c.expected[1]) << c.n[0];
        EXPECT_EQ(pReduced->m_iNz, c.expected[2]) << c.n[0];
        EXPECT_EQ(pReduced->m_fV1[0], pSource->m_fV1[0]);
    }
}

// Every rendering draws the cell as many times as the three counts multiply to: counts from a
// damaged settings file stay within what the 3D settings dialog offers.
TEST_F(ImageIsoSurfaceTest, CellCopiesFromTheSettingsStayWithinWhatTheDialogOffers)
{
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {
        {"3", 3},
        {"2.9", 2},
        {"0", CImageIsoSurface::MIN_CELL_COPIES},
        {"-4", CImageIsoSurface::MIN_CELL_COPIES},
        {"1000000", CImageIsoSurface::MAX_CELL_COPIES},
        {"1e300", CImageIsoSurface::MAX_CELL_COPIES},
    };
    for (const auto& c : cases)
    {
        m_folder.WriteFile("Zolt.ini", std::string("[3D Iso Surface Representation Params]\n"
                                                   "    Number of cells v1: ") +
                                           c.text + "\n    Number of cells v2: " + c.text +
                                           "\n    Number of cells v3: 2\n");
        const CString folder = m_folder.Path().string().c_str();
        CIniFile ini("Zolt.ini", "", true, folder, true, folder, false);
        ini.m_bSaveOnDestroy = false;
        ini.m_bWarningsOff = true;
        CIniFile* pOld = GetIniFile();
        SetIniFile(&ini);
        const CImageIsoSurface surface;
        SetIniFile(pOld);
        EXPECT_EQ(surface.m_iCellsV1, c.expected) << c.text;
        EXPECT_EQ(surface.m_iCellsV2, c.expected) << c.text;
        EXPECT_EQ(surface.m_iCellsV3, 2) << c.text;
    }
}

TEST_F(ImageIsoSurfaceTest, ResamplingToTheOwnCountsReproducesTheDataAndLargerCountsGiveNothing)
{
    auto pSource = Indexed(6, 4, 3);
    PutAtom(*pSource, 0.25, 0.5, 0.5);
    std::unique_ptr<CImageIsoSurface> pSame(pSource->Resample(6, 4, 3, false));
    ASSERT_TRUE(pSame);
    EXPECT_EQ(0, std::memcmp(pSame->m_pfData.get(), pSource->m_pfData.get(), 6 * 4 * 3 * sizeof(float)));
    // Atoms are in Bohr and do not follow the mesh.
    ASSERT_TRUE(pSame->m_bAtoms);
    EXPECT_EQ(pSame->m_plfAtomPositions[0], pSource->m_plfAtomPositions[0]);

    std::unique_ptr<CImageIsoSurface> pHalf(pSource->Resample(3, 2, 3, false));
    ASSERT_TRUE(pHalf);
    // Every second point along x and y: new index i reads the old 2i.
    EXPECT_EQ(pHalf->GetValue(1, 1, 2), pSource->GetValue(2, 2, 2));

    for (const auto& counts :
         {std::array{7, 4, 3}, std::array{6, 4, 4}, std::array{0, 4, 3}, std::array{6, -1, 3}})
        EXPECT_EQ(pSource->Resample(counts[0], counts[1], counts[2], false), nullptr)
            << counts[0] << counts[1];
}

TEST_F(ImageIsoSurfaceTest, ShiftingByMinusOneOrAWholePeriodMoreEqualsShiftingByTheCountLessOne)
{
    auto pSource = Indexed(5, 3, 2);
    PutAtom(*pSource, 0.1, 0.5, 0.5);
    std::unique_ptr<CImageIsoSurface> pForward(pSource->ShiftData(4, 0, 0));
    std::unique_ptr<CImageIsoSurface> pBack(pSource->ShiftData(-1, 0, 0));
    std::unique_ptr<CImageIsoSurface> pFar(pSource->ShiftData(-6, -3, 2));
    ASSERT_TRUE(pForward && pBack && pFar);
    for (const CImageIsoSurface* pShifted : {pBack.get(), pFar.get()})
    {
        EXPECT_EQ(0,
                  std::memcmp(pShifted->m_pfData.get(), pForward->m_pfData.get(), 5 * 3 * 2 * sizeof(float)));
        // The atom moved by 4/5 of V1 with the data.
        EXPECT_NEAR(pShifted->m_plfAtomPositions[0], 0.9 * 10.0, 1e-9);
    }
    // The old value at (x, y, z) now stands at (x + 4) mod 5.
    EXPECT_EQ(pForward->GetValue(0, 2, 1), pSource->GetValue(1, 2, 1));
    EXPECT_EQ(pForward->GetValue(4, 0, 0), pSource->GetValue(0, 0, 0));
    // The source is not changed.
    EXPECT_EQ(pSource->GetValue(0, 0, 0), 0.0F);

    std::unique_ptr<CImageIsoSurface> pNone(pSource->ShiftData(0, 0, 0));
    ASSERT_TRUE(pNone);
    EXPECT_EQ(0, std::memcmp(pNone->m_pfData.get(), pSource->m_pfData.get(), 5 * 3 * 2 * sizeof(float)));
}

TEST_F(ImageIsoSurfaceTest, ReverseZMirrorsTheLayersAndTheAtomsHeights)
{
    auto pSource = Indexed(2, 2, 4);
    PutAtom(*pSource, 0.5, 0.5, 0.25);
    std::unique_ptr<CImageIsoSurface> pReversed(pSource->ReverseZ());
    ASSERT_TRUE(pReversed);
    for (int z = 0; z < 4; ++z)
        EXPECT_EQ(pReversed->GetValue(1, 0, z), pSource->GetValue(1, 0, 3 - z)) << z;
    // -0.25 of the cell wraps to 0.75.
    EXPECT_NEAR(pReversed->m_plfAtomPositions[2], 0.75 * 10.0, 1e-9);
}

TEST_F(ImageIsoSurfaceTest, ExchangingAxesSwapsTheMeshTheVectorsAndTheCellCountsAndDropsTheAtoms)
{
    auto pSource = Make(4, 3, 2, 1.0, 2.0, 3.0, [](int x, int y, int z) { return 100 * x + 10 * y + z; });
    pSource->m_lfV1[1] = 0.5;
    pSource->ConvertVectorsToAngstrom();
    pSource->m_iCellsV1 = 1;
    pSource->m_iCellsV2 = 2;
    pSource->m_iCellsV3 = 3;
    PutAtom(*pSource, 0.5, 0.5, 0.5);

    std::unique_ptr<CImageIsoSurface> pXZ(pSource->ChangeXForZ());
    ASSERT_TRUE(pXZ);
    EXPECT_EQ(pXZ->m_iNx, 2);
    EXPECT_EQ(pXZ->m_iNy, 3);
    EXPECT_EQ(pXZ->m_iNz, 4);
    EXPECT_EQ(pXZ->GetValue(1, 2, 3), pSource->GetValue(3, 2, 1));
    // New V1 = (V3z, V3y, V3x), new V3 = (V1z, V1y, V1x), in both units.
    EXPECT_EQ(pXZ->m_lfV1[0], 3.0);
    EXPECT_EQ(pXZ->m_lfV3[1], 0.5);
    EXPECT_EQ(pXZ->m_lfV3[2], 1.0);
    EXPECT_FLOAT_EQ(pXZ->m_fV3[2], static_cast<float>(1.0 * BOHR));
    EXPECT_EQ(pXZ->m_iCellsV1, 3);
    EXPECT_EQ(pXZ->m_iCellsV3, 1);
    EXPECT_FALSE(pXZ->m_bAtoms);

    std::unique_ptr<CImageIsoSurface> pYZ(pSource->ChangeYForZ());
    ASSERT_TRUE(pYZ);
    EXPECT_EQ(pYZ->m_iNy, 2);
    EXPECT_EQ(pYZ->m_iNz, 3);
    EXPECT_EQ(pYZ->GetValue(3, 1, 2), pSource->GetValue(3, 2, 1));
    // New V1 = (V1x, V1z, V1y), new V2 = (V3x, V3z, V3y).
    EXPECT_EQ(pYZ->m_lfV1[2], 0.5);
    EXPECT_EQ(pYZ->m_lfV2[1], 3.0);
    EXPECT_EQ(pYZ->m_iCellsV2, 3);
    EXPECT_EQ(pYZ->m_iCellsV3, 2);
    EXPECT_FALSE(pYZ->m_bAtoms);
}

TEST_F(ImageIsoSurfaceTest, TheSTMImageFollowsTheHighestFallOfTheLDOSMirroredInX)
{
    // A 10 Angstrom cube of 10 layers; the LDOS falls with height, and starts higher on the cell's
    // x >= 5 Angstrom half, where an iso value of 0.55 therefore lies higher.
    constexpr int N = 8;
    auto pSurface = Make(N, N, 10, 10.0 / BOHR, 10.0 / BOHR, 10.0 / BOHR,
                         [](int x, int, int z) { return (x < 4 ? 0.9 : 0.97) - 0.1 * z; });
    pSurface->m_strTitle = "ldos";
    std::unique_ptr<CImageSTM> pImage(pSurface->CreateSTMTypeImage(0.55, 5.0, 6, FALSE));
    ASSERT_TRUE(pImage);
    ASSERT_EQ(pImage->GetColumns(), 6);
    ASSERT_EQ(pImage->GetRows(), 6);
    // At x = 0 the value falls through 0.55 half way from layer 3 to 4, one Angstrom a layer; the
    // point at x = 0 is the last column.
    EXPECT_NEAR(pImage->m_mxData[0][5], 3.5, 1e-5);
    EXPECT_NEAR(pImage->m_mxData[3][5], 3.5, 1e-5);
    // At x = 5 Angstrom (grid 4) it falls through at 4.2 layers, in the first column.
    EXPECT_NEAR(pImage->m_mxData[0][0], 4.2, 1e-5);
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("\xC5"), 0.7, 1e-5);
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Calculated");
    EXPECT_EQ(pImage->GetTitle().Left(18), "ldos (5.0\xC5 x 5.0\xC5)");
    EXPECT_GE(
        pImage->GetHeader()->GetString("General Info", "Image processes").Find("Converted from LDOS file"),
        0);
    EXPECT_EQ(pImage->GetComments(),
              "IsoValue = 0.55; Isosurface extracted from SIESTA calculated LDOS file.");
    // The surface itself is not changed.
    EXPECT_EQ(pSurface->GetValue(0, 0, 0), 0.9F);

    // One point a line samples x = 0 only; the rows stay at least 2.
    std::unique_ptr<CImageSTM> pOne(pSurface->CreateSTMTypeImage(0.55, 5.0, 1, FALSE));
    ASSERT_TRUE(pOne);
    EXPECT_EQ(pOne->GetColumns(), 1);
    EXPECT_EQ(pOne->GetRows(), 2);
    EXPECT_NEAR(pOne->m_mxData[1][0], 3.5, 1e-5);
}

TEST_F(ImageIsoSurfaceTest, PointsWithoutACrossingAreZeroOrTheMinimumWhenHolesAreFilled)
{
    auto pNever = Make(4, 4, 6, 8.0, 8.0, 8.0, [](int, int, int z) { return 0.1 * z; });
    std::unique_ptr<CImageSTM> pZeros(pNever->CreateSTMTypeImage(0.5, 3.0, 4, FALSE));
    ASSERT_TRUE(pZeros);
    EXPECT_EQ(pZeros->GetMaximum(), 0.0);
    EXPECT_EQ(pZeros->GetMinimum(), 0.0);
    // No crossing anywhere and the holes filled: every height is twice V3z, the amplitude 0.
    std::unique_ptr<CImageSTM> pFilled(pNever->CreateSTMTypeImage(0.5, 3.0, 4, TRUE));
    ASSERT_TRUE(pFilled);
    EXPECT_NEAR(pFilled->m_mxData[2][1], 2.0 * 8.0 * BOHR, 1e-5);
    EXPECT_NEAR(pFilled->GetZAmplitude().GetValue("\xC5"), 0.0, 1e-9);
    // Fewer than three layers have no crossing to find.
    auto pThin = Make(4, 4, 2, 8.0, 8.0, 8.0, [](int, int, int z) { return 1.0 - z; });
    std::unique_ptr<CImageSTM> pFlat(pThin->CreateSTMTypeImage(0.5, 3.0, 4, FALSE));
    ASSERT_TRUE(pFlat);
    EXPECT_EQ(pFlat->GetMaximum(), 0.0);
}

TEST_F(ImageIsoSurfaceTest, ASingularCellOrAZeroSizeGivesNoSTMImageAndSaysWhy)
{
    std::vector<CString> boxes;
    RecordMessageBoxes(&boxes);
    auto pSurface = Make(4, 4, 4, 8.0, 8.0, 8.0, [](int, int, int z) { return 1.0 - 0.2 * z; });
    EXPECT_EQ(pSurface->CreateSTMTypeImage(0.5, 0.0, 16, TRUE), nullptr);
    pSurface->m_lfV3[2] = 0.0;
    pSurface->ConvertVectorsToAngstrom();
    EXPECT_EQ(pSurface->CreateSTMTypeImage(0.5, 4.0, 16, TRUE), nullptr);
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0], "Vector has zero size");
    EXPECT_EQ(boxes[1], "Vector has zero size");
}

TEST_F(ImageIsoSurfaceTest, ARenderingOf101By50HasRowsOf304BytesAndIsSavedAsABitmap)
{
    auto pSurface = Ball(12, 10.0);
    pSurface->ExtractIsoSurface(0.5, false);
    ASSERT_GT(pSurface->m_iTriangles, 0);
    pSurface->m_3DParam.m_colorBackground = BACKGROUND;
    EXPECT_EQ(pSurface->SaveBitmap((m_folder.Path() / "none.bmp").generic_string().c_str()), FALSE);

    ASSERT_TRUE(pSurface->RenderToCache(101, 50));
    EXPECT_FALSE(pSurface->m_bRedraw);
    const BITMAPINFOHEADER* pInfo = pSurface->GetBitmapInfo();
    ASSERT_TRUE(pInfo);
    EXPECT_EQ(pInfo->biWidth, 101);
    EXPECT_EQ(pInfo->biHeight, 50);
    EXPECT_EQ(pInfo->biBitCount, 24);
    EXPECT_EQ(pInfo->biSizeImage, 15200U);
    EXPECT_EQ(pInfo->biXPelsPerMeter, 2952);
    EXPECT_EQ(PixelAt(*pSurface, 0, 0), BACKGROUND);
    // The surface fills the middle.
    EXPECT_NE(PixelAt(*pSurface, 50, 25), BACKGROUND);

    const std::string path = (m_folder.Path() / "surface.bmp").generic_string();
    ASSERT_TRUE(pSurface->SaveBitmap(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 15200U + 54U);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    std::uint32_t fileSize = 0;
    std::uint32_t offset = 0;
    std::memcpy(&fileSize, bytes.data() + 2, 4);
    std::memcpy(&offset, bytes.data() + 10, 4);
    EXPECT_EQ(fileSize, 15254U);
    EXPECT_EQ(offset, 54U);
    EXPECT_EQ(0, std::memcmp(bytes.data() + 14, pInfo, 40));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 54, pSurface->GetBitmapBits(), 15200));
}

TEST_F(ImageIsoSurfaceTest, WithoutAnOpenGLContextNothingIsCachedAndNoBitmapIsWritten)
{
    auto pSurface = Ball(8, 10.0);
    pSurface->ExtractIsoSurface(0.5, false);
    COffscreenGLContext::SetFailCreationForTesting(true);
    EXPECT_FALSE(pSurface->RenderToCache(40, 40));
    EXPECT_TRUE(pSurface->m_bRedraw);
    EXPECT_EQ(pSurface->GetBitmapInfo(), nullptr);
    const std::filesystem::path path = m_folder.Path() / "surface.bmp";
    EXPECT_FALSE(pSurface->SaveBitmap(path.generic_string().c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ImageIsoSurfaceTest, TheSurfaceTakesThePaletteColourAtItsIsoValueOrItsBaseColour)
{
    auto pSurface = Ball(16, 10.0);
    pSurface->ExtractIsoSurface(0.5, false);
    C3DParam& parameters = pSurface->m_3DParam;
    parameters.m_colorBackground = BACKGROUND;
    parameters.m_bDrawAxes = FALSE;
    // Ambient light alone shows each colour as it is.
    parameters.m_fAmbientIntensity = 1.0F;
    parameters.m_fDiffuseIntensity = 0.0F;
    parameters.m_bSpecularReflection = FALSE;
    parameters.m_fTiltAngle = 0.0F;
    // Grey palette: index 128 of 0.5 (ties go up).
    EXPECT_EQ(pSurface->GetPaletteIndex(0.5), 128);
    EXPECT_EQ(pSurface->GetPaletteIndex(-3.0), 0);
    EXPECT_EQ(pSurface->GetPaletteIndex(7.0), 255);
    pSurface->SetZScaleFactor(2.0);
    EXPECT_EQ(pSurface->GetPaletteIndex(0.25), 128);
    pSurface->SetZScaleFactor(1.0);

    CSTMPalette palette;
    palette.FillAllEntries(RGB(0, 0, 250));
    pSurface->SetPalette(&palette);
    parameters.m_iTextureType = C3DParam::TEXTURE_PALETTE;
    ASSERT_TRUE(pSurface->RenderToCache(64, 64));
    EXPECT_EQ(PixelAt(*pSurface, 32, 32), RGB(0, 0, 250));
    EXPECT_EQ(PixelAt(*pSurface, 0, 0), BACKGROUND);

    // An image texture with no image falls back to the base colour.
    parameters.m_colorBase = RGB(200, 40, 40);
    parameters.m_iTextureType = C3DParam::TEXTURE_BITMAP;
    ASSERT_TRUE(pSurface->RenderToCache(64, 64));
    EXPECT_EQ(PixelAt(*pSurface, 32, 32), RGB(200, 40, 40));

    // "Atoms only" without atoms leaves the background.
    parameters.m_iDisplayType = CImageIsoSurface::DISPLAY_ATOMS;
    ASSERT_TRUE(pSurface->RenderToCache(64, 64));
    EXPECT_EQ(PixelAt(*pSurface, 32, 32), BACKGROUND);
}

TEST_F(ImageIsoSurfaceTest, AtomsAndBondsDrawEvenWithoutATriangleAndCellCopiesRepeatThem)
{
    auto pSurface = Make(4, 4, 4, 6.0, 6.0, 6.0, [](int, int, int) { return 0.0; });
    PutAtom(*pSurface, 0.5, 0.5, 0.5);
    pSurface->ExtractIsoSurface(0.5, false);
    EXPECT_EQ(pSurface->m_iTriangles, 0);
    C3DParam& parameters = pSurface->m_3DParam;
    parameters.m_colorBackground = BACKGROUND;
    parameters.m_bDrawAxes = FALSE;
    parameters.m_fTiltAngle = 0.0F;
    parameters.m_fRotationAngle = 0.0F;
    parameters.m_iDisplayType = CImageIsoSurface::DISPLAY_SURFACE_ATOMS_BONDS;
    ASSERT_TRUE(pSurface->RenderToCache(60, 60));
    // One cell: the atom in the middle.
    EXPECT_NE(PixelAt(*pSurface, 30, 30), BACKGROUND);
    // Two copies along V1 and V2: the view centres the four cells, so the middle is between atoms
    // and the atoms lie a quarter in from each side.
    pSurface->m_iCellsV1 = 2;
    pSurface->m_iCellsV2 = 2;
    ASSERT_TRUE(pSurface->RenderToCache(60, 60));
    EXPECT_NE(PixelAt(*pSurface, 15, 15), BACKGROUND);
    EXPECT_NE(PixelAt(*pSurface, 45, 45), BACKGROUND);
}

TEST_F(ImageIsoSurfaceTest, DrawingRendersOnlyWhenTheRedrawFlagIsSet)
{
    auto pSurface = Ball(8, 10.0);
    pSurface->ExtractIsoSurface(0.5, false);
    pSurface->Draw(nullptr, nullptr, 30, 20, POINT{0, 0});
    ASSERT_TRUE(pSurface->GetBitmapInfo());
    EXPECT_FALSE(pSurface->m_bRedraw);
    // A draw at another size keeps the picture of the last rendering.
    pSurface->Draw(nullptr, nullptr, 80, 80, POINT{0, 0});
    EXPECT_EQ(pSurface->GetBitmapInfo()->biWidth, 30);
    pSurface->m_bRedraw = TRUE;
    pSurface->Draw(nullptr, nullptr, 80, 80, POINT{0, 0});
    EXPECT_EQ(pSurface->GetBitmapInfo()->biWidth, 80);
}

TEST_F(ImageIsoSurfaceTest, CopiesTakeTheTrianglesAndAtomStylesButNotThePicture)
{
    auto pSurface = Ball(8, 10.0);
    pSurface->ExtractIsoSurface(0.4, false);
    PutAtom(*pSurface, 0.5, 0.5, 0.5);
    ASSERT_TRUE(pSurface->RenderToCache(20, 20));
    CImageIsoSurface copy(*pSurface);
    EXPECT_EQ(copy.GetBitmapInfo(), nullptr);
    EXPECT_TRUE(copy.m_bRedraw);
    EXPECT_EQ(copy.m_iTriangles, pSurface->m_iTriangles);

    copy.ExtractIsoSurface(0.6, false);
    copy.m_pAtomColors[0] = RGB(1, 2, 3);
    copy.m_pbAtomColorAuto[0] = 0;
    copy.m_plfAtomRadii[0] = 0.5;
    copy.m_pbAtomVisible[0] = 0;
    copy.m_iSphereQuality = 72;
    ASSERT_NE(copy.m_iTriangles, pSurface->m_iTriangles);
    pSurface->CopyTriangles(copy);
    pSurface->CopyAtomStyle(copy);
    EXPECT_EQ(pSurface->m_iTriangles, copy.m_iTriangles);
    EXPECT_EQ(pSurface->m_lfIsoValue, 0.6);
    EXPECT_EQ(0, std::memcmp(pSurface->m_pfVertices.get(), copy.m_pfVertices.get(),
                             sizeof(float) * 9 * static_cast<std::size_t>(copy.m_iTriangles)));
    EXPECT_EQ(pSurface->m_pAtomColors[0], RGB(1, 2, 3));
    EXPECT_EQ(pSurface->m_pbAtomColorAuto[0], 0);
    EXPECT_EQ(pSurface->m_plfAtomRadii[0], 0.5);
    EXPECT_EQ(pSurface->m_pbAtomVisible[0], 0);
    EXPECT_EQ(pSurface->m_iSphereQuality, 72);
    EXPECT_TRUE(pSurface->m_bRedraw);
    // |V1 + V2| and |V1 - V2| of a square cell are its diagonal.
    EXPECT_NEAR(pSurface->GetDiagonalSum(), std::sqrt(2.0) * 10.0 * BOHR, 1e-5);
    EXPECT_NEAR(pSurface->GetDiagonalDifference(), std::sqrt(2.0) * 10.0 * BOHR, 1e-5);
}

TEST_F(ImageIsoSurfaceTest, ASurfaceLessThanOpaqueShowsTheAtomsInsideIt)
{
    auto pSurface = Ball(16, 10.0);
    pSurface->ExtractIsoSurface(0.5, false);
    PutAtom(*pSurface, 0.5, 0.5, 0.5);
    C3DParam& parameters = pSurface->m_3DParam;
    parameters.m_colorBackground = BACKGROUND;
    parameters.m_bDrawAxes = FALSE;
    parameters.m_fAmbientIntensity = 1.0F;
    parameters.m_fDiffuseIntensity = 0.0F;
    parameters.m_bSpecularReflection = FALSE;
    parameters.m_iTextureType = C3DParam::TEXTURE_UNIFORM;
    parameters.m_colorBase = RGB(0, 0, 200);
    parameters.m_iDisplayType = CImageIsoSurface::DISPLAY_SURFACE_ATOMS;
    parameters.m_fAlphaTransparency = 1.0F;
    ASSERT_TRUE(pSurface->RenderToCache(64, 64));
    EXPECT_EQ(PixelAt(*pSurface, 32, 32), RGB(0, 0, 200));
    // Half opaque: the atom (red, shaded to 0.7) is drawn first and shows through.
    parameters.m_fAlphaTransparency = 0.5F;
    ASSERT_TRUE(pSurface->RenderToCache(64, 64));
    const COLORREF blended = PixelAt(*pSurface, 32, 32);
    EXPECT_GT(GetRValue(blended), 60);
    EXPECT_GT(GetBValue(blended), 60);
    EXPECT_LT(GetBValue(blended), 200);
}

namespace
{
// The bonds as a search through every point of every image finds them: the nearest other point,
// then, in index order, the first 20 nearer than 1.3 times its distance.
std::vector<std::vector<int>> BondsOfAllPoints(const CImageIsoSurface& surface)
{
    const int n = surface.m_iAtoms;
    std::vector<std::vector<int>> bonds(static_cast<std::size_t>(n));
    auto image = [&](int e, int k)
    {
        const int g = e / n;
        const int j = e % n;
        return surface.m_plfAtomPositions[3 * j + k] + (g % 3 - 1.0) * surface.m_lfV1[k] +
               (g / 3 % 3 - 1.0) * surface.m_lfV2[k] + (g / 9 - 1.0) * surface.m_lfV3[k];
    };
    for (int i = 0; i < n; ++i)
    {
        std::vector<double> distances(static_cast<std::size_t>(27 * n));
        double lfNearest = 1e60;
        for (int e = 0; e < 27 * n; ++e)
        {
            double lfSquare = 0.0;
            for (int k = 0; k < 3; ++k)
            {
                const double d = image(e, k) - surface.m_plfAtomPositions[3 * i + k];
                lfSquare += d * d;
            }
            distances[static_cast<std::size_t>(e)] = std::sqrt(lfSquare);
            if (e != 13 * n + i)
                lfNearest = std::min(lfNearest, distances[static_cast<std::size_t>(e)]);
        }
        for (int e = 0; e < 27 * n && bonds[static_cast<std::size_t>(i)].size() < 20; ++e)
            if (e != 13 * n + i && distances[static_cast<std::size_t>(e)] < 1.3 * lfNearest)
                bonds[static_cast<std::size_t>(i)].push_back(e);
    }
    return bonds;
}
} // namespace

TEST_F(ImageIsoSurfaceTest, BondsAreThoseOfASearchThroughEveryPointOfEveryImage)
{
    const struct
    {
        const char* pszWhat;
        int nAtoms;
        double v3z;
        int iDuplicate;
        bool bLine;
        bool bNotANumber;
    } cases[] = {
        {"a few atoms", 5, 12.0, -1, false, false},
        {"a crystal of many", 400, 12.0, -1, false, false},
        {"two at one place", 300, 12.0, 7, false, false},
        {"a flat cell", 200, 0.0, -1, false, false},
        {"atoms in a line", 150, 12.0, -1, true, false},
        {"one position not a number", 200, 12.0, -1, false, true},
    };
    for (const auto& c : cases)
    {
        auto pSurface = Make(2, 2, 2, 20.0, 20.0, 12.0, [](int, int, int) { return 0.0; });
        pSurface->m_lfV2[0] = 6.0;
        pSurface->m_lfV3[2] = c.v3z;
        pSurface->m_iAtoms = c.nAtoms;
        ASSERT_TRUE(pSurface->AllocateAtoms());
        // A fixed sequence of pseudo-random fractions.
        unsigned state = 12345;
        auto next = [&state]
        {
            state = state * 1103515245U + 12345U;
            return ((state >> 8) & 0xFFFF) / 65536.0;
        };
        for (int i = 0; i < c.nAtoms; ++i)
        {
            const double f[3] = {next(), c.bLine ? 0.5 : next(), c.bLine ? 0.5 : next()};
            for (int k = 0; k < 3; ++k)
                pSurface->m_plfAtomPositions[3 * i + k] =
                    f[0] * pSurface->m_lfV1[k] + f[1] * pSurface->m_lfV2[k] + f[2] * pSurface->m_lfV3[k];
        }
        if (c.iDuplicate >= 0)
            std::copy_n(&pSurface->m_plfAtomPositions[0], 3, &pSurface->m_plfAtomPositions[3 * c.iDuplicate]);
        if (c.bNotANumber)
            pSurface->m_plfAtomPositions[3 * 11 + 1] = std::nan("");
        pSurface->m_bAtoms = TRUE;
        pSurface->ComputeBonds();
        const std::vector<std::vector<int>> expected = BondsOfAllPoints(*pSurface);
        for (int i = 0; i < c.nAtoms; ++i)
        {
            const std::vector<int> found(&pSurface->m_piBonds[20 * i],
                                         &pSurface->m_piBonds[20 * i] + pSurface->m_piBondCount[i]);
            ASSERT_EQ(found, expected[static_cast<std::size_t>(i)]) << c.pszWhat << ", atom " << i;
        }
        if (c.iDuplicate >= 0)
        {
            EXPECT_EQ(pSurface->m_piBondCount[c.iDuplicate], 0) << c.pszWhat;
        }
    }
}
