#include "shell/ToolBarResources.h"

#include <vector>

#include "foundation/Logger.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/StringResources.h"
#include "platform/ui/ToolBar.h"
#include "resources/Resource.h"
#include "shell/ToolBarButtons.h"

static_assert(BUTTON_SEPARATOR == ID_TOOLBAR_SEPARATOR);

namespace
{
// The texts of the toolbars' commands, in place of string resources: the prompt the status bar
// shows, a line break, and the short name the button's tip shows.
struct CommandText_t
{
    UINT nID;
    const char* pszText;
};

constexpr CommandText_t COMMAND_TEXTS[] = {
    {ID_FILE_OPEN, "Open an existing file\nOpen"},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_1, "Show 1 view\n1 view"},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_2, "Show 2 views\n2 views"},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_3, "Show 3 views\n3 views"},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_4, "Show 4 views\n4 views"},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_6, "Show 6 views\n6 views"},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_8, "Show 8 views\n8 views"},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_9, "Show 9 views\n9 views"},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_12, "Show 12 views\n12 views"},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_15, "Show 15 views\n15 views"},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_16, "Show 16 views\n16 views"},
    {ID_CHANNELS_LAYOUT_HORIZONTAL, "Lay the views out row by row\nHorizontal"},
    {ID_CHANNELS_LAYOUT_VERTICAL, "Lay the views out column by column\nVertical"},
    {ID_FILE_HEURISTICOPEN, "Heuristic open\nHeuristic Open"},
    {ID_ACQUISITION_GOBACK, "Show the image browser and the opened data\nImage Browser"},
    {ID_DATA_ADQUISITION, "Show the acquisition\nAcquisition"},
    {ID_LITHOGRAPHY, "Show the lithography\nLithography"},
    {ID_TOOLBAR_LIST, "Show or hide the toolbars\nToolbars"},
    {ID_VIEW_EDIT_TOOLBAR, "Choose the buttons of the toolbars\nEdit Toolbar"},
    {ID_HELP_FINDER, "Open the help\nHelp Topics"},
    {ID_DISPLAY_TOPVIEW, "Show the image seen from above\nTop View"},
    {ID_DISPLAY_3D, "Show the image in three dimensions\n3D"},
    {ID_DISPLAY_3DSETTINGS, "Set and preview the 3D view\n3D Settings"},
    {ID_STM_WINDOW_REAL_SIZE, "Show one screen pixel per image point\nReal Size"},
    {ID_WINDOW_CASCADE, "Arrange the windows so that they overlap\nCascade"},
    {ID_DISPLAY_INFO, "Show the information of the data\nInfo"},
    {ID_DISPLAY_SCALEBAR, "Show or hide the scale bar\nScale Bar"},
    {ID_DISPLAY_CONTOUR_PLOT, "Show or hide the contour lines\nContour Plot"},
    {ID_DISPLAY_LAYERS, "Set the graphic layers of the image\nGraphic Layers"},
    {ID_ADD_PARAM_LAYER, "Add a layer with parameters of the image\nAdd Parameter Layer"},
    {ID_SCREEN_LUT_SETTING, "Choose and edit the palette\nPalette Settings"},
    {ID_SCREEN_Z_SCALE_CONTROL, "Set the range of the Z scale\nZ Scale Control"},
    {ID_FILE_SAVE_AS, "Save the data under a new name\nSave As"},
    {ID_FILE_PRINT, "Print the window\nPrint"},
    {ID_EDIT_COPYTOCLIPBOARD, "Copy the window to the clipboard\nCopy"},
    {ID_PROCESS_PROFILE, "Draw a profile line over the image\nProfile"},
    {ID_PROCESS_ZOOM, "Drag a rectangle to zoom into\nZoom"},
    {ID_FILTER_ROTATEANGLE, "Measure an angle along a drawn line and rotate by it\nRotate Angle"},
    {ID_PROCESS_IMAGE_TO_CURVE, "Turn the image into curves, one per line\nImage to Curve"},
    {ID_FILTER_2DFFT, "Filter the image in its two-dimensional Fourier transform\n2D-FFT"},
    {ID_FILTER_SELFCORR2D, "Correlate the image with itself\nSelf-correlation"},
    {ID_FILTER_RADIAL_AVERAGE, "Average the image around its centre into a curve\nRadial Average"},
    {ID_PROCESS_ROUGHNESS, "Analyse the roughness of the image\nRoughness Analysis"},
    {ID_STM_PROCESS_BEARING_PLOT, "Plot the bearing ratio of the heights\nBearing Plot"},
    {ID_PROCESS_FLOODING, "Find the regions above or below a height\nFlooding"},
    {ID_PROCESS_LATTICE, "Find the lattice of the image\nLattice"},
    {ID_FILTER_PLANE, "Subtract the plane of the whole image\nPlane"},
    {ID_FILTER_FIT2ND_GLOBAL, "Subtract a second-order surface fitted to the whole image\nFit 2nd Global"},
    {ID_FILTER_FIT2ND, "Subtract a second-order surface fitted to marked rectangles\nFit 2nd"},
    {ID_FILTER_FLATTEN, "Flatten the image line by line\nFlatten"},
    {ID_STM_PROCESS_REMOVE_LINES, "Remove faulty lines of the image\nRemove Lines"},
    {ID_FILTER_SMOOTH, "Smooth the image\nSmooth"},
    {ID_FILTER_DERIVATIVE, "Take the derivative of the image\nDerivative"},
    {ID_FILTER_COSIN, "Apply the cosine filter\nCosine"},
    {ID_FILTER_HORIZONTAL_MIRROR, "Mirror the image left to right\nHorizontal Mirror"},
    {ID_FILTER_VERTICAL_MIRROR, "Mirror the image top to bottom\nVertical Mirror"},
    {ID_FILTER_ROTATE90, "Rotate the image by 90 degrees\nRotate 90"},
    {ID_FILTER_ROTATE_NEGATIVE_90, "Rotate the image by -90 degrees\nRotate -90"},
    {ID_FILTER_REVERSE, "Reverse the heights of the image\nReverse"},
    {ID_FILTER_DUPLICATE, "Open a copy of the image\nDuplicate"},
    {ID_PROCESS_FILTER_REDIMENSION, "Resample the image to other dimensions\nRedimension"},
    {ID_FILTER_RECALIBRATE_IMAGE, "Change the calibration of the image\nRecalibrate"},
    {ID_CURVE_SHOW_NORMAL, "Show the curves as they are\nNormal"},
    {ID_CURVE_SHOW_DERIVATE, "Show the derivative of the curves\nDerivative"},
    {ID_CURVE_SHOW_DERIVATE_NORMALIZE, "Show the normalized derivative of the curves\nDerivative Normalized"},
    {ID_CURVE_SHOW_LOGARITHM, "Show the logarithm of the curves\nLogarithm"},
    {ID_CURVE_RESET, "Show the whole curves again\nReset"},
    {ID_CURVE_DRAWINGSETTINGS, "Set how the curves are drawn\nDrawing Settings"},
    {ID_CURVE_INFO, "Show the information of the curves\nInfo"},
    {ID_CURVE_ZOOM, "Drag a rectangle to zoom into\nZoom"},
    {ID_CURVE_MEASUREPOINT, "Read the values at a point\nMeasure Point"},
    {ID_CURVE_MEASURELINE, "Measure the distance between two points\nMeasure Distance"},
    {ID_CURVE_SAVE_AS, "Save the curves under a new name\nSave As"},
    {ID_FILE_SAVEMOVIEAS, "Save the movie under a new name\nSave Movie As"},
    {ID_DISPLAY_CONTINUOUS, "Play the movie\nContinuous"},
    {ID_DISPLAY_FRAMEBYFRAME, "Stop the movie at its frame\nFrame by Frame"},
    {ID_DISPLAY_LOOP, "Play the movie over and over\nLoop"},
    {ID_DISPLAY_FIRSTFRAME, "Go to the first frame\nFirst Frame"},
    {ID_DISPLAY_FRAMEDOWN, "Go to the frame before\nFrame Down"},
    {ID_DISPLAY_FRAMEUP, "Go to the next frame\nFrame Up"},
    {ID_PROCESS_CONVERTFRAMETOSPMIMAGE, "Open the frame shown as an image\nFrame to Image"},
    {ID_PROCESS_CONVERTALLFRAMESTOSPMIMAGES, "Open every frame as an image\nAll Frames to Images"},
    {ID_MOVIE_PROCESS_ZOOM, "Drag a rectangle to zoom into\nZoom"},
    {ID_MOVIE_PROCESS_PROFILE, "Draw a profile line over the movie\nProfile"},
    {ID_MOVIE_PROCESS_AVERAGE_FRAME, "Average the frames into one image\nAverage Frame"},
    {ID_MOVIE_PROCESS_FFT, "Transform every frame\nFFT"},
    {ID_PROCESS_FITPLANE, "Subtract the plane of the first frame from every frame\nPlane from First Frame"},
    {ID_PROCESS_FITPLANE_GLOBAL, "Subtract from each frame its own plane\nPlane from Each Frame"},
    {ID_PROCESS_FITOFFSET, "Subtract the offset of each frame\nFit Offset"},
    {ID_FILTER_REDIMENSION, "Resample the frames to other dimensions\nRedimension"},
    {ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT, "Plot the curve at a point\nSelect Point"},
    {ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_AREA, "Plot the average curve of an area\nSelect Area"},
    {ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_MULTIPLE_AREA,
     "Plot the average curves of several areas\nSelect Multiple Area"},
    {ID_PROCESS_SPECTROSCOPY_ZOOM, "Drag a rectangle to zoom into\nZoom"},
    {ID_BUTTON_MOVIE_FROM_SPECTROSCOPY, "Make a movie of the images\nCreate Movie"},
    {ID_SPECTROSCOPY_IMAGING_EXTRACT_IMAGE, "Open the image shown as an image of its own\nExtract Image"},
    {ID_SPECTROSCOPY_IMAGING_REPLACE_TOPO_IMAGE, "Replace the topography image\nReplace Topo Image"},
    {ID_PROCESS_SPECTROSCOPY_RESET_TOPO_IMAGE, "Bring the topography image back\nUndo Replace Topo Image"},
    {ID_CITS_DISPLAY_CURRENT, "Show the current\nCurrent"},
    {ID_CITS_DISPLAY_DIDV, "Show dI/dV\ndI/dV"},
    {ID_CITS_DISPLAY_DIDVIV, "Show (dI/dV)/(I/V)\n(dI/dV)/(I/V)"},
    {ID_CITS_DISPLAY_MAXMINSCALE, "Scale from the minimum to the maximum\nMaxmin Scale"},
    {ID_CITS_DISPLAY_GAUSSIANSCALE, "Scale around the mean value\nGaussian Scale"},
    {ID_CITS_DISPLAY_EXPANDED, "Expand the scale\nExpanded"},
    {ID_CITS_FILTER_SMOOTH_CURRENT, "Smooth the current images\nSmooth Current"},
    {ID_CITS_FILTER_SUBTRACT_IV_OFFSET, "Subtract the offset of the I-V curves\nSubtract I-V Offset"},
    {ID_CITS_FILTER_REVERSE_IV_CURVES, "Reverse the I-V curves\nReverse I-V Curves"},
    {ID_ACQUISITION_START, "Start the acquisition\nStart"},
    {ID_ACQUISITION_FINISH, "Finish the acquisition\nFinish"},
    {ID_SELECTFILE, "Choose how the acquired data are saved\nSaving Options"},
    {ID_APPROACH, "Approach the tip to the sample\nApproach"},
    {ID_SCANNING_GENERAL_SETTINGS, "Show or hide the scan options\nScan Options"},
    {ID_DIALOG_INPUT_CHANNELS, "Set the inputs\nInputs"},
    {ID_DIALOG_INPUT_GAINS_AND_OFFSETS, "Set the gains and offsets of the inputs\nInput Gains and Offsets"},
    {ID_VIEW_DIGITAL_GAINS_AND_OFFSETS, "Set the digital gains and offsets\nDigital Gains and Offsets"},
    {ID_DYNAMIC_SETTINGS, "Initialize the dynamic mode\nInitialize"},
    {ID_ENVIRONMENT, "Show the environment readings\nEnvironment"},
    {ID_VIEW_COLOR_SETTINGS, "Set the colours of the lithography\nColor Settings"},
    {ID_START_DRAW_CONF, "Edit the settings at the start of drawing\nStart Draw Configuration"},
    {ID_FINISH_DRAW_CONF, "Edit the settings at the end of drawing\nFinish Draw Configuration"},
    {ID_VIEW_SETTINGS, "Set the lithography\nSettings"},
    {ID_VIEW_DESIGN_WINDOW, "Show the design window\nDesign"},
    {ID_VIEW_CODE_WINDOW, "Show the source code window\nSource Code"},
    {ID_VIEW_COMPILATION_RESULTS_WINDOW, "Show the compilation results\nCompilation Results"},
    {ID_APP_ABOUT, "Show the program's version\nAbout Zolt"},
    {ID_RUN_GO, "Run the lithography program\nGo"},
    {ID_RUN_STEP_OVER, "Run the next instruction\nStep Over"},
    {ID_RUN_STEP_INTO, "Run the next instruction, into what it calls\nStep Into"},
    {ID_RUN_PAUSE, "Pause the lithography program\nPause"},
    {ID_RUN_RESTART, "Run the lithography program from its start\nRestart"},
    {ID_LITHO_FILE_NEW, "Start a new lithography program\nNew"},
    {ID_LITHO_FILE_LOAD, "Open a lithography program\nOpen Code"},
    {ID_LITHO_FILE_SAVE, "Save the lithography program\nSave Code"},
    {ID_LITHO_FILE_SAVE_AS, "Save the lithography program under a new name\nSave Code As"},
    {ID_LITHO_CODE_APPLY, "Compile the code and apply it to the design\nApply"},
    {ID_FONT, "Choose the font of the code\nFont"},
    {ID_LITHO_DEBUG, "Run the program step by step\nDebug"},
    {ID_LITHO_VIEW_GRID, "Show or hide the grid\nGrid"},
    {ID_VIEW_LITHO_RESCALE, "Rescale the design\nRescale"},
    {ID_LITHO_TRANSFORM_ROTATE, "Rotate the design\nRotate"},
    {ID_LITHO_TRANSFORM_INVERT, "Invert the design\nInvert"},
    // The graph group window's bars.
    {ID_GROUP_INFO, "Edit the group's files and processes\nGroup Info"},
    {ID_GROUP_EXPORT, "Run the processes over every file of the group and save the results\nExport Group"},
    {ID_GROUP_DISPLAY_2D, "Show the group's image seen from above\n2D"},
    {ID_GROUP_DISPLAY_3D, "Show the group's image in three dimensions\n3D"},
    {ID_GROUP_DISPLAY_3DSETTINGS, "Set the 3D view of the group\n3D Settings"},
    {ID_GROUP_DISPLAY_DEFAULT_2D_3D, "Show the group's image as its file says\nDefault View"},
    {ID_FILTER_ROTATE180, "Rotate the image by 180 degrees\nRotate 180"},
};
} // namespace

void RegisterToolBarResources()
{
    for (const ToolBarButtons_t& toolbar : TOOLBAR_BUTTONS)
        if (!RegisterToolBarResource(toolbar.nIDResource,
                                     std::vector<UINT>(toolbar.arrButtons.begin(), toolbar.arrButtons.end())))
            LogMessage("[RegisterToolBarResources] The toolbar %u could not be registered",
                       toolbar.nIDResource);
    for (const CommandText_t& text : COMMAND_TEXTS)
        RegisterStringResource(text.nID, text.pszText);
}
