#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "controls/NumericEdit.h"
#include "controls/PPToolTip.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/IniFile.h"
#include "platform/kits/xImage.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/SliderCtrl.h"
#include "resources/Resource.h"
#include "view/ImageDialogsTest.h"
#include "view3d/ButtonSphere.h"
#include "view3d/Dialog3DSettings.h"
#include "view3d/Dialog3dSettingsWizard.h"

namespace
{
// The 3D settings dialog from an image window's Display menu, and the wizard on its own.
class Dialog3DSettingsTest : public ImageDialogsTest
{
protected:
    void SetUp() override
    {
        ImageDialogsTest::SetUp();
        m_pView = OpenRamp();
        ASSERT_NE(m_pView, nullptr);
        m_pImage = m_pView->GetImage();
        ASSERT_NE(m_pImage, nullptr);
        // Looked at from straight above, so that the sphere's axes lie where the tests expect.
        m_pImage->Get3DParam().m_fTiltAngle = 0.0f;
        m_pImage->Get3DParam().m_fRotationAngle = 0.0f;
    }
    void TearDown() override
    {
        SetColorDialogTestHook({});
        SetFileDialogTestHook({});
        ImageDialogsTest::TearDown();
    }
    // The menu command, the hand run inside the dialog, then its end: OK, Cancel or none.
    bool Run3DSettings(const std::function<void(CDialog3DSettings*)>& hand,
                       int nEndID = IDC_BUTTON_3DSETTINGS_OK)
    {
        return Command(m_pView, ID_DISPLAY_3DSETTINGS,
                       [&](CDialog* pDialog)
                       {
                           auto* pSettings = dynamic_cast<CDialog3DSettings*>(pDialog);
                           ASSERT_NE(pSettings, nullptr);
                           hand(pSettings);
                           Click(pDialog, nEndID);
                       });
    }
    // A slider moved as a person moves it.
    static void Slide(CDialog* pDialog, int nID, int nPos)
    {
        auto* pSlider = dynamic_cast<CSliderCtrl*>(pDialog->GetDlgItem(nID));
        ASSERT_NE(pSlider, nullptr) << nID;
        pSlider->MoveTo(nPos);
    }
    static int SliderPos(CDialog* pDialog, int nID)
    {
        auto* pSlider = dynamic_cast<CSliderCtrl*>(pDialog->GetDlgItem(nID));
        return pSlider ? pSlider->GetPos() : -1;
    }
    // A check box ticked or cleared and its click sent.
    static void Tick(CDialog* pDialog, int nID, bool bOn)
    {
        pDialog->CheckDlgButton(nID, bOn ? BST_CHECKED : BST_UNCHECKED);
        Click(pDialog, nID);
    }
    static const C3DParam& Working(CDialog3dSettingsWizard* pDialog)
    {
        return pDialog->GetWorkingImage()->Get3DParam();
    }

    CSTMView* m_pView = nullptr;
    CImageSTM* m_pImage = nullptr;
};

// The brightness of the sphere's picture at (dx, dy) from its centre, y upwards, in units of the
// scene's size.
double Brightness(const CButtonSphere& sphere, double dx, double dy)
{
    const BITMAPINFOHEADER* pHeader = sphere.GetBitmapHeader();
    const BYTE* pBits = sphere.GetBits();
    if (!pHeader || !pBits)
        return -1.0;
    const int width = pHeader->biWidth;
    const int height = pHeader->biHeight;
    const double unit = std::min(width, height) / static_cast<double>(CButtonSphere::SCENE_SIZE);
    // Pixel i covers i to i + 1.
    const int x = static_cast<int>(std::floor(width / 2.0 + dx * unit * CButtonSphere::SCENE_SIZE));
    const int y = static_cast<int>(std::floor(height / 2.0 + dy * unit * CButtonSphere::SCENE_SIZE));
    const BYTE* pPixel = pBits + static_cast<std::size_t>(y) * DibRowBytes(width, 24) + x * 3;
    return (pPixel[0] + pPixel[1] + pPixel[2]) / 3.0;
}

// Points on the sphere off its arrows: along the diagonals, inside the radius of 0.22.
constexpr double DIAGONAL = 0.11;

std::string BmpBytes(int width, int height)
{
    CxImage picture;
    EXPECT_TRUE(picture.Create(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixelColor(x, y, RGB(10 * x, 20 * y, 200));
    BYTE* pBuffer = nullptr;
    long size = 0;
    EXPECT_TRUE(picture.Encode(pBuffer, size, CXIMAGE_FORMAT_BMP));
    std::string bytes(reinterpret_cast<const char*>(pBuffer), static_cast<std::size_t>(size));
    CxImage::FreeMemory(pBuffer);
    return bytes;
}
} // namespace

TEST_F(Dialog3DSettingsTest, OkGivesTheImageTheSettingsInThreeDAndCancelLeavesItAsItWas)
{
    const C3DParam before = m_pImage->Get3DParam();
    EXPECT_TRUE(Run3DSettings(
        [](CDialog3DSettings* pDialog)
        {
            EXPECT_EQ(pDialog->GetPreviewQuality(), 1);
            pDialog->SetDlgItemText(IDC_EDIT_XOFFSET, "12.5");
            Choose(pDialog, IDC_COMBO_PROJECTION, 1);
        },
        IDCANCEL));
    EXPECT_TRUE(m_pImage->Get3DParam() == before);
    EXPECT_EQ(m_pView->GetViewType(), 0);

    EXPECT_TRUE(Run3DSettings(
        [](CDialog3DSettings* pDialog)
        {
            pDialog->SetDlgItemText(IDC_EDIT_XOFFSET, "12.5");
            Choose(pDialog, IDC_COMBO_PROJECTION, 1);
            // Interline spacing 2 at preview quality 3 samples every sixth line.
            Slide(pDialog, IDC_SLIDER_PREVIEWQUALITY, 3);
            Slide(pDialog, IDC_SLIDER_INTERLINE, 2);
            EXPECT_EQ(ItemText(pDialog, IDC_EDIT_INTERLINE), "2");
            EXPECT_EQ(Working(pDialog).m_iInterlineSpacing, 6);
        }));
    const C3DParam& after = m_pImage->Get3DParam();
    EXPECT_FLOAT_EQ(after.m_fOffsetX, 12.5f);
    EXPECT_TRUE(after.m_bPerspectiveProjection);
    EXPECT_EQ(after.m_iInterlineSpacing, 6);
    EXPECT_EQ(m_pView->GetViewType(), 1);
}

TEST_F(Dialog3DSettingsTest, EnterInAnEditKeepsTheDialogOpenAndOnlyItsOkButtonAccepts)
{
    EXPECT_TRUE(Run3DSettings(
        [](CDialog3DSettings* pDialog)
        {
            pDialog->SetDlgItemText(IDC_EDIT_YOFFSET, "-3");
            pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            EXPECT_TRUE(pDialog->IsWindowVisible());
        }));
    EXPECT_FLOAT_EQ(m_pImage->Get3DParam().m_fOffsetY, -3.0f);
}

TEST_F(Dialog3DSettingsTest, ChecksAndListsReachTheParametersAndTheirColourButtonsFollow)
{
    m_pImage->Get3DParam().m_bDrawAxes = TRUE;
    m_pImage->Get3DParam().m_bKeepProportions = FALSE;
    EXPECT_TRUE(Run3DSettings(
        [](CDialog3DSettings* pDialog)
        {
            // Kept proportions take the height scale out of the user's hands.
            EXPECT_TRUE(pDialog->GetDlgItem(IDC_EDIT_ZSCALE)->IsWindowEnabled());
            Tick(pDialog, IDC_CHECK_3D_SCALE_KEEP_PROPORTIONS, true);
            EXPECT_FALSE(pDialog->GetDlgItem(IDC_EDIT_ZSCALE)->IsWindowEnabled());
            EXPECT_TRUE(Working(pDialog).m_bKeepProportions);
            EXPECT_NEAR(Working(pDialog).m_fScaleZ, pDialog->GetWorkingImage()->GetRealProportionsZScale(),
                        0.01);
            for (const auto& [nID, pszTip] :
                 {std::pair{IDC_BUTTON_TEXTURE_IMAGE, "Sets another opened image as texture"},
                  std::pair{IDC_BUTTON_TEXTURE_BITMAP, "Loads texture from a bitmap file"},
                  std::pair{IDC_BUTTON_TEXTURE_DEFAULT, "Uses the own image as texture"}})
            {
                ToolTipRecord record;
                ASSERT_NE(pDialog->GetToolTip(), nullptr);
                ASSERT_TRUE(pDialog->GetToolTip()->GetTool(record, pDialog->GetDlgItem(nID), nID)) << nID;
                EXPECT_EQ(record.strText, pszTip);
            }
            EXPECT_TRUE(pDialog->GetDlgItem(IDC_BUTTON_AXESCOLOR)->IsWindowEnabled());
            Tick(pDialog, IDC_CHECK_DRAWAXES, false);
            EXPECT_FALSE(pDialog->GetDlgItem(IDC_BUTTON_AXESCOLOR)->IsWindowEnabled());
            EXPECT_FALSE(pDialog->GetDlgItem(IDC_STATIC_AXESCOLOR)->IsWindowEnabled());
            EXPECT_FALSE(Working(pDialog).m_bDrawAxes);
            Tick(pDialog, IDC_CHECK_DRAWTEXT, true);
            Tick(pDialog, IDC_CHECK_DRAWPROFILE, false);
            // Profiles are taken only at OK.
            EXPECT_TRUE(Working(pDialog).m_bDrawText);
            Choose(pDialog, IDC_COMBO_DISPLAYTYPE, C3DParam::DISPLAY_TEXTURED_SHADED);
            EXPECT_EQ(Working(pDialog).m_iDisplayType, C3DParam::DISPLAY_TEXTURED_SHADED);
        }));
    const C3DParam& after = m_pImage->Get3DParam();
    EXPECT_FALSE(after.m_bDrawAxes);
    EXPECT_TRUE(after.m_bDrawText);
    EXPECT_FALSE(after.m_bDrawProfiles);
    EXPECT_TRUE(after.m_bKeepProportions);
    EXPECT_EQ(after.m_iDisplayType, C3DParam::DISPLAY_TEXTURED_SHADED);
}

TEST_F(Dialog3DSettingsTest, TexturesComeFromTheImageItselfOrABitmapFileAndADamagedFileKeepsTheLastOne)
{
    const std::string valid = BmpBytes(6, 4);
    std::string oversized = valid;
    // A width of 100000 pixels in the header: beyond what the codec takes.
    const std::int32_t width = 100000;
    std::memcpy(&oversized[18], &width, sizeof(width));
    const std::string validPath = m_folder.WriteFile("texture.bmp", valid);
    const std::string truncatedPath = m_folder.WriteFile("truncated.bmp", valid.substr(0, 40));
    const std::string oversizedPath = m_folder.WriteFile("oversized.bmp", oversized);
    const std::string textPath = m_folder.WriteFile("notes.bmp", "not a picture at all");
    CString chosen;
    SetFileDialogTestHook([&chosen](const CFileDialog&) { return chosen; });
    EXPECT_TRUE(Run3DSettings(
        [&](CDialog3DSettings* pDialog)
        {
            // The image's own picture is the texture to start with.
            ASSERT_NE(pDialog->GetWorkTexture(), nullptr);
            EXPECT_EQ(pDialog->GetWorkTexture()->GetWidth(), 32u);
            // A new display type re-attaches the dialog's texture with the type kept.
            Choose(pDialog, IDC_COMBO_DISPLAYTYPE, (Working(pDialog).m_iDisplayType + 1) % 3);
            ASSERT_NE(Working(pDialog).GetTextureBitmap(), nullptr);
            EXPECT_EQ(Working(pDialog).m_iTextureType, C3DParam::TEXTURE_PALETTE);

            chosen = validPath.c_str();
            Click(pDialog, IDC_BUTTON_TEXTURE_BITMAP);
            ASSERT_NE(Working(pDialog).GetTextureBitmap(), nullptr);
            EXPECT_EQ(Working(pDialog).GetTextureBitmap()->GetWidth(), 6u);
            EXPECT_EQ(Working(pDialog).GetTextureBitmap()->GetPixelColor(2, 1), RGB(20, 20, 200));
            EXPECT_EQ(Working(pDialog).m_iTextureType, C3DParam::TEXTURE_BITMAP);

            for (const std::string& path : {truncatedPath, oversizedPath, textPath})
            {
                SCOPED_TRACE(path);
                m_arrBoxes.clear();
                chosen = path.c_str();
                Click(pDialog, IDC_BUTTON_TEXTURE_BITMAP);
                const CString name = path.substr(path.rfind('/') + 1).c_str();
                ASSERT_EQ(m_arrBoxes.size(), 1u);
                EXPECT_EQ(m_arrBoxes[0], "The file " + name + " could not be loaded");
                // The dialog and the parameters keep the texture they had.
                ASSERT_NE(pDialog->GetWorkTexture(), nullptr);
                EXPECT_EQ(pDialog->GetWorkTexture()->GetWidth(), 6u);
                ASSERT_NE(Working(pDialog).GetTextureBitmap(), nullptr);
                EXPECT_EQ(Working(pDialog).GetTextureBitmap()->GetWidth(), 6u);
            }
            // An image that gives no picture leaves the texture as it was too.
            EXPECT_FALSE(pDialog->SetTextureFromImage(nullptr, 32, 32));
            ASSERT_NE(pDialog->GetWorkTexture(), nullptr);
            EXPECT_EQ(pDialog->GetWorkTexture()->GetWidth(), 6u);
            // Re-textured after the failures, as a new display type does, the bitmap is still there.
            Choose(pDialog, IDC_COMBO_DISPLAYTYPE, (Working(pDialog).m_iDisplayType + 1) % 3);
            ASSERT_NE(Working(pDialog).GetTextureBitmap(), nullptr);
            EXPECT_EQ(Working(pDialog).GetTextureBitmap()->GetWidth(), 6u);
            EXPECT_EQ(Working(pDialog).m_iTextureType, C3DParam::TEXTURE_BITMAP);
            // A cancelled file dialog changes nothing.
            chosen = "";
            m_arrBoxes.clear();
            Click(pDialog, IDC_BUTTON_TEXTURE_BITMAP);
            EXPECT_TRUE(m_arrBoxes.empty());

            Click(pDialog, IDC_BUTTON_TEXTURE_DEFAULT);
            ASSERT_NE(Working(pDialog).GetTextureBitmap(), nullptr);
            EXPECT_EQ(Working(pDialog).GetTextureBitmap()->GetWidth(), 32u);
            EXPECT_EQ(Working(pDialog).m_iTextureType, C3DParam::TEXTURE_PALETTE);
        }));
}

TEST_F(Dialog3DSettingsTest, AnotherOpenImageBecomesTheTextureAtTheSizeOfThisOne)
{
    ASSERT_NE(OpenRamp(8, 8), nullptr);
    bool bListed = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            if (dynamic_cast<CImageSTMSelectDialog*>(pDialog))
            {
                bListed = true;
                // The second candidate is the other window's image.
                pDialog->SendMessage(WM_COMMAND, IDC_T2, 0);
                pDialog->SendMessage(WM_COMMAND, IDOK, 0);
                return;
            }
            auto* pSettings = dynamic_cast<CDialog3DSettings*>(pDialog);
            ASSERT_NE(pSettings, nullptr);
            Click(pDialog, IDC_BUTTON_TEXTURE_IMAGE);
            ASSERT_NE(Working(pSettings).GetTextureBitmap(), nullptr);
            EXPECT_EQ(Working(pSettings).m_iTextureType, C3DParam::TEXTURE_BITMAP);
            EXPECT_EQ(Working(pSettings).GetTextureBitmap()->GetWidth(), 32u);
            Click(pDialog, IDC_BUTTON_3DSETTINGS_OK);
        });
    m_pView->SendMessage(WM_COMMAND, ID_DISPLAY_3DSETTINGS);
    SetDialogTestHook({});
    EXPECT_TRUE(bListed);
    ASSERT_NE(m_pImage->Get3DParam().GetTextureBitmap(), nullptr);
    EXPECT_EQ(m_pImage->Get3DParam().m_iTextureType, C3DParam::TEXTURE_BITMAP);
}

TEST_F(Dialog3DSettingsTest, OpenedForTheLiveViewItOffersNoImageTextureAndNoKeptProportions)
{
    m_pImage->Get3DParam().m_bKeepProportions = TRUE;
    CDialog3DSettings dialog(true, nullptr, nullptr);
    dialog.DisableImageTexture();
    dialog.SetImage(m_pImage);
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            EXPECT_FALSE(pDialog->GetDlgItem(IDC_BUTTON_TEXTURE_IMAGE)->IsWindowEnabled());
            EXPECT_FALSE(pDialog->GetDlgItem(IDC_CHECK_3D_SCALE_KEEP_PROPORTIONS)->IsWindowVisible());
            EXPECT_FALSE(pDialog->GetDlgItem(IDC_CHECK_DRAWPROFILE)->IsWindowVisible());
            EXPECT_TRUE(pDialog->GetDlgItem(IDC_EDIT_ZSCALE)->IsWindowEnabled());
            Click(pDialog, IDC_BUTTON_3DSETTINGS_OK);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    C3DParam result;
    dialog.Get3DParam(&result);
    EXPECT_FALSE(result.m_bKeepProportions);
}

TEST_F(Dialog3DSettingsTest, TheSphereShowsWhereTheLightComesFromAndItsHighlight)
{
    EXPECT_TRUE(Run3DSettings(
        [](CDialog3DSettings* pDialog)
        {
            CButtonSphere& sphere = pDialog->GetSphere();
            const auto lightFrom = [pDialog](const char* pszTilt, const char* pszRotation)
            {
                pDialog->SetDlgItemText(IDC_EDIT_LIGHTTILT, pszTilt);
                pDialog->SetDlgItemText(IDC_EDIT_LIGHTROTATION, pszRotation);
            };
            // From straight above: the four diagonals alike, whatever the rotation.
            for (const char* pszRotation : {"0", "123"})
            {
                SCOPED_TRACE(pszRotation);
                lightFrom("0", pszRotation);
                EXPECT_FLOAT_EQ(sphere.Get3DParam().m_fLightTiltAngle, 0.0f);
                const double upperRight = Brightness(sphere, DIAGONAL, DIAGONAL);
                ASSERT_GT(upperRight, 0.0);
                for (const auto& [dx, dy] : {std::pair{-DIAGONAL, DIAGONAL}, std::pair{-DIAGONAL, -DIAGONAL},
                                             std::pair{DIAGONAL, -DIAGONAL}})
                    EXPECT_NEAR(Brightness(sphere, dx, dy), upperRight, 3.0);
            }
            // From +X: the right half lit, the left one dark.
            lightFrom("90", "0");
            EXPECT_EQ(SliderPos(pDialog, IDC_SLIDER_LIGHTTILT), 90);
            EXPECT_GT(Brightness(sphere, DIAGONAL, DIAGONAL), Brightness(sphere, -DIAGONAL, DIAGONAL) + 30.0);
            EXPECT_GT(Brightness(sphere, DIAGONAL, -DIAGONAL),
                      Brightness(sphere, -DIAGONAL, -DIAGONAL) + 30.0);

            // From between +X and +Y the highlight sits on the upper right diagonal.
            lightFrom("90", "45");
            pDialog->SetDlgItemText(IDC_EDIT_SPECULARINTENSITY, "1");
            Tick(pDialog, IDC_CHECK_SPECULAR, true);
            const double withHighlight = Brightness(sphere, DIAGONAL, DIAGONAL);
            Tick(pDialog, IDC_CHECK_SPECULAR, false);
            const double without = Brightness(sphere, DIAGONAL, DIAGONAL);
            EXPECT_GT(withHighlight, without + 20.0);
            pDialog->SetDlgItemText(IDC_EDIT_SPECULARINTENSITY, "0.5");
            EXPECT_NEAR(Brightness(sphere, DIAGONAL, DIAGONAL), without, 1.0);

            // Parameters given without a redraw leave the picture as it was.
            const BITMAPINFOHEADER header = *sphere.GetBitmapHeader();
            const std::string kept(reinterpret_cast<const char*>(sphere.GetBits()), header.biSizeImage);
            C3DParam other = sphere.Get3DParam();
            other.m_fLightRotationAngle = 180.0f;
            sphere.Set3DParam(other);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(sphere.GetBits()), header.biSizeImage), kept);
            sphere.Redraw();
            EXPECT_NE(std::string(reinterpret_cast<const char*>(sphere.GetBits()), header.biSizeImage), kept);
        },
        IDCANCEL));
}

TEST_F(Dialog3DSettingsTest, ColoursAreChosenInTheColourDialogAndACancelChangesNothing)
{
    COLORREF firstCustom = 0;
    BOOL bAnswer = FALSE;
    SetColorDialogTestHook(
        [&](CHOOSECOLORA& choice)
        {
            firstCustom = choice.lpCustColors ? choice.lpCustColors[0] : 0;
            choice.rgbResult = RGB(1, 2, 3);
            return bAnswer;
        });
    const COLORREF background = m_pImage->Get3DParam().m_colorBackground;
    EXPECT_TRUE(Run3DSettings(
        [&](CDialog3DSettings* pDialog)
        {
            Click(pDialog, IDC_BUTTON_BACKGROUNDCOLOR);
            EXPECT_EQ(firstCustom, RGB(0, 0, 127));
            EXPECT_EQ(Working(pDialog).m_colorBackground, background);
            bAnswer = TRUE;
            Click(pDialog, IDC_BUTTON_BACKGROUNDCOLOR);
            EXPECT_EQ(Working(pDialog).m_colorBackground, RGB(1, 2, 3));
            // The sphere shows the new background.
            EXPECT_EQ(pDialog->GetSphere().Get3DParam().m_colorBackground, RGB(1, 2, 3));
            Click(pDialog, IDC_BUTTON_TEXTCOLOR);
            EXPECT_EQ(firstCustom, RGB(255, 255, 90));
            EXPECT_EQ(Working(pDialog).m_colorText, RGB(1, 2, 3));
        }));
    EXPECT_EQ(m_pImage->Get3DParam().m_colorBackground, RGB(1, 2, 3));
    EXPECT_EQ(m_pImage->Get3DParam().m_colorText, RGB(1, 2, 3));
}

TEST_F(Dialog3DSettingsTest, DefaultsAreStoredAndRestoredFromTheShippedOnes)
{
    CIniFile* pIni = GetIniFile();
    ASSERT_NE(pIni, nullptr);
    const C3DParam shipped(C3DParam::KIND_IMAGE, true);
    EXPECT_TRUE(Run3DSettings(
        [&](CDialog3DSettings* pDialog)
        {
            pDialog->SetDlgItemText(IDC_EDIT_AMBIENTINTENSITY, "0.9");
            Slide(pDialog, IDC_SLIDER_PREVIEWQUALITY, 5);
            Click(pDialog, IDC_BUTTON_3D_SET_DEFAULT);
            EXPECT_FLOAT_EQ(C3DParam(C3DParam::KIND_IMAGE).m_fAmbientIntensity, 0.9f);
            EXPECT_EQ(pIni->GetNumber(C3DParam::SECTION, CDialog3DSettings::KEY_PREVIEW_QUALITY), 5.0);

            Click(pDialog, IDC_BUTTON_3D_RESTORE);
            EXPECT_FLOAT_EQ(Working(pDialog).m_fAmbientIntensity, shipped.m_fAmbientIntensity);
            EXPECT_DOUBLE_EQ(pDialog->GetRotationEdit()->GetValue(), shipped.m_fRotationAngle);
            EXPECT_FLOAT_EQ(C3DParam(C3DParam::KIND_IMAGE).m_fAmbientIntensity, shipped.m_fAmbientIntensity);
            // 32 lines at the shipped spacing, by 64: half a step rounds up to 1.
            EXPECT_EQ(pIni->GetNumber(C3DParam::SECTION, CDialog3DSettings::KEY_PREVIEW_QUALITY),
                      std::floor(32.0 / (std::max(1, shipped.m_iInterlineSpacing) * 64.0) + 0.5));
            // The dialog keeps its own quality.
            EXPECT_EQ(pDialog->GetPreviewQuality(), 5);
        },
        IDCANCEL));
}

TEST_F(Dialog3DSettingsTest, TheWizardClampsItsAnglesKeepsProportionsAndSamplesEveryLine)
{
    m_pImage->Get3DParam().m_iInterlineSpacing = 3;
    m_pImage->Get3DParam().m_bKeepProportions = TRUE;
    CDialog3dSettingsWizard dialog(IDD_DIALOG_3DSETTINGS_WIZARD, nullptr);
    dialog.SetImage(m_pImage);
    double lfProportional = 0.0;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            CString caption;
            pDialog->GetWindowText(caption);
            EXPECT_EQ(caption, CDialog3dSettingsWizard::CAPTION);
            CNumericEdit* pRotation = dialog.GetRotationEdit();
            pRotation->SetValue(400);
            // Enter: the field holds its maximum.
            pRotation->Reformat();
            EXPECT_FLOAT_EQ(Working(&dialog).m_fRotationAngle, 360.0f);
            EXPECT_EQ(SliderPos(pDialog, IDC_SLIDER_ROTATION), 360);
            // A tilt from its slider.
            Slide(pDialog, IDC_SLIDER_TILT, 75);
            EXPECT_FLOAT_EQ(Working(&dialog).m_fTiltAngle, 75.0f);
            // The height scale follows the lateral one while proportions are kept.
            dialog.GetXYScaleEdit()->SetValue(2.0);
            lfProportional = dialog.GetWorkingImage()->GetRealProportionsZScale();
            EXPECT_NEAR(dialog.GetZScaleEdit()->GetValue(), lfProportional, 0.01);
            EXPECT_NEAR(Working(&dialog).m_fScaleZ, lfProportional, 0.01);
            EXPECT_FLOAT_EQ(Working(&dialog).m_fScaleXY, 2.0f);
            Click(pDialog, IDOK);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    C3DParam result;
    dialog.Get3DParam(&result);
    EXPECT_EQ(result.m_iInterlineSpacing, 1);
    EXPECT_FLOAT_EQ(result.m_fRotationAngle, 360.0f);
    // The caller's image is never touched.
    EXPECT_EQ(m_pImage->Get3DParam().m_iInterlineSpacing, 3);
    EXPECT_NE(m_pImage->Get3DParam().m_fRotationAngle, 360.0f);
}
