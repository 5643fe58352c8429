#pragma once

#include "platform/ui/Object.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CGraph;
class CIniFile;
class CParametersFile;
class CxImage;

// How one data object is shown in 3D: view angles and scales, offsets, projection, light,
// colours, what is drawn besides the surface, how the surface is coloured (palette, texture
// bitmap or texture volume image) and how finely it is sampled. Every image, movie, iso-surface
// image, graph group and live channel view holds one, replaced as a whole with Copy. The defaults
// of each kind live in the main settings file; an image's own parameters enter its header only
// while its native file is written.
class C3DParam : public CObject
{
public:
    static constexpr int KIND_IMAGE = 0;
    static constexpr int KIND_ISO_SURFACE = 1;
    static constexpr int KIND_ACQUISITION = 2;

    static constexpr int DISPLAY_TEXTURED_NON_SHADED = 0;
    static constexpr int DISPLAY_NON_TEXTURED_SHADED = 1;
    // The display type that keeps the colour scale of the image.
    static constexpr int DISPLAY_TEXTURED_SHADED = 2;

    static constexpr int TEXTURE_PALETTE = 0;
    static constexpr int TEXTURE_BITMAP = 1;
    static constexpr int TEXTURE_UNIFORM = 2;

    // Colour indexes of GetColor and SetColor.
    static constexpr int COLOR_BASE = 0;
    static constexpr int COLOR_BACKGROUND = 1;
    static constexpr int COLOR_AXES = 2;
    static constexpr int COLOR_TEXT = 3;

    static constexpr const char* SECTION = "3D Representation Params";
    static constexpr const char* SECTION_ISO_SURFACE = "3D Iso Surface Representation Params";
    static constexpr const char* SECTION_ACQUISITION = "3D Acquisition Representation Params";

    // A "Texture bitmap" text longer than this is refused when read: its picture would exceed
    // the codec's own limit many times over.
    static constexpr int MAX_TEXTURE_TEXT_LENGTH = 64 * 1024 * 1024;

    // The defaults of the kind from the main settings file; bFactory takes the shipped defaults
    // alone. Without a settings file the built-in values below stay.
    explicit C3DParam(int iKind = KIND_IMAGE, bool bFactory = false);
    // Textures are deep-copied when the texture type is TEXTURE_BITMAP, else left out.
    C3DParam(const C3DParam& other);
    C3DParam& operator=(const C3DParam& other);
    ~C3DParam() override;

    const char* GetRuntimeClassName() const override { return "C3DParam"; }

    // The assignment of every holder; a copy of the result.
    C3DParam Copy(C3DParam other);
    // Every member; textures by their pixels.
    bool operator==(const C3DParam& other) const;

    // Any other index gives the base colour, or sets nothing.
    COLORREF GetColor(int index) const;
    void SetColor(int index, COLORREF color);

    // Deletes both textures; a texture type of TEXTURE_BITMAP becomes TEXTURE_PALETTE.
    void ClearTexture();
    // Any type but TEXTURE_BITMAP also clears the textures.
    void SetTextureType(int iType);
    // Forgets (does not delete) the textures held, then deep-copies those of the other, if any.
    void CopyTexturesFrom(const C3DParam* pOther);
    // Takes ownership.
    void SetTextureBitmap(CxImage* pBitmap);
    CxImage* GetTextureBitmap() const { return m_pTextureBitmap; }
    CGraph* GetTextureImage() const { return m_pTextureImage; }
    // Takes ownership; the image held before is deleted.
    void SetTextureImage(CGraph* pImage);
    // The texture bitmap as PNG in standard Base64 text; empty without a bitmap or on failure.
    CString EncodeTextureBitmap() const;

    // 0 when given no file, else 1. Keys the header lacks come from the main settings file.
    int WriteToHeader(CParametersFile* pHeader) const;
    int ReadFromHeader(CParametersFile* pHeader);
    void RemoveFromHeader(CParametersFile* pHeader) const;
    // 0 when given no file, else 1. Nothing is written to disk.
    int LoadDefaults(CIniFile* pIniFile, bool bFactory, int iKind);
    int SaveDefaults(CIniFile* pIniFile, int iKind) const;

    int m_iKind;
    COLORREF m_colorBase = RGB(128, 128, 128);
    COLORREF m_colorAxes = RGB(255, 255, 255);
    COLORREF m_colorText = RGB(255, 255, 255);
    COLORREF m_colorBackground = RGB(0, 0, 0);
    BOOL m_bDrawBase = TRUE;
    BOOL m_bDrawAxes = TRUE;
    BOOL m_bDrawText = TRUE;
    bool m_bDrawProfiles = false;
    // Stored and copied; no drawing reads it.
    BOOL m_bZOffsetAuto = FALSE;
    BOOL m_bSpecularReflection = TRUE;
    BOOL m_bPerspectiveProjection = FALSE;
    BOOL m_bKeepProportions = FALSE;
    int m_iDisplayType = DISPLAY_TEXTURED_NON_SHADED;
    int m_iTextureType = TEXTURE_PALETTE;
    // Every n-th row and column is drawn; values below 1 count as 1.
    int m_iInterlineSpacing = 1;
    // In the units of the 512-unit view.
    float m_fOffsetY = 0.0f;
    float m_fOffsetX = 0.0f;
    float m_fOffsetZ = 0.0f;
    float m_fScaleXY = 1.0f;
    float m_fScaleZ = 1.0f;
    // Degrees.
    float m_fTiltAngle = 60.0f;
    float m_fRotationAngle = 30.0f;
    float m_fLightTiltAngle = 45.0f;
    float m_fLightRotationAngle = 45.0f;
    float m_fAmbientIntensity = 0.3f;
    float m_fDiffuseIntensity = 0.7f;
    float m_fSpecularIntensity = 0.2f;
    float m_fAlphaTransparency = 1.0f;
    // The height scale follows the real proportions of the scan, exaggerated by this factor.
    bool m_bRealProportions = false;
    float m_fZExaggeration = 1.0f;

private:
    void CopyMembersFrom(const C3DParam& other);
    // A valid PNG text gives texture type TEXTURE_BITMAP; anything else but an empty text
    // leaves the parameters without textures.
    void ReadTextureBitmap(CParametersFile* pHeader);

    // Owned; texture of the image and acquisition kinds.
    CxImage* m_pTextureBitmap = nullptr;
    // Owned; the texture volume image of the iso-surface kind.
    CGraph* m_pTextureImage = nullptr;
};
