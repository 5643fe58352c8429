#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "common/PngTestData.h"
#include "common/ProcessLogTest.h"
#include "common/TemporaryFolder.h"
#include "data/3DParam.h"
#include "data/3dRealPoint.h"
#include "foundation/Base64.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "platform/kits/xImage.h"

namespace
{
constexpr const char* SECTION = C3DParam::SECTION;

CxImage* MakeBitmap(DWORD width, DWORD height)
{
    CxImage* pBitmap = new CxImage;
    EXPECT_TRUE(pBitmap->Create(width, height));
    for (DWORD y = 0; y < height; ++y)
        for (DWORD x = 0; x < width; ++x)
            pBitmap->SetPixelColor(x, y, RGB(10 * x, 20 * y, 99));
    return pBitmap;
}

// Every member away from the built-in values.
C3DParam Unusual()
{
    C3DParam p(C3DParam::KIND_ISO_SURFACE);
    p.m_colorBase = RGB(1, 2, 3);
    p.m_colorAxes = RGB(4, 5, 6);
    p.m_colorText = RGB(7, 8, 9);
    p.m_colorBackground = RGB(10, 11, 12);
    p.m_bDrawBase = FALSE;
    p.m_bDrawAxes = FALSE;
    p.m_bDrawText = FALSE;
    p.m_bDrawProfiles = true;
    p.m_bZOffsetAuto = TRUE;
    p.m_bSpecularReflection = FALSE;
    p.m_bPerspectiveProjection = TRUE;
    p.m_bKeepProportions = TRUE;
    p.m_iDisplayType = 1;
    p.m_iInterlineSpacing = 3;
    p.m_fOffsetX = -12.5f;
    p.m_fOffsetY = 40.25f;
    p.m_fOffsetZ = 3.0f;
    p.m_fScaleXY = 1.5f;
    p.m_fScaleZ = 0.75f;
    p.m_fTiltAngle = 35.0f;
    p.m_fRotationAngle = 200.0f;
    p.m_fLightTiltAngle = 12.0f;
    p.m_fLightRotationAngle = 300.0f;
    p.m_fAmbientIntensity = 0.125f;
    p.m_fDiffuseIntensity = 0.5f;
    p.m_fSpecularIntensity = 0.875f;
    p.m_fAlphaTransparency = 0.25f;
    return p;
}

// A settings pair in a folder of its own: the shipped defaults and the user's file.
class CSettingsPair
{
public:
    CSettingsPair(const std::string& defaults, const std::string& user)
    {
        m_folder.WriteFile("DefaultIni.ini", defaults);
        m_folder.WriteFile("Zolt.ini", user);
        const CString folder = m_folder.Path().string().c_str();
        m_pIni = std::make_unique<CIniFile>("Zolt.ini", "DefaultIni.ini", true, folder, true, folder, false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
    }
    CIniFile* Get() { return m_pIni.get(); }

private:
    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
};

// The main settings file for the time of a test.
class CScopedIniFile
{
public:
    explicit CScopedIniFile(CIniFile* pIni) : m_pOld(GetIniFile()) { SetIniFile(pIni); }
    ~CScopedIniFile() { SetIniFile(m_pOld); }

private:
    CIniFile* m_pOld;
};

const char* DEFAULTS = "[3D Representation Params]\n"
                       "    Scale Z: 2\n"
                       "    Tilt angle: 50\n"
                       "    Display type: 1\n"
                       "    Draw base: Yes\n"
                       "    Base color: rgb(200, 100, 50)\n"
                       "    Axes color: rgb(1, 1, 1)\n"
                       "    Keep proportions between scales: Yes\n"
                       "    Interline spacing: 2\n"
                       "[3D Acquisition Representation Params]\n"
                       "    Scale Z: 5\n"
                       "    Draw base: No\n"
                       "[3D Iso Surface Representation Params]\n"
                       "    Scale Z: 7\n"
                       "    Base color: rgb(0, 255, 0)\n"
                       "    Surface color: rgb(0, 0, 255)\n"
                       "    Cell color: rgb(255, 0, 0)\n"
                       "    Draw cell: Yes\n";
} // namespace

TEST(C3DParamTest, TheHeaderSectionRestoresEveryMemberButTheKind)
{
    const C3DParam source = Unusual();
    CImageHeader header;
    ASSERT_EQ(source.WriteToHeader(&header), 1);
    EXPECT_EQ(header.GetString(SECTION, "Texture bitmap format"), "PNG");
    EXPECT_EQ(header.GetString(SECTION, "Texture bitmap"), "");
    EXPECT_EQ(header.GetString(SECTION, "Offset Y"), "40.25");
    EXPECT_EQ(header.GetString(SECTION, "Base color"), "rgb(1, 2, 3)");

    // Through the header's text, as a file holds it.
    CString text;
    header.BuildText(&text);
    CImageHeader reread;
    ASSERT_TRUE(reread.ReadFromText(text));

    C3DParam read(C3DParam::KIND_IMAGE);
    EXPECT_EQ(read.ReadFromHeader(&reread), 1);
    C3DParam expected = source;
    expected.m_iKind = C3DParam::KIND_IMAGE;
    // A uniform texture (type 2) is not stored: the file opens with colours from the palette.
    expected.m_iTextureType = C3DParam::TEXTURE_PALETTE;
    EXPECT_TRUE(read == expected);

    read.RemoveFromHeader(&reread);
    EXPECT_FALSE(reread.HasSection(SECTION));
    EXPECT_EQ(read.WriteToHeader(nullptr), 0);
    EXPECT_EQ(read.ReadFromHeader(nullptr), 0);
}

TEST(C3DParamTest, TheTextureBitmapTravelsAsPngText)
{
    C3DParam source(C3DParam::KIND_IMAGE);
    source.SetTextureBitmap(MakeBitmap(5, 3));
    // Present although the type says palette: written, and read back as a texture.
    ASSERT_EQ(source.m_iTextureType, C3DParam::TEXTURE_PALETTE);
    CImageHeader header;
    source.WriteToHeader(&header);
    const CString encoded = header.GetString(SECTION, "Texture bitmap");
    EXPECT_EQ(encoded.Left(4), "iVBO");
    EXPECT_EQ(encoded, source.EncodeTextureBitmap());

    C3DParam read(C3DParam::KIND_IMAGE);
    read.ReadFromHeader(&header);
    EXPECT_EQ(read.m_iTextureType, C3DParam::TEXTURE_BITMAP);
    ASSERT_NE(read.GetTextureBitmap(), nullptr);
    source.SetTextureType(C3DParam::TEXTURE_BITMAP);
    EXPECT_TRUE(read == source);

    // An empty text keeps what the parameters hold, with the palette type.
    header.SetString(SECTION, "Texture bitmap", "");
    read.ReadFromHeader(&header);
    EXPECT_NE(read.GetTextureBitmap(), nullptr);
    EXPECT_EQ(read.m_iTextureType, C3DParam::TEXTURE_PALETTE);

    // No key at all drops it.
    read.SetTextureType(C3DParam::TEXTURE_BITMAP);
    header.RemoveKey(SECTION, "Texture bitmap");
    read.ReadFromHeader(&header);
    EXPECT_EQ(read.GetTextureBitmap(), nullptr);
    EXPECT_EQ(read.m_iTextureType, C3DParam::TEXTURE_PALETTE);
}

TEST(C3DParamTest, TexturesGoWithTheTextureType)
{
    C3DParam p(C3DParam::KIND_IMAGE);
    p.SetTextureBitmap(MakeBitmap(2, 2));
    p.SetTextureType(C3DParam::TEXTURE_BITMAP);
    EXPECT_NE(p.GetTextureBitmap(), nullptr);

    C3DParam copy(p);
    ASSERT_NE(copy.GetTextureBitmap(), nullptr);
    EXPECT_NE(copy.GetTextureBitmap(), p.GetTextureBitmap());
    EXPECT_TRUE(copy == p);

    C3DParam assigned(C3DParam::KIND_ACQUISITION);
    const C3DParam result = assigned.Copy(p);
    EXPECT_TRUE(assigned == p);
    EXPECT_TRUE(result == p);

    // Only the bitmap type carries textures into copies.
    p.m_iTextureType = C3DParam::TEXTURE_PALETTE;
    const C3DParam withoutTexture(p);
    EXPECT_EQ(withoutTexture.GetTextureBitmap(), nullptr);
    assigned.Copy(p);
    EXPECT_EQ(assigned.GetTextureBitmap(), nullptr);

    p.SetTextureType(C3DParam::TEXTURE_UNIFORM);
    EXPECT_EQ(p.GetTextureBitmap(), nullptr);
    p.SetTextureBitmap(MakeBitmap(1, 1));
    p.ClearTexture();
    EXPECT_EQ(p.m_iTextureType, C3DParam::TEXTURE_UNIFORM);
    EXPECT_EQ(p.GetTextureBitmap(), nullptr);
    p.m_iTextureType = C3DParam::TEXTURE_BITMAP;
    p.ClearTexture();
    EXPECT_EQ(p.m_iTextureType, C3DParam::TEXTURE_PALETTE);

    C3DParam empty(C3DParam::KIND_IMAGE);
    EXPECT_EQ(empty.EncodeTextureBitmap(), "");
}

TEST(C3DParamTest, ColoursByIndex)
{
    C3DParam p = Unusual();
    EXPECT_EQ(p.GetColor(C3DParam::COLOR_BASE), RGB(1, 2, 3));
    EXPECT_EQ(p.GetColor(C3DParam::COLOR_BACKGROUND), RGB(10, 11, 12));
    EXPECT_EQ(p.GetColor(C3DParam::COLOR_AXES), RGB(4, 5, 6));
    EXPECT_EQ(p.GetColor(C3DParam::COLOR_TEXT), RGB(7, 8, 9));
    EXPECT_EQ(p.GetColor(7), RGB(1, 2, 3));
    const C3DParam before = p;
    p.SetColor(7, RGB(99, 99, 99));
    EXPECT_TRUE(p == before);
    p.SetColor(C3DParam::COLOR_TEXT, RGB(99, 99, 99));
    EXPECT_EQ(p.m_colorText, RGB(99, 99, 99));
}

TEST(C3DParamTest, EachKindTakesItsDefaults)
{
    CSettingsPair settings(DEFAULTS, "[3D Representation Params]\n    Scale Z: 3\n");
    CIniFile* pIni = settings.Get();

    C3DParam image(C3DParam::KIND_IMAGE);
    ASSERT_EQ(image.LoadDefaults(pIni, false, C3DParam::KIND_IMAGE), 1);
    EXPECT_EQ(image.m_fScaleZ, 3.0f);
    EXPECT_EQ(image.m_fTiltAngle, 50.0f);
    EXPECT_EQ(image.m_iDisplayType, 1);
    EXPECT_EQ(image.m_colorBase, RGB(200, 100, 50));
    EXPECT_TRUE(image.m_bKeepProportions);
    EXPECT_EQ(image.m_iInterlineSpacing, 2);
    EXPECT_EQ(image.m_iTextureType, C3DParam::TEXTURE_PALETTE);
    // Keys that neither file has read as empty: 0, and a black colour.
    EXPECT_EQ(image.m_fOffsetX, 0.0f);
    EXPECT_EQ(image.m_colorText, RGB(0, 0, 0));

    // The shipped defaults alone.
    image.LoadDefaults(pIni, true, C3DParam::KIND_IMAGE);
    EXPECT_EQ(image.m_fScaleZ, 2.0f);

    // Numbers and "Draw base" of the acquisition kind come from its own section; colours and the
    // other flags from the image section; proportions are never kept.
    C3DParam acquisition(C3DParam::KIND_ACQUISITION);
    acquisition.LoadDefaults(pIni, false, C3DParam::KIND_ACQUISITION);
    EXPECT_EQ(acquisition.m_fScaleZ, 5.0f);
    EXPECT_FALSE(acquisition.m_bDrawBase);
    EXPECT_EQ(acquisition.m_colorBase, RGB(200, 100, 50));
    EXPECT_FALSE(acquisition.m_bKeepProportions);

    C3DParam iso(C3DParam::KIND_ISO_SURFACE);
    iso.LoadDefaults(pIni, false, C3DParam::KIND_ISO_SURFACE);
    EXPECT_EQ(iso.m_fScaleZ, 7.0f);
    EXPECT_EQ(iso.m_colorBase, RGB(0, 255, 0));
    EXPECT_EQ(iso.m_colorBackground, RGB(0, 0, 255));
    EXPECT_EQ(iso.m_colorAxes, RGB(255, 0, 0));
    EXPECT_TRUE(iso.m_bDrawAxes);
    EXPECT_EQ(iso.m_iTextureType, C3DParam::TEXTURE_UNIFORM);

    EXPECT_EQ(image.LoadDefaults(nullptr, false, C3DParam::KIND_IMAGE), 0);
    EXPECT_EQ(image.SaveDefaults(nullptr, C3DParam::KIND_IMAGE), 0);
}

TEST(C3DParamTest, SavedDefaultsAreReadBack)
{
    CSettingsPair settings(DEFAULTS, "");
    CIniFile* pIni = settings.Get();
    for (const int kind : {C3DParam::KIND_IMAGE, C3DParam::KIND_ISO_SURFACE, C3DParam::KIND_ACQUISITION})
    {
        C3DParam saved = Unusual();
        saved.m_iKind = kind;
        saved.m_iTextureType =
            kind == C3DParam::KIND_ISO_SURFACE ? C3DParam::TEXTURE_UNIFORM : C3DParam::TEXTURE_PALETTE;
        ASSERT_EQ(saved.SaveDefaults(pIni, kind), 1);
        C3DParam loaded(kind);
        loaded.LoadDefaults(pIni, false, kind);
        if (kind == C3DParam::KIND_ISO_SURFACE)
        {
            EXPECT_EQ(loaded.m_colorBase, saved.m_colorBase);
            EXPECT_EQ(loaded.m_colorAxes, saved.m_colorAxes);
            EXPECT_EQ(loaded.m_colorBackground, saved.m_colorBackground);
            EXPECT_EQ(loaded.m_fAlphaTransparency, saved.m_fAlphaTransparency);
            continue;
        }
        if (kind == C3DParam::KIND_ACQUISITION)
        {
            // Written to the image section, read from its own: both stay as they were.
            saved.m_bKeepProportions = FALSE;
            saved.m_bDrawBase = loaded.m_bDrawBase;
        }
        EXPECT_TRUE(loaded == saved) << kind;
    }
    EXPECT_EQ(pIni->GetString(C3DParam::SECTION_ACQUISITION, "Scale Z"), "0.75");
    EXPECT_EQ(pIni->GetString(SECTION, "Texture type"), "0");
}

TEST(C3DParamTest, NewParametersAndMissingHeaderKeysComeFromTheSettingsFile)
{
    CSettingsPair settings(DEFAULTS, "");
    CScopedIniFile scoped(settings.Get());
    const C3DParam fresh(C3DParam::KIND_IMAGE);
    EXPECT_EQ(fresh.m_fScaleZ, 2.0f);
    EXPECT_EQ(fresh.m_iDisplayType, 1);

    CImageHeader header;
    header.SetNumber(SECTION, "Tilt angle", 10.0);
    C3DParam read = Unusual();
    read.ReadFromHeader(&header);
    EXPECT_EQ(read.m_fTiltAngle, 10.0f);
    EXPECT_EQ(read.m_fScaleZ, 2.0f);
    EXPECT_EQ(read.m_colorBase, RGB(200, 100, 50));
    EXPECT_EQ(read.m_iInterlineSpacing, 2);
}

TEST_F(ProcessLogTest, DamagedThreeDValuesAreRefused)
{
    CxImage* pBig = MakeBitmap(2, 2);
    BYTE* pBytes = nullptr;
    long size = 0;
    ASSERT_TRUE(pBig->Encode(pBytes, size, CXIMAGE_FORMAT_PNG));
    std::vector<BYTE> png(pBytes, pBytes + size);
    CxImage::FreeMemory(pBytes);
    delete pBig;
    png = PngWithClaimedSize(png, 9000, 9000);

    const struct
    {
        const char* what;
        CString texture;
        const char* log;
    } cases[] = {
        {"not Base64 of a picture", "!!!!not a picture", "The texture bitmap is refused"},
        {"oversized picture", Base64Encode(png.data(), static_cast<int>(png.size())),
         "The texture bitmap is refused"},
    };
    for (const auto& c : cases)
    {
        C3DParam p(C3DParam::KIND_IMAGE);
        p.SetTextureBitmap(MakeBitmap(1, 1));
        p.SetTextureType(C3DParam::TEXTURE_BITMAP);
        CImageHeader header;
        header.SetString(SECTION, "Texture bitmap", c.texture);
        p.ReadFromHeader(&header);
        EXPECT_EQ(p.GetTextureBitmap(), nullptr) << c.what;
        EXPECT_EQ(p.m_iTextureType, C3DParam::TEXTURE_PALETTE) << c.what;
        EXPECT_TRUE(LogContains(c.log)) << c.what;
    }

    CImageHeader header;
    header.SetInt(SECTION, "Display type", 99);
    C3DParam p(C3DParam::KIND_IMAGE);
    p.m_iDisplayType = 2;
    p.ReadFromHeader(&header);
    EXPECT_EQ(p.m_iDisplayType, 2);
    EXPECT_TRUE(LogContains("[C3DParam::ReadFromHeader] Display type 99 refused"));
}

TEST(C3dRealPointTest, HighestPointsSortFirst)
{
    std::vector<C3dRealPoint> points = {{0, 0, 3}, {1, 0, 5}, {2, 0, 4}};
    std::sort(points.begin(), points.end(),
              [](const C3dRealPoint& a, const C3dRealPoint& b)
              { return C3dRealPoint::CompareZDescending(a, b) < 0; });
    EXPECT_EQ(points[0].z, 5);
    EXPECT_EQ(points[1].z, 4);
    EXPECT_EQ(points[2].z, 3);
    EXPECT_EQ(C3dRealPoint::CompareZDescending(points[0], points[0]), 0);
    EXPECT_DOUBLE_EQ(C3dRealPoint(1, 2, 3).Distance(C3dRealPoint(4, 6, 15)), 13.0);
    EXPECT_EQ(C3dRealPoint().z, 0.0);
}
