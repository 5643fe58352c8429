#pragma once

#include <span>

#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/StandardCommands.h"
#include "resources/Resource.h"

// The buttons of the program's toolbars, in place of toolbar resources: per toolbar its command ids
// in order, BUTTON_SEPARATOR for a separator. The n-th button that is not a separator shows the
// n-th picture of the toolbar's bitmap, the bitmap of the same id. scripts/make-pictures.py draws
// those bitmaps from this file: each toolbar an array of this namespace named in the table.
inline constexpr unsigned BUTTON_SEPARATOR = 0;

struct ToolBarButtons_t
{
    unsigned nIDResource;
    std::span<const unsigned> arrButtons;
};

namespace toolbar_buttons
{
constexpr unsigned SEP = BUTTON_SEPARATOR;

// The channels viewers' own bar: the number of views, then the orientation.
constexpr unsigned CHANNELS[] = {
    ID_CHANNELS_NUMBER_OF_CHANNELS_1,  ID_CHANNELS_NUMBER_OF_CHANNELS_2,  ID_CHANNELS_NUMBER_OF_CHANNELS_3,
    ID_CHANNELS_NUMBER_OF_CHANNELS_4,  ID_CHANNELS_NUMBER_OF_CHANNELS_6,  ID_CHANNELS_NUMBER_OF_CHANNELS_8,
    ID_CHANNELS_NUMBER_OF_CHANNELS_9,  ID_CHANNELS_NUMBER_OF_CHANNELS_12, ID_CHANNELS_NUMBER_OF_CHANNELS_15,
    ID_CHANNELS_NUMBER_OF_CHANNELS_16, ID_CHANNELS_LAYOUT_HORIZONTAL,     ID_CHANNELS_LAYOUT_VERTICAL};
// The general screen's bar: the picture's tools, the scan line, the viewers, stop and go, the 3D
// picture, the acquisition points and the images; the wizard's range controls take the last
// separator.
constexpr unsigned MAIN_CHANNEL[] = {ID_CHANNEL_ZOOM,
                                     ID_CHANNEL_MEASURE,
                                     ID_CHANNEL_CENTER,
                                     SEP,
                                     ID_CHANNELS_SCAN_LINE,
                                     ID_CHANNELS_SCAN_LINE_DIRECTION,
                                     ID_CHANNELS_SHOW_CHN_VIEWER1,
                                     ID_CHANNELS_SHOW_CHN_VIEWER2,
                                     ID_CHANNELS_REPAINT_VIEW,
                                     ID_CHANNEL_STOP_GO,
                                     SEP,
                                     ID_BUTTON_GSV_3D,
                                     ID_BUTTON_GSV_3D_SETTINGS,
                                     SEP,
                                     ID_POINTS_LAYER_SHOW,
                                     ID_POINTS_LAYER_SHOW_ORDER,
                                     ID_POINTS_LAYER_ADD_POINT,
                                     ID_POINTS_LAYER_ADD_LINE,
                                     ID_POINTS_LAYER_ADD_GRID,
                                     ID_POINTS_LAYER_REMOVE_POINTS,
                                     ID_POINTS_LAYER_LOAD,
                                     ID_POINTS_LAYER_SAVE,
                                     ID_CHANNELS_RESET_IMAGES,
                                     SEP};
constexpr unsigned MAINFRAME_DEFAULT[] = {ID_FILE_OPEN,
                                          SEP,
                                          ID_ACQUISITION_GOBACK,
                                          ID_DATA_ADQUISITION,
                                          ID_LITHOGRAPHY,
                                          SEP,
                                          ID_TOOLBAR_LIST,
                                          ID_VIEW_EDIT_TOOLBAR,
                                          SEP,
                                          ID_HELP_FINDER};
constexpr unsigned STM_DIMENSION[] = {ID_DISPLAY_TOPVIEW,      ID_DISPLAY_3D,    ID_DISPLAY_3DSETTINGS, SEP,
                                      ID_STM_WINDOW_REAL_SIZE, ID_WINDOW_CASCADE};
constexpr unsigned STM_INFORMATION[] = {ID_DISPLAY_INFO,
                                        ID_DISPLAY_SCALEBAR,
                                        ID_DISPLAY_CONTOUR_PLOT,
                                        ID_DISPLAY_LAYERS,
                                        ID_ADD_PARAM_LAYER,
                                        SEP,
                                        ID_SCREEN_LUT_SETTING,
                                        ID_SCREEN_Z_SCALE_CONTROL,
                                        SEP,
                                        ID_FILE_SAVE_AS,
                                        ID_FILE_PRINT,
                                        ID_EDIT_COPYTOCLIPBOARD};
constexpr unsigned STM_PROCESSES[] = {ID_PROCESS_PROFILE,
                                      ID_PROCESS_ZOOM,
                                      ID_FILTER_ROTATEANGLE,
                                      SEP,
                                      ID_PROCESS_IMAGE_TO_CURVE,
                                      ID_FILTER_2DFFT,
                                      ID_FILTER_SELFCORR2D,
                                      ID_FILTER_RADIAL_AVERAGE,
                                      SEP,
                                      ID_PROCESS_ROUGHNESS,
                                      ID_STM_PROCESS_BEARING_PLOT,
                                      ID_PROCESS_FLOODING,
                                      ID_PROCESS_LATTICE};
constexpr unsigned STM_FILTERS[] = {ID_FILTER_PLANE,
                                    ID_FILTER_FIT2ND_GLOBAL,
                                    ID_FILTER_FIT2ND,
                                    ID_FILTER_FLATTEN,
                                    ID_STM_PROCESS_REMOVE_LINES,
                                    SEP,
                                    ID_FILTER_SMOOTH,
                                    ID_FILTER_DERIVATIVE,
                                    ID_FILTER_COSIN,
                                    SEP,
                                    ID_FILTER_HORIZONTAL_MIRROR,
                                    ID_FILTER_VERTICAL_MIRROR,
                                    ID_FILTER_ROTATE90,
                                    ID_FILTER_ROTATE_NEGATIVE_90,
                                    ID_FILTER_REVERSE,
                                    SEP,
                                    ID_FILTER_DUPLICATE,
                                    ID_PROCESS_FILTER_REDIMENSION,
                                    ID_FILTER_RECALIBRATE_IMAGE};
constexpr unsigned CURVE_DISPLAY[] = {ID_CURVE_SHOW_NORMAL,
                                      ID_CURVE_SHOW_DERIVATE,
                                      ID_CURVE_SHOW_DERIVATE_NORMALIZE,
                                      ID_CURVE_SHOW_LOGARITHM,
                                      SEP,
                                      ID_CURVE_RESET,
                                      ID_CURVE_DRAWINGSETTINGS,
                                      ID_CURVE_DISPLAY_INFO};
constexpr unsigned CURVE_PROCESSES[] = {ID_CURVE_ZOOM,    ID_CURVE_MEASUREPOINT, ID_CURVE_MEASURELINE,   SEP,
                                        ID_CURVE_SAVE_AS, ID_FILE_PRINT,         ID_EDIT_COPYTOCLIPBOARD};
constexpr unsigned NEWMOVIE_MAINFRAME[] = {ID_FILE_OPEN,          ID_FILE_SAVEMOVIEAS, SEP,
                                           ID_ACQUISITION_GOBACK, ID_DATA_ADQUISITION, ID_LITHOGRAPHY};
constexpr unsigned NEWMOVIE_INFORMATION[] = {ID_DISPLAY_FIRSTFRAME,
                                             ID_DISPLAY_FRAMEDOWN,
                                             ID_DISPLAY_FRAMEBYFRAME,
                                             ID_DISPLAY_CONTINUOUS,
                                             ID_DISPLAY_FRAMEUP,
                                             ID_DISPLAY_LOOP,
                                             SEP,
                                             SEP,
                                             SEP,
                                             ID_DISPLAY_TOPVIEW,
                                             ID_DISPLAY_3D,
                                             ID_DISPLAY_3DSETTINGS,
                                             SEP,
                                             ID_DISPLAY_INFO,
                                             SEP,
                                             ID_SCREEN_LUT_SETTING,
                                             ID_SCREEN_Z_SCALE_CONTROL,
                                             ID_SCREEN_AUTO_Z_SCALE_CONTROL,
                                             ID_MOVIE_PARAM_LAYER};
constexpr unsigned NEWMOVIE_PROCESSES[] = {ID_PROCESS_CONVERTFRAMETOSPMIMAGE,
                                           ID_PROCESS_CONVERTALLFRAMESTOSPMIMAGES,
                                           SEP,
                                           ID_MOVIE_PROCESS_ZOOM,
                                           ID_MOVIE_PROCESS_PROFILE,
                                           ID_MOVIE_PROCESS_AVERAGE_FRAME,
                                           ID_MOVIE_PROCESS_FFT};
constexpr unsigned NEWMOVIE_FILTERS[] = {
    ID_PROCESS_FITPLANE, ID_PROCESS_FITPLANE_GLOBAL, ID_PROCESS_FITOFFSET, SEP,
    ID_FILTER_SMOOTH,    ID_FILTER_DERIVATIVE,       ID_FILTER_REVERSE,    ID_FILTER_REDIMENSION};
constexpr unsigned SPECTROSCOPY_IMAGING_DISPLAY[] = {
    ID_DISPLAY_INFO, ID_SCREEN_LUT_SETTING, SEP, ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_EDIT_COPYTOCLIPBOARD};
constexpr unsigned SPECTROSCOPY_IMAGING_PROCESSES[] = {ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT,
                                                       ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_AREA,
                                                       ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_MULTIPLE_AREA,
                                                       SEP,
                                                       ID_PROCESS_PROFILE,
                                                       ID_PROCESS_SPECTROSCOPY_ZOOM,
                                                       SEP,
                                                       ID_BUTTON_MOVIE_FROM_SPECTROSCOPY};
constexpr unsigned SPECTROSCOPY_IMAGING_FILTERS[] = {ID_SPECTROSCOPY_IMAGING_EXTRACT_IMAGE,
                                                     ID_SPECTROSCOPY_IMAGING_REPLACE_TOPO_IMAGE,
                                                     ID_PROCESS_SPECTROSCOPY_RESET_TOPO_IMAGE};
constexpr unsigned CITS_DISPLAY[] = {ID_CITS_DISPLAY_CURRENT,
                                     ID_CITS_DISPLAY_DIDV,
                                     ID_CITS_DISPLAY_DIDVIV,
                                     SEP,
                                     ID_CITS_DISPLAY_MAXMINSCALE,
                                     ID_CITS_DISPLAY_GAUSSIANSCALE,
                                     ID_CITS_DISPLAY_EXPANDED,
                                     SEP,
                                     ID_DISPLAY_INFO,
                                     ID_SCREEN_LUT_SETTING};
constexpr unsigned CITS_FILTERS[] = {ID_CITS_FILTER_SMOOTH_CURRENT, ID_CITS_FILTER_SUBTRACT_IV_OFFSET,
                                     ID_CITS_FILTER_REVERSE_IV_CURVES};
constexpr unsigned DAFRAME_GENERAL[] = {ID_ACQUISITION_START,
                                        ID_ACQUISITION_FINISH,
                                        ID_SELECTFILE,
                                        SEP,
                                        ID_APPROACH,
                                        ID_XY_COARSE_MOTION,
                                        ID_SCANNING_GENERAL_SETTINGS,
                                        SEP,
                                        ID_ACQUISITION_GOBACK,
                                        ID_DATA_ADQUISITION,
                                        ID_LITHOGRAPHY,
                                        SEP,
                                        ID_CONTROL,
                                        ID_CONTROLLER,
                                        ID_2nd_CONTROLLER,
                                        ID_DIALOG_FEEDBACK_XY,
                                        ID_DIALOG_FEEDBACK_Z_SCANNER,
                                        ID_VIEWER_SETTINGS,
                                        ID_VALUES,
                                        ID_TIP_SAFE_DLG,
                                        ID_FAN_CONTROL_DLG,
                                        ID_VIEW_TESSAREL_REAR_BNC,
                                        SEP,
                                        ID_CAL9500,
                                        ID_MINICHILLER,
                                        ID_ZOLT_SOLUTIONS_TM,
                                        ID_VIEW_THERMO_VOLTAGE,
                                        ID_ACQUISITION_SNOM_SETTINGS,
                                        ID_ACQUISITION_INTERFEROMETER_SETTINGS,
                                        ID_ADQUISITION_FORCE_CALI,
                                        ID_ACQUISITION_SELECTHEAD,
                                        ID_DIALOG_PIEZO_SETTINGS,
                                        ID_ACQUISITION_LEVER_SETTINGS,
                                        ID_BUTTON_SECOND_HEAD_SETTINGS,
                                        ID_ACQUISITION_INTERFEROMETER_CALIBRATION,
                                        ID_IV_VARIABLE_GAINS_DLG};
// The wizard mode's own bar: the whole wizard and its saving, then one step each.
constexpr unsigned DAFRAME_WIZARD[] = {
    ID_BUTTON_START_WIZARD,    ID_BUTTON_WIZARD_SAVE,  ID_BUTTON_WIZARD_SAVE_ALL,   SEP,
    ID_BUTTON_WIZARD_HEAD,     ID_BUTTON_WIZARD_LASER, ID_BUTTON_WIZARD_PHOTODIODE, ID_BUTTON_WIZARD_DYNAMIC,
    ID_BUTTON_WIZARD_APPROACH, ID_BUTTON_WIZARD_TOPO};
constexpr unsigned DAFRAME_WIZARD_STM[] = {ID_BUTTON_START_WIZARD,    ID_BUTTON_WIZARD_SAVE,
                                           ID_BUTTON_WIZARD_SAVE_ALL, SEP,
                                           ID_BUTTON_WIZARD_HEAD,     ID_BUTTON_WIZARD_STM_HEAD_SAMPLE,
                                           ID_BUTTON_WIZARD_APPROACH, ID_BUTTON_WIZARD_TOPO};
constexpr unsigned DAFRAME_PROCESSES[] = {ID_DIALOG_INPUT_CHANNELS,
                                          ID_DIALOG_INPUT_GAINS_AND_OFFSETS,
                                          ID_VIEW_DIGITAL_GAINS_AND_OFFSETS,
                                          SEP,
                                          ID_DYNAMIC_SETTINGS,
                                          ID_DYNAMIC_SETTINGS_2,
                                          ID_ENVIRONMENT,
                                          SEP,
                                          ID_VIEW_EFM,
                                          ID_ACQUISITION_COMMENTS,
                                          ID_PLANE_SCAN,
                                          ID_VIEW_FASTSTMSETTINGS,
                                          ID_EXTERNAL_SCAN_DLG,
                                          ID_PIEZORESPONSE,
                                          ID_FAST_ACQ_MODE_DLG,
                                          ID_REMOTE_CONTROL_DLG,
                                          ID_LITHO_DLG,
                                          ID_DIALOG_HIGH_VOLTAGE_FILTERS,
                                          ID_NANOMANIPULATOR,
                                          ID_BUTTON_MANIPULATION,
                                          ID_BUTTON_WEBCAM,
                                          ID_MOVIE_ACQUISITION,
                                          SEP,
                                          ID_DYNAMIC_SMALL,
                                          ID_DYNAMIC_SMALL_2,
                                          ID_DYNAMIC_SETTINGS_IM,
                                          ID_SCANNING_RETRACE,
                                          ID_SCANNING_JUMPING,
                                          ID_SCANNING_CITS_SETTINGS,
                                          ID_SCANNING_SPECTROSCOPY_IMAGING_SETTINGS,
                                          ID_NON_LINEAR_SETTINGS,
                                          ID_DIALOG_DRIFT_CORRECTION_SETTINGS,
                                          ID_DIALOG_SCANNING_GAINS,
                                          ID_ZOOM_PREVIEW,
                                          SEP,
                                          ID_VIEW_FZ,
                                          ID_VIEW_IZ,
                                          ID_VIEW_IV,
                                          ID_VIEW_ZV,
                                          ID_VIEW_GC,
                                          ID_VIEW_FORCE_CLAMP};
constexpr unsigned LITHO_FRAME[] = {ID_ACQUISITION_GOBACK,
                                    ID_DATA_ADQUISITION,
                                    ID_LITHOGRAPHY,
                                    SEP,
                                    ID_FILE_OPEN,
                                    ID_FILE_SAVE_AS,
                                    SEP,
                                    ID_VIEW_COLOR_SETTINGS,
                                    ID_SCREEN_LUT_SETTING,
                                    SEP,
                                    ID_START_DRAW_CONF,
                                    ID_FINISH_DRAW_CONF,
                                    SEP,
                                    ID_VIEW_SETTINGS,
                                    ID_VIEW_DESIGN_WINDOW,
                                    ID_VIEW_CODE_WINDOW,
                                    ID_VIEW_COMPILATION_RESULTS_WINDOW,
                                    SEP,
                                    ID_TOOLBAR_LIST,
                                    ID_VIEW_EDIT_TOOLBAR,
                                    SEP,
                                    ID_HELP_FINDER,
                                    ID_APP_ABOUT};
constexpr unsigned LITHO_RUN[] = {ID_RUN_GO, ID_RUN_STEP_OVER, ID_RUN_STEP_INTO, ID_RUN_PAUSE,
                                  SEP,       ID_RUN_RESTART};
constexpr unsigned LITHO_CODE[] = {ID_LITHO_FILE_NEW,
                                   ID_LITHO_FILE_LOAD,
                                   ID_LITHO_FILE_SAVE,
                                   ID_LITHO_FILE_SAVE_AS,
                                   ID_LITHO_CODE_APPLY,
                                   SEP,
                                   ID_VIEW_COMPILATION_RESULTS_WINDOW,
                                   SEP,
                                   ID_FONT,
                                   ID_LITHO_DEBUG};
constexpr unsigned LITHO_DRAW_CONFIG[] = {ID_LITHO_CONFIG_OPEN,
                                          ID_LITHO_CONFIG_SAVE,
                                          ID_LITHO_CONFIG_SAVE_AS,
                                          ID_LITHO_CONFIG_COMPILE,
                                          SEP,
                                          ID_VIEW_COMPILATION_RESULTS_WINDOW,
                                          SEP,
                                          ID_FONT};
// The design window's Plot bar: the figures the mouse draws.
constexpr unsigned LITHO_DRAW[] = {ID_PLOT_DOT,  ID_PLOT_LINE,    ID_PLOT_MULTILINE,
                                   ID_PLOT_TEXT, ID_PLOT_CIRCLES, ID_PLOT_STRIPE};
constexpr unsigned LITHO_DESIGN[] = {ID_LITHO_VIEW_GRID, SEP, ID_VIEW_LITHO_RESCALE,
                                     ID_LITHO_TRANSFORM_ROTATE, ID_LITHO_TRANSFORM_INVERT};
constexpr unsigned LITHO_DESIGN_VIEW[] = {
    ID_LITHO_VIEW_GRID,        SEP, ID_VIEW_LITHO_RESCALE, ID_LITHO_TRANSFORM_ROTATE,
    ID_LITHO_TRANSFORM_INVERT, SEP, ID_LITHO_FILE_NEW};
// The manipulation window; its last four separators hold its labels and combos.
constexpr unsigned MANIPULATION[] = {ID_MANIPULATION_ACTIVE,
                                     ID_MANIPULATION_APPLY,
                                     ID_MANIPULATION_MODIFY_ON_MOVE,
                                     ID_MANIPULATION_SAVE,
                                     ID_MANIPULATION_SETTINGS,
                                     SEP,
                                     SEP,
                                     SEP,
                                     SEP,
                                     SEP};
// The optical-microscope camera window.
constexpr unsigned WEBCAM[] = {ID_WEBCAM_RESET_SIZE,
                               ID_WEBCAM_KEEP_ASPECT_RATIO,
                               SEP,
                               ID_WEBCAM_START,
                               ID_WEBCAM_PAUSE,
                               ID_WEBCAM_STOP,
                               ID_WEBCAM_RECORD,
                               ID_BUTTON_WEBCAM_SAVE_PICTURE,
                               SEP,
                               ID_WEBCAM_VIDEO_SOURCE,
                               ID_WEBCAM_VIDEO_FORMAT,
                               ID_WEBCAM_VIDEO_DISPLAY,
                               ID_WEBCAM_DX_CONFIGURATION,
                               ID_WEBCAM_VIDEO_COMPRESSION,
                               ID_WEBCAM_VIDEO_ADVANCED_SETTINGS};
// The live view of a spectroscopy-imaging acquisition; its separator before the repaint button
// holds the channel combo.
constexpr unsigned SPECTROSCOPY_IMAGING_ACQUISITION[] = {
    ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_TOPO_PLANE,
    ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_INPUT_CHANNEL_OFFSET,
    SEP,
    ID_SPECTROSCOPY_IMAGING_ACQUISITION_EXPANDED,
    SEP,
    ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD,
    ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_BACKWARD,
    ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_FORWARD,
    ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_BACKWARD,
    SEP,
    ID_SPECTROSCOPY_REPAINT};
// The graph group window.
constexpr unsigned GRAPH_GROUP_PROCESSES_IMAGE[] = {ID_FILTER_PLANE,
                                                    ID_FILTER_SMOOTH,
                                                    ID_FILTER_REVERSE,
                                                    SEP,
                                                    ID_FILTER_HORIZONTAL_MIRROR,
                                                    ID_FILTER_VERTICAL_MIRROR,
                                                    ID_FILTER_ROTATE90,
                                                    ID_FILTER_ROTATE_NEGATIVE_90,
                                                    ID_FILTER_ROTATE180};
constexpr unsigned GRAPH_GROUP_DIMENSION_IMAGE[] = {
    ID_GROUP_DISPLAY_2D, ID_GROUP_DISPLAY_3D, ID_GROUP_DISPLAY_3DSETTINGS, ID_GROUP_DISPLAY_DEFAULT_2D_3D};
constexpr unsigned GRAPH_GROUP_GENERAL[] = {ID_GROUP_INFO, ID_GROUP_EXPORT, SEP, ID_FILE_SAVE_AS};
constexpr unsigned ISOSURFACE_DIMENSION[] = {ID_DISPLAY_CHANGE_ISOVALUE, ID_DISPLAY_3DSETTINGS,
                                             ID_SCREEN_Z_SCALE_CONTROL, ID_SCREEN_LUT_SETTING,
                                             ID_DISPLAY_INFO};
constexpr unsigned ISOSURFACE_PROCESS[] = {ID_PROCESS_FILTER_DUPLICATE, ID_PROCESS_FILTER_REVERSEZ,
                                           ID_PROCESS_FILTER_CREATE_STM_TYPE_IMAGE,
                                           ID_PROCESS_FILTER_CENTER_LDOS_DATA};
constexpr unsigned NANOINDENTATION[] = {ID_CURVE_FZ_NANOINDENTATION};
// The lithography-curves window's processes.
constexpr unsigned LITHO_CURVES_PROCESSES[] = {ID_PROCESS_EXTRACT_CURVE,
                                               ID_PROCESS_EXTRACT_ALL_CURVES,
                                               ID_PROCESS_EXTRACT_ALL_CURVES_TO_ONE_VIEW,
                                               ID_PROCESS_EXTRACT_OVERLAP_LITHO_CURVES,
                                               ID_LITHO_CURVES_EXTRACT_IMAGESTM,
                                               ID_PROCESS_ADD_CURVE};
constexpr unsigned POSITION[] = {ID_POSITION_MOVE,
                                 ID_POSITION_RESIZE,
                                 ID_POSITION_ROTATE,
                                 SEP,
                                 ID_POSITION_TOGGLE_BACKGROUND_IMAGE,
                                 ID_POSITION_DISCARD_BACKGROUND_IMAGE};
// The auto-show switch; the filters' label and list take the two separators.
constexpr unsigned ZOOM_PREVIEW[] = {ID_ZOOM_PREVIEW_AUTO_SHOW, SEP, SEP};
} // namespace toolbar_buttons

// The curve kinds share the generic curve bars' buttons.
inline constexpr ToolBarButtons_t TOOLBAR_BUTTONS[] = {
    {IDR_MAINFRAME_DEFAULT, toolbar_buttons::MAINFRAME_DEFAULT},
    {IDR_GRAPH_GROUP_PROCESSES_IMAGE, toolbar_buttons::GRAPH_GROUP_PROCESSES_IMAGE},
    {IDR_GRAPH_GROUP_DIMENSION_IMAGE, toolbar_buttons::GRAPH_GROUP_DIMENSION_IMAGE},
    {IDR_GRAPH_GROUP_GENERAL, toolbar_buttons::GRAPH_GROUP_GENERAL},
    {IDR_STM_DIMENSION, toolbar_buttons::STM_DIMENSION},
    {IDR_STM_INFORMATION, toolbar_buttons::STM_INFORMATION},
    {IDR_STM_PROCESSES, toolbar_buttons::STM_PROCESSES},
    {IDR_STM_FILTERS, toolbar_buttons::STM_FILTERS},
    {IDR_CURVE_DISPLAY, toolbar_buttons::CURVE_DISPLAY},
    {IDR_CURVE_PROCESSES, toolbar_buttons::CURVE_PROCESSES},
    {IDR_CURVE_IV_DISPLAY, toolbar_buttons::CURVE_DISPLAY},
    {IDR_CURVE_IV_PROCESSES, toolbar_buttons::CURVE_PROCESSES},
    {IDR_CURVE_IZ_DISPLAY, toolbar_buttons::CURVE_DISPLAY},
    {IDR_CURVE_IZ_PROCESSES, toolbar_buttons::CURVE_PROCESSES},
    {IDR_CURVE_FZ_DISPLAY, toolbar_buttons::CURVE_DISPLAY},
    {IDR_CURVE_FZ_PROCESSES, toolbar_buttons::CURVE_PROCESSES},
    {IDR_CURVE_ZV_DISPLAY, toolbar_buttons::CURVE_DISPLAY},
    {IDR_CURVE_ZV_PROCESSES, toolbar_buttons::CURVE_PROCESSES},
    {IDR_CURVE_PROFILE_DISPLAY, toolbar_buttons::CURVE_DISPLAY},
    {IDR_CURVE_PROFILE_PROCESSES, toolbar_buttons::CURVE_PROCESSES},
    {IDR_CURVE_HISTOGRAM, toolbar_buttons::CURVE_DISPLAY},
    {IDR_NEWMOVIE_MAINFRAME, toolbar_buttons::NEWMOVIE_MAINFRAME},
    {IDR_NEWMOVIE_INFORMATION, toolbar_buttons::NEWMOVIE_INFORMATION},
    {IDR_NEWMOVIE_PROCESSES, toolbar_buttons::NEWMOVIE_PROCESSES},
    {IDR_NEWMOVIE_FILTERS, toolbar_buttons::NEWMOVIE_FILTERS},
    {IDR_SPECTROSCOPY_IMAGING_DISPLAY, toolbar_buttons::SPECTROSCOPY_IMAGING_DISPLAY},
    {IDR_SPECTROSCOPY_IMAGING_PROCESSES, toolbar_buttons::SPECTROSCOPY_IMAGING_PROCESSES},
    {IDR_SPECTROSCOPY_IMAGING_FILTERS, toolbar_buttons::SPECTROSCOPY_IMAGING_FILTERS},
    {IDR_CITS_DISPLAY, toolbar_buttons::CITS_DISPLAY},
    {IDR_CITS_FILTERS, toolbar_buttons::CITS_FILTERS},
    {IDR_DAFRAME_GENERAL, toolbar_buttons::DAFRAME_GENERAL},
    {IDR_DAFRAME_PROCESSES, toolbar_buttons::DAFRAME_PROCESSES},
    {IDR_DAFRAME_WIZARD, toolbar_buttons::DAFRAME_WIZARD},
    {IDR_DAFRAME_WIZARD_STM, toolbar_buttons::DAFRAME_WIZARD_STM},
    {IDR_LITHO_FRAME, toolbar_buttons::LITHO_FRAME},
    {IDR_LITHO_RUN, toolbar_buttons::LITHO_RUN},
    {IDR_LITHO_CODE, toolbar_buttons::LITHO_CODE},
    {IDR_LITHO_DRAW_CONFIG, toolbar_buttons::LITHO_DRAW_CONFIG},
    {IDR_LITHO_DRAW, toolbar_buttons::LITHO_DRAW},
    {IDR_LITHO_DESIGN, toolbar_buttons::LITHO_DESIGN},
    {IDR_LITHO_DESIGN_VIEW, toolbar_buttons::LITHO_DESIGN_VIEW},
    {IDR_MANIPULATION, toolbar_buttons::MANIPULATION},
    {IDR_CHANNELS, toolbar_buttons::CHANNELS},
    {IDR_MAIN_CHANNEL, toolbar_buttons::MAIN_CHANNEL},
    {IDR_ISOSURFACE_DIMENSION, toolbar_buttons::ISOSURFACE_DIMENSION},
    {IDR_ISOSURFACE_PROCESS, toolbar_buttons::ISOSURFACE_PROCESS},
    {IDR_LITHO_CURVES_PROCESSES, toolbar_buttons::LITHO_CURVES_PROCESSES},
    {IDR_SPECTROSCOPY_IMAGING_ACQUISITION, toolbar_buttons::SPECTROSCOPY_IMAGING_ACQUISITION},
    {IDR_TOOLBAR_NANOINDENTATION, toolbar_buttons::NANOINDENTATION},
    {IDR_POSITION, toolbar_buttons::POSITION},
    {IDR_WEBCAM, toolbar_buttons::WEBCAM},
    {IDR_ZOOM_PREVIEW, toolbar_buttons::ZOOM_PREVIEW},
};
