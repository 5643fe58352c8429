#pragma once

#include <memory>

#include "data/ButtonPreview.h"
#include "view3d/ButtonSphere.h"
#include "view3d/Dialog3dSettingsWizard.h"

class CGraph;
class CNumericColorEdit;
class CSimpleDIB;
class CxImage;

// "3D Settings and Preview": every 3D parameter of an image over a live preview, with the
// light-direction sphere and the texture's picture. It extends the wizard's working copy and
// controls. Enter does not close it: only its "OK" button accepts. GUI thread only.
class CDialog3DSettings : public CDialog3dSettingsWizard
{
public:
    static constexpr const char* CAPTION = "3D Settings and Preview";
    static constexpr const char* KEY_PREVIEW_QUALITY = "Preview quality";
    static constexpr const char* BITMAP_FILTER =
        "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg;*.jpeg)|*.jpg; "
        "*.jpeg|PNG Files (*.png)|*.png|All Files (*.*)|*.*||";
    // A texture file larger than this is not read: its picture would be far beyond the codec's
    // own limit.
    static constexpr long long MAX_TEXTURE_FILE_BYTES = 256LL * 1024 * 1024;
    static constexpr int DISPLAY_TYPE_COUNT = 3;
    static constexpr const char* DISPLAY_TYPES[DISPLAY_TYPE_COUNT] = {
        "Textured non shaded solid", "Non textured shaded solid", "Textured shaded solid"};

    // The graph whose view holds the profiles to draw; none hides "Draw Profiles". A 2D image
    // view as parent gives its own image instead.
    CDialog3DSettings(bool bHideKeepProportions, CWnd* pParent, CGraph* pProfilesGraph);
    ~CDialog3DSettings() override;

    const char* GetRuntimeClassName() const override { return "CDialog3DSettings"; }

    void DisableImageTexture() { m_bAllowImageTexture = false; }
    void Get3DParam(C3DParam* pParameters) const override;
    int GetPreviewQuality() const { return m_iPreviewQuality; }
    bool IsTextureChanged() const { return m_bTextureChanged; }
    const CxImage* GetWorkTexture() const { return m_pWorkTexture.get(); }
    CButtonSphere& GetSphere() { return m_sphere; }
    CButtonPreview& GetTexturePreview() { return m_texturePreview; }

    // The texture becomes the image drawn in 2D at width x height; false when no bitmap came.
    bool SetTextureFromImage(CImageSTM* pImage, int width, int height);
    void SetDefaultTexture();

protected:
    void InitControls() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter in an edit must not close the dialog.
    void OnOK() override {}

    void EditColor(int index, COLORREF customColor, bool bUpdateSphere) override;
    void OnBackgroundColor() override;
    void OnNumericValueChanged() override;
    void SyncWithModel(bool bToModel) override;
    bool StepEditOfScrollBar(HWND hBar, bool bUp) override;
    bool MoveEditOfSlider(HWND hSlider) override;
    bool GetSwatchColor(UINT nID, COLORREF* pColor) override;

    void OnDrawBase();
    void OnDrawAxes();
    void OnDrawText();
    void OnSpecular();
    void OnDisplayTypeChanged();
    void OnProjectionChanged();
    void OnKeepProportions();
    void OnTextColor();
    void OnAxesColor();
    void OnAccept();
    void OnTextureImage();
    void OnTextureBitmap();
    void OnTextureDefault();
    void OnSetAsDefault();
    void OnRestore();

    DECLARE_MESSAGE_MAP()

private:
    // The check boxes and lists into the members (bSave) or out to the controls.
    void ExchangeChecks(bool bSave);
    // The colour label and button of a check box follow its state.
    void EnableColorOf(int nCheckID);
    // The Z scale follows keep proportions, keep proportions what the image can do.
    void UpdateScaleControls();
    void UpdateTexturePreview();
    void RefreshSphere();

    bool m_bHideKeepProportions;
    CGraph* m_pProfilesGraph;
    bool m_bAllowImageTexture = true;
    std::unique_ptr<CxImage> m_pWorkTexture;
    bool m_bTextureChanged = false;
    int m_iPreviewQuality = 1;
    CButtonSphere m_sphere;
    CButtonPreview m_texturePreview;
    std::unique_ptr<CSimpleDIB> m_pTexturePicture;

    BOOL m_bDrawBase = TRUE;
    BOOL m_bDrawAxes = FALSE;
    BOOL m_bDrawText = FALSE;
    BOOL m_bDrawProfiles = TRUE;
    BOOL m_bSpecularReflection = FALSE;
    BOOL m_bKeepProportions = FALSE;
    int m_iDisplayType = 0;
    int m_iProjection = 0;
    BOOL m_bPerspective = FALSE;

    std::unique_ptr<CNumericEdit> m_pEditOffsetX;
    std::unique_ptr<CNumericEdit> m_pEditOffsetY;
    std::unique_ptr<CNumericEdit> m_pEditOffsetZ;
    std::unique_ptr<CNumericColorEdit> m_pEditInterline;
    std::unique_ptr<CNumericEdit> m_pEditLightRotation;
    std::unique_ptr<CNumericEdit> m_pEditLightTilt;
    std::unique_ptr<CNumericEdit> m_pEditAmbient;
    std::unique_ptr<CNumericEdit> m_pEditDiffuse;
    std::unique_ptr<CNumericEdit> m_pEditSpecular;
};
