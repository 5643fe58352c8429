#include "data/3DParam.h"

#include <cstring>
#include <new>

#include "data/Graph.h"
#include "foundation/Base64.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/ParametersFile.h"
#include "foundation/Rounding.h"
#include "platform/kits/xImage.h"

namespace
{
constexpr const char* KEY_BASE_COLOR = "Base color";
constexpr const char* KEY_AXES_COLOR = "Axes color";
constexpr const char* KEY_BACKGROUND_COLOR = "Background color";
constexpr const char* KEY_TEXT_COLOR = "Text color";
constexpr const char* KEY_CELL_COLOR = "Cell color";
constexpr const char* KEY_SURFACE_COLOR = "Surface color";
constexpr const char* KEY_DRAW_BASE = "Draw base";
constexpr const char* KEY_DRAW_AXES = "Draw axes";
constexpr const char* KEY_DRAW_CELL = "Draw cell";
constexpr const char* KEY_DRAW_TEXT = "Draw text";
constexpr const char* KEY_DRAW_PROFILES = "Draw profiles";
constexpr const char* KEY_Z_OFFSET_AUTO = "Z offset auto";
constexpr const char* KEY_SPECULAR_REFLECTION = "Specular reflection";
constexpr const char* KEY_PERSPECTIVE_PROJECTION = "Perspective projection";
constexpr const char* KEY_DISPLAY_TYPE = "Display type";
constexpr const char* KEY_TEXTURE_TYPE = "Texture type";
constexpr const char* KEY_INTERLINE_SPACING = "Interline spacing";
constexpr const char* KEY_OFFSET_X = "Offset X";
constexpr const char* KEY_OFFSET_Y = "Offset Y";
constexpr const char* KEY_OFFSET_Z = "Offset Z";
constexpr const char* KEY_SCALE_XY = "Scale XY";
constexpr const char* KEY_SCALE_Z = "Scale Z";
constexpr const char* KEY_TILT_ANGLE = "Tilt angle";
constexpr const char* KEY_ROTATION_ANGLE = "Rotation angle";
constexpr const char* KEY_LIGHT_TILT_ANGLE = "Light tilt angle";
constexpr const char* KEY_LIGHT_ROTATION_ANGLE = "Light rotation angle";
constexpr const char* KEY_AMBIENT_INTENSITY = "Ambient light intensity";
constexpr const char* KEY_DIFFUSE_INTENSITY = "Diffuse light intensity";
constexpr const char* KEY_SPECULAR_INTENSITY = "Specular light intensity";
constexpr const char* KEY_ALPHA_TRANSPARENCY = "Alpha transparency";
constexpr const char* KEY_KEEP_PROPORTIONS = "Keep proportions between scales";
constexpr const char* KEY_TEXTURE_BITMAP = "Texture bitmap";
constexpr const char* KEY_TEXTURE_BITMAP_FORMAT = "Texture bitmap format";
constexpr const char* TEXTURE_FORMAT_PNG = "PNG";

// The display types that any kind may carry (the iso-surface kind uses all five).
constexpr int MAX_DISPLAY_TYPE = 4;

// A key of the header section: from the header when it has the key, else from the main settings
// file (user value, else shipped default); without a settings file the value stays.
class CHeaderReader
{
public:
    CHeaderReader(CParametersFile* pHeader, CIniFile* pIniFile) : m_pHeader(pHeader), m_pIniFile(pIniFile) {}

    CParametersFile* Source(const char* pszKey) const
    {
        if (m_pHeader->HasKey(C3DParam::SECTION, pszKey))
            return m_pHeader;
        return m_pIniFile;
    }
    void Number(const char* pszKey, float* pValue) const
    {
        if (CParametersFile* pSource = Source(pszKey))
            *pValue = static_cast<float>(pSource->GetNumber(C3DParam::SECTION, pszKey));
    }
    void Integer(const char* pszKey, int* pValue) const
    {
        if (CParametersFile* pSource = Source(pszKey))
            *pValue = SaturateToInt(pSource->GetNumber(C3DParam::SECTION, pszKey));
    }
    template <class B> void Bool(const char* pszKey, B* pValue) const
    {
        if (CParametersFile* pSource = Source(pszKey))
            *pValue = pSource->GetBool(C3DParam::SECTION, pszKey);
    }
    void Color(const char* pszKey, COLORREF* pValue) const
    {
        if (CParametersFile* pSource = Source(pszKey))
            *pValue = pSource->GetColor(C3DParam::SECTION, pszKey);
    }

private:
    CParametersFile* m_pHeader;
    CIniFile* m_pIniFile;
};

// A default of the settings file: the user value unless the shipped defaults are asked for, or
// the user file lacks the key; else the shipped default alone.
class CDefaultsReader
{
public:
    CDefaultsReader(CIniFile* pIniFile, bool bFactory) : m_pIniFile(pIniFile), m_bFactory(bFactory) {}

    bool UseUserValue(const char* pszSection, const char* pszKey) const
    {
        return !m_bFactory && m_pIniFile->HasKey(pszSection, pszKey);
    }
    float Number(const char* pszSection, const char* pszKey) const
    {
        return static_cast<float>(UseUserValue(pszSection, pszKey)
                                      ? m_pIniFile->GetNumber(pszSection, pszKey)
                                      : m_pIniFile->GetDefaultNumber(pszSection, pszKey));
    }
    int Integer(const char* pszSection, const char* pszKey) const
    {
        return SaturateToInt(UseUserValue(pszSection, pszKey)
                                 ? m_pIniFile->GetNumber(pszSection, pszKey)
                                 : m_pIniFile->GetDefaultNumber(pszSection, pszKey));
    }
    bool Bool(const char* pszSection, const char* pszKey) const
    {
        return UseUserValue(pszSection, pszKey) ? m_pIniFile->GetBool(pszSection, pszKey)
                                                : m_pIniFile->GetDefaultBool(pszSection, pszKey);
    }
    COLORREF Color(const char* pszSection, const char* pszKey) const
    {
        return UseUserValue(pszSection, pszKey) ? m_pIniFile->GetColor(pszSection, pszKey)
                                                : m_pIniFile->GetDefaultColor(pszSection, pszKey);
    }

private:
    CIniFile* m_pIniFile;
    bool m_bFactory;
};

const char* NumberSectionOfKind(int iKind)
{
    switch (iKind)
    {
    case C3DParam::KIND_ISO_SURFACE:
        return C3DParam::SECTION_ISO_SURFACE;
    case C3DParam::KIND_ACQUISITION:
        return C3DParam::SECTION_ACQUISITION;
    default:
        return C3DParam::SECTION;
    }
}

CxImage* CopyBitmap(const CxImage* pSource)
{
    if (!pSource)
        return nullptr;
    CxImage* pCopy = new (std::nothrow) CxImage;
    if (!pCopy)
        LogMessage("[C3DParam::CopyTexturesFrom] Out of memory copying the texture bitmap");
    else
    {
        try
        {
            *pCopy = *pSource;
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[C3DParam::CopyTexturesFrom] Out of memory copying the texture bitmap");
            delete pCopy;
            pCopy = nullptr;
        }
    }
    return pCopy;
}

bool SameBitmap(const CxImage* pA, const CxImage* pB)
{
    if (!pA || !pB)
        return pA == pB;
    if (pA->GetWidth() != pB->GetWidth() || pA->GetHeight() != pB->GetHeight())
        return false;
    for (DWORD row = 0; row < pA->GetHeight(); ++row)
    {
        const BYTE* pRowA = pA->GetBits(row);
        const BYTE* pRowB = pB->GetBits(row);
        if ((pRowA == nullptr) != (pRowB == nullptr) ||
            (pRowA && std::memcmp(pRowA, pRowB, static_cast<size_t>(pA->GetWidth()) * 3) != 0))
            return false;
    }
    return true;
}
} // namespace

C3DParam::C3DParam(int iKind, bool bFactory)
    : m_iKind(iKind), m_iTextureType(iKind == KIND_ISO_SURFACE ? TEXTURE_UNIFORM : TEXTURE_PALETTE)
{
    LoadDefaults(GetIniFile(), bFactory, iKind);
}

C3DParam::C3DParam(const C3DParam& other) : CObject(other)
{
    CopyMembersFrom(other);
    if (m_iTextureType == TEXTURE_BITMAP)
        CopyTexturesFrom(&other);
}

C3DParam& C3DParam::operator=(const C3DParam& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

C3DParam::~C3DParam()
{
    ClearTexture();
}

void C3DParam::CopyMembersFrom(const C3DParam& other)
{
    m_iKind = other.m_iKind;
    m_colorBase = other.m_colorBase;
    m_colorAxes = other.m_colorAxes;
    m_colorText = other.m_colorText;
    m_colorBackground = other.m_colorBackground;
    m_bDrawBase = other.m_bDrawBase;
    m_bDrawAxes = other.m_bDrawAxes;
    m_bDrawText = other.m_bDrawText;
    m_bDrawProfiles = other.m_bDrawProfiles;
    m_bZOffsetAuto = other.m_bZOffsetAuto;
    m_bSpecularReflection = other.m_bSpecularReflection;
    m_bPerspectiveProjection = other.m_bPerspectiveProjection;
    m_bKeepProportions = other.m_bKeepProportions;
    m_iDisplayType = other.m_iDisplayType;
    m_iTextureType = other.m_iTextureType;
    m_iInterlineSpacing = other.m_iInterlineSpacing;
    m_fOffsetY = other.m_fOffsetY;
    m_fOffsetX = other.m_fOffsetX;
    m_fOffsetZ = other.m_fOffsetZ;
    m_fScaleXY = other.m_fScaleXY;
    m_fScaleZ = other.m_fScaleZ;
    m_fTiltAngle = other.m_fTiltAngle;
    m_fRotationAngle = other.m_fRotationAngle;
    m_fLightTiltAngle = other.m_fLightTiltAngle;
    m_fLightRotationAngle = other.m_fLightRotationAngle;
    m_fAmbientIntensity = other.m_fAmbientIntensity;
    m_fDiffuseIntensity = other.m_fDiffuseIntensity;
    m_fSpecularIntensity = other.m_fSpecularIntensity;
    m_fAlphaTransparency = other.m_fAlphaTransparency;
    m_bRealProportions = other.m_bRealProportions;
    m_fZExaggeration = other.m_fZExaggeration;
}

C3DParam C3DParam::Copy(C3DParam other)
{
    ClearTexture();
    CopyMembersFrom(other);
    // The argument is a copy of its own: its textures are taken over rather than copied again.
    if (m_iTextureType == TEXTURE_BITMAP)
    {
        m_pTextureBitmap = other.m_pTextureBitmap;
        m_pTextureImage = other.m_pTextureImage;
        other.m_pTextureBitmap = nullptr;
        other.m_pTextureImage = nullptr;
    }
    return *this;
}

bool C3DParam::operator==(const C3DParam& other) const
{
    return m_iKind == other.m_iKind && m_colorBase == other.m_colorBase && m_colorAxes == other.m_colorAxes &&
           m_colorText == other.m_colorText && m_colorBackground == other.m_colorBackground &&
           m_bDrawBase == other.m_bDrawBase && m_bDrawAxes == other.m_bDrawAxes &&
           m_bDrawText == other.m_bDrawText && m_bDrawProfiles == other.m_bDrawProfiles &&
           m_bZOffsetAuto == other.m_bZOffsetAuto && m_bSpecularReflection == other.m_bSpecularReflection &&
           m_bPerspectiveProjection == other.m_bPerspectiveProjection &&
           m_bKeepProportions == other.m_bKeepProportions && m_iDisplayType == other.m_iDisplayType &&
           m_iTextureType == other.m_iTextureType && m_iInterlineSpacing == other.m_iInterlineSpacing &&
           m_fOffsetY == other.m_fOffsetY && m_fOffsetX == other.m_fOffsetX &&
           m_fOffsetZ == other.m_fOffsetZ && m_fScaleXY == other.m_fScaleXY && m_fScaleZ == other.m_fScaleZ &&
           m_fTiltAngle == other.m_fTiltAngle && m_fRotationAngle == other.m_fRotationAngle &&
           m_fLightTiltAngle == other.m_fLightTiltAngle &&
           m_fLightRotationAngle == other.m_fLightRotationAngle &&
           m_fAmbientIntensity == other.m_fAmbientIntensity &&
           m_fDiffuseIntensity == other.m_fDiffuseIntensity &&
           m_fSpecularIntensity == other.m_fSpecularIntensity &&
           m_fAlphaTransparency == other.m_fAlphaTransparency &&
           m_bRealProportions == other.m_bRealProportions && m_fZExaggeration == other.m_fZExaggeration &&
           SameBitmap(m_pTextureBitmap, other.m_pTextureBitmap) &&
           (m_pTextureImage == nullptr) == (other.m_pTextureImage == nullptr);
}

COLORREF C3DParam::GetColor(int index) const
{
    switch (index)
    {
    case COLOR_BACKGROUND:
        return m_colorBackground;
    case COLOR_AXES:
        return m_colorAxes;
    case COLOR_TEXT:
        return m_colorText;
    default:
        return m_colorBase;
    }
}

void C3DParam::SetColor(int index, COLORREF color)
{
    switch (index)
    {
    case COLOR_BASE:
        m_colorBase = color;
        break;
    case COLOR_BACKGROUND:
        m_colorBackground = color;
        break;
    case COLOR_AXES:
        m_colorAxes = color;
        break;
    case COLOR_TEXT:
        m_colorText = color;
        break;
    default:
        break;
    }
}

void C3DParam::ClearTexture()
{
    delete m_pTextureBitmap;
    m_pTextureBitmap = nullptr;
    delete m_pTextureImage;
    m_pTextureImage = nullptr;
    if (m_iTextureType == TEXTURE_BITMAP)
        m_iTextureType = TEXTURE_PALETTE;
}

void C3DParam::SetTextureType(int iType)
{
    m_iTextureType = iType;
    if (iType != TEXTURE_BITMAP)
        ClearTexture();
}

void C3DParam::CopyTexturesFrom(const C3DParam* pOther)
{
    m_pTextureBitmap = nullptr;
    m_pTextureImage = nullptr;
    if (!pOther)
        return;
    m_pTextureBitmap = CopyBitmap(pOther->m_pTextureBitmap);
    if (pOther->m_pTextureImage)
        m_pTextureImage = CGraph::CreateCopy(pOther->m_pTextureImage);
}

void C3DParam::SetTextureImage(CGraph* pImage)
{
    if (pImage != m_pTextureImage)
        delete m_pTextureImage;
    m_pTextureImage = pImage;
}

void C3DParam::SetTextureBitmap(CxImage* pBitmap)
{
    delete m_pTextureBitmap;
    m_pTextureBitmap = pBitmap;
}

CString C3DParam::EncodeTextureBitmap() const
{
    if (!m_pTextureBitmap)
        return CString();
    BYTE* pBytes = nullptr;
    long size = 0;
    if (!m_pTextureBitmap->Encode(pBytes, size, CXIMAGE_FORMAT_PNG))
    {
        LogMessage("[C3DParam::EncodeTextureBitmap] The texture bitmap cannot be encoded: %s",
                   m_pTextureBitmap->GetLastError());
        return CString();
    }
    CString text;
    try
    {
        text = Base64Encode(pBytes, static_cast<int>(size));
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[C3DParam::EncodeTextureBitmap] Out of memory encoding the texture bitmap");
        text.Empty();
    }
    CxImage::FreeMemory(pBytes);
    return text;
}

int C3DParam::WriteToHeader(CParametersFile* pHeader) const
{
    if (!pHeader)
        return 0;
    pHeader->SetColor(SECTION, KEY_BASE_COLOR, m_colorBase);
    pHeader->SetColor(SECTION, KEY_AXES_COLOR, m_colorAxes);
    pHeader->SetColor(SECTION, KEY_BACKGROUND_COLOR, m_colorBackground);
    pHeader->SetColor(SECTION, KEY_TEXT_COLOR, m_colorText);
    pHeader->SetBool(SECTION, KEY_DRAW_BASE, m_bDrawBase);
    pHeader->SetBool(SECTION, KEY_DRAW_AXES, m_bDrawAxes);
    pHeader->SetBool(SECTION, KEY_DRAW_TEXT, m_bDrawText);
    pHeader->SetBool(SECTION, KEY_DRAW_PROFILES, m_bDrawProfiles);
    pHeader->SetBool(SECTION, KEY_Z_OFFSET_AUTO, m_bZOffsetAuto);
    pHeader->SetBool(SECTION, KEY_SPECULAR_REFLECTION, m_bSpecularReflection);
    pHeader->SetBool(SECTION, KEY_PERSPECTIVE_PROJECTION, m_bPerspectiveProjection);
    pHeader->SetInt(SECTION, KEY_DISPLAY_TYPE, m_iDisplayType);
    pHeader->SetInt(SECTION, KEY_TEXTURE_TYPE, m_iTextureType);
    pHeader->SetInt(SECTION, KEY_INTERLINE_SPACING, m_iInterlineSpacing);
    pHeader->SetNumber(SECTION, KEY_OFFSET_X, m_fOffsetX);
    pHeader->SetNumber(SECTION, KEY_OFFSET_Y, m_fOffsetY);
    pHeader->SetNumber(SECTION, KEY_OFFSET_Z, m_fOffsetZ);
    pHeader->SetNumber(SECTION, KEY_SCALE_XY, m_fScaleXY);
    pHeader->SetNumber(SECTION, KEY_SCALE_Z, m_fScaleZ);
    pHeader->SetNumber(SECTION, KEY_TILT_ANGLE, m_fTiltAngle);
    pHeader->SetNumber(SECTION, KEY_ROTATION_ANGLE, m_fRotationAngle);
    pHeader->SetNumber(SECTION, KEY_LIGHT_TILT_ANGLE, m_fLightTiltAngle);
    pHeader->SetNumber(SECTION, KEY_LIGHT_ROTATION_ANGLE, m_fLightRotationAngle);
    pHeader->SetNumber(SECTION, KEY_AMBIENT_INTENSITY, m_fAmbientIntensity);
    pHeader->SetNumber(SECTION, KEY_DIFFUSE_INTENSITY, m_fDiffuseIntensity);
    pHeader->SetNumber(SECTION, KEY_SPECULAR_INTENSITY, m_fSpecularIntensity);
    pHeader->SetNumber(SECTION, KEY_ALPHA_TRANSPARENCY, m_fAlphaTransparency);
    pHeader->SetBool(SECTION, KEY_KEEP_PROPORTIONS, m_bKeepProportions);
    pHeader->SetString(SECTION, KEY_TEXTURE_BITMAP, EncodeTextureBitmap());
    pHeader->SetString(SECTION, KEY_TEXTURE_BITMAP_FORMAT, TEXTURE_FORMAT_PNG);
    return 1;
}

int C3DParam::ReadFromHeader(CParametersFile* pHeader)
{
    if (!pHeader)
        return 0;
    const CHeaderReader read(pHeader, GetIniFile());
    read.Color(KEY_BASE_COLOR, &m_colorBase);
    read.Color(KEY_AXES_COLOR, &m_colorAxes);
    read.Color(KEY_BACKGROUND_COLOR, &m_colorBackground);
    read.Color(KEY_TEXT_COLOR, &m_colorText);
    read.Bool(KEY_DRAW_BASE, &m_bDrawBase);
    read.Bool(KEY_DRAW_AXES, &m_bDrawAxes);
    read.Bool(KEY_DRAW_TEXT, &m_bDrawText);
    read.Bool(KEY_DRAW_PROFILES, &m_bDrawProfiles);
    read.Bool(KEY_Z_OFFSET_AUTO, &m_bZOffsetAuto);
    read.Bool(KEY_SPECULAR_REFLECTION, &m_bSpecularReflection);
    read.Bool(KEY_PERSPECTIVE_PROJECTION, &m_bPerspectiveProjection);
    int iDisplayType = m_iDisplayType;
    read.Integer(KEY_DISPLAY_TYPE, &iDisplayType);
    // The dialogs and the drawing choose by this value.
    if (iDisplayType < 0 || iDisplayType > MAX_DISPLAY_TYPE)
        LogMessage("[C3DParam::ReadFromHeader] Display type %d refused; %d kept", iDisplayType,
                   m_iDisplayType);
    else
        m_iDisplayType = iDisplayType;
    m_iTextureType = TEXTURE_PALETTE;
    read.Integer(KEY_INTERLINE_SPACING, &m_iInterlineSpacing);
    read.Number(KEY_OFFSET_X, &m_fOffsetX);
    read.Number(KEY_OFFSET_Y, &m_fOffsetY);
    read.Number(KEY_OFFSET_Z, &m_fOffsetZ);
    read.Number(KEY_SCALE_XY, &m_fScaleXY);
    read.Number(KEY_SCALE_Z, &m_fScaleZ);
    read.Number(KEY_TILT_ANGLE, &m_fTiltAngle);
    read.Number(KEY_ROTATION_ANGLE, &m_fRotationAngle);
    read.Number(KEY_LIGHT_TILT_ANGLE, &m_fLightTiltAngle);
    read.Number(KEY_LIGHT_ROTATION_ANGLE, &m_fLightRotationAngle);
    read.Number(KEY_AMBIENT_INTENSITY, &m_fAmbientIntensity);
    read.Number(KEY_DIFFUSE_INTENSITY, &m_fDiffuseIntensity);
    read.Number(KEY_SPECULAR_INTENSITY, &m_fSpecularIntensity);
    read.Number(KEY_ALPHA_TRANSPARENCY, &m_fAlphaTransparency);
    read.Bool(KEY_KEEP_PROPORTIONS, &m_bKeepProportions);
    ReadTextureBitmap(pHeader);
    return 1;
}

void C3DParam::ReadTextureBitmap(CParametersFile* pHeader)
{
    if (!pHeader->HasKey(SECTION, KEY_TEXTURE_BITMAP))
    {
        ClearTexture();
        return;
    }
    const CString text = pHeader->GetString(SECTION, KEY_TEXTURE_BITMAP, "String", false);
    if (text.IsEmpty())
        return;
    if (text.GetLength() > MAX_TEXTURE_TEXT_LENGTH)
    {
        LogMessage("[C3DParam::ReadFromHeader] Texture bitmap of %d characters refused", text.GetLength());
        ClearTexture();
        return;
    }
    int byteCount = 0;
    BYTE* pBytes = Base64Decode(text.GetString(), text.GetLength(), &byteCount);
    if (!pBytes || byteCount < 1)
    {
        delete[] pBytes;
        LogMessage("[C3DParam::ReadFromHeader] The texture bitmap text cannot be decoded");
        ClearTexture();
        return;
    }
    CxImage* pBitmap = new (std::nothrow) CxImage;
    const bool bDecoded =
        pBitmap && pBitmap->Decode(pBytes, static_cast<DWORD>(byteCount), CXIMAGE_FORMAT_PNG);
    delete[] pBytes;
    if (!bDecoded)
    {
        LogMessage("[C3DParam::ReadFromHeader] The texture bitmap is refused: %s",
                   pBitmap ? pBitmap->GetLastError() : "out of memory");
        delete pBitmap;
        ClearTexture();
        return;
    }
    SetTextureBitmap(pBitmap);
    SetTextureType(TEXTURE_BITMAP);
}

void C3DParam::RemoveFromHeader(CParametersFile* pHeader) const
{
    if (pHeader)
        pHeader->RemoveSection(SECTION);
}

int C3DParam::LoadDefaults(CIniFile* pIniFile, bool bFactory, int iKind)
{
    if (!pIniFile)
        return 0;
    const CDefaultsReader read(pIniFile, bFactory);
    const char* pszNumbers = NumberSectionOfKind(iKind);
    m_bSpecularReflection = read.Bool(pszNumbers, KEY_SPECULAR_REFLECTION);
    m_bPerspectiveProjection = read.Bool(pszNumbers, KEY_PERSPECTIVE_PROJECTION);
    m_iDisplayType = read.Integer(pszNumbers, KEY_DISPLAY_TYPE);
    m_fOffsetX = read.Number(pszNumbers, KEY_OFFSET_X);
    m_fOffsetY = read.Number(pszNumbers, KEY_OFFSET_Y);
    m_fOffsetZ = read.Number(pszNumbers, KEY_OFFSET_Z);
    m_fScaleXY = read.Number(pszNumbers, KEY_SCALE_XY);
    m_fScaleZ = read.Number(pszNumbers, KEY_SCALE_Z);
    m_fTiltAngle = read.Number(pszNumbers, KEY_TILT_ANGLE);
    m_fRotationAngle = read.Number(pszNumbers, KEY_ROTATION_ANGLE);
    m_fLightTiltAngle = read.Number(pszNumbers, KEY_LIGHT_TILT_ANGLE);
    m_fLightRotationAngle = read.Number(pszNumbers, KEY_LIGHT_ROTATION_ANGLE);
    m_fAmbientIntensity = read.Number(pszNumbers, KEY_AMBIENT_INTENSITY);
    m_fDiffuseIntensity = read.Number(pszNumbers, KEY_DIFFUSE_INTENSITY);
    m_fSpecularIntensity = read.Number(pszNumbers, KEY_SPECULAR_INTENSITY);
    m_fAlphaTransparency = read.Number(pszNumbers, KEY_ALPHA_TRANSPARENCY);
    m_bDrawBase = read.Bool(pszNumbers, KEY_DRAW_BASE);
    if (iKind == KIND_ISO_SURFACE)
    {
        m_colorBase = read.Color(SECTION_ISO_SURFACE, KEY_BASE_COLOR);
        m_colorBackground = read.Color(SECTION_ISO_SURFACE, KEY_SURFACE_COLOR);
        m_colorAxes = read.Color(SECTION_ISO_SURFACE, KEY_CELL_COLOR);
        m_bDrawAxes = read.Bool(SECTION_ISO_SURFACE, KEY_DRAW_CELL);
        return 1;
    }
    m_colorBase = read.Color(SECTION, KEY_BASE_COLOR);
    m_colorAxes = read.Color(SECTION, KEY_AXES_COLOR);
    m_colorBackground = read.Color(SECTION, KEY_BACKGROUND_COLOR);
    m_colorText = read.Color(SECTION, KEY_TEXT_COLOR);
    m_bDrawProfiles = read.Bool(SECTION, KEY_DRAW_PROFILES);
    m_bDrawAxes = read.Bool(SECTION, KEY_DRAW_AXES);
    m_bDrawText = read.Bool(SECTION, KEY_DRAW_TEXT);
    m_iTextureType = TEXTURE_PALETTE;
    m_iInterlineSpacing = read.Integer(SECTION, KEY_INTERLINE_SPACING);
    m_bZOffsetAuto = read.Bool(SECTION, KEY_Z_OFFSET_AUTO);
    m_bKeepProportions = iKind == KIND_ACQUISITION ? FALSE : read.Bool(SECTION, KEY_KEEP_PROPORTIONS);
    return 1;
}

int C3DParam::SaveDefaults(CIniFile* pIniFile, int iKind) const
{
    if (!pIniFile)
        return 0;
    const char* pszNumbers = NumberSectionOfKind(iKind);
    pIniFile->SetNumber(pszNumbers, KEY_AMBIENT_INTENSITY, m_fAmbientIntensity);
    pIniFile->SetNumber(pszNumbers, KEY_DIFFUSE_INTENSITY, m_fDiffuseIntensity);
    pIniFile->SetNumber(pszNumbers, KEY_SPECULAR_INTENSITY, m_fSpecularIntensity);
    pIniFile->SetNumber(pszNumbers, KEY_LIGHT_TILT_ANGLE, m_fLightTiltAngle);
    pIniFile->SetNumber(pszNumbers, KEY_LIGHT_ROTATION_ANGLE, m_fLightRotationAngle);
    pIniFile->SetNumber(pszNumbers, KEY_ROTATION_ANGLE, m_fRotationAngle);
    pIniFile->SetNumber(pszNumbers, KEY_TILT_ANGLE, m_fTiltAngle);
    pIniFile->SetNumber(pszNumbers, KEY_SCALE_Z, m_fScaleZ);
    pIniFile->SetNumber(pszNumbers, KEY_SCALE_XY, m_fScaleXY);
    pIniFile->SetNumber(pszNumbers, KEY_OFFSET_Z, m_fOffsetZ);
    pIniFile->SetNumber(pszNumbers, KEY_OFFSET_Y, m_fOffsetY);
    pIniFile->SetNumber(pszNumbers, KEY_OFFSET_X, m_fOffsetX);
    pIniFile->SetNumber(pszNumbers, KEY_ALPHA_TRANSPARENCY, m_fAlphaTransparency);
    pIniFile->SetBool(pszNumbers, KEY_SPECULAR_REFLECTION, m_bSpecularReflection);
    pIniFile->SetBool(pszNumbers, KEY_PERSPECTIVE_PROJECTION, m_bPerspectiveProjection);
    pIniFile->SetInt(pszNumbers, KEY_DISPLAY_TYPE, m_iDisplayType);
    if (iKind == KIND_ISO_SURFACE)
    {
        pIniFile->SetColor(SECTION_ISO_SURFACE, KEY_BASE_COLOR, m_colorBase);
        pIniFile->SetColor(SECTION_ISO_SURFACE, KEY_CELL_COLOR, m_colorAxes);
        pIniFile->SetColor(SECTION_ISO_SURFACE, KEY_SURFACE_COLOR, m_colorBackground);
        pIniFile->SetBool(SECTION_ISO_SURFACE, KEY_DRAW_BASE, m_bDrawBase);
        pIniFile->SetBool(SECTION_ISO_SURFACE, KEY_DRAW_CELL, m_bDrawAxes);
        return 1;
    }
    pIniFile->SetColor(SECTION, KEY_BASE_COLOR, m_colorBase);
    pIniFile->SetColor(SECTION, KEY_AXES_COLOR, m_colorAxes);
    pIniFile->SetColor(SECTION, KEY_BACKGROUND_COLOR, m_colorBackground);
    pIniFile->SetColor(SECTION, KEY_TEXT_COLOR, m_colorText);
    pIniFile->SetBool(SECTION, KEY_DRAW_BASE, m_bDrawBase);
    pIniFile->SetBool(SECTION, KEY_DRAW_AXES, m_bDrawAxes);
    pIniFile->SetBool(SECTION, KEY_DRAW_TEXT, m_bDrawText);
    pIniFile->SetBool(SECTION, KEY_DRAW_PROFILES, m_bDrawProfiles);
    pIniFile->SetBool(SECTION, KEY_Z_OFFSET_AUTO, m_bZOffsetAuto);
    pIniFile->SetInt(SECTION, KEY_TEXTURE_TYPE, m_iTextureType);
    pIniFile->SetInt(SECTION, KEY_INTERLINE_SPACING, m_iInterlineSpacing);
    pIniFile->SetBool(SECTION, KEY_KEEP_PROPORTIONS, m_bKeepProportions);
    return 1;
}
