#include <algorithm>
#include <array>
#include <new>

#include "data/Graph.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Units.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/WinApp.h"
#include "platform/win/Rect.h"
#include "process/GraphProcess.h"
#include "process/GraphProcessContextInterface.h"
#include "resources/Resource.h"
#include "view/AutoZScaleFitting.h"
#include "view/CurveAnalysisHooks.h"
#include "view/DialogLut.h"
#include "view/DialogZScaleControl.h"
#include "view/ImageWindows.h"
#include "view/STMView.h"
#include "view/ViewCommands.h"
#include "view3d/Dialog3DSettings.h"

namespace
{
bool IsTopView(const CSTMView& view)
{
    return view.GetViewType() == 0;
}

bool Is3D(const CSTMView& view)
{
    return view.GetViewType() != 0;
}

bool IsScaleBarShown(const CSTMView& view)
{
    const CGraphicLayer* pLayer = view.GetLayer(1);
    return pLayer && pLayer->IsActive();
}

bool AreContoursShown(const CSTMView& view)
{
    const CGraphicLayer* pLayer = view.FindLayer(LAYER_NAME_CONTOURS);
    return pLayer && pLayer->IsActive();
}

bool CanMeasureFFTOf(const CSTMView& view)
{
    return CSTMView::CanMeasureFFT(view.GetImage());
}

bool CanLinearizeExponentialOf(const CSTMView& view)
{
    return CSTMView::CanLinearizeExponential(view.GetImage());
}

bool CanInvertFMAFMOf(const CSTMView& view)
{
    return CSTMView::CanInvertFMAFM(view.GetGraph());
}

bool IsZoomToolRunning(const CSTMView& view)
{
    return view.IsZoomToolRunning();
}

bool IsProfileToolRunning(const CSTMView& view)
{
    return view.IsProfileToolRunning();
}

bool IsRotateAngleToolRunning(const CSTMView& view)
{
    return view.IsRotateAngleToolRunning();
}

bool HasWaveletAnalysis(const CSTMView&)
{
    return HasWaveletAnalysisRunner();
}

bool CanPasteProfileHere(const CSTMView&)
{
    return CSTMView::CanPasteProfile();
}

bool Converts(const CString& unit, const char* pszTo)
{
    return ConvertUnitFactor(unit.GetString(), pszTo) != -1;
}

// Display commands first, then the Process menu; rows without a handler wait for their dialogs.
const std::array COMMANDS = {
    STMViewCommand_t{ID_DISPLAY_3D, "&Display/&3D", &CSTMView::OnDisplay3D, nullptr, Is3D},
    STMViewCommand_t{ID_DISPLAY_TOPVIEW, "&Display/&Top View", &CSTMView::OnDisplayTopView, nullptr,
                     IsTopView},
    STMViewCommand_t{ID_DISPLAY_3DSETTINGS, "&Display/3D &Settings and Preview...",
                     &CSTMView::OnDisplay3DSettings, nullptr, nullptr},
    STMViewCommand_t{ID_DISPLAY_SCALEBAR, "&Display/Show Scale &Bar", &CSTMView::OnDisplayScaleBar, IsTopView,
                     IsScaleBarShown},
    STMViewCommand_t{ID_STM_DISPLAY_EDIT_SCALE_BAR, "&Display/&Edit Scale Bar...",
                     &CSTMView::OnDisplayEditScaleBar, nullptr, nullptr},
    STMViewCommand_t{ID_DISPLAY_LAYERS, "&Display/&Graphic Layers Settings...", &CSTMView::OnDisplayLayers,
                     nullptr, nullptr},
    STMViewCommand_t{ID_ADD_PARAM_LAYER, "&Display/&Add Parameter Layer...", &CSTMView::OnAddParamLayer,
                     nullptr, nullptr},
    STMViewCommand_t{ID_ADD_PARAM_LAYER_MULTIPLE, "&Display/&Multiple Add Parameter Layer...",
                     &CSTMView::OnAddParamLayerMultiple, nullptr, nullptr},
    STMViewCommand_t{ID_DISPLAY_CONTOUR_PLOT, "&Display/&Contour Plot", &CSTMView::OnDisplayContourPlot,
                     IsTopView, AreContoursShown},
    STMViewCommand_t{ID_DISPLAY_CONTOUR_PLOT_SETTINGS, "&Display/Contour &Plot Settings...",
                     &CSTMView::OnDisplayContourPlotSettings, AreContoursShown, nullptr},
    STMViewCommand_t{ID_DISPLAY_INFO, "&Display/&Info...", &CSTMView::OnDisplayInfo, nullptr, nullptr},
    STMViewCommand_t{ID_SCREEN_LUT_SETTING, "&Screen/Palette &Settings...", &CSTMView::OnScreenLutSetting,
                     nullptr, nullptr},
    STMViewCommand_t{ID_SCREEN_Z_SCALE_CONTROL, "&Screen/&Z Scale Control", &CSTMView::OnScreenZScaleControl,
                     IsTopView, nullptr},
    STMViewCommand_t{ID_SCREEN_AUTO_Z_SCALE_CONTROL, "&Screen/&Auto Z Scale Control",
                     &CSTMView::OnScreenAutoZScaleControl, nullptr, nullptr},
    STMViewCommand_t{ID_STM_WINDOW_REAL_SIZE, "&Window/&Real Size\tCtrl+R", &CSTMView::OnWindowRealSize,
                     nullptr, nullptr},
    STMViewCommand_t{ID_WINDOW_CASCADE, "&Window/&Cascade", &CSTMView::OnWindowCascade, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_ZOOM, "&Process/&Zoom", &CSTMView::OnProcessZoom, nullptr, IsZoomToolRunning},
    STMViewCommand_t{ID_PROCESS_PROFILE, "&Process/P&rofile", &CSTMView::OnProcessProfile, nullptr,
                     IsProfileToolRunning},
    STMViewCommand_t{ID_PROCESS_MULTIPLE_PROFILE, "&Process/&Multiple Profile...",
                     &CSTMView::OnProcessMultipleProfile, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_MULTIPLE_ZOOM, "&Process/Mul&tiple Zoom", &CSTMView::OnProcessMultipleZoom,
                     nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_POLYGONREGION, "&Process/Polygon Region", &CSTMView::OnProcessPolygonRegion,
                     nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_PLANE, "&Process/Pla&ne/&Global", &CSTMView::OnFilterPlane, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_PLANE_LOCAL, "&Process/Pla&ne/&Local", &CSTMView::OnProcessPlaneLocal,
                     nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_COSIN, "&Process/&Filter/&Cosine", &CSTMView::OnFilterCosine, nullptr,
                     nullptr},
    STMViewCommand_t{ID_FILTER_DERIVATIVE, "&Process/&Filter/&Derivative", &CSTMView::OnFilterDerivative,
                     nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_DERIVATIVE_ADV, "&Process/&Filter/Derivative Advanced...",
                     &CSTMView::OnFilterDerivativeAdvanced, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_SMOOTH, "&Process/&Filter/&Smooth", &CSTMView::OnFilterSmooth, nullptr,
                     nullptr},
    STMViewCommand_t{ID_FILTER_SELFCORR2D, "&Process/&Filter/2D-Correlation/Sel&f-correlation",
                     &CSTMView::OnFilterSelfCorrelation, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_CROSSCORRELATION, "&Process/&Filter/2D-Correlation/Cr&oss-correlation",
                     &CSTMView::OnFilterCrossCorrelation, nullptr, nullptr},
    STMViewCommand_t{ID_BUTTON_CORR_SETTINGS, "&Process/&Filter/2D-Correlation/Correlation se&ttings",
                     &CSTMView::OnButtonCorrelationSettings, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_HORIZONTAL_MIRROR, "&Process/&Filter/&Horizontal Mirror",
                     &CSTMView::OnFilterHorizontalMirror, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_VERTICAL_MIRROR, "&Process/&Filter/&Vertical Mirror",
                     &CSTMView::OnFilterVerticalMirror, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_REVERSE, "&Process/&Filter/&Reverse", &CSTMView::OnFilterReverse, nullptr,
                     nullptr},
    STMViewCommand_t{ID_FILTER_ROTATE90, "&Process/&Filter/Rotate&90", &CSTMView::OnFilterRotate90, nullptr,
                     nullptr},
    STMViewCommand_t{ID_FILTER_ROTATE180, "&Process/&Filter/Rotate&180", &CSTMView::OnFilterRotate180,
                     nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_ROTATE_NEGATIVE_90, "&Process/&Filter/Rotate&-90",
                     &CSTMView::OnFilterRotateMinus90, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_FIT2ND_GLOBAL, "&Process/&Filter/Fit 2nd (&global)",
                     &CSTMView::OnFilterFit2ndGlobal, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_FIT2ND, "&Process/&Filter/F&it 2nd", &CSTMView::OnFilterFit2nd, nullptr,
                     nullptr},
    STMViewCommand_t{ID_FILTER_ROTATEANGLE, "&Process/&Filter/Rotate An&gle...",
                     &CSTMView::OnFilterRotateAngle, nullptr, IsRotateAngleToolRunning},
    STMViewCommand_t{ID_PROCESS_AUTO_MESH_AVG, "&Process/&Auto Mesh Average...",
                     &CSTMView::OnProcessAutoMeshAverage, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_Y_AVERAGE, "&Process/&Filter/&Y Average", &CSTMView::OnFilterYAverage, nullptr,
                     nullptr},
    STMViewCommand_t{ID_PROCESS_FILTER_REDIMENSION, "&Process/&Filter/Redime&nsion",
                     &CSTMView::OnProcessFilterRedimension, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_DUPLICATE, "&Process/&Filter/D&uplicate", &CSTMView::OnFilterDuplicate,
                     nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_FILTER_EQUALIZE, "&Process/&Filter/Equali&ze...",
                     &CSTMView::OnProcessFilterEqualize, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_FILTER_MATRIX, "&Process/&Filter/M&atrix convolution...",
                     &CSTMView::OnProcessFilterMatrix, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_FILTER_GAUSSIAN_SMOOTH, "&Process/&Filter/&Gaussian smooth...",
                     &CSTMView::OnProcessFilterGaussianSmooth, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_MULTIPLE_GAUSSIAN_SMOOTH, "&Process/&Filter/Multiple Gaussian &smooth...",
                     &CSTMView::OnFilterMultipleGaussianSmooth, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_POPCORN, "&Process/&Filter/&Popcorn...", &CSTMView::OnFilterPopcorn, nullptr,
                     nullptr},
    STMViewCommand_t{ID_FILTER_SPOT_CLEANER, "&Process/&Filter/Spot C&leaner", &CSTMView::OnFilterSpotCleaner,
                     nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_DILATION, "&Process/&Filter/&Tip-surface  dilation",
                     &CSTMView::OnFilterDilation, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_FLATTEN, "&Process/&Filter/&Flatten...", &CSTMView::OnFilterFlatten, nullptr,
                     nullptr},
    STMViewCommand_t{ID_FILTER_MULTIPLE_FLATTEN, "&Process/&Filter/Multiple Flatt&en...",
                     &CSTMView::OnFilterMultipleFlatten, nullptr, nullptr},
    STMViewCommand_t{ID_STM_PROCESS_REMOVE_LINES, "&Process/&Filter/Rem&ove Lines...",
                     &CSTMView::OnStmProcessRemoveLines, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_MULTIPLE_REMOVE_LINES, "&Process/&Filter/Multiple Rem&ove Lines...",
                     &CSTMView::OnProcessMultipleRemoveLines, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_MERGE, "&Process/&Filter/M&erge...", &CSTMView::OnFilterMerge, nullptr,
                     nullptr},
    STMViewCommand_t{ID_FILTER_MERGE_XYZ, "&Process/&Filter/Merge &XYZ...", &CSTMView::OnFilterMergeXYZ,
                     nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_DYNAMIC_XY_MERGE, "&Process/Dynamic XY Merge...",
                     &CSTMView::OnProcessDynamicXYMerge, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_RECALIBRATE_IMAGE, "&Process/&Filter/Recal&ibrate...",
                     &CSTMView::OnFilterRecalibrateImage, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_RECALIBRATEMULTIPLE_IMAGES, "&Process/&Filter/Recali&brate Multiple ...",
                     &CSTMView::OnFilterRecalibrateMultipleImages, nullptr, nullptr},
    STMViewCommand_t{ID_FILTER_2DFFT, "&Process/&Filter/&2D-FFT", &CSTMView::OnFilter2dFFT, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_FFT_REVERSE, "&Process/R&everse FFT...", &CSTMView::OnProcessFFTReverse,
                     nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_FFT_MEASUREMENT, "&Process/Measure &FFT", &CSTMView::OnProcessFFTMeasurement,
                     CanMeasureFFTOf, nullptr},
    STMViewCommand_t{ID_PROCESS_STM_WAVELET, "&Process/&Filter/&Wavelet analysis",
                     &CSTMView::OnProcessStmWavelet, HasWaveletAnalysis, nullptr},
    STMViewCommand_t{ID_FILTER_RADIAL_AVERAGE, "&Process/&Filter/Radial average",
                     &CSTMView::OnFilterRadialAverage, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_IMAGE_TO_CURVE, "&Process/Image to Curve", &CSTMView::OnProcessImageToCurve,
                     nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_LATTICE, "&Process/&Lattice...", &CSTMView::OnProcessLattice, nullptr,
                     nullptr},
    STMViewCommand_t{ID_PROCESS_MESH_AVG, "&Process/&Mesh Average...", &CSTMView::OnProcessMeshAverage,
                     nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_MULTIPLE_LATTICE, "&Process/Multi&ple Lattice...",
                     &CSTMView::OnProcessMultipleLattice, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_MULTIPLE_MESH_AVG, "&Process/Multiple Mesh Avera&ge...",
                     &CSTMView::OnProcessMultipleMeshAverage, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_LINEARIZE_PARABOLIC, "&Process/&Scan linearization...",
                     &CSTMView::OnProcessLinearizeParabolic, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_LINEARIZE_EXPONENTIAL, "&Process/Non linear &calibration...",
                     &CSTMView::OnProcessLinearizeExponential, CanLinearizeExponentialOf, nullptr},
    STMViewCommand_t{ID_PROCESS_MULTIPLE_DYNAMIC_ZOOM, "&Process/M&ultiple dynamic zoom...",
                     &CSTMView::OnProcessMultipleDynamicZoom, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_ROUGHNESS, "&Process/Roug&hness Analysis...", &CSTMView::OnProcessRoughness,
                     nullptr, nullptr},
    STMViewCommand_t{ID_STM_PROCESS_BEARING_PLOT, "&Process/&Bearing Plot...",
                     &CSTMView::OnStmProcessBearingPlot, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_FLOODING, "&Process/Fl&ooding...", &CSTMView::OnProcessFlooding, nullptr,
                     nullptr},
    STMViewCommand_t{ID_PROCESS_FIND_MIN_MAX, "&Process/Find minima and maxima",
                     &CSTMView::OnProcessFindMinMax, nullptr, nullptr},
    STMViewCommand_t{ID_STM_PROCESS_CLSCAN_CALIBRATION, "&Process/Closed Loop Scan Cal&ibration...",
                     &CSTMView::OnStmProcessClScanCalibration, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_THERMAL_NOISE, "&Process/Thermal Noise...", &CSTMView::OnProcessThermalNoise,
                     nullptr, nullptr},
    STMViewCommand_t{ID_FM_AFM_INVERSION_PROCEDURE, "&Process/&Filter/FM-AFM &Inversion Procedure...",
                     &CSTMView::OnFMAFMInversion, CanInvertFMAFMOf, nullptr},
    STMViewCommand_t{ID_IMAGE_FILTER_ADVANCED_DRIFT_CORRECTION, "&Process/&Filter/A&lign Images...",
                     &CSTMView::OnImageAlignImages, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESS_MOVIE_FROM_IMAGES, "&Process/Mo&vie", &CSTMView::OnProcessMovieFromImages,
                     nullptr, nullptr},
    STMViewCommand_t{ID_POLYNOMIAL, "&File/Function &Generator...", &CSTMView::OnFunctionGenerator, nullptr,
                     nullptr},
    STMViewCommand_t{ID_PROCESS_IMAGE_TO_LITHOCURVE, "&Process/Attach Curves to Image",
                     &CSTMView::OnProcessImageToLithoCurve, nullptr, nullptr},
    // Saving, printing and the clipboard.
    STMViewCommand_t{ID_FILE_SAVE_AS, "&File/Save &As...", &CSTMView::OnFileSaveAs, nullptr, nullptr},
    STMViewCommand_t{ID_FILE_PRINT, "&File/&Print...", &CSTMView::OnFilePrintCommand, nullptr, nullptr},
    STMViewCommand_t{ID_FILE_PRINT_PREVIEW, "&File/Print Pre&view...", &CSTMView::OnFilePrintPreviewCommand,
                     nullptr, nullptr},
    STMViewCommand_t{ID_FILE_PAGE_SETUP, "&File/Page S&etup...", &CSTMView::OnFilePageSetup, nullptr,
                     nullptr},
    STMViewCommand_t{ID_EDIT_COPYTOCLIPBOARD, "&Edit/&Copy \tCtrl+C", &CSTMView::OnEditCopy, nullptr,
                     nullptr},
    STMViewCommand_t{ID_EDIT_COPYENHANCEMETAFILE, "&Edit/Copy &Enhanced Metafile",
                     &CSTMView::OnEditCopyEnhancedMetafile, nullptr, nullptr},
    STMViewCommand_t{ID_EDIT_COPYWITHSCALE, "&Edit/Copy With &Scale", &CSTMView::OnEditCopyWithScale, nullptr,
                     nullptr},
    STMViewCommand_t{ID_EDIT_COPY_IMAGE_MATRIX, "&Edit/Copy Data &Matrix", &CSTMView::OnEditCopyDataMatrix,
                     nullptr, nullptr},
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_PASTEPROFILE, "&Edit/Paste Pro&file \tCtrl+Shift+V",
                     &CSTMView::OnProfilePaste, CanPasteProfileHere, nullptr},
};

bool CanAddProfilePoint(const CSTMView& view)
{
    const CGraphicLayerProfiles* pLayer = view.GetCurrentProfile();
    if (!pLayer || pLayer->GetKind() != CGraphicLayerProfiles::KIND_LINE)
        return false;
    return CSTMView::CanAddPointAt(*pLayer, view.GetContextPoint());
}

bool CanRemoveProfilePoint(const CSTMView& view)
{
    const CGraphicLayerProfiles* pLayer = view.GetCurrentProfile();
    return pLayer && view.GetHitIndex() >= 0 && pLayer->GetPoints().GetSize() > 2;
}

bool IsLineProfile(const CSTMView& view)
{
    const CGraphicLayerProfiles* pLayer = view.GetCurrentProfile();
    return pLayer && pLayer->GetKind() == CGraphicLayerProfiles::KIND_LINE;
}

bool CanEnableInfluenceRadius(const CSTMView& view)
{
    const CGraphicLayerProfiles* pLayer = view.GetCurrentProfile();
    return pLayer && pLayer->GetKind() == CGraphicLayerProfiles::KIND_LINE;
}

bool HasProfileWindow(const CSTMView& view)
{
    const CGraphicLayerProfiles* pLayer = view.GetCurrentProfile();
    return pLayer && pLayer->GetProfileWindow();
}

// The mean keeps no significant points to show or copy.
bool HasSignificantPoints(const CSTMView& view)
{
    const CGraphicLayerProfiles* pLayer = view.GetCurrentProfile();
    return pLayer && pLayer->GetInfluenceRadiusLookFor() != CGraphicLayerProfiles::LOOK_FOR_MEAN;
}

bool ShowsSignificantPoints(const CSTMView& view)
{
    const CGraphicLayerProfiles* pLayer = view.GetCurrentProfile();
    return pLayer && pLayer->IsShowingSignificantPoints();
}

bool CanCopyProfileXYZ(const CSTMView& view)
{
    return HasSignificantPoints(view) && HasProfileWindow(view);
}

bool LooksForMaximum(const CSTMView& view)
{
    const CGraphicLayerProfiles* pLayer = view.GetCurrentProfile();
    return pLayer && pLayer->GetInfluenceRadiusLookFor() == CGraphicLayerProfiles::LOOK_FOR_MAXIMUM;
}

bool LooksForMinimum(const CSTMView& view)
{
    const CGraphicLayerProfiles* pLayer = view.GetCurrentProfile();
    return pLayer && pLayer->GetInfluenceRadiusLookFor() == CGraphicLayerProfiles::LOOK_FOR_MINIMUM;
}

bool LooksForAverage(const CSTMView& view)
{
    const CGraphicLayerProfiles* pLayer = view.GetCurrentProfile();
    return pLayer && pLayer->GetInfluenceRadiusLookFor() == CGraphicLayerProfiles::LOOK_FOR_MEAN;
}

// The rows of a right click on a selected profile, in both menus.
// clang-format off
#define PROFILE_COMMON_ROWS                                                                                  \
    STMViewCommand_t{ID_PROFILE_PROCESS_ADDPOINT, "Processes On The Profile/Add point",                     \
                     &CSTMView::OnProfileAddPoint, CanAddProfilePoint, nullptr},                             \
    STMViewCommand_t{ID_PROFILE_PROCESS_REMOVEPOINT, "Processes On The Profile/Remove point",               \
                     &CSTMView::OnProfileRemovePoint, CanRemoveProfilePoint, nullptr},                       \
    STMViewCommand_t{ID_PROFILE_PROCESS_REMOVEPROFILE, "Processes On The Profile/Remove profile",           \
                     &CSTMView::OnProfileRemove, nullptr, nullptr},                                          \
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_COPYPROFILE, "Processes On The Profile/Copy profile",         \
                     &CSTMView::OnProfileCopy, nullptr, nullptr},                                            \
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_PASTEPROFILE,                                                  \
                     "Processes On The Profile/Paste profile\tCtrl+Shift+V", &CSTMView::OnProfilePaste,      \
                     CanPasteProfileHere, nullptr},                                                          \
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_FLIP_H, "Processes On The Profile/Flip horizontally",         \
                     &CSTMView::OnProfileFlipHorizontally, nullptr, nullptr},                                \
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_FLIP_V, "Processes On The Profile/Flip vertically",           \
                     &CSTMView::OnProfileFlipVertically, nullptr, nullptr},                                  \
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_ROTATEPROFILE, "Processes On The Profile/Rotate profile",     \
                     &CSTMView::OnProfileRotate, IsLineProfile, nullptr},                                    \
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_MEASURELINE, "Processes On The Profile/Measure distance",     \
                     &CSTMView::OnProfileMeasureDistance, HasProfileWindow, nullptr},                        \
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_CHANGE_ACTIVE_COLOR,                                           \
                     "Processes On The Profile/Change active profile color",                                 \
                     &CSTMView::OnProfileChangeActiveColor, nullptr, nullptr},                               \
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_CHANGE_DEFAULT_COLOR,                                          \
                     "Processes On The Profile/Change default profile color",                                \
                     &CSTMView::OnProfileChangeDefaultColor, nullptr, nullptr}
// clang-format on

// The menu while the profile's influence radius is off (or it is an average profile).
const std::array PROFILE_COMMANDS = {
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_ENABLEINFLUENCERADIUS,
                     "Processes On The Profile/Enable influence radius",
                     &CSTMView::OnProfileEnableInfluenceRadius, CanEnableInfluenceRadius, nullptr},
    PROFILE_COMMON_ROWS,
};

// The menu while it is on.
const std::array PROFILE_RADIUS_COMMANDS = {
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_DISABLEINFLUENCERADIUS,
                     "Processes On The Profile/Disable influence radius",
                     &CSTMView::OnProfileDisableInfluenceRadius, nullptr, nullptr},
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_LOOKINFLUENCERADIUSFOR_MAXIMUM,
                     "Processes On The Profile/Look influence radius for/Maximum",
                     &CSTMView::OnProfileLookForMaximum, nullptr, LooksForMaximum},
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_LOOKINFLUENCERADIUSFOR_MINIMUM,
                     "Processes On The Profile/Look influence radius for/Minimum",
                     &CSTMView::OnProfileLookForMinimum, nullptr, LooksForMinimum},
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_LOOKINFLUENCERADIUSFOR_AVERAGE,
                     "Processes On The Profile/Look influence radius for/Average",
                     &CSTMView::OnProfileLookForAverage, nullptr, LooksForAverage},
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_SHOW_SIGNIFICANT_POINTS,
                     "Processes On The Profile/Show selected points",
                     &CSTMView::OnProfileShowSignificantPoints, HasSignificantPoints, ShowsSignificantPoints},
    STMViewCommand_t{ID_PROCESSESONTHEPROFILE_COPY_TO_CLIPBOARD,
                     "Processes On The Profile/Copy XYZ to clipboard", &CSTMView::OnProfileCopyXYZ,
                     CanCopyProfileXYZ, nullptr},
    PROFILE_COMMON_ROWS,
};
#undef PROFILE_COMMON_ROWS
} // namespace

std::span<const STMViewCommand_t> CSTMView::GetCommands()
{
    return COMMANDS;
}

const STMViewCommand_t* CSTMView::FindCommand(UINT nID)
{
    const auto matches = [nID](const STMViewCommand_t& row) { return row.nID == nID; };
    if (const auto* pFound = std::find_if(COMMANDS.begin(), COMMANDS.end(), matches);
        pFound != COMMANDS.end())
        return pFound;
    if (const auto* pFound = std::find_if(PROFILE_COMMANDS.begin(), PROFILE_COMMANDS.end(), matches);
        pFound != PROFILE_COMMANDS.end())
        return pFound;
    const auto* pFound =
        std::find_if(PROFILE_RADIUS_COMMANDS.begin(), PROFILE_RADIUS_COMMANDS.end(), matches);
    return pFound == PROFILE_RADIUS_COMMANDS.end() ? nullptr : pFound;
}

std::vector<MenuItemTemplate_t> CSTMView::BuildProfileMenu(bool bInfluenceRadiusOn)
{
    std::vector<MenuItemTemplate_t> menu;
    if (bInfluenceRadiusOn)
        AddCommandRowsToMenu(std::span<const STMViewCommand_t>(PROFILE_RADIUS_COMMANDS), menu);
    else
        AddCommandRowsToMenu(std::span<const STMViewCommand_t>(PROFILE_COMMANDS), menu);
    return menu;
}

void CSTMView::AddCommandsToMenu(std::vector<MenuItemTemplate_t>& menu)
{
    AddCommandRowsToMenu(std::span<const STMViewCommand_t>(COMMANDS), menu);
}

BOOL CSTMView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const STMViewCommand_t* pCommand = FindCommand(nID);
    if (!pCommand || (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI))
        return CImageView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (pHandlerInfo)
    {
        // A row without a handler is no handler: the command is not part of the program yet.
        if (!pCommand->pHandler)
            return FALSE;
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    if (nCode == CN_UPDATE_COMMAND_UI)
        UpdateCommand(*pCommand, static_cast<CCmdUI*>(pExtra));
    else if (pCommand->pHandler && (!pCommand->pEnabled || pCommand->pEnabled(*this)))
        (this->*pCommand->pHandler)();
    return TRUE;
}

void CSTMView::UpdateCommand(const STMViewCommand_t& command, CCmdUI* pCmdUI) const
{
    if (!pCmdUI)
        return;
    pCmdUI->Enable(command.pHandler && (!command.pEnabled || command.pEnabled(*this)));
    if (command.pChecked)
        pCmdUI->SetCheck(command.pChecked(*this) ? 1 : 0);
}

bool CSTMView::CanMeasureFFT(const CImageSTM* pImage)
{
    if (!pImage || !pImage->IsFFTImage())
        return false;
    const int columns = pImage->GetColumns();
    return columns > 0 && columns == pImage->GetRows() && (columns & (columns - 1)) == 0;
}

bool CSTMView::CanLinearizeExponential(CImageSTM* pImage)
{
    if (!pImage)
        return false;
    const CString unit = pImage->GetZAmplitude().GetUnit();
    return pImage->IsCenterMap() || Converts(unit, "V") || Converts(unit, "\xC5");
}

bool CSTMView::CanInvertFMAFM(const CGraph* pGraph)
{
    const auto* pImage = dynamic_cast<const CZoltImage*>(pGraph);
    if (!pImage)
        return false;
    const CString yUnit = pImage->GetYAmplitude().GetUnit();
    const CString zUnit = pImage->GetZAmplitude().GetUnit();
    return (Converts(yUnit, "V") || Converts(yUnit, "nm")) && (Converts(zUnit, "V") || Converts(zUnit, "Hz"));
}

CSTMView* CSTMView::RunImageProcess(CGraphProcess* pProcess, bool bSourceViewType, const CString& processName)
{
    CImageSTM* pImage = GetImage();
    if (!pProcess || !pImage)
        return nullptr;
    CGraph* pOutput = nullptr;
    const int result = pProcess->Run(pImage, &pOutput, true);
    if (result != 0 || !pOutput)
    {
        delete pOutput;
        if (result != GRAPH_PROCESS_RESULT_NOT_FINISHED)
        {
            LogMessage("[CSTMView::RunImageProcess] The process \"%s\" failed with code %d",
                       pProcess->GetName().GetString(), result);
            ShowMessageBox("Cannot process the image. ", MB_OK | MB_ICONEXCLAMATION);
        }
        return nullptr;
    }
    CSTMView* pView = OpenImageInNewWindow(pOutput, processName);
    if (pView && bSourceViewType)
        pView->SetViewType(GetViewType(), false);
    return pView;
}

void CSTMView::OnDisplay3D()
{
    if (GetViewType() == 0)
    {
        SetViewType(1, false);
        if (CImageSTM* pImage = GetImage())
            pImage->SetRedraw(TRUE);
    }
    Repaint();
}

void CSTMView::OnDisplay3DSettings()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialog3DSettings dialog(false, this, nullptr);
    dialog.SetImage(pImage);
    if (dialog.DoModal() != IDOK)
        return;
    C3DParam parameters;
    dialog.Get3DParam(&parameters);
    pImage->Set3DParam(parameters);
    SetViewType(1, false);
    pImage->SetRedraw(TRUE);
    Repaint();
}

void CSTMView::OnDisplayTopView()
{
    if (GetViewType() != 0)
    {
        SetViewType(0, false);
        if (CImageSTM* pImage = GetImage())
            pImage->SetRedraw(TRUE);
    }
    Repaint();
}

void CSTMView::OnScreenLutSetting()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialogLut dialog(this, pImage, CDialogLut::KIND_IMAGE_VIEW, GetViewType() == 1);
    if (dialog.DoModal() == IDOK)
        SetImagePalette(dialog.GetPalette());
    pImage->SetRedraw(TRUE);
    Repaint();
}

void CSTMView::OnScreenZScaleControl()
{
    if (CImageSTM* pImage = GetImage())
    {
        CDialogZScaleControl dialog(this, pImage, pImage->GetMinimum());
        dialog.DoModal();
    }
}

void CSTMView::OnScreenAutoZScaleControl()
{
    AutoZScaleFitting(this);
    Repaint();
}

void CSTMView::OnDisplayScaleBar()
{
    if (CGraphicLayer* pLayer = GetLayer(1))
        pLayer->SetActive(!pLayer->IsActive());
    RedrawNow();
}

void CSTMView::OnDisplayContourPlot()
{
    if (CGraphicLayer* pLayer = FindLayer(LAYER_NAME_CONTOURS))
        pLayer->SetActive(!pLayer->IsActive());
    if (CImageSTM* pImage = GetImage())
        pImage->SetRedraw(TRUE);
    Repaint();
}

void CSTMView::OnWindowRealSize()
{
    CFrameWnd* pFrame = GetParentFrame();
    CImageSTM* pImage = GetImage();
    if (!pFrame || !pImage)
        return;
    WINDOWPLACEMENT view{};
    WINDOWPLACEMENT frame{};
    view.length = frame.length = sizeof(WINDOWPLACEMENT);
    if (!GetWindowPlacement(&view) || !pFrame->GetWindowPlacement(&frame))
        return;
    if (frame.showCmd == SW_SHOWMAXIMIZED)
    {
        pFrame->ShowWindow(SW_SHOWNORMAL);
        if (!GetWindowPlacement(&view) || !pFrame->GetWindowPlacement(&frame))
            return;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    const int d = std::max(pImage->GetRows() - rcClient.Height(), pImage->GetColumns() - rcClient.Width());
    for (WINDOWPLACEMENT* pPlacement : {&view, &frame})
    {
        pPlacement->rcNormalPosition.right += d;
        pPlacement->rcNormalPosition.bottom += d;
    }
    SetWindowPlacement(&view);
    pFrame->SetWindowPlacement(&frame);
}

void CSTMView::OnWindowCascade()
{
    if (auto* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()); pMain && pMain->m_hWndMDIClient)
        ::SendMessage(pMain->m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}

void CSTMView::OnFilterDuplicate()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    auto* pCopy = new (std::nothrow) CImageSTM(*pImage);
    if (!pCopy)
    {
        LogMessage("[CSTMView::OnFilterDuplicate] Out of memory for the copy");
        ShowMessageBox("Cannot process the image. ", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    pCopy->AddProcess("duplicate");
    OpenImageInNewWindow(pCopy, "");
}
