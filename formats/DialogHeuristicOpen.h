#pragma once

#include <array>
#include <memory>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "files/HeuristicLayout.h"
#include "platform/ui/DropFiles.h"
#include "platform/win/String.h"

class CCustomTabCtrl;
class CDialogHeuristicAdvancedParameterPage;
class CGraph;
class CIniFile;
class CNumericEdit;
class CParametersFile;
struct CHeuristicConfiguration;

// The group box of the collapsible "Advanced" panel, which holds the advanced pages' tabs.
inline constexpr int IDC_STATIC_HEURISTIC_ADVANCED = 7605;

// "Heuristic open": the user states the layout of a file of an unknown format (header size,
// number type, byte order, rows, columns and images, or points, lines and curves), takes
// suggestions, previews one graph, loads them all, and saves the layout as a named configuration
// in "HeuristicOpenConfigurations.ini", which the dialog writes when it goes. A file dropped on the
// dialog is taken as a browsed one. GUI thread.
class CDialogHeuristicOpen : public CDialogResizing
{
public:
    // The edits' numbers, which subclass their controls.
    enum Edit_e
    {
        EDIT_HEADER_SIZE,
        EDIT_IMAGES,
        EDIT_COLUMNS,
        EDIT_ROWS,
        EDIT_INDEX,
        EDIT_X_AMPLITUDE,
        EDIT_Y_AMPLITUDE,
        EDIT_Z_AMPLITUDE,
        EDIT_X_MINIMUM,
        EDIT_COUNT
    };

    explicit CDialogHeuristicOpen(CWnd* pParent = nullptr);
    ~CDialogHeuristicOpen() override;

    const char* GetRuntimeClassName() const override { return "CDialogHeuristicOpen"; }

    // The value of a named layout field: from the file when its advanced page says so (0 when it
    // cannot be read), else from its edit; 0 for another name.
    double GetFieldValue(const CString& name) const;
    // The dialog's layout as one read of the format table.
    void GetReadParameters(CHeuristicConfiguration* pParameters) const;
    // The data-type code of the checked buttons.
    int GetDataType() const;
    bool IsImage() const;
    // The side of square images filling the data, and the number of images; with bUpdate the edits
    // take them. 0 and 1 when no value fills them.
    int SuggestSquareSide(bool bUpdate);
    int SuggestImageCount(bool bUpdate);
    // "Suggest all": header, columns and rows, images (or points, lines, curves).
    void SuggestAll();
    // The file to read, as after browsing: suggestions, then the text ranges of its numbers.
    void SelectFile(const CString& path);

    // The layout into the section of the settings, and a saved configuration into the controls.
    void SaveConfiguration(const CString& name, CParametersFile* pSettings) const;
    void ShowConfiguration(const HeuristicConfiguration_t& config);
    CIniFile* GetConfigurations() const { return m_pConfigurations.get(); }
    // Load and remove are enabled while the file holds a configuration.
    void UpdateConfigurationButtons();

    CCustomTabCtrl* GetTabs() const { return m_pTabs.get(); }
    CDialogHeuristicAdvancedParameterPage* GetPage(int i) const { return m_arrPages[i]; }
    CNumericEdit* GetEdit(Edit_e eEdit) const { return m_arrEdits[eEdit].get(); }
    const CGraph* GetPreviewGraph() const { return m_preview.GetGraph(); }
    int GetPreviewIndex() const { return m_iPreviewIndex; }
    CString GetFileName() const;
    const CString& GetXUnit() const { return m_strUnits[0]; }
    const CString& GetYUnit() const { return m_strUnits[1]; }
    const CString& GetZUnit() const { return m_strUnits[2]; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Frees the buttons' icons.
    void OnDestroy();
    void OnOK() override;
    void OnBrowse();
    void OnDropFiles(HDROP hDropInfo);
    void OnPreview();
    void OnDataTypeButton(UINT nID);
    void OnKindButton(UINT nID);
    void OnSuggestAll();
    void OnSuggestHeaderSize();
    void OnSuggestColumnsAndRows();
    void OnSuggestImages();
    void OnSuggestPoints();
    void OnSuggestLines();
    void OnDecreaseIndex();
    void OnIncreaseIndex();
    void OnCustomZ();
    void OnFixedHeader();
    void OnLoadConfiguration();
    void OnSaveConfiguration();
    void OnRemoveConfiguration();
    void OnXUnitChanged();
    void OnYUnitChanged();
    void OnZUnitChanged();
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    double GetEditValue(Edit_e eEdit) const;
    void SetEditValue(Edit_e eEdit, double lfValue);
    void Enable(UINT nID, bool bEnable);
    void Show(UINT nID, bool bShow);
    void ApplyDataTypeRules();
    void OnKindChanged();
    void StoreUnit(int iAxis, UINT nComboID);
    // The length of the named file, 0 when it cannot be opened.
    long long GetFileLength() const;
    long long GetBytesPerValue() const;
    void SetPreviewIndex(int iIndex);
    void RunManageDialog(int iMode);

    std::unique_ptr<CIniFile> m_pConfigurations;
    std::unique_ptr<CCustomTabCtrl> m_pTabs;
    std::array<CDialogHeuristicAdvancedParameterPage*, HEURISTIC_FIELD_COUNT> m_arrPages = {};
    std::array<std::unique_ptr<CNumericEdit>, EDIT_COUNT> m_arrEdits;
    CButtonPreview m_preview;
    std::unique_ptr<CGraph> m_pPreviewGraph;
    CString m_strUnits[3] = {"nm", "nm", "nm"};
    // The three amplitude edits hold these for the other kind: images' X, Y, Z amplitudes and
    // curves' X maximum, Y minimum, Y maximum; the curves' X minimum has its own edit.
    double m_lfImageAmplitudes[3] = {1000.0, 1000.0, 1000.0};
    double m_lfCurveLimits[3] = {1000.0, 0.0, 1000.0};
    bool m_bShowingImage = true;
    double m_lfTypedZ = 1000.0;
    // The X, Y and Z ranges of the last text scan of the file.
    double m_lfTextRanges[3] = {0.0, 0.0, 0.0};
    bool m_bXyzShown = false;
    int m_iPreviewIndex = 0;
    bool m_bInitialised = false;
    bool m_bSettingIndex = false;
};
