#include "view/DialogLattice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <new>
#include <utility>

#include "data/GraphicLayer.h"
#include "data/GraphicLayerContours.h"
#include "data/GraphicLayerLattice.h"
#include "data/ImageSTM.h"
#include "data/MovFilter.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Mx.h"
#include "foundation/Rounding.h"
#include "foundation/SimpleDIB.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dib.h"
#include "platform/ui/Document.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MouseCapture.h"
#include "process/GraphProcessAutoCorrelation.h"
#include "process/GraphProcessHelpers.h"
#include "process/GraphProcessMeshAverage.h"
#include "resources/Resource.h"
#include "shell/GraphProcessRun.h"
#include "shell/ZoltWaitCursor.h"
#include "view/CustomColors.h"
#include "view/DialogLayers.h"
#include "view/ImageWindows.h"
#include "view/STMView.h"

namespace
{
constexpr double DEGREES_TO_RADIANS = 0.017453293005625408;
constexpr const char* IMAGES_TO_SHOW[] = {"Original", "Correlated", "2D-FFT"};
constexpr const char* LATTICE_TYPES[] = {"5x5Simple", "5x5Total", "7x7Simple", "7x7Total",
                                         "Hexagon",   "Si111",    "Square",    "Honeycomb"};
constexpr const char* LOOK_FOR[] = {"None", "Maximum", "Minimum"};
constexpr const char* PREVIEW_TYPES[] = {"Zoom", "Pattern"};
constexpr int PREVIEW_ZOOM = 0;
constexpr int PREVIEW_PATTERN = 1;
// The default distances of the Si(111) reconstructions and of graphite, in nm.
constexpr double DISTANCE_5X5_NM = 1.92;
constexpr double DISTANCE_7X7_NM = 2.68;
constexpr double DISTANCE_HONEYCOMB_NM = 0.246;
constexpr int BMP_HEADERS_SIZE = 54;
constexpr int BMP_PIXELS_PER_METRE = 2952;

// Shown only in mesh-average mode.
const std::vector<int> MESH_CONTROLS = {IDC_LATTICE_STATIC_NEW_IMAGE,
                                        IDC_LATTICE_STATIC_HORIZONTAL,
                                        IDC_LATTICE_HORIZONTAL,
                                        IDC_LATTICE_STATIC_VERTICAL,
                                        IDC_LATTICE_VERTICAL,
                                        IDC_BUTTON_LATTICE_DISCARD,
                                        IDC_BUTTON_LATTICE_CLEAR,
                                        IDC_LATTICE_MARK_VECTORS,
                                        IDC_BUTTON_NEW_LATTICE,
                                        IDC_BUTTON_LATTICE_CUSTOMIZED_SIZE,
                                        IDC_BUTTON_LATTICE_ORIGINAL_SIZE,
                                        IDC_BUTTON_LATTICE_REPEAT,
                                        IDC_LATTICE_STATIC_DISCARD};
// Shown only in lattice mode.
const std::vector<int> LATTICE_CONTROLS = {IDC_BUTTON_LATTICE_OK, IDC_LATTICE_NEWLAYER, IDC_LATTICE_RESET,
                                           IDC_LATTICE_SAVEAS};
// Waiting while a mesh average runs.
const int CONTROLS_WHILE_IDLE[] = {
    IDC_BUTTON_LATTICE_OK,    IDC_LATTICE_NEWLAYER,       IDC_LATTICE_CANCEL,       IDC_BUTTON_NEW_LATTICE,
    IDC_LATTICE_MARK_VECTORS, IDC_BUTTON_LATTICE_DISCARD, IDC_BUTTON_LATTICE_CLEAR, IDC_LATTICE_ACTIVE_LAYER};

bool IsLattice(const CGraphicLayer* pLayer)
{
    return dynamic_cast<const CGraphicLayerLattice*>(pLayer) != nullptr;
}

void FillCombo(CComboBox* pCombo, const char* const* ppItems, int count, int selected)
{
    if (!pCombo)
        return;
    pCombo->ResetContent();
    for (int i = 0; i < count; ++i)
        pCombo->AddString(ppItems[i]);
    pCombo->SetCurSel(selected);
}

double Length(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

void PutLittleEndian(BYTE* p, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<BYTE>(value >> (8 * i));
}

// The modulus of the spectrum, zero frequency at the centre, on a logarithmic scale.
CImageSTM* NewFFTImage(const CImageSTM& source)
{
    const int rows = source.GetRows();
    const int columns = source.GetColumns();
    CMx<double> real;
    CMx<double> imaginary;
    if (rows < 1 || columns < 1 || !real.SetSize(columns, rows) || !imaginary.SetSize(columns, rows))
        return nullptr;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            real[r][c] = source.m_mxData[r][c];
            imaginary[r][c] = 0.0;
        }
    if (!CImageSTM::FFT2D(real, imaginary, true))
        return nullptr;
    auto* pFFT = new (std::nothrow) CImageSTM(source);
    if (!pFFT || pFFT->GetRows() != rows || pFFT->GetColumns() != columns)
    {
        delete pFFT;
        return nullptr;
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const int fr = (r + rows / 2) % rows;
            const int fc = (c + columns / 2) % columns;
            pFFT->m_mxData[fr][fc] =
                std::log1p(Length(real[r][c], imaginary[r][c]) / (static_cast<double>(rows) * columns));
        }
    pFFT->UpdateZAmplitude();
    return pFFT;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogLattice, CDialogResizing)
ON_COMMAND(IDC_LATTICE_FIND, &CDialogLattice::OnFind)
ON_COMMAND(IDC_LATTICE_ONOFF, &CDialogLattice::OnShowLattice)
ON_COMMAND(IDC_CHECK_BLACKNET, &CDialogLattice::OnBlackLattice)
ON_COMMAND(IDC_LATTICE_CORRECT, &CDialogLattice::OnCorrect)
ON_COMMAND(IDC_LATTICE_VECTOR, &CDialogLattice::OnVector)
ON_CONTROL(CBN_SELCHANGE, IDC_LATTICE_LOOK_FOR, &CDialogLattice::OnLookForChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_LATTICE_TYPE, &CDialogLattice::OnTypeChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_LATTICE_IMAGE_TO_SHOW, &CDialogLattice::OnImageToShowChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_LATTICE_ACTIVE_LAYER, &CDialogLattice::OnActiveLayerChanged)
ON_COMMAND(IDC_LATTICE_LAYERS, &CDialogLattice::OnLayers)
ON_COMMAND(IDC_LATTICE_NEWLAYER, &CDialogLattice::OnNewLayer)
ON_COMMAND_RANGE(IDC_BUTTON_COLOR1, IDC_BUTTON_COLOR5, &CDialogLattice::OnLatticeColor)
ON_COMMAND(IDC_LATTICE_RESET, &CDialogLattice::OnResetImage)
ON_COMMAND(IDC_LATTICE_SAVEAS, &CDialogLattice::OnSaveAs)
ON_COMMAND(IDC_LATTICE_SHOWZOOM, &CDialogLattice::OnShowZoom)
ON_COMMAND(IDC_BUTTON_LATTICE_OK, &CDialogLattice::OnLatticeOK)
ON_COMMAND(IDC_LATTICE_CANCEL, &CDialogLattice::OnCancel)
ON_COMMAND(IDC_LATTICE_MARK_VECTORS, &CDialogLattice::OnMarkVectors)
ON_COMMAND(IDC_BUTTON_NEW_LATTICE, &CDialogLattice::OnSingleCell)
ON_COMMAND(IDC_BUTTON_LATTICE_REPEAT, &CDialogLattice::OnMultipleCells)
ON_COMMAND(IDC_BUTTON_LATTICE_ORIGINAL_SIZE, &CDialogLattice::OnOriginalSize)
ON_COMMAND(IDC_BUTTON_LATTICE_CUSTOMIZED_SIZE, &CDialogLattice::OnCustomSize)
ON_COMMAND(IDC_BUTTON_LATTICE_DISCARD, &CDialogLattice::OnDiscard)
ON_COMMAND(IDC_BUTTON_LATTICE_CLEAR, &CDialogLattice::OnClear)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogLattice::OnNumericChanged)
ON_MESSAGE(CDialogLattice::WM_LATTICE_MESH_AVERAGE_NEXT, &CDialogLattice::OnMeshAverageNext)
END_MESSAGE_MAP()

CDialogLattice::CDialogLattice(int iMode, const CImageSTM* pSource, CSTMView* pOwner)
    : CDialogResizing(IDD_DIALOG_LATTICE, pOwner), m_iMode(iMode), m_pOwner(pOwner), m_editWindowSize(this),
      m_editCentreX(this), m_editCentreY(this),
      m_editElement(this, FIELD_COLOR, FIELD_COLOR, FIELD_COLOR, FIELD_COLOR, RGB(0, 0, 0)),
      m_editDistance(this, FIELD_COLOR, FIELD_COLOR, FIELD_COLOR, FIELD_COLOR, RGB(0, 0, 0)),
      m_editRotation(this, FIELD_COLOR, FIELD_COLOR, FIELD_COLOR, FIELD_COLOR, RGB(0, 0, 0)),
      m_editV2Angle(this, FIELD_COLOR, FIELD_COLOR, FIELD_COLOR, FIELD_COLOR, RGB(0, 0, 0)),
      m_editHorizontal(this), m_editVertical(this)
{
    if (pSource)
    {
        m_pDisplayed.reset(new (std::nothrow) CImageSTM(pSource));
        if (m_pDisplayed)
        {
            m_pDisplayed->SetPalette(pSource->GetPalette());
            // A mirrored scan keeps its picture; the distances need positive sizes.
            for (bool bX : {true, false})
            {
                const CMeasure amplitude = bX ? m_pDisplayed->GetXAmplitude() : m_pDisplayed->GetYAmplitude();
                if (amplitude.GetValue(nullptr) < 0.0)
                {
                    const CMeasure positive(-amplitude.GetValue(nullptr), amplitude.GetUnit());
                    bX ? m_pDisplayed->SetXAmplitude(positive) : m_pDisplayed->SetYAmplitude(positive);
                }
            }
        }
        else
            LogMessage("[CDialogLattice] No memory for a copy of the image");
    }
    AppendLayerCopies(pOwner, m_pDisplayed.get(), &m_arrLayers);
    m_strProcessing = "Mesh Average...";
    SetTemplateInDialogUnits(
        470, 300,
        {{"Button", "", BS_OWNERDRAW, 5, 5, 250, 250, IDC_LATTICE_IMAGE},
         {"Button", "", BS_OWNERDRAW, 262, 5, 90, 90, IDC_BUTTON_ZOOMLATTICE},
         {"Button", "Show Zoom", BS_AUTOCHECKBOX | WS_TABSTOP, 262, 98, 90, 10, IDC_LATTICE_SHOWZOOM},
         {"Static", "Window Size:", 0, 262, 112, 50, 10, IDC_LATTICE_STATIC_WIN_SIZE},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 314, 111, 30, 12, IDC_LATTICE_WIN_SIZE},
         {"ScrollBar", "", SBS_VERT, 345, 111, 8, 12, IDC_LATTICE_WIN_SIZE_SPIN},
         {"Button", "Reset Image", WS_TABSTOP, 262, 128, 90, 14, IDC_LATTICE_RESET},
         {"Static", "Image To Show:", 0, 360, 5, 105, 10, IDC_STATIC},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 360, 16, 105, 60,
          IDC_LATTICE_IMAGE_TO_SHOW},
         {"Static", "Lattice Type:", 0, 360, 32, 105, 10, IDC_STATIC},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 360, 43, 105, 80, IDC_LATTICE_TYPE},
         {"Static", "Look For:", 0, 360, 59, 105, 10, IDC_STATIC},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 360, 70, 105, 60, IDC_LATTICE_LOOK_FOR},
         {"Static", "Active Layer:", 0, 360, 86, 105, 10, IDC_LATTICE_STATIC_ACTIVE_LAYER},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 360, 97, 105, 80,
          IDC_LATTICE_ACTIVE_LAYER},
         {"Button", "Correct", BS_AUTOCHECKBOX | WS_TABSTOP, 360, 114, 50, 10, IDC_LATTICE_CORRECT},
         {"Button", "Show Lattice", BS_AUTOCHECKBOX | WS_TABSTOP, 412, 114, 55, 10, IDC_LATTICE_ONOFF},
         {"Button", "Vector", BS_AUTOCHECKBOX | WS_TABSTOP, 360, 126, 50, 10, IDC_LATTICE_VECTOR},
         {"Button", "Find", BS_AUTOCHECKBOX | WS_TABSTOP, 412, 126, 55, 10, IDC_LATTICE_FIND},
         {"Button", "Black Lattice", BS_AUTOCHECKBOX | WS_TABSTOP, 360, 138, 105, 10, IDC_CHECK_BLACKNET},
         {"Static", "Center X:", 0, 262, 150, 90, 10, IDC_LATTICE_STATIC_CENTERX},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 262, 161, 80, 12, IDC_LATTICE_CENTERX},
         {"ScrollBar", "", SBS_VERT, 343, 161, 8, 12, IDC_LATTICE_CENTERX_SPIN},
         {"Static", "Center Y:", 0, 262, 176, 90, 10, IDC_LATTICE_STATIC_CENTERY},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 262, 187, 80, 12, IDC_LATTICE_CENTERY},
         {"ScrollBar", "", SBS_VERT, 343, 187, 8, 12, IDC_LATTICE_CENTERY_SPIN},
         {"Static", "Element #:", 0, 360, 150, 105, 10, IDC_LATTICE_STATIC_ELEMENT_NUM},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 360, 161, 95, 12, IDC_LATTICE_ELEMENT_NUM},
         {"ScrollBar", "", SBS_VERT, 456, 161, 8, 12, IDC_LATTICE_ELEMENT_NUM_SPIN},
         {"Static", "L. Distance:", 0, 360, 176, 105, 10, IDC_LATTICE_STATIC_DISTANCE},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 360, 187, 95, 12, IDC_LATTICE_DISTANCE},
         {"ScrollBar", "", SBS_VERT, 456, 187, 8, 12, IDC_LATTICE_DISTANCE_SPIN},
         {"Static", "Rotate:", 0, 360, 202, 105, 10, IDC_LATTICE_STATIC_ROTATE},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 360, 213, 95, 12, IDC_LATTICE_ROTATE},
         {"ScrollBar", "", SBS_VERT, 456, 213, 8, 12, IDC_LATTICE_ROTATE_SPIN},
         {"Static", "V1/V2 Angle:", 0, 360, 228, 105, 10, IDC_LATTICE_STATIC_V2ANGLE},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 360, 239, 95, 12, IDC_LATTICE_V2ANGLE},
         {"ScrollBar", "", SBS_VERT, 456, 239, 8, 12, IDC_LATTICE_V2ANGLE_SPIN},
         {"Button", "Layers...", WS_TABSTOP, 262, 205, 44, 14, IDC_LATTICE_LAYERS},
         {"Button", "New Layer", WS_TABSTOP, 308, 205, 44, 14, IDC_LATTICE_NEWLAYER},
         {"Button", "Save As...", WS_TABSTOP, 262, 222, 90, 14, IDC_LATTICE_SAVEAS},
         {"Static", "Colors:", 0, 262, 242, 30, 10, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 293, 240, 11, 12, IDC_BUTTON_COLOR1},
         {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 305, 240, 11, 12, IDC_BUTTON_COLOR2},
         {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 317, 240, 11, 12, IDC_BUTTON_COLOR3},
         {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 329, 240, 11, 12, IDC_BUTTON_COLOR4},
         {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 341, 240, 11, 12, IDC_BUTTON_COLOR5},
         {"Button", "Discard Cells:", BS_GROUPBOX, 5, 258, 120, 36, IDC_LATTICE_STATIC_DISCARD},
         {"Button", "Mark Vectors", WS_TABSTOP, 10, 270, 50, 14, IDC_LATTICE_MARK_VECTORS},
         {"Button", "Discard", WS_TABSTOP, 62, 270, 30, 14, IDC_BUTTON_LATTICE_DISCARD},
         {"Button", "Clear", WS_TABSTOP, 93, 270, 28, 14, IDC_BUTTON_LATTICE_CLEAR},
         {"Button", "New Image:", BS_GROUPBOX, 130, 258, 225, 36, IDC_LATTICE_STATIC_NEW_IMAGE},
         {"Button", "Original Size", BS_AUTORADIOBUTTON | WS_TABSTOP, 135, 268, 55, 10,
          IDC_BUTTON_LATTICE_ORIGINAL_SIZE},
         {"Button", "Customize", BS_AUTORADIOBUTTON | WS_TABSTOP, 135, 280, 55, 10,
          IDC_BUTTON_LATTICE_CUSTOMIZED_SIZE},
         {"Static", "Horizontal:", 0, 192, 268, 40, 10, IDC_LATTICE_STATIC_HORIZONTAL},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 232, 267, 30, 12, IDC_LATTICE_HORIZONTAL},
         {"Static", "Vertical:", 0, 192, 281, 40, 10, IDC_LATTICE_STATIC_VERTICAL},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 232, 280, 30, 12, IDC_LATTICE_VERTICAL},
         {"Button", "Single Cell", WS_TABSTOP, 266, 264, 42, 14, IDC_BUTTON_NEW_LATTICE},
         {"Button", "Multiple Cells", WS_TABSTOP, 310, 264, 42, 14, IDC_BUTTON_LATTICE_REPEAT},
         {"Button", "OK", WS_TABSTOP, 360, 270, 50, 14, IDC_BUTTON_LATTICE_OK},
         {"Button", "Cancel", WS_TABSTOP, 414, 270, 50, 14, IDC_LATTICE_CANCEL}});
}

void CDialogLattice::AppendLayerCopies(const CSTMView* pView, CImageSTM* pImage,
                                       CArray<CGraphicLayer*>* pLayers)
{
    if (!pView || !pLayers)
        return;
    for (int i = 0; i < pView->GetLayerCount(); ++i)
    {
        const CGraphicLayer* pLayer = pView->GetLayer(i);
        if (!pLayer || pLayer->GetName() == LAYER_NAME_PROFILES)
            continue;
        CGraphicLayer* pCopy = CGraphicLayer::CreateCopy(pLayer);
        if (!pCopy)
            continue;
        if (pCopy->GetName() != LAYER_NAME_PERIMETERS)
            pCopy->SetImage(pImage);
        pLayers->Add(pCopy);
    }
}

CDialogLattice::~CDialogLattice()
{
    // The worker reads the images: it ends before they go.
    StopProcess();
    m_preview.SetLayers(nullptr);
    m_preview.SetGraph(nullptr);
    m_zoomPreview.SetGraph(nullptr);
    for (int i = 0; i < m_arrLayers.GetSize(); ++i)
        delete m_arrLayers[i];
    m_arrLayers.RemoveAll();
}

void CDialogLattice::AddImage(CImageSTM* pImage)
{
    if (pImage)
        m_arrImages.push_back(pImage);
}

CImageSTM* CDialogLattice::GetImage(int index) const
{
    return index >= 0 && index < GetImageCount() ? m_arrImages[static_cast<size_t>(index)] : nullptr;
}

int CDialogLattice::GetLookFor() const
{
    auto* pCombo = m_hWnd ? dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_LOOK_FOR)) : nullptr;
    return pCombo ? std::max(0, pCombo->GetCurSel()) : LOOK_FOR_NONE;
}

bool CDialogLattice::IsShowingFFT() const
{
    auto* pCombo = m_hWnd ? dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_IMAGE_TO_SHOW)) : nullptr;
    return pCombo && pCombo->GetCurSel() == SHOW_FFT;
}

CPoint CDialogLattice::FftPeakToPoint(CPoint grid) const
{
    const int columns = GridWidth();
    const int rows = GridHeight();
    const CPoint centre(columns / 2, rows / 2);
    const double xAmplitude = XAmplitude();
    const double yAmplitude = YAmplitude();
    if (!m_pFFT || columns < 1 || rows < 1 || !(xAmplitude > 0.0) || !(yAmplitude > 0.0))
        return centre;
    const int fftColumns = m_pFFT->GetColumns();
    const int fftRows = m_pFFT->GetRows();
    // The zero frequency lies at the matrix's middle; the picture runs its columns and rows from
    // the last.
    const double dx =
        std::clamp(static_cast<int>(grid.x), 0, fftColumns - 1) - (fftColumns - 1 - fftColumns / 2);
    const double dy = std::clamp(static_cast<int>(grid.y), 0, fftRows - 1) - (fftRows - 1 - fftRows / 2);
    // Cycles per unit of the image: the spectrum spans its size in units over its own size.
    const double kx = dx / (xAmplitude * fftColumns / columns);
    const double ky = dy / (yAmplitude * fftRows / rows);
    const double k = std::sqrt(kx * kx + ky * ky);
    if (!(k > 0.0))
        return centre;
    const double period = 1.0 / k;
    const double x = centre.x + period * kx / k * columns / xAmplitude;
    const double y = centre.y + period * ky / k * rows / yAmplitude;
    return CPoint(std::clamp(RoundToNearestInt(x), 0, columns - 1),
                  std::clamp(RoundToNearestInt(y), 0, rows - 1));
}

double CDialogLattice::XAmplitude() const
{
    return m_pDisplayed ? m_pDisplayed->GetXAmplitude().GetValue(nullptr) : 0.0;
}

double CDialogLattice::YAmplitude() const
{
    return m_pDisplayed ? m_pDisplayed->GetYAmplitude().GetValue(nullptr) : 0.0;
}

CString CDialogLattice::XUnit() const
{
    return m_pDisplayed ? m_pDisplayed->GetXAmplitude().GetUnit() : CString();
}

int CDialogLattice::GridWidth() const
{
    return m_pDisplayed ? m_pDisplayed->GetColumns() : 0;
}

int CDialogLattice::GridHeight() const
{
    return m_pDisplayed ? m_pDisplayed->GetRows() : 0;
}

void CDialogLattice::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LATTICE_IMAGE, m_preview);
    DDX_Control(pDX, IDC_BUTTON_ZOOMLATTICE, m_zoomPreview);
}

std::vector<CDialogLattice::Field_t> CDialogLattice::Fields()
{
    const double x = std::max(XAmplitude(), 0.0);
    const double y = std::max(YAmplitude(), 0.0);
    return {
        {&m_editWindowSize, IDC_LATTICE_WIN_SIZE, IDC_LATTICE_WIN_SIZE_SPIN, 0, 1, 10, 10,
         MINIMUM_WINDOW_SIZE, MAXIMUM_WINDOW_SIZE, "Window Size"},
        {&m_editCentreX, IDC_LATTICE_CENTERX, IDC_LATTICE_CENTERX_SPIN, 3, 0.1, 0.01, 0.001, 0.0, x,
         "Center X"},
        {&m_editCentreY, IDC_LATTICE_CENTERY, IDC_LATTICE_CENTERY_SPIN, 3, 0.1, 0.01, 0.001, 0.0, y,
         "Center Y"},
        {&m_editElement, IDC_LATTICE_ELEMENT_NUM, IDC_LATTICE_ELEMENT_NUM_SPIN, 0, 1, 10, 10, 1, 100,
         "Element Num"},
        {&m_editDistance, IDC_LATTICE_DISTANCE, IDC_LATTICE_DISTANCE_SPIN, 3, 0.1, 0.01, 0.001, 0.01, 1e9,
         "Distance"},
        {&m_editRotation, IDC_LATTICE_ROTATE, IDC_LATTICE_ROTATE_SPIN, 2, 1, 0.5, 0.1, -360, 360, "Rotate"},
        {&m_editV2Angle, IDC_LATTICE_V2ANGLE, IDC_LATTICE_V2ANGLE_SPIN, 2, 1, 0.5, 0.1, -360, 360,
         "V1/V2 Angle"},
        {&m_editHorizontal, IDC_LATTICE_HORIZONTAL, -1, 0, 1, 10, 100, 1, MAXIMUM_CUSTOM_SIZE, "Horizontal"},
        {&m_editVertical, IDC_LATTICE_VERTICAL, -1, 0, 1, 10, 100, 1, MAXIMUM_CUSTOM_SIZE, "Vertical"}};
}

BOOL CDialogLattice::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    // A second showing (Multiple Lattice) starts from the layers of the first.
    m_bInitialised = false;
    m_bClosing = false;
    SIZE removed = {};
    m_preview.SetOwnerDialog(this);
    m_preview.SetGraph(m_pDisplayed.get());
    m_preview.SetLayers(&m_arrLayers);
    m_preview.MakeSquare(&removed);
    m_preview.InitPreview();

    if (m_pDisplayed)
    {
        m_pSourceCopy.reset(new (std::nothrow) CImageSTM(m_pDisplayed.get()));
        if (!m_pSourceCopy)
        {
            ShowMessageBox(MESSAGE_NO_MEMORY_FOR_COPY, MB_OK | MB_ICONEXCLAMATION);
            EnableControl(IDC_LATTICE_RESET, false);
        }
        m_pFFT.reset(NewFFTImage(*m_pDisplayed));
        CGraphProcessAutoCorrelation correlation(false, false, false);
        m_pCorrelation.reset(
            dynamic_cast<CImageSTM*>(RunGraphProcessOutput(correlation, m_pDisplayed.get(), false)));
    }
    FillCombo(dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_IMAGE_TO_SHOW)), IMAGES_TO_SHOW, 3,
              SHOW_ORIGINAL);
    FillCombo(dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_TYPE)), LATTICE_TYPES, 8,
              CGraphicLayerLattice::TYPE_HEXAGON);
    FillCombo(dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_LOOK_FOR)), LOOK_FOR, 3, LOOK_FOR_NONE);
    const CRedLattice defaults;
    for (int k = 0; k < CRedLattice::COLORS; ++k)
        m_arrColorButtons[k].AttachToItem(IDC_BUTTON_COLOR1 + k, this, defaults.m_arrColors[k],
                                          RGB(192, 192, 192), RGB(126, 126, 126), 2);
    FillLayerCombo();

    const CString unit = XUnit();
    CString title = "Lattice - ";
    if (m_pOwner && m_pOwner->GetDocument())
        title += m_pOwner->GetDocument()->GetTitle();
    SetWindowText(title + " (" + unit + ")");
    SetDlgItemText(IDC_LATTICE_STATIC_CENTERX, "Center X(" + unit + "): ");
    SetDlgItemText(IDC_LATTICE_STATIC_CENTERY, "Center Y(" + unit + "): ");
    for (const Field_t& field : Fields())
    {
        field.pEdit->SubclassEdit(field.nID, this, field.lfMinimum < 0.0, 10, field.nDecimals, true,
                                  field.lfMinimum, field.pszName, -1, field.nSpinID);
        field.pEdit->SetSteps(0, field.lfPlain, field.lfShift, field.lfCtrl);
        // Held when the field is left; the handlers hold the values they take meanwhile.
        field.pEdit->SetMinimum(field.lfMinimum, true);
        field.pEdit->SetMaximum(field.lfMaximum, true);
    }
    EnableControl(IDC_LATTICE_V2ANGLE, false);
    EnableControl(IDC_LATTICE_V2ANGLE_SPIN, false);
    m_editHorizontal.SetValue(GridWidth(), false, true);
    m_editVertical.SetValue(GridHeight(), false, true);
    CheckDlgButton(IDC_LATTICE_ONOFF, m_bShowLattice ? 1 : 0);
    CheckDlgButton(IDC_LATTICE_SHOWZOOM, m_bShowZoom ? 1 : 0);
    CheckDlgButton(IDC_CHECK_BLACKNET, m_bBlackLattice ? 1 : 0);

    m_iWindowSize = INITIAL_WINDOW_SIZE;
    if (m_pDisplayed)
    {
        m_pZoom.reset(new (std::nothrow) CImageSTM(*m_pDisplayed, m_iWindowSize, m_iWindowSize));
        if (m_pZoom)
            m_pZoom->SetPalette(m_pDisplayed->GetPalette());
    }
    m_zoomPreview.SetGraph(m_pZoom.get());
    m_zoomPreview.MakeSquare(&removed);
    m_zoomPreview.InitPreview();
    m_bInitialised = true;
    if (m_pCurrentLayer && m_pCurrentLayer->IsFlagVector())
        ApplyVectorLengths();
    UpdateControls();

    if (IsMeshAverageMode())
        SetMeshAverageMode();
    else
        ShowControls(MESH_CONTROLS, false);
    if (HasImages())
        ShowControls({IDC_BUTTON_LATTICE_DISCARD, IDC_BUTTON_LATTICE_CLEAR, IDC_LATTICE_STATIC_DISCARD},
                     false);
    m_preview.Refresh(FALSE, TRUE);
    UpdateIdleControls();
    return TRUE;
}

void CDialogLattice::ShowControls(const std::vector<int>& ids, bool bShow)
{
    for (int nID : ids)
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDialogLattice::EnableControl(int nID, bool bEnable)
{
    if (CWnd* pItem = m_hWnd ? GetDlgItem(nID) : nullptr)
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDialogLattice::SetMeshAverageMode()
{
    ShowControls(MESH_CONTROLS, true);
    ShowControls(LATTICE_CONTROLS, false);
    for (int nID : {IDC_LATTICE_LAYERS, IDC_LATTICE_SHOWZOOM, IDC_LATTICE_TYPE})
        EnableControl(nID, false);
    SetDlgItemText(IDC_LATTICE_CANCEL, "Exit");
    CheckDlgButton(IDC_LATTICE_VECTOR, 1);
    OnVector();
    EnableControl(IDC_LATTICE_VECTOR, false);
    EnableControl(IDC_LATTICE_CORRECT, false);
    CheckDlgButton(IDC_BUTTON_LATTICE_ORIGINAL_SIZE, 1);
    OnOriginalSize();
    CString title = "Mesh Average - ";
    if (m_pOwner && m_pOwner->GetDocument())
        title += m_pOwner->GetDocument()->GetTitle();
    SetWindowText(title + " (" + XUnit() + ")");
    SetDlgItemText(IDC_LATTICE_STATIC_ACTIVE_LAYER, "Preview Type");
    FillCombo(dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_ACTIVE_LAYER)), PREVIEW_TYPES, 2,
              PREVIEW_PATTERN);
    if (auto* pLook = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_LOOK_FOR)))
        pLook->SetCurSel(LOOK_FOR_MAXIMUM);
    OnLookForChanged();

    const int columns = GridWidth();
    const int rows = GridHeight();
    int anColumns[3];
    int anRows[3];
    // Without a lattice found, quarters of the image from its centre.
    double x[3] = {static_cast<double>(columns / 2), static_cast<double>(columns / 4),
                   static_cast<double>(columns / 2)};
    double y[3] = {static_cast<double>(rows / 2), static_cast<double>(rows / 2),
                   static_cast<double>(rows / 4)};
    if (m_pCorrelation && m_pCorrelation->GetColumns() == columns && m_pCorrelation->GetRows() == rows &&
        CGraphProcessMeshAverage::FindLatticeCenters(m_pCorrelation.get(), anColumns, anRows))
        for (int i = 0; i < 3; ++i)
        {
            // Matrix column 0 is the picture's rightmost, row 0 its bottom line.
            x[i] = columns - 1 - anColumns[i];
            y[i] = rows - 1 - anRows[i];
        }
    SetVectors(x[0], y[0], x[1], y[1], x[2], y[2], columns, rows);
    m_bMeshVectorsReady = true;
    UpdatePatternPreview();
}

CGraphicLayerLattice* CDialogLattice::GetCurrentLayer() const
{
    RescaleLayer();
    return m_pCurrentLayer;
}

void CDialogLattice::RescaleLayer() const
{
    if (m_pCurrentLayer)
        m_pCurrentLayer->ScaleToSize(GridWidth(), GridHeight());
}

void CDialogLattice::SetLatticeDefaults(CGraphicLayerLattice* pLayer) const
{
    CRedLattice& lattice = pLayer->GetRedLattice();
    const int w = GridWidth();
    const int h = GridHeight();
    const double x = XAmplitude();
    lattice.m_lfSet = 3;
    lattice.m_lfAngle = 0.0;
    lattice.m_lfSine = 0.0;
    lattice.m_lfCosine = 1.0;
    lattice.m_iType = CGraphicLayerLattice::TYPE_HEXAGON;
    lattice.m_iElements = 1;
    lattice.m_lfCenterX = w / 2;
    lattice.m_lfCenterY = h / 2;
    lattice.m_lfRadius = (w + 1) * 0.05;
    lattice.m_lfMinimumDiagonal = x > 0.0 ? (w + 1) / x : 0.0;
    lattice.m_lfMaximumDiagonal = std::sqrt(3.0) * lattice.m_lfMinimumDiagonal;
    lattice.m_bOn = TRUE;
    UpdateRelativeValues(pLayer);
}

void CDialogLattice::UpdateRelativeValues(CGraphicLayerLattice* pLayer) const
{
    const double w = GridWidth();
    const double h = GridHeight();
    if (!pLayer || w <= 0.0 || h <= 0.0)
        return;
    const CRedLattice& r = pLayer->GetRedLattice();
    pLayer->m_lfRelativeX = r.m_lfCenterX / w;
    pLayer->m_lfRelativeY = r.m_lfCenterY / h;
    pLayer->m_lfRelativeRadius = r.m_lfRadius / w;
    pLayer->m_lfRelativeMinimumDiagonal = r.m_lfMinimumDiagonal / w;
    pLayer->m_lfRelativeMaximumDiagonal = r.m_lfMaximumDiagonal / h;
    pLayer->m_lfRelativeX0 = pLayer->m_lfX0 / w;
    pLayer->m_lfRelativeY0 = pLayer->m_lfY0 / h;
    pLayer->m_lfRelativeX1 = pLayer->m_lfX1 / w;
    pLayer->m_lfRelativeY1 = pLayer->m_lfY1 / h;
    pLayer->m_lfRelativeX2 = pLayer->m_lfX2 / w;
    pLayer->m_lfRelativeY2 = pLayer->m_lfY2 / h;
    pLayer->ScaleToSize(static_cast<int>(w), static_cast<int>(h));
}

void CDialogLattice::FillLayerCombo()
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_ACTIVE_LAYER));
    if (!pCombo)
        return;
    pCombo->ResetContent();
    m_arrLayerOfEntry.clear();
    CString entry;
    for (int i = 0; i < m_arrLayers.GetSize(); ++i)
        if (IsLattice(m_arrLayers[i]))
        {
            entry.Format("%d: ", i);
            pCombo->AddString(entry + m_arrLayers[i]->GetName());
            m_arrLayerOfEntry.push_back(i);
        }
    if (m_arrLayerOfEntry.empty())
    {
        auto* pLayer = new (std::nothrow) CGraphicLayerLattice(LAYER_NAME_LATTICE);
        if (!pLayer)
        {
            LogMessage("[CDialogLattice::FillLayerCombo] No memory for a lattice layer");
            m_pCurrentLayer = nullptr;
            return;
        }
        SetLatticeDefaults(pLayer);
        m_arrLayers.Add(pLayer);
        entry.Format("%d: ", m_arrLayers.GetSize() - 1);
        pCombo->AddString(entry + LAYER_NAME_LATTICE);
        m_arrLayerOfEntry.push_back(m_arrLayers.GetSize() - 1);
    }
    SelectLayer(static_cast<int>(m_arrLayerOfEntry.size()) - 1);
}

void CDialogLattice::SelectLayer(int iEntry)
{
    if (iEntry < 0 || iEntry >= static_cast<int>(m_arrLayerOfEntry.size()))
        return;
    if (auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_ACTIVE_LAYER)))
        pCombo->SetCurSel(iEntry);
    m_pCurrentLayer =
        dynamic_cast<CGraphicLayerLattice*>(m_arrLayers[m_arrLayerOfEntry[static_cast<size_t>(iEntry)]]);
    LoadLayerFlags();
}

void CDialogLattice::LoadLayerFlags()
{
    if (!m_pCurrentLayer)
        return;
    m_bVectorMode = m_pCurrentLayer->IsFlagVector() != FALSE;
    m_bShowLattice = m_pCurrentLayer->IsActive() != FALSE;
    m_bBlackLattice = m_pCurrentLayer->IsBlackNet() != FALSE;
    CheckDlgButton(IDC_LATTICE_VECTOR, m_bVectorMode ? 1 : 0);
    CheckDlgButton(IDC_LATTICE_ONOFF, m_bShowLattice ? 1 : 0);
    CheckDlgButton(IDC_CHECK_BLACKNET, m_bBlackLattice ? 1 : 0);
    UpdateRelativeValues(m_pCurrentLayer);
    ShowLayerColors();
    if (m_bInitialised)
        UpdateControls();
}

void CDialogLattice::ShowLayerColors()
{
    if (!m_pCurrentLayer)
        return;
    for (int k = 0; k < CRedLattice::COLORS; ++k)
        if (m_arrColorButtons[k].GetSafeHwnd())
            m_arrColorButtons[k].SetFrameColor(m_pCurrentLayer->GetRedLattice().m_arrColors[k], true);
}

void CDialogLattice::UpdateControls()
{
    RescaleLayer();
    if (!m_bInitialised || !m_pCurrentLayer)
        return;
    const CString unit = XUnit();
    const CRedLattice& r = m_pCurrentLayer->GetRedLattice();
    const double w = GridWidth();
    const double h = GridHeight();
    const double x = XAmplitude();
    const double y = YAmplitude();
    if (m_bVectorMode)
    {
        SetDlgItemText(IDC_LATTICE_STATIC_ELEMENT_NUM, "V1 Length(" + unit + "):");
        SetDlgItemText(IDC_LATTICE_STATIC_DISTANCE, "V2 Length(" + unit + "):");
        SetDlgItemText(IDC_LATTICE_STATIC_ROTATE, "V1 angle:");
        m_editElement.SetDecimals(3);
        m_editElement.SetMinimum(0.01, true);
        m_editElement.SetMaximum(1e9, true);
        m_editElement.SetSteps(0, 0.1, 0.01, 0.001);
        m_editElement.SetValue(m_pCurrentLayer->m_lfLengthVector1, false, true);
        m_editDistance.SetValue(m_pCurrentLayer->m_lfLengthVector2, false, true);
        m_editRotation.SetValue(m_pCurrentLayer->GetV1Angle(), false, true);
        m_editV2Angle.SetValue(m_pCurrentLayer->GetV2Angle(), false, true);
        m_lfCentreX = w > 0.0 ? m_pCurrentLayer->m_lfX0 * x / w : 0.0;
        m_lfCentreY = h > 0.0 ? (h - m_pCurrentLayer->m_lfY0 - 1.0) * y / h : 0.0;
    }
    else
    {
        SetDlgItemText(IDC_LATTICE_STATIC_DISTANCE, "L. Distance(" + unit + "):");
        SetDlgItemText(IDC_LATTICE_STATIC_ELEMENT_NUM, "Element #:");
        SetDlgItemText(IDC_LATTICE_STATIC_ROTATE, "Rotate:");
        m_editElement.SetDecimals(0);
        m_editElement.SetMinimum(1.0, true);
        m_editElement.SetMaximum(100.0, true);
        m_editElement.SetSteps(0, 1, 10, 10);
        m_lfDistance = w + 1.0 > 0.0 ? r.m_lfMinimumDiagonal * x / (w + 1.0) : 0.0;
        m_editDistance.SetValue(m_lfDistance, false, true);
        m_editElement.SetValue(std::max(1, r.m_iElements), false, true);
        m_editRotation.SetValue(r.m_lfAngle, false, true);
        m_lfCentreX = w > 0.0 ? r.m_lfCenterX * x / w : 0.0;
        m_lfCentreY = h > 0.0 ? r.m_lfCenterY * y / h : 0.0;
    }
    ColourVectorFields();
    m_editCentreX.SetValue(m_lfCentreX, false, true);
    m_editCentreY.SetValue(m_lfCentreY, false, true);
    m_editWindowSize.SetValue(m_iWindowSize, false, true);
    if (auto* pType = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_TYPE)))
        pType->SetCurSel(std::clamp(r.m_iType, 0, 7));
    UpdateZoom(m_lfCentreX, m_lfCentreY);
}

void CDialogLattice::UpdateZoom(double x, double y)
{
    if (!m_bShowZoom || !m_pZoom || !m_pDisplayed || XAmplitude() == 0.0 || YAmplitude() == 0.0)
        return;
    const int w = GridWidth();
    const int h = GridHeight();
    const int cx = RoundToNearestInt(w * x / XAmplitude());
    const int cy = RoundToNearestInt(h * y / YAmplitude());
    const int size = m_pZoom->GetRows();
    for (int i = 0; i < size; ++i)
        for (int k = 0; k < size; ++k)
        {
            // The centre's column counted from the left, its row from the bottom.
            const int gx = cx - size / 2 + k;
            const int row = cy + size / 2 - i;
            const int column = w - 1 - gx;
            const bool bInside = gx >= 0 && gx < w && row >= 0 && row < h;
            m_pZoom->m_mxData[size - 1 - i][size - 1 - k] =
                bInside ? m_pDisplayed->m_mxData[row][column] : 0.0;
        }
    m_pZoom->UpdateZAmplitude();
    m_pZoom->SetRedraw(TRUE);
    auto* pCombo =
        IsMeshAverageMode() ? dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_ACTIVE_LAYER)) : nullptr;
    if (!pCombo || pCombo->GetCurSel() == PREVIEW_ZOOM)
        ShowInZoomPreview(m_pZoom.get());
}

void CDialogLattice::ShowInZoomPreview(CImageSTM* pImage)
{
    m_zoomPreview.SetGraph(pImage);
    if (m_zoomPreview.m_hWnd)
        m_zoomPreview.Refresh(FALSE, TRUE);
}

void CDialogLattice::Redraw()
{
    if (!m_preview.m_hWnd)
        return;
    if (m_pDisplayed)
        m_pDisplayed->SetRedraw(TRUE);
    m_preview.Refresh(FALSE, TRUE);
}

BOOL CDialogLattice::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Commands wait while a marking is half done, and without an image.
    const UINT nID = LOWORD(wParam);
    if ((m_preview.IsBusy() || !m_pDisplayed) && nID != IDCANCEL && nID != IDC_LATTICE_CANCEL)
        return TRUE;
    return CDialogResizing::OnCommand(wParam, lParam);
}

void CDialogLattice::OnFind()
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_LOOK_FOR));
    if (!pCombo)
        return;
    if (!IsDlgButtonChecked(IDC_LATTICE_FIND))
        pCombo->SetCurSel(LOOK_FOR_NONE);
    else if (pCombo->GetCurSel() == LOOK_FOR_NONE)
        pCombo->SetCurSel(IsMeshAverageMode() ? LOOK_FOR_MAXIMUM : LOOK_FOR_MINIMUM);
}

void CDialogLattice::OnLookForChanged()
{
    CheckDlgButton(IDC_LATTICE_FIND, GetLookFor() != LOOK_FOR_NONE ? 1 : 0);
}

void CDialogLattice::OnShowLattice()
{
    m_bShowLattice = IsDlgButtonChecked(IDC_LATTICE_ONOFF) != 0;
    if (m_pCurrentLayer)
        m_pCurrentLayer->SetActive(m_bShowLattice ? TRUE : FALSE);
    Redraw();
}

void CDialogLattice::OnBlackLattice()
{
    m_bBlackLattice = IsDlgButtonChecked(IDC_CHECK_BLACKNET) != 0;
    if (m_pCurrentLayer)
        m_pCurrentLayer->SetBlackNet(m_bBlackLattice ? TRUE : FALSE);
    Redraw();
}

void CDialogLattice::OnCorrect()
{
    // Ticked, clicks pair image points with lattice vertices; a right click applies the pairs.
    const bool bCorrect = IsDlgButtonChecked(IDC_LATTICE_CORRECT) != 0;
    if (bCorrect)
        m_preview.SetState(CButtonLattice::STATE_MARK_PAIRS);
    else if (m_preview.GetState() == CButtonLattice::STATE_MARK_PAIRS)
        m_preview.SetState(CButtonLattice::STATE_NONE);
    Redraw();
}

void CDialogLattice::ColourVectorFields()
{
    const COLORREF crV1 = m_bVectorMode ? V1_FIELD_COLOR : FIELD_COLOR;
    const COLORREF crV2 = m_bVectorMode ? V2_FIELD_COLOR : FIELD_COLOR;
    const std::pair<CNumericColorEdit*, COLORREF> fields[] = {
        {&m_editElement, crV1}, {&m_editRotation, crV1}, {&m_editDistance, crV2}, {&m_editV2Angle, crV2}};
    for (const auto& [pEdit, color] : fields)
    {
        // Every state of the field takes the colour: a typed value applies at once here.
        pEdit->SetColors(color, color, color, color, RGB(0, 0, 0));
        if (pEdit->GetSafeHwnd())
            pEdit->RefreshColors();
    }
}

void CDialogLattice::OnVector()
{
    RescaleLayer();
    if (!m_pCurrentLayer)
        return;
    m_bVectorMode = IsDlgButtonChecked(IDC_LATTICE_VECTOR) != 0;
    m_pCurrentLayer->SetFlagVector(m_bVectorMode ? TRUE : FALSE);
    EnableControl(IDC_LATTICE_V2ANGLE, m_bVectorMode);
    EnableControl(IDC_LATTICE_V2ANGLE_SPIN, m_bVectorMode);
    EnableControl(IDC_LATTICE_TYPE, !m_bVectorMode);
    if (m_bVectorMode)
    {
        // The model's values wait aside while the vectors are edited.
        m_iElements = m_pCurrentLayer->GetRedLattice().m_iElements;
        m_lfRotation = m_pCurrentLayer->GetRedLattice().m_lfAngle;
        m_preview.SetState(CButtonLattice::STATE_MARK_VECTORS);
    }
    else
    {
        m_preview.SetState(CButtonLattice::STATE_NONE);
        CRedLattice& r = m_pCurrentLayer->GetRedLattice();
        r.m_iElements = m_iElements;
        r.m_lfAngle = m_lfRotation;
        r.m_lfSine = std::sin(m_lfRotation * DEGREES_TO_RADIANS);
        r.m_lfCosine = std::cos(m_lfRotation * DEGREES_TO_RADIANS);
    }
    UpdateControls();
    Redraw();
}

void CDialogLattice::EndVectorMarking()
{
    if (!m_hWnd)
        return;
    CheckDlgButton(IDC_LATTICE_VECTOR, 0);
    OnVector();
}

void CDialogLattice::MoveCentreTo(CPoint grid)
{
    const int w = GridWidth();
    const int h = GridHeight();
    if (!m_pCurrentLayer || w <= 0 || h <= 0)
        return;
    // The vectors' origin counts its rows from the bottom, the model's centre from the top.
    const double row = m_bVectorMode ? h - 1.0 - grid.y : grid.y;
    m_editCentreX.SetValue(grid.x * XAmplitude() / w, false, true);
    m_editCentreY.SetValue(row * YAmplitude() / h, false, true);
    for (CNumericEdit* pEdit : {&m_editCentreX, &m_editCentreY})
        OnNumericChanged(0, reinterpret_cast<LPARAM>(pEdit));
}

void CDialogLattice::StepCentre(UINT nKey, bool bShift)
{
    const bool bHorizontal = nKey == VK_LEFT || nKey == VK_RIGHT;
    if (!m_pCurrentLayer || (!bHorizontal && nKey != VK_UP && nKey != VK_DOWN))
        return;
    const double amplitude = bHorizontal ? XAmplitude() : YAmplitude();
    // Right and up on the screen; the vectors' origin counts its rows from the bottom.
    const bool bForward = nKey == VK_RIGHT || (nKey == VK_UP) == m_bVectorMode;
    const double step = (bShift ? 0.1 : 0.01) * amplitude * (bForward ? 1.0 : -1.0);
    CNumericEdit& edit = bHorizontal ? m_editCentreX : m_editCentreY;
    const double value =
        std::clamp((bHorizontal ? m_lfCentreX : m_lfCentreY) + step, 0.0, std::max(0.0, amplitude));
    edit.SetValue(value, false, true);
    OnNumericChanged(0, reinterpret_cast<LPARAM>(&edit));
}

void CDialogLattice::OnTypeChanged()
{
    RescaleLayer();
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_TYPE));
    if (!pCombo || !m_pCurrentLayer || pCombo->GetCurSel() < 0)
        return;
    CRedLattice& r = m_pCurrentLayer->GetRedLattice();
    r.m_iType = pCombo->GetCurSel();
    double lfNanometres = 0.0;
    switch (r.m_iType)
    {
    case CGraphicLayerLattice::TYPE_5X5_SIMPLE:
    case CGraphicLayerLattice::TYPE_5X5_TOTAL:
        lfNanometres = DISTANCE_5X5_NM;
        break;
    case CGraphicLayerLattice::TYPE_7X7_SIMPLE:
    case CGraphicLayerLattice::TYPE_7X7_TOTAL:
        lfNanometres = DISTANCE_7X7_NM;
        break;
    case CGraphicLayerLattice::TYPE_HONEYCOMB:
        lfNanometres = DISTANCE_HONEYCOMB_NM;
        break;
    default:
        break;
    }
    const double x = XAmplitude();
    if (lfNanometres > 0.0 && x > 0.0)
    {
        m_lfDistance = CMeasure(lfNanometres, "nm").GetValue(XUnit());
        r.m_lfMinimumDiagonal = m_lfDistance * (GridWidth() + 1) / x;
        if (r.m_iType != CGraphicLayerLattice::TYPE_HONEYCOMB)
            r.m_lfMaximumDiagonal = std::sqrt(3.0) * r.m_lfMinimumDiagonal;
    }
    UpdateRelativeValues(m_pCurrentLayer);
    UpdateControls();
    Redraw();
}

void CDialogLattice::CopyInto(const CImageSTM* pFrom)
{
    if (!pFrom || !m_pDisplayed || pFrom->GetRows() != m_pDisplayed->GetRows() ||
        pFrom->GetColumns() != m_pDisplayed->GetColumns())
        return;
    for (int r = 0; r < pFrom->GetRows(); ++r)
        for (int c = 0; c < pFrom->GetColumns(); ++c)
            m_pDisplayed->m_mxData[r][c] = pFrom->m_mxData[r][c];
    m_pDisplayed->UpdateZAmplitude();
    Redraw();
    UpdateZoom(m_lfCentreX, m_lfCentreY);
}

void CDialogLattice::OnImageToShowChanged()
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_IMAGE_TO_SHOW));
    if (!pCombo)
        return;
    const CImageSTM* shown[] = {m_pSourceCopy.get(), m_pCorrelation.get(), m_pFFT.get()};
    const int choice = pCombo->GetCurSel();
    if (choice >= 0 && choice < 3)
        CopyInto(shown[choice]);
}

void CDialogLattice::OnResetImage()
{
    if (auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_IMAGE_TO_SHOW)))
        pCombo->SetCurSel(SHOW_ORIGINAL);
    CopyInto(m_pSourceCopy.get());
    m_preview.ResetPicks();
    m_preview.ClearCorrections();
}

void CDialogLattice::SelectActiveLayer(int index)
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_ACTIVE_LAYER));
    if (!pCombo || index < 0 || index >= pCombo->GetCount())
        return;
    pCombo->SetCurSel(index);
    OnActiveLayerChanged();
}

void CDialogLattice::OnActiveLayerChanged()
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_ACTIVE_LAYER));
    if (!pCombo)
        return;
    if (!IsMeshAverageMode())
    {
        SelectLayer(pCombo->GetCurSel());
        Redraw();
        return;
    }
    if (pCombo->GetCurSel() == PREVIEW_PATTERN && m_pPattern)
    {
        ShowInZoomPreview(m_pPattern.get());
        EnableControl(IDC_LATTICE_RESET, true);
    }
    else
    {
        ShowInZoomPreview(m_pZoom.get());
        EnableControl(IDC_LATTICE_RESET, false);
        UpdateZoom(m_lfCentreX, m_lfCentreY);
    }
}

void CDialogLattice::OnNewLayer()
{
    auto* pLayer = new (std::nothrow) CGraphicLayerLattice(LAYER_NAME_LATTICE);
    if (!pLayer)
        return;
    SetLatticeDefaults(pLayer);
    m_arrLayers.Add(pLayer);
    if (auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_ACTIVE_LAYER)))
    {
        CString entry;
        entry.Format("%d: ", m_arrLayers.GetSize() - 1);
        pCombo->AddString(entry + LAYER_NAME_LATTICE);
    }
    m_arrLayerOfEntry.push_back(m_arrLayers.GetSize() - 1);
    SelectLayer(static_cast<int>(m_arrLayerOfEntry.size()) - 1);
    Redraw();
}

void CDialogLattice::OnLatticeColor(UINT nID)
{
    const int k = static_cast<int>(nID) - IDC_BUTTON_COLOR1;
    if (!m_pCurrentLayer || k < 0 || k >= CRedLattice::COLORS)
        return;
    COLORREF& color = m_pCurrentLayer->GetRedLattice().m_arrColors[k];
    COLORREF custom[CUSTOM_COLOR_COUNT];
    std::copy(std::begin(PROGRAM_CUSTOM_COLORS), std::end(PROGRAM_CUSTOM_COLORS), custom);
    CHOOSECOLORA choice;
    choice.hwndOwner = GetSafeHwnd();
    choice.rgbResult = color;
    choice.lpCustColors = custom;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorA(&choice))
        return;
    color = choice.rgbResult;
    ShowLayerColors();
    Redraw();
}

void CDialogLattice::OnLayers()
{
    CArray<CGraphicLayer*> saved;
    for (int i = 0; i < m_arrLayers.GetSize(); ++i)
        saved.Add(CGraphicLayer::CreateCopy(m_arrLayers[i]));
    m_pCurrentLayer = nullptr;
    m_preview.SetLayers(nullptr);
    int answer = IDCANCEL;
    {
        CDialogLayers dialog(&m_arrLayers, this);
        answer = static_cast<int>(dialog.DoModal());
    }
    if (answer != IDOK)
    {
        for (int i = 0; i < m_arrLayers.GetSize(); ++i)
            delete m_arrLayers[i];
        m_arrLayers.RemoveAll();
        for (int i = 0; i < saved.GetSize(); ++i)
            if (CGraphicLayer* pCopy = CGraphicLayer::CreateCopy(saved[i]))
            {
                if (pCopy->GetName() != LAYER_NAME_PERIMETERS)
                    pCopy->SetImage(m_pDisplayed.get());
                m_arrLayers.Add(pCopy);
            }
    }
    for (int i = 0; i < saved.GetSize(); ++i)
        delete saved[i];
    FillLayerCombo();
    m_preview.SetLayers(&m_arrLayers);
    UpdateControls();
    Redraw();
}

void CDialogLattice::OnShowZoom()
{
    m_bShowZoom = IsDlgButtonChecked(IDC_LATTICE_SHOWZOOM) != 0;
    if (m_bShowZoom)
        UpdateZoom(m_lfCentreX, m_lfCentreY);
    else
        ShowInZoomPreview(nullptr);
}

void CDialogLattice::ApplyVectorLengths()
{
    RescaleLayer();
    if (!m_pCurrentLayer || XAmplitude() == 0.0 || YAmplitude() == 0.0)
        return;
    CGraphicLayerLattice& layer = *m_pCurrentLayer;
    const double w = GridWidth();
    const double h = GridHeight();
    const double x = XAmplitude();
    const double y = YAmplitude();
    // Angles in the plane of the units, counterclockwise with y up; the second from the first.
    const double a1 = layer.GetV1Angle() * DEGREES_TO_RADIANS;
    const double a2 = a1 + layer.GetV2Angle() * DEGREES_TO_RADIANS;
    const double ox = m_lfCentreX;
    const double oy = m_lfCentreY;
    const double ends[2][2] = {
        {ox + layer.m_lfLengthVector1 * std::cos(a1), oy + layer.m_lfLengthVector1 * std::sin(a1)},
        {ox + layer.m_lfLengthVector2 * std::cos(a2), oy + layer.m_lfLengthVector2 * std::sin(a2)}};
    layer.m_lfX0 = ox * w / x;
    layer.m_lfY0 = h - 1.0 - oy * h / y;
    layer.m_lfX1 = ends[0][0] * w / x;
    layer.m_lfY1 = h - 1.0 - ends[0][1] * h / y;
    layer.m_lfX2 = ends[1][0] * w / x;
    layer.m_lfY2 = h - 1.0 - ends[1][1] * h / y;
    UpdateRelativeValues(m_pCurrentLayer);
}

void CDialogLattice::SetVectors(double x0, double y0, double x1, double y1, double x2, double y2, int width,
                                int height)
{
    if (!m_pCurrentLayer || width <= 0 || height <= 0)
        return;
    CGraphicLayerLattice& layer = *m_pCurrentLayer;
    const double sx = static_cast<double>(GridWidth()) / width;
    const double sy = static_cast<double>(GridHeight()) / height;
    layer.m_lfX0 = x0 * sx;
    layer.m_lfY0 = y0 * sy;
    layer.m_lfX1 = layer.m_lfX1Orig = x1 * sx;
    layer.m_lfY1 = layer.m_lfY1Orig = y1 * sy;
    layer.m_lfX2 = layer.m_lfX2Orig = x2 * sx;
    layer.m_lfY2 = layer.m_lfY2Orig = y2 * sy;
    UpdateRelativeValues(m_pCurrentLayer);
    layer.m_lfRelativeX1Orig = layer.m_lfRelativeX1;
    layer.m_lfRelativeY1Orig = layer.m_lfRelativeY1;
    layer.m_lfRelativeX2Orig = layer.m_lfRelativeX2;
    layer.m_lfRelativeY2Orig = layer.m_lfRelativeY2;
    CRealPoint o;
    CRealPoint e1;
    CRealPoint e2;
    if (GetVectorPointsInUnits(&o, &e1, &e2))
    {
        const CRealPoint v1 = e1 - o;
        const CRealPoint v2 = e2 - o;
        layer.m_lfLengthVector1 = layer.m_lfTotalLengthVector1 = Length(v1.x, v1.y);
        layer.m_lfLengthVector2 = layer.m_lfTotalLengthVector2 = Length(v2.x, v2.y);
        const double a1 = std::atan2(v1.y, v1.x) / DEGREES_TO_RADIANS;
        double a2 = std::atan2(v2.y, v2.x) / DEGREES_TO_RADIANS - a1;
        if (a2 > 180.0)
            a2 -= 360.0;
        if (a2 <= -180.0)
            a2 += 360.0;
        layer.SetV1Angle(a1);
        layer.SetV2Angle(a2);
    }
    layer.SetFlagVector(TRUE);
    m_bVectorMode = true;
    EnableControl(IDC_LATTICE_V2ANGLE, true);
    EnableControl(IDC_LATTICE_V2ANGLE_SPIN, true);
    UpdateControls();
    Redraw();
    if (IsMeshAverageMode())
        UpdatePatternPreview();
}

bool CDialogLattice::GetVectorPointsInUnits(CRealPoint* pOrigin, CRealPoint* pEnd1, CRealPoint* pEnd2) const
{
    RescaleLayer();
    const double w = GridWidth();
    const double h = GridHeight();
    if (!m_pCurrentLayer || w <= 0.0 || h <= 0.0)
        return false;
    const double x = XAmplitude();
    const double y = YAmplitude();
    const CGraphicLayerLattice& layer = *m_pCurrentLayer;
    auto toUnits = [&](double px, double py) { return CRealPoint(x * px / w, y * (h - py - 1.0) / h); };
    if (pOrigin)
        *pOrigin = toUnits(layer.m_lfX0, layer.m_lfY0);
    if (pEnd1)
        *pEnd1 = toUnits(layer.m_lfX1, layer.m_lfY1);
    if (pEnd2)
        *pEnd2 = toUnits(layer.m_lfX2, layer.m_lfY2);
    return true;
}

CGraphProcessMeshAverage* CDialogLattice::NewMeshAverage(int iKind) const
{
    CRealPoint o;
    CRealPoint e1;
    CRealPoint e2;
    if (!GetVectorPointsInUnits(&o, &e1, &e2))
        return nullptr;
    auto* pProcess = new (std::nothrow)
        CGraphProcessMeshAverage(iKind != 0, false, o, e1, e2, m_preview.GetDiscardedCells(), 0, 0);
    if (!pProcess)
        LogMessage("[CDialogLattice] No memory for the mesh average");
    else if (iKind != 0 && m_bCustomSize)
        pProcess->SetOutputSize(m_iCustomWidth, m_iCustomHeight);
    return pProcess;
}

void CDialogLattice::UpdatePatternPreview()
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_ACTIVE_LAYER));
    if (!IsMeshAverageMode() || !m_bMeshVectorsReady || !m_pSourceCopy || !pCombo ||
        pCombo->GetCurSel() != PREVIEW_PATTERN)
        return;
    std::unique_ptr<CGraphProcessMeshAverage> pProcess(NewMeshAverage(0));
    CGraph* pOutput = nullptr;
    if (!pProcess || pProcess->Run(m_pSourceCopy.get(), &pOutput, false) != GRAPH_PROCESS_RESULT_OK ||
        !pOutput)
    {
        delete pOutput;
        return;
    }
    auto* pPattern = dynamic_cast<CImageSTM*>(pOutput);
    if (!pPattern)
    {
        delete pOutput;
        return;
    }
    pPattern->SetPalette(m_pSourceCopy->GetPalette());
    m_zoomPreview.SetGraph(nullptr);
    m_pPattern.reset(pPattern);
    ShowInZoomPreview(m_pPattern.get());
    EnableControl(IDC_LATTICE_RESET, true);
}

void CDialogLattice::OnMarkVectors()
{
    m_preview.ClearDiscardedCells();
    m_zoomPreview.SetGraph(nullptr);
    m_pPattern.reset();
    if (auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LATTICE_ACTIVE_LAYER)))
        pCombo->SetCurSel(PREVIEW_ZOOM);
    ShowInZoomPreview(m_pZoom.get());
    m_preview.SetState(CButtonLattice::STATE_MARK_VECTORS);
    Redraw();
    if (GetLookFor() == LOOK_FOR_MINIMUM)
        m_preview.ClickAt(CPoint(GridWidth() / 2, GridHeight() / 2));
}

void CDialogLattice::OnDiscard()
{
    m_preview.SetState(CButtonLattice::STATE_DISCARD);
    m_preview.SetFocus();
}

void CDialogLattice::OnClear()
{
    m_preview.ClearDiscardedCells();
    Redraw();
    UpdatePatternPreview();
}

void CDialogLattice::OnOriginalSize()
{
    CheckDlgButton(IDC_BUTTON_LATTICE_ORIGINAL_SIZE, 1);
    CheckDlgButton(IDC_BUTTON_LATTICE_CUSTOMIZED_SIZE, 0);
    EnableControl(IDC_LATTICE_HORIZONTAL, false);
    EnableControl(IDC_LATTICE_VERTICAL, false);
    m_bCustomSize = false;
}

void CDialogLattice::OnCustomSize()
{
    CheckDlgButton(IDC_BUTTON_LATTICE_ORIGINAL_SIZE, 0);
    CheckDlgButton(IDC_BUTTON_LATTICE_CUSTOMIZED_SIZE, 1);
    EnableControl(IDC_LATTICE_HORIZONTAL, true);
    EnableControl(IDC_LATTICE_VERTICAL, true);
    m_bCustomSize = true;
    m_iCustomWidth = std::clamp(static_cast<int>(m_editHorizontal.GetValue()), 1, MAXIMUM_CUSTOM_SIZE);
    m_iCustomHeight = std::clamp(static_cast<int>(m_editVertical.GetValue()), 1, MAXIMUM_CUSTOM_SIZE);
}

void CDialogLattice::OnSingleCell()
{
    if (m_pPattern)
    {
        auto* pCopy = new (std::nothrow) CImageSTM(m_pPattern.get());
        if (pCopy)
            OpenImageInNewWindow(pCopy, "");
    }
    for (CImageSTM* pImage : m_arrImages)
    {
        if (m_pCurrentLayer)
            m_pCurrentLayer->SetActive(FALSE);
        MakeCorrectedImage(pImage, 1);
        if (m_pCurrentLayer)
            m_pCurrentLayer->SetActive(m_bShowLattice ? TRUE : FALSE);
    }
}

void CDialogLattice::OnMultipleCells()
{
    if (IsProcessing())
        StopProcess();
    else
        PostMessage(WM_LATTICE_MESH_AVERAGE_NEXT, static_cast<WPARAM>(-1), 0);
    m_iProcessedImage = -1;
    UpdateIdleControls();
}

LRESULT CDialogLattice::OnMeshAverageNext(WPARAM wParam, LPARAM)
{
    if (m_bClosing || !m_hWnd)
        return 0;
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    CImageSTM* pImage = index < 0 ? m_pDisplayed.get() : GetImage(index);
    if (!pImage)
    {
        m_iProcessedImage = -1;
        UpdateIdleControls();
        return 0;
    }
    m_iProcessedImage = index;
    if (CGraphProcessMeshAverage* pProcess = NewMeshAverage(1))
        if (!StartProcess(pProcess, pImage, nullptr))
            m_iProcessedImage = -1;
    UpdateIdleControls();
    return 0;
}

void CDialogLattice::OnProcessFinished(CGraph** ppOutputs, int nOutputs)
{
    CGraph* pOutput = ppOutputs && nOutputs > 0 ? ppOutputs[0] : nullptr;
    for (int i = 1; ppOutputs && i < nOutputs; ++i)
        DeleteGraph(ppOutputs[i]);
    auto* pImage = dynamic_cast<CImageSTM*>(pOutput);
    if (pImage && pImage->GetRows() > 0 && pImage->GetColumns() > 0 && !m_bClosing)
    {
        pImage->SetPalette(m_pDisplayed ? m_pDisplayed->GetPalette() : pImage->GetPalette());
        OpenImageInNewWindow(pImage, "");
    }
    else if (pOutput)
        DeleteGraph(pOutput);
    if (!m_bClosing && m_iProcessedImage < GetImageCount() - 1)
    {
        ++m_iProcessedImage;
        PostMessage(WM_LATTICE_MESH_AVERAGE_NEXT, static_cast<WPARAM>(m_iProcessedImage), 0);
    }
    else
        m_iProcessedImage = -1;
    UpdateIdleControls();
}

void CDialogLattice::UpdateIdleControls()
{
    if (!m_hWnd)
        return;
    const bool bIdle = !IsProcessing();
    for (int nID : CONTROLS_WHILE_IDLE)
        EnableControl(nID, bIdle);
    SetDlgItemText(IDC_BUTTON_LATTICE_REPEAT, IsProcessing() ? "Stop" : "Multiple Cells");
}

LRESULT CDialogLattice::OnNumericChanged(WPARAM, LPARAM lParam)
{
    RescaleLayer();
    if (!m_bInitialised || !m_pCurrentLayer)
        return 0;
    auto* pEdit = reinterpret_cast<CNumericEdit*>(lParam);
    CRedLattice& r = m_pCurrentLayer->GetRedLattice();
    const double x = XAmplitude();
    const double y = YAmplitude();
    const int w = GridWidth();
    const int h = GridHeight();
    if (pEdit == &m_editWindowSize)
    {
        m_iWindowSize = std::clamp(static_cast<int>(std::lround(pEdit->GetValue())), MINIMUM_WINDOW_SIZE,
                                   MAXIMUM_WINDOW_SIZE);
        if (m_pDisplayed)
        {
            m_zoomPreview.SetGraph(nullptr);
            m_pZoom.reset(new (std::nothrow) CImageSTM(*m_pDisplayed, m_iWindowSize, m_iWindowSize));
            if (m_pZoom)
                m_pZoom->SetPalette(m_pDisplayed->GetPalette());
        }
        UpdateZoom(m_lfCentreX, m_lfCentreY);
        return 0;
    }
    if (pEdit == &m_editHorizontal || pEdit == &m_editVertical)
    {
        const int value =
            std::clamp(static_cast<int>(std::lround(pEdit->GetValue())), 1, MAXIMUM_CUSTOM_SIZE);
        (pEdit == &m_editHorizontal ? m_iCustomWidth : m_iCustomHeight) = value;
        return 0;
    }
    if (pEdit == &m_editCentreX || pEdit == &m_editCentreY)
    {
        const bool bX = pEdit == &m_editCentreX;
        const double value = std::clamp(pEdit->GetValue(), 0.0, std::max(0.0, bX ? x : y));
        (bX ? m_lfCentreX : m_lfCentreY) = value;
        if (m_bVectorMode)
            ApplyVectorLengths();
        else if (bX && x > 0.0)
            r.m_lfCenterX = value * w / x;
        else if (!bX && y > 0.0)
            r.m_lfCenterY = value * h / y;
    }
    else if (pEdit == &m_editElement)
    {
        if (m_bVectorMode)
            m_pCurrentLayer->m_lfLengthVector1 = std::max(0.01, pEdit->GetValue());
        else
        {
            r.m_iElements = std::clamp(static_cast<int>(std::lround(pEdit->GetValue())), 1, 100);
        }
    }
    else if (pEdit == &m_editDistance)
    {
        const double value = std::clamp(pEdit->GetValue(), 0.01, 1e9);
        if (m_bVectorMode)
            m_pCurrentLayer->m_lfLengthVector2 = value;
        else if (x > 0.0)
        {
            m_lfDistance = value;
            r.m_lfMinimumDiagonal = value * (w + 1) / x;
            if (r.m_iType <= CGraphicLayerLattice::TYPE_7X7_TOTAL)
                r.m_lfMaximumDiagonal = std::sqrt(3.0) * r.m_lfMinimumDiagonal;
        }
    }
    else if (pEdit == &m_editRotation || pEdit == &m_editV2Angle)
    {
        const double value = std::clamp(pEdit->GetValue(), -360.0, 360.0);
        if (pEdit == &m_editV2Angle)
            m_pCurrentLayer->SetV2Angle(value);
        else if (m_bVectorMode)
            m_pCurrentLayer->SetV1Angle(value);
        else
        {
            r.m_lfAngle = value;
            r.m_lfSine = std::sin(value * DEGREES_TO_RADIANS);
            r.m_lfCosine = std::cos(value * DEGREES_TO_RADIANS);
        }
    }
    else
        return 0;
    if (m_bVectorMode)
        ApplyVectorLengths();
    UpdateRelativeValues(m_pCurrentLayer);
    UpdateZoom(m_lfCentreX, m_lfCentreY);
    Redraw();
    if (IsMeshAverageMode())
        UpdatePatternPreview();
    return 0;
}

CSTMView* CDialogLattice::OpenWithLayers(CImageSTM* pImage, const CString& processName)
{
    CSTMView* pView = OpenImageInNewWindow(pImage, processName);
    if (!pView)
        return nullptr;
    for (int i = 2; i < m_arrLayers.GetSize(); ++i)
    {
        const CGraphicLayer* pLayer = m_arrLayers[i];
        if (!pLayer || dynamic_cast<const CGraphicLayerContours*>(pLayer))
            continue;
        if (CGraphicLayer* pCopy = CGraphicLayer::CreateCopy(pLayer))
        {
            if (pCopy->GetName() != LAYER_NAME_PERIMETERS)
                pCopy->SetImage(pView->GetImage());
            pView->AddLayer(pCopy);
        }
    }
    for (int i = 0; i < 2 && i < m_arrLayers.GetSize(); ++i)
        if (CGraphicLayer* pLayer = pView->GetLayer(i))
            pLayer->SetActive(m_arrLayers[i]->IsActive());
    pView->Invalidate();
    return pView;
}

bool CDialogLattice::MakeCorrectedImage(CImageSTM* pImage, int iKind)
{
    if (!pImage)
        return false;
    CZoltWaitCursor wait;
    CImageSTM* pResult = nullptr;
    if (iKind != 0)
    {
        std::unique_ptr<CGraphProcessMeshAverage> pProcess(NewMeshAverage(0));
        CGraph* pOutput = nullptr;
        if (!pProcess || pProcess->Run(pImage, &pOutput, false) != GRAPH_PROCESS_RESULT_OK)
        {
            delete pOutput;
            return false;
        }
        pResult = dynamic_cast<CImageSTM*>(pOutput);
        if (!pResult)
        {
            delete pOutput;
            return false;
        }
    }
    else
    {
        // The image with the corrections marked on the preview, in their order.
        pResult = new (std::nothrow) CImageSTM(pImage);
        if (!pResult)
            return false;
        const CLatticeCorrectionList& corrections = m_preview.GetCorrections();
        for (int i = 0; i < corrections.GetCount(); ++i)
            CMovFilter::ApplyLatticeCorrection(corrections.GetAt(i), pResult->m_mxData);
        pResult->UpdateLimits();
    }
    pResult->SetPalette(pImage->GetPalette());
    return OpenWithLayers(pResult, PROCESS_CORRECT_MULTIPLE) != nullptr;
}

void CDialogLattice::OnLatticeOK()
{
    if (!m_bParametersOnly)
    {
        ClipCursor(nullptr);
        auto* pCopy = m_pDisplayed ? new (std::nothrow) CImageSTM(m_pDisplayed.get()) : nullptr;
        if (!pCopy)
            return;
        pCopy->SetPalette(m_pDisplayed->GetPalette());
        m_pResultView = OpenWithLayers(pCopy, PROCESS_CORRECT);
        if (!m_pResultView)
            return;
    }
    m_bClosing = true;
    EndDialog(IDOK);
}

void CDialogLattice::OnCancel()
{
    // Escape and the close box come here too: refused while a mesh average runs.
    if (IsProcessing())
        return;
    m_bClosing = true;
    m_preview.ClearDiscardedCells();
    ClipCursor(nullptr);
    EndDialog(IDCANCEL);
}

BOOL CDialogLattice::SaveBitmap(const CString& path)
{
    CImageSTM* pImage = m_pDisplayed.get();
    if (!pImage || !m_preview.m_hWnd)
        return FALSE;
    CRect rcClient;
    m_preview.GetClientRect(&rcClient);
    const SIZE fitted = CButtonLayered::FittedSize(pImage->GetColumns(), pImage->GetRows(), rcClient.Width(),
                                                   rcClient.Height());
    const int columns = fitted.cx / 4 * 4;
    const int rows = fitted.cy;
    CSimpleDIB dib;
    if (columns < 4 || rows < 1 || !dib.Create(columns, rows, 24))
    {
        ShowMessageBox("No enough memory for bitmap bits!", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    {
        CZoltWaitCursor wait;
        SIZE size = fitted;
        POINT origin = {0, 0};
        pImage->SetRedraw(TRUE);
        m_preview.DrawImagePreview(dib.GetDC(), &size, &origin, FALSE);
        for (int i = 1; i < m_arrLayers.GetSize(); ++i)
            if (m_arrLayers[i] && m_arrLayers[i]->IsActive())
                m_arrLayers[i]->Draw(dib.GetDC(), fitted, 0, 0, 0);
        GdiFlush();
        pImage->SetRedraw(TRUE);
    }
    const unsigned imageBytes = 3u * static_cast<unsigned>(columns) * static_cast<unsigned>(rows);
    std::vector<BYTE> file(BMP_HEADERS_SIZE + imageBytes, 0);
    BYTE* p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    PutLittleEndian(p + 2, BMP_HEADERS_SIZE + imageBytes, 4);
    PutLittleEndian(p + 10, BMP_HEADERS_SIZE, 4);
    PutLittleEndian(p + 14, 40, 4);
    PutLittleEndian(p + 18, static_cast<unsigned>(columns), 4);
    PutLittleEndian(p + 22, static_cast<unsigned>(rows), 4);
    PutLittleEndian(p + 26, 1, 2);
    PutLittleEndian(p + 28, 24, 2);
    PutLittleEndian(p + 34, imageBytes, 4);
    PutLittleEndian(p + 38, BMP_PIXELS_PER_METRE, 4);
    PutLittleEndian(p + 42, BMP_PIXELS_PER_METRE, 4);
    // Rows of a multiple of 4 pixels need no padding; both run from the bottom row.
    const BYTE* pBits = dib.GetBits();
    std::copy(pBits, pBits + imageBytes, p + BMP_HEADERS_SIZE);
    FILE* pFile = std::fopen(path, "wb");
    bool bWritten = pFile && std::fwrite(file.data(), 1, file.size(), pFile) == file.size();
    if (pFile && std::fclose(pFile) != 0)
        bWritten = false;
    if (!bWritten)
    {
        ShowMessageBox(CString(CImageSTM::MESSAGE_CANNOT_SAVE) + path, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

void CDialogLattice::OnSaveAs()
{
    CString name = m_pDisplayed ? m_pDisplayed->GetTitle() : CString();
    CFileDialog dialog(FALSE, "bmp", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Bitmap Files (*.bmp)|*.bmp||", this);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    if (!path.IsEmpty())
        SaveBitmap(path);
}
