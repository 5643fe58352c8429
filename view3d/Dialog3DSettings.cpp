#include "view3d/Dialog3DSettings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SimpleDIB.h"
#include "platform/kits/xImage.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/SliderCtrl.h"
#include "resources/Resource.h"
#include "view/STMView.h"

namespace
{
constexpr int OFFSET_DIGITS = 6;
constexpr int LIGHT_DIGITS = 3;
constexpr int MAX_INTERLINE = 4;
constexpr int MAX_QUALITY = 8;

// The check boxes and the colour label and button each enables.
struct CheckColor_t
{
    int nCheckID;
    int nLabelID;
    int nButtonID;
};
constexpr CheckColor_t CHECK_COLORS[] = {
    {IDC_CHECK_DRAWBASE, IDC_STATIC_BASECOLOR, IDC_BUTTON_BASECOLOR},
    {IDC_CHECK_DRAWAXES, IDC_STATIC_AXESCOLOR, IDC_BUTTON_AXESCOLOR},
    {IDC_CHECK_DRAWTEXT, IDC_STATIC_TEXTCOLOR, IDC_BUTTON_TEXTCOLOR},
};

// The codec's type of a picture file by its first bytes.
DWORD ImageTypeOf(const std::vector<char>& bytes)
{
    const auto at = [&bytes](std::size_t i)
    { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
    if (at(0) == 'B' && at(1) == 'M')
        return CXIMAGE_FORMAT_BMP;
    if (at(0) == 0x89 && at(1) == 'P' && at(2) == 'N' && at(3) == 'G')
        return CXIMAGE_FORMAT_PNG;
    if (at(0) == 0xFF && at(1) == 0xD8)
        return CXIMAGE_FORMAT_JPG;
    return CXIMAGE_FORMAT_UNKNOWN;
}

// The picture of a BMP, JPEG or PNG file; null when it cannot be read or decoded.
std::unique_ptr<CxImage> LoadPicture(const CString& path)
{
    std::ifstream file(path.GetString(), std::ios::binary | std::ios::ate);
    if (!file)
        return nullptr;
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > CDialog3DSettings::MAX_TEXTURE_FILE_BYTES)
    {
        LogMessage("[CDialog3DSettings] %s: a texture file of %lld bytes is not read", path.GetString(),
                   static_cast<long long>(size));
        return nullptr;
    }
    std::vector<char> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(bytes.data(), size))
        return nullptr;
    auto pPicture = std::make_unique<CxImage>();
    const DWORD type = ImageTypeOf(bytes);
    if (type == CXIMAGE_FORMAT_UNKNOWN ||
        !pPicture->Decode(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(size), type))
    {
        LogMessage("[CDialog3DSettings] %s: not a picture the codec reads (%s)", path.GetString(),
                   pPicture->GetLastError());
        return nullptr;
    }
    return pPicture;
}

CString FileNameOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return path.Mid(slash + 1);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialog3DSettings, CDialog3dSettingsWizard)
ON_COMMAND(IDC_CHECK_DRAWBASE, &CDialog3DSettings::OnDrawBase)
ON_COMMAND(IDC_CHECK_DRAWAXES, &CDialog3DSettings::OnDrawAxes)
ON_COMMAND(IDC_CHECK_DRAWTEXT, &CDialog3DSettings::OnDrawText)
ON_COMMAND(IDC_CHECK_SPECULAR, &CDialog3DSettings::OnSpecular)
ON_COMMAND(IDC_CHECK_3D_SCALE_KEEP_PROPORTIONS, &CDialog3DSettings::OnKeepProportions)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_DISPLAYTYPE, &CDialog3DSettings::OnDisplayTypeChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_PROJECTION, &CDialog3DSettings::OnProjectionChanged)
ON_COMMAND(IDC_BUTTON_TEXTCOLOR, &CDialog3DSettings::OnTextColor)
ON_COMMAND(IDC_BUTTON_AXESCOLOR, &CDialog3DSettings::OnAxesColor)
ON_COMMAND(IDC_BUTTON_3DSETTINGS_OK, &CDialog3DSettings::OnAccept)
ON_COMMAND(IDC_BUTTON_TEXTURE_IMAGE, &CDialog3DSettings::OnTextureImage)
ON_COMMAND(IDC_BUTTON_TEXTURE_BITMAP, &CDialog3DSettings::OnTextureBitmap)
ON_COMMAND(IDC_BUTTON_TEXTURE_DEFAULT, &CDialog3DSettings::OnTextureDefault)
ON_COMMAND(IDC_BUTTON_3D_SET_DEFAULT, &CDialog3DSettings::OnSetAsDefault)
ON_COMMAND(IDC_BUTTON_3D_RESTORE, &CDialog3DSettings::OnRestore)
END_MESSAGE_MAP()

CDialog3DSettings::CDialog3DSettings(bool bHideKeepProportions, CWnd* pParent, CGraph* pProfilesGraph)
    : CDialog3dSettingsWizard(IDD_DIALOG_3DSETTINGS, pParent), m_bHideKeepProportions(bHideKeepProportions),
      m_pProfilesGraph(pProfilesGraph)
{
    if (auto* pView = dynamic_cast<CSTMView*>(pParent))
        m_pProfilesGraph = pView->GetImage();
    for (auto* pEdit : {&m_pEditOffsetX, &m_pEditOffsetY, &m_pEditOffsetZ, &m_pEditLightRotation,
                        &m_pEditLightTilt, &m_pEditAmbient, &m_pEditDiffuse, &m_pEditSpecular})
        *pEdit = std::make_unique<CNumericEdit>(this);
    m_pEditInterline = std::make_unique<CNumericColorEdit>(
        this, RGB(255, 255, 255), RGB(200, 200, 200), RGB(255, 255, 0), RGB(255, 255, 200), RGB(0, 0, 0));
    std::vector<UnitItem_t> arrItems = WizardItems(162, 5);
    const std::vector<UnitItem_t> arrOwn = {
        {"Button", "Colors", BS_GROUPBOX, 162, 101, 140, 42, IDC_STATIC},
        {"Static", "Amplitude:", 0, 168, 126, 56, 8, IDC_STATIC_TEXTCOLOR},
        {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 226, 124, 16, 12, IDC_BUTTON_TEXTCOLOR},
        {"Static", "Axes:", 0, 248, 126, 24, 8, IDC_STATIC_AXESCOLOR},
        {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 274, 124, 20, 12, IDC_BUTTON_AXESCOLOR},
        {"Button", "Draw Surface Base", BS_AUTOCHECKBOX | WS_TABSTOP, 162, 148, 102, 10, IDC_CHECK_DRAWBASE},
        {"Button", "Draw Axes", BS_AUTOCHECKBOX | WS_TABSTOP, 162, 160, 62, 10, IDC_CHECK_DRAWAXES},
        {"Button", "Draw Amplitude Information", BS_AUTOCHECKBOX | WS_TABSTOP, 162, 172, 146, 10,
         IDC_CHECK_DRAWTEXT},
        {"Button", "Draw Profiles", BS_AUTOCHECKBOX | WS_TABSTOP, 162, 184, 82, 10, IDC_CHECK_DRAWPROFILE},
        {"Button", "Keep proportions between scales", BS_AUTOCHECKBOX | WS_TABSTOP, 162, 196, 176, 10,
         IDC_CHECK_3D_SCALE_KEEP_PROPORTIONS},
        {"Button", "Display type:", BS_GROUPBOX, 310, 5, 140, 52, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 316, 15, 128, 60, IDC_COMBO_DISPLAYTYPE},
        {"Static", "Projection:", 0, 316, 38, 40, 8, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 358, 36, 86, 40, IDC_COMBO_PROJECTION},
        {"Button", "Offsets:", BS_GROUPBOX, 310, 61, 140, 60, IDC_STATIC},
        {"Static", "X Offset", 0, 316, 74, 34, 8, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 352, 72, 50, 12, IDC_EDIT_XOFFSET},
        {"ScrollBar", "", SBS_VERT, 403, 71, 10, 14, IDC_SCROLLBAR_XOFFSET},
        {"Static", "Y Offset", 0, 316, 90, 34, 8, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 352, 88, 50, 12, IDC_EDIT_YOFFSET},
        {"ScrollBar", "", SBS_VERT, 403, 87, 10, 14, IDC_SCROLLBAR_YOFFSET},
        {"Static", "Z Offset", 0, 316, 106, 34, 8, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 352, 104, 50, 12, IDC_EDIT_ZOFFSET},
        {"ScrollBar", "", SBS_VERT, 403, 103, 10, 14, IDC_SCROLLBAR_ZOFFSET},
        {"Button", "Interpolation:", BS_GROUPBOX, 310, 125, 140, 30, IDC_STATIC},
        {"Edit", "", ES_RIGHT | ES_READONLY, 316, 137, 24, 12, IDC_EDIT_INTERLINE},
        {TRACKBAR_CLASS, "", WS_TABSTOP, 344, 136, 100, 14, IDC_SLIDER_INTERLINE},
        {"Button", "Preview quality:", BS_GROUPBOX, 310, 159, 140, 30, IDC_STATIC},
        {"Static", "High", 0, 316, 172, 18, 8, IDC_STATIC},
        {TRACKBAR_CLASS, "", WS_TABSTOP, 336, 170, 84, 14, IDC_SLIDER_PREVIEWQUALITY},
        {"Static", "Low", 0, 424, 172, 18, 8, IDC_STATIC},
        {"Button", "Light source angles:", BS_GROUPBOX, 458, 5, 150, 44, IDC_STATIC},
        {"Static", "Rotation", 0, 464, 18, 34, 8, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 498, 16, 30, 12, IDC_EDIT_LIGHTROTATION},
        {TRACKBAR_CLASS, "", WS_TABSTOP, 530, 15, 74, 14, IDC_SLIDER_LIGHTROTATION},
        {"Static", "Tilt", 0, 464, 34, 34, 8, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 498, 32, 30, 12, IDC_EDIT_LIGHTTILT},
        {TRACKBAR_CLASS, "", WS_TABSTOP, 530, 31, 74, 14, IDC_SLIDER_LIGHTTILT},
        {"Button", "Light Intensities:", BS_GROUPBOX, 458, 53, 150, 74, IDC_STATIC},
        {"Static", "Ambient", 0, 464, 66, 34, 8, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 500, 64, 34, 12, IDC_EDIT_AMBIENTINTENSITY},
        {"ScrollBar", "", SBS_VERT, 535, 63, 10, 14, IDC_SCROLLBAR_AMBIENTINTENSITY},
        {"Static", "Diffuse", 0, 464, 82, 34, 8, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 500, 80, 34, 12, IDC_EDIT_DIFFUSEINTENSITY},
        {"ScrollBar", "", SBS_VERT, 535, 79, 10, 14, IDC_SCROLLBAR_DIFFUSEINTENSITY},
        {"Static", "Specular", 0, 464, 98, 34, 8, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 500, 96, 34, 12, IDC_EDIT_SPECULARINTENSITY},
        {"ScrollBar", "", SBS_VERT, 535, 95, 10, 14, IDC_SCROLLBAR_SPECULARINTENSITY},
        {"Button", "Specular reflection", BS_AUTOCHECKBOX | WS_TABSTOP, 464, 112, 112, 10,
         IDC_CHECK_SPECULAR},
        {"Button", "", BS_OWNERDRAW, 458, 131, 70, 70, IDC_BUTTON_SPHERE},
        {"Button", "Texture:", BS_GROUPBOX, 5, 160, 150, 64, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 10, 170, 50, 50, IDC_BUTTON_IMAGESTMTEXTURE},
        {"Button", "Image...", WS_TABSTOP, 70, 172, 60, 14, IDC_BUTTON_TEXTURE_IMAGE},
        {"Button", "Bitmap...", WS_TABSTOP, 70, 189, 60, 14, IDC_BUTTON_TEXTURE_BITMAP},
        {"Button", "Default", WS_TABSTOP, 70, 206, 60, 14, IDC_BUTTON_TEXTURE_DEFAULT},
        {"Button", "Set as default", WS_TABSTOP, 310, 210, 66, 14, IDC_BUTTON_3D_SET_DEFAULT},
        {"Button", "Restore", WS_TABSTOP, 382, 210, 60, 14, IDC_BUTTON_3D_RESTORE},
        {"Button", "OK", WS_TABSTOP, 476, 210, 60, 14, IDC_BUTTON_3DSETTINGS_OK},
        {"Button", "Cancel", WS_TABSTOP, 542, 210, 60, 14, IDCANCEL},
    };
    arrItems.insert(arrItems.end(), arrOwn.begin(), arrOwn.end());
    SetTemplateInDialogUnits(613, 230, arrItems);
}

CDialog3DSettings::~CDialog3DSettings()
{
    m_texturePreview.m_hBitmap = nullptr;
}

void CDialog3DSettings::DoDataExchange(CDataExchange* pDX)
{
    CDialog3dSettingsWizard::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_SPHERE, m_sphere);
    DDX_Control(pDX, IDC_BUTTON_IMAGESTMTEXTURE, m_texturePreview);
}

void CDialog3DSettings::Get3DParam(C3DParam* pParameters) const
{
    if (pParameters && m_pImage)
        pParameters->Copy(m_pImage->Get3DParam());
}

void CDialog3DSettings::ExchangeChecks(bool bSave)
{
    const struct
    {
        int nID;
        BOOL* pState;
    } checks[] = {
        {IDC_CHECK_DRAWBASE, &m_bDrawBase},
        {IDC_CHECK_DRAWAXES, &m_bDrawAxes},
        {IDC_CHECK_DRAWTEXT, &m_bDrawText},
        {IDC_CHECK_DRAWPROFILE, &m_bDrawProfiles},
        {IDC_CHECK_SPECULAR, &m_bSpecularReflection},
        {IDC_CHECK_3D_SCALE_KEEP_PROPORTIONS, &m_bKeepProportions},
    };
    for (const auto& check : checks)
        if (bSave)
            *check.pState = IsDlgButtonChecked(check.nID) == BST_CHECKED;
        else
            CheckDlgButton(check.nID, *check.pState ? BST_CHECKED : BST_UNCHECKED);
    auto* pDisplay = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_DISPLAYTYPE));
    auto* pProjection = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_PROJECTION));
    if (bSave)
    {
        if (pDisplay && pDisplay->GetCurSel() >= 0)
            m_iDisplayType = pDisplay->GetCurSel();
        if (pProjection && pProjection->GetCurSel() >= 0)
            m_iProjection = pProjection->GetCurSel();
    }
    else
    {
        if (pDisplay)
            pDisplay->SetCurSel(m_iDisplayType);
        if (pProjection)
            pProjection->SetCurSel(m_iProjection);
    }
}

void CDialog3DSettings::EnableColorOf(int nCheckID)
{
    for (const CheckColor_t& item : CHECK_COLORS)
        if (item.nCheckID == nCheckID)
        {
            const BOOL bOn = IsDlgButtonChecked(nCheckID) == BST_CHECKED;
            for (int nID : {item.nLabelID, item.nButtonID})
                if (CWnd* pItem = GetDlgItem(nID))
                    pItem->EnableWindow(bOn);
        }
}

void CDialog3DSettings::InitControls()
{
    SetWindowText(CAPTION);
    const C3DParam& parameters = Params();
    m_bDrawBase = parameters.m_bDrawBase;
    m_bDrawAxes = parameters.m_bDrawAxes;
    m_bDrawText = parameters.m_bDrawText;
    m_bDrawProfiles = parameters.m_bDrawProfiles;
    m_bSpecularReflection = parameters.m_bSpecularReflection;
    m_iDisplayType = std::clamp(parameters.m_iDisplayType, 0, DISPLAY_TYPE_COUNT - 1);
    m_bPerspective = parameters.m_bPerspectiveProjection;
    m_iProjection = m_bPerspective ? 1 : 0;
    m_bKeepProportions = m_bHideKeepProportions ? FALSE : parameters.m_bKeepProportions;
    if (m_bHideKeepProportions)
        Params().m_bKeepProportions = FALSE;
    if (auto* pDisplay = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_DISPLAYTYPE)))
        for (const char* pszType : DISPLAY_TYPES)
            pDisplay->AddString(pszType);
    if (auto* pProjection = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_PROJECTION)))
    {
        pProjection->AddString("Orthogonal");
        pProjection->AddString("Perspective");
    }
    if (!m_pProfilesGraph)
        if (CWnd* pProfiles = GetDlgItem(IDC_CHECK_DRAWPROFILE))
            pProfiles->ShowWindow(SW_HIDE);
    ExchangeChecks(false);
    if (CWnd* pImageButton = GetDlgItem(IDC_BUTTON_TEXTURE_IMAGE))
        pImageButton->EnableWindow(m_bAllowImageTexture);

    const int spacing = std::max(1, parameters.m_iInterlineSpacing);
    m_iPreviewQuality = std::clamp(m_iPreviewQuality, 1, MAX_QUALITY);
    const struct
    {
        int nID;
        int nMin, nMax, nPos;
    } sliders[] = {
        {IDC_SLIDER_LIGHTROTATION, 0, 360, static_cast<int>(parameters.m_fLightRotationAngle)},
        {IDC_SLIDER_LIGHTTILT, 0, 360, static_cast<int>(parameters.m_fLightTiltAngle)},
        {IDC_SLIDER_INTERLINE, 1, MAX_INTERLINE, std::clamp(spacing / m_iPreviewQuality, 1, MAX_INTERLINE)},
        {IDC_SLIDER_PREVIEWQUALITY, 1, MAX_QUALITY, m_iPreviewQuality},
    };
    for (const auto& slider : sliders)
        if (CSliderCtrl* pSlider = Slider(slider.nID))
        {
            pSlider->SetRange(slider.nMin, slider.nMax);
            pSlider->SetPos(slider.nPos);
        }

    m_sphere.Set3DParam(&parameters);
    m_texturePreview.InitPreview();
    SIZE removed = {};
    m_texturePreview.MakeSquare(&removed);

    const struct
    {
        CNumericEdit* pEdit;
        int nID;
        const char* pszName;
        bool bSigned;
        int nDigits;
        int nDecimals;
        double lfValue;
        double lfPlain, lfShift, lfCtrl;
        double lfMin, lfMax;
        bool bRange;
    } edits[] = {
        {m_pEditOffsetX.get(), IDC_EDIT_XOFFSET, "X Offset", true, OFFSET_DIGITS, 2, parameters.m_fOffsetX,
         20, 2, 0.2, -512, 512, true},
        {m_pEditOffsetY.get(), IDC_EDIT_YOFFSET, "Y Offset", true, OFFSET_DIGITS, 2, parameters.m_fOffsetY,
         20, 2, 0.2, -512, 512, true},
        {m_pEditOffsetZ.get(), IDC_EDIT_ZOFFSET, "Z Offset", true, OFFSET_DIGITS, 2, parameters.m_fOffsetZ,
         20, 2, 0.2, 0, 0, false},
        {m_pEditLightRotation.get(), IDC_EDIT_LIGHTROTATION, "Light Rotation", false, LIGHT_DIGITS, 0,
         parameters.m_fLightRotationAngle, 1, 1, 1, 0, 360, true},
        {m_pEditLightTilt.get(), IDC_EDIT_LIGHTTILT, "Light Tilt", false, LIGHT_DIGITS, 0,
         parameters.m_fLightTiltAngle, 1, 1, 1, 0, 360, true},
        {m_pEditAmbient.get(), IDC_EDIT_AMBIENTINTENSITY, "Ambient light Intensity", false, 1, 2,
         parameters.m_fAmbientIntensity, 0.1, 0.01, 0.01, 0, 1, true},
        {m_pEditDiffuse.get(), IDC_EDIT_DIFFUSEINTENSITY, "Diffuse light Intensity", false, 1, 2,
         parameters.m_fDiffuseIntensity, 0.1, 0.01, 0.01, 0, 1, true},
        {m_pEditSpecular.get(), IDC_EDIT_SPECULARINTENSITY, "Specular light Intensity", false, 1, 2,
         parameters.m_fSpecularIntensity, 0.1, 0.01, 0.01, 0, 1, true},
    };
    for (const auto& edit : edits)
    {
        edit.pEdit->SubclassEdit(edit.nID, this, edit.bSigned, edit.nDigits, edit.nDecimals, true,
                                 edit.lfValue, edit.pszName);
        edit.pEdit->SetSteps(0, edit.lfPlain, edit.lfShift, edit.lfCtrl);
        if (edit.bRange)
        {
            edit.pEdit->SetMinimum(edit.lfMin, true);
            edit.pEdit->SetMaximum(edit.lfMax, true);
        }
    }
    m_pEditInterline->SubclassEdit(IDC_EDIT_INTERLINE, this, false, 1, 0, false,
                                   std::clamp(spacing / m_iPreviewQuality, 1, MAX_INTERLINE),
                                   "Interline spacing");

    if (m_bHideKeepProportions)
        if (CWnd* pKeep = GetDlgItem(IDC_CHECK_3D_SCALE_KEEP_PROPORTIONS))
            pKeep->ShowWindow(SW_HIDE);
    if (CxImage* pTexture = parameters.GetTextureBitmap())
    {
        m_pWorkTexture = std::make_unique<CxImage>(*pTexture);
        UpdateTexturePreview();
    }
    else
        SetDefaultTexture();
    for (const CheckColor_t& item : CHECK_COLORS)
        EnableColorOf(item.nCheckID);
    AddToolTip(IDC_BUTTON_TEXTURE_IMAGE, "Sets another opened image as texture");
    AddToolTip(IDC_BUTTON_TEXTURE_BITMAP, "Loads texture from a bitmap file");
    AddToolTip(IDC_BUTTON_TEXTURE_DEFAULT, "Uses the own image as texture");
    UpdateScaleControls();
}

void CDialog3DSettings::UpdateScaleControls()
{
    const bool bKeep = Params().m_bKeepProportions;
    for (int nID : {IDC_EDIT_ZSCALE, IDC_SCROLLBAR_ZSCALE})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(!bKeep);
    if (CWnd* pKeep = GetDlgItem(IDC_CHECK_3D_SCALE_KEEP_PROPORTIONS))
        pKeep->EnableWindow(m_pImage && m_pImage->HasSquarePixels());
}

void CDialog3DSettings::RefreshSphere()
{
    if (!m_sphere.GetSafeHwnd())
        return;
    m_sphere.Set3DParam(&Params());
    m_sphere.Redraw();
}

void CDialog3DSettings::SyncWithModel(bool bToModel)
{
    CDialog3dSettingsWizard::SyncWithModel(bToModel);
    if (m_bSyncing || !m_bInitialised)
        return;
    m_bSyncing = true;
    C3DParam& parameters = Params();
    bool bChanged = SyncFloat(m_pEditOffsetX.get(), parameters.m_fOffsetX, bToModel);
    bChanged |= SyncFloat(m_pEditOffsetY.get(), parameters.m_fOffsetY, bToModel);
    bChanged |= SyncFloat(m_pEditOffsetZ.get(), parameters.m_fOffsetZ, bToModel);

    const int spacing = std::max(1, parameters.m_iInterlineSpacing);
    const int shown = static_cast<int>(std::lround(m_pEditInterline->GetValue()));
    if (spacing != shown * m_iPreviewQuality)
    {
        if (bToModel)
            parameters.m_iInterlineSpacing = shown * m_iPreviewQuality;
        else
            m_pEditInterline->SetValue(std::clamp(spacing / m_iPreviewQuality, 1, MAX_INTERLINE), false,
                                       true);
        m_bTextureChanged = true;
        bChanged = true;
    }

    const auto syncBool = [bToModel, &bChanged](BOOL& parameter, BOOL& state)
    {
        if (!parameter == !state)
            return;
        if (bToModel)
            parameter = state;
        else
            state = parameter;
        bChanged = true;
    };
    syncBool(parameters.m_bSpecularReflection, m_bSpecularReflection);
    syncBool(parameters.m_bKeepProportions, m_bKeepProportions);
    syncBool(parameters.m_bDrawBase, m_bDrawBase);
    syncBool(parameters.m_bDrawAxes, m_bDrawAxes);
    syncBool(parameters.m_bDrawText, m_bDrawText);
    if (parameters.m_iDisplayType != m_iDisplayType)
    {
        if (bToModel)
            parameters.m_iDisplayType = m_iDisplayType;
        else
            m_iDisplayType = parameters.m_iDisplayType;
        m_bTextureChanged = true;
        bChanged = true;
    }
    syncBool(parameters.m_bPerspectiveProjection, m_bPerspective);
    if (!bToModel)
        m_iProjection = m_bPerspective ? 1 : 0;

    if (m_bTextureChanged)
    {
        m_bTextureChanged = false;
        const int type = parameters.m_iTextureType;
        parameters.ClearTexture();
        parameters.SetTextureType(type);
        if (m_pWorkTexture)
            parameters.SetTextureBitmap(new (std::nothrow) CxImage(*m_pWorkTexture));
    }

    bChanged |= SyncFloat(m_pEditLightRotation.get(), parameters.m_fLightRotationAngle, bToModel);
    if (CSliderCtrl* pSlider = Slider(IDC_SLIDER_LIGHTROTATION))
        pSlider->SetPos(static_cast<int>(m_pEditLightRotation->GetValue()));
    bChanged |= SyncFloat(m_pEditLightTilt.get(), parameters.m_fLightTiltAngle, bToModel);
    if (CSliderCtrl* pSlider = Slider(IDC_SLIDER_LIGHTTILT))
        pSlider->SetPos(static_cast<int>(m_pEditLightTilt->GetValue()));
    bChanged |= SyncFloat(m_pEditAmbient.get(), parameters.m_fAmbientIntensity, bToModel);
    bChanged |= SyncFloat(m_pEditDiffuse.get(), parameters.m_fDiffuseIntensity, bToModel);
    bChanged |= SyncFloat(m_pEditSpecular.get(), parameters.m_fSpecularIntensity, bToModel);

    if (bChanged)
    {
        RefreshSphere();
        if (m_pImage)
            m_pImage->SetRedraw(TRUE);
        if (m_preview.GetSafeHwnd())
            m_preview.Refresh(FALSE, TRUE);
    }
    m_bSyncing = false;
}

void CDialog3DSettings::OnNumericValueChanged()
{
    SyncWithModel(true);
}

void CDialog3DSettings::OnDrawBase()
{
    EnableColorOf(IDC_CHECK_DRAWBASE);
    ExchangeChecks(true);
    SyncWithModel(true);
}

void CDialog3DSettings::OnDrawAxes()
{
    EnableColorOf(IDC_CHECK_DRAWAXES);
    ExchangeChecks(true);
    SyncWithModel(true);
}

void CDialog3DSettings::OnDrawText()
{
    EnableColorOf(IDC_CHECK_DRAWTEXT);
    ExchangeChecks(true);
    SyncWithModel(true);
}

void CDialog3DSettings::OnSpecular()
{
    ExchangeChecks(true);
    SyncWithModel(true);
}

void CDialog3DSettings::OnDisplayTypeChanged()
{
    ExchangeChecks(true);
    SyncWithModel(true);
}

void CDialog3DSettings::OnProjectionChanged()
{
    ExchangeChecks(true);
    m_bPerspective = m_iProjection == 1;
    SyncWithModel(true);
}

void CDialog3DSettings::OnKeepProportions()
{
    ExchangeChecks(true);
    Params().m_bKeepProportions = m_bKeepProportions;
    if (m_bKeepProportions)
        m_pEditZScale->SetValue(ProportionalZScale());
    UpdateScaleControls();
    SyncWithModel(true);
}

bool CDialog3DSettings::MoveEditOfSlider(HWND hSlider)
{
    if (CDialog3dSettingsWizard::MoveEditOfSlider(hSlider))
        return true;
    CSliderCtrl* pQuality = Slider(IDC_SLIDER_PREVIEWQUALITY);
    if (pQuality && pQuality->m_hWnd == hSlider)
    {
        m_iPreviewQuality = std::clamp(pQuality->GetPos(), 1, MAX_QUALITY);
        SyncWithModel(true);
        return true;
    }
    const struct
    {
        int nID;
        CNumericEdit* pEdit;
    } sliders[] = {
        {IDC_SLIDER_INTERLINE, m_pEditInterline.get()},
        {IDC_SLIDER_LIGHTROTATION, m_pEditLightRotation.get()},
        {IDC_SLIDER_LIGHTTILT, m_pEditLightTilt.get()},
    };
    for (const auto& slider : sliders)
    {
        CSliderCtrl* pSlider = Slider(slider.nID);
        if (pSlider && pSlider->m_hWnd == hSlider)
        {
            slider.pEdit->SetValue(pSlider->GetPos());
            return true;
        }
    }
    return false;
}

bool CDialog3DSettings::StepEditOfScrollBar(HWND hBar, bool bUp)
{
    const struct
    {
        int nID;
        CNumericEdit* pEdit;
    } bars[] = {
        {IDC_SCROLLBAR_XOFFSET, m_pEditOffsetX.get()},
        {IDC_SCROLLBAR_YOFFSET, m_pEditOffsetY.get()},
        {IDC_SCROLLBAR_ZOFFSET, m_pEditOffsetZ.get()},
        {IDC_SCROLLBAR_AMBIENTINTENSITY, m_pEditAmbient.get()},
        {IDC_SCROLLBAR_DIFFUSEINTENSITY, m_pEditDiffuse.get()},
        {IDC_SCROLLBAR_SPECULARINTENSITY, m_pEditSpecular.get()},
    };
    for (const auto& bar : bars)
    {
        CWnd* pBar = GetDlgItem(bar.nID);
        if (pBar && pBar->m_hWnd == hBar)
        {
            bar.pEdit->Step(bUp);
            return true;
        }
    }
    return CDialog3dSettingsWizard::StepEditOfScrollBar(hBar, bUp);
}

bool CDialog3DSettings::GetSwatchColor(UINT nID, COLORREF* pColor)
{
    if (nID == IDC_BUTTON_AXESCOLOR)
        *pColor = Params().m_colorAxes;
    else if (nID == IDC_BUTTON_TEXTCOLOR)
        *pColor = Params().m_colorText;
    else
        return CDialog3dSettingsWizard::GetSwatchColor(nID, pColor);
    return true;
}

void CDialog3DSettings::EditColor(int index, COLORREF customColor, bool bUpdateSphere)
{
    CDialog3dSettingsWizard::EditColor(index, customColor, bUpdateSphere);
    if (bUpdateSphere)
        RefreshSphere();
}

void CDialog3DSettings::OnBackgroundColor()
{
    EditColor(C3DParam::COLOR_BACKGROUND, RGB(0, 0, 127), true);
}

void CDialog3DSettings::OnTextColor()
{
    EditColor(C3DParam::COLOR_TEXT, RGB(255, 255, 90), false);
}

void CDialog3DSettings::OnAxesColor()
{
    EditColor(C3DParam::COLOR_AXES, RGB(204, 204, 204), false);
}

void CDialog3DSettings::OnAccept()
{
    ExchangeChecks(true);
    SyncWithModel(true);
    Params().m_bDrawProfiles = m_bDrawProfiles != FALSE;
    EndDialog(IDOK);
}

bool CDialog3DSettings::SetTextureFromImage(CImageSTM* pImage, int width, int height)
{
    std::unique_ptr<CxImage> pRendered(pImage ? pImage->RenderToCodecImage(width, height) : nullptr);
    if (!pRendered)
        return false;
    m_pWorkTexture = std::move(pRendered);
    UpdateTexturePreview();
    return true;
}

void CDialog3DSettings::SetDefaultTexture()
{
    if (m_pImage)
        SetTextureFromImage(m_pImage.get(), m_pImage->GetColumns(), m_pImage->GetRows());
}

void CDialog3DSettings::UpdateTexturePreview()
{
    if (!m_pWorkTexture || !m_texturePreview.GetSafeHwnd())
        return;
    CRect client;
    m_texturePreview.GetClientRect(&client);
    auto pPicture = std::make_unique<CSimpleDIB>();
    if (client.Width() < 1 || client.Height() < 1 || !pPicture->Create(client.Width(), client.Height(), 24))
        return;
    m_pWorkTexture->Draw(pPicture->GetDC()->GetSafeHdc(), 0, 0, client.Width(), client.Height(), nullptr,
                         false);
    m_texturePreview.m_hBitmap = pPicture->GetBitmapHandle();
    m_pTexturePicture = std::move(pPicture);
    m_texturePreview.Invalidate();
}

void CDialog3DSettings::OnTextureImage()
{
    if (!m_pImage)
        return;
    std::unique_ptr<CArray<CGraph*>> pOpen(GetOpenGraphs());
    CArray<CGraph*> candidates;
    if (pOpen)
        for (int i = 0; i < pOpen->GetSize(); ++i)
            if (dynamic_cast<CImageSTM*>(pOpen->GetAt(i)))
                candidates.Add(pOpen->GetAt(i));
    CImageSTMSelectDialog select(candidates, this, TRUE, FALSE);
    if (select.DoModal() != IDOK || select.GetSelectedImages().GetSize() < 1)
        return;
    auto* pChosen = dynamic_cast<CImageSTM*>(select.GetSelectedImages().GetAt(0));
    if (!SetTextureFromImage(pChosen, m_pImage->GetColumns(), m_pImage->GetRows()))
        return;
    Params().m_iTextureType = C3DParam::TEXTURE_BITMAP;
    m_bTextureChanged = true;
    SyncWithModel(true);
}

void CDialog3DSettings::OnTextureBitmap()
{
    CFileDialog dialog(TRUE, "bmp", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, BITMAP_FILTER, this);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    if (path.IsEmpty())
        return;
    // A file that does not load leaves the texture as it was: dropping it would take the texture
    // from the parameters at their next re-texturing.
    std::unique_ptr<CxImage> pLoaded = LoadPicture(path);
    if (!pLoaded)
    {
        ShowMessage("The file " + FileNameOf(path) + " could not be loaded");
        return;
    }
    m_pWorkTexture = std::move(pLoaded);
    UpdateTexturePreview();
    m_bTextureChanged = true;
    Params().m_iTextureType = C3DParam::TEXTURE_BITMAP;
    SyncWithModel(true);
}

void CDialog3DSettings::OnTextureDefault()
{
    SetDefaultTexture();
    Params().m_iTextureType = C3DParam::TEXTURE_PALETTE;
    m_bTextureChanged = true;
    SyncWithModel(true);
}

void CDialog3DSettings::OnSetAsDefault()
{
    SyncWithModel(true);
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    Params().SaveDefaults(pIni, Params().m_iKind);
    pIni->SetNumber(C3DParam::SECTION, KEY_PREVIEW_QUALITY, m_iPreviewQuality);
}

void CDialog3DSettings::OnRestore()
{
    C3DParam& parameters = Params();
    parameters = C3DParam(parameters.m_iKind, true);
    SyncWithModel(false);
    CDialog3dSettingsWizard::SyncWithModel(false);
    ExchangeChecks(false);
    for (const CheckColor_t& item : CHECK_COLORS)
        EnableColorOf(item.nCheckID);
    UpdateScaleControls();
    if (CIniFile* pIni = GetIniFile())
    {
        parameters.SaveDefaults(pIni, parameters.m_iKind);
        const int rows = m_pImage ? m_pImage->GetRows() : 0;
        const int columns = m_pImage ? m_pImage->GetColumns() : 0;
        const double quality = static_cast<double>(std::min(rows, columns)) /
                               (std::max(1, parameters.m_iInterlineSpacing) * 64.0);
        pIni->SetNumber(C3DParam::SECTION, KEY_PREVIEW_QUALITY, std::floor(quality + 0.5));
    }
    Invalidate();
    RefreshSphere();
    if (m_pImage)
        m_pImage->SetRedraw(TRUE);
    if (m_preview.GetSafeHwnd())
        m_preview.Refresh(FALSE, TRUE);
}
