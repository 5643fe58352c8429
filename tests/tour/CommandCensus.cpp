#include "tour/CommandCensus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/ZoltApp.h"
#include "data/ImageSpectroscopyImaging.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "shell/ResourceInfo.h"
#include "spectroscopy/SpectroscopyImagingView.h"

std::string CensusWindow(const CView* pFrontView)
{
    const CZoltApp* pApp = GetZoltApp();
    if (!pApp || pApp->IsAcquisitionMode())
        return "Acquisition";
    const std::string strFace = pApp->IsLithographyMode() ? "Lithography" : "Analysis";
    const CDocument* pDocument = pFrontView ? pFrontView->GetDocument() : nullptr;
    const CDocTemplate* pTemplate = pDocument ? pDocument->GetDocTemplate() : nullptr;
    if (!pTemplate)
        return strFace;
    // A CITS map shares the maps' template and shows a menu of its own.
    const auto* pMap = dynamic_cast<const CSpectroscopyImagingView*>(pFrontView);
    const CImageSpectroscopyImaging* pImaging = pMap ? pMap->GetImaging() : nullptr;
    const UINT nMenu =
        pImaging && pImaging->GetScanningMode() == CImageSpectroscopyImaging::SCANNING_MODE_CITS
            ? IDR_CITS
            : pTemplate->GetResourceID();
    static const CResourceInfo s_names;
    const CString strName = s_names.GetIdName(static_cast<int>(nMenu));
    return strFace + "/" + (strName.IsEmpty() ? std::to_string(nMenu) : strName.GetString());
}

void RecordTourCommand(UINT nID, const std::string& strWindow)
{
    const char* pszLog = std::getenv("ZOLT_TOUR_COMMAND_LOG");
    const ::testing::TestInfo* pTest = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!pszLog || !*pszLog || !pTest)
        return;
    std::ofstream log(pszLog, std::ios::app);
    log << pTest->test_suite_name() << "." << pTest->name() << "\t" << strWindow << "\t" << nID << "\n";
}

const std::vector<CensusRow_t>& CommandCensus()
{
    static const std::vector<CensusRow_t> s_rows = {
        // menu File/Open... and a toolbar button
        {"Analysis", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "AcquisitionTour.AScanOnTheSimulatedBoardShowsItsLinesLiveAndSavesImagesThatReopen, "
         "AnalysisTour.ACurveClickedInTheBrowserShowsItsInfoAndLoadOpensIt and 22 more"},
        // menu File/Heuristic Open...
        {"Analysis", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "HeuristicOpenTour.AFileOfAnUnknownLayoutOpensByTheLayoutTheUserSavesAndThenWithoutTheDialog, "
         "HeuristicOpenTour.ALayoutThatDoesNotFitTheFileKeepsTheDialogOpenAndConfigurationsAreRemoved, "
         "HeuristicOpenTour.CurvesOfAnUnknownLayoutOpenInCurveWindowsFromRawNumbersAndFromXYText, "
         "ForeignFilesChecksTour.AnImageNumberTypedInTheHeuristicOpenPreviewsThatImageOrTheLast, "
         "ForeignFilesChecksTour.TheHeuristicOpensAdvancedPagesReadTheLayoutFromTheFilesHeader"},
        // menu File/Open Images as group...
        // menu File/Open Session...
        {"Analysis", ID_FILE_OPEN_SESSION, CensusKind_e::EXERCISED,
         "MicroscopistDayTour."
         "AtTheDeskFilesOfManyMakersAreBrowsedOpenedGroupedAnalysedPrintedAndKeptInASession"},
        {"Analysis/IDR_BROWSER", ID_FILE_OPEN_SESSION, CensusKind_e::EXERCISED,
         "MicroscopistDayTour."
         "AtTheDeskFilesOfManyMakersAreBrowsedOpenedGroupedAnalysedPrintedAndKeptInASession"},
        {"Analysis", ID_NEW_IMAGE_GROUP, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu File/Function Generator...
        {"Analysis", ID_POLYNOMIAL, CensusKind_e::EXERCISED,
         "FunctionGeneratorTour.TheMainFramesFormulaMakesAnImageWithoutAnyDocument"},
        // ID_FILE_MRU_FIRST: menu File/Recent File
        {"Analysis", 57616, CensusKind_e::EXERCISED,
         "AnalysisTour.SaveAsSuggestsTheImagesNameAndTheSavedFileJoinsTheRecentFiles, "
         "OverlaysTour.AProfileDrawnOnAnImageIsSavedWithItAndComesBackWithItsCurveWindow and 1 more"},
        // menu File/Exit
        {"Analysis", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ExitOfEachWindowAsksForTheModifiedImageAndEndsTheProgram"},
        // menu Edit/Paste
        {"Analysis", ID_EDIT_PASTEFROMCLIPBOARD, CensusKind_e::EXERCISED,
         "LiveWindowMenuTour.AFilterAndAScanLineAreChosenAndTheAcquiredImagePastedIntoTheAnalysisFace"},
        // menu Mode/Image Browser and a toolbar button
        {"Analysis", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // menu Mode/Acquisition and a toolbar button
        {"Analysis", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.AMultiplePiezomotorHeadsSensorsFeedTheEnvironmentBar, "
         "AccessoriesTwoTour.TheCompanionMonitorsBarAppearsWhenACompanionPostsAndShowsItsTemperatures and "
         "106 more"},
        // menu Mode/Lithography and a toolbar button
        {"Analysis", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "AcquisitionTour.AProgramTypedIntoTheLithographyEditorCompilesAndRunsOnTheSimulatedBoard, "
         "LithoDesignTour.ABitmapOpenedInTheLithographyFaceBecomesAProgramOfPoints and 5 more"},
        // menu Help/Help Topics and a toolbar button
        {"Analysis", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "AnalysisTour.TheToolbarsListHidesAndShowsABarAtTheTickOfItsBox, ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.EditToolbarOfEachWindowTakesAButtonOffItsBarAndPutsItBack"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_STM", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "AnalysisTour.ANativeImageIsShownIn2DAnd3DProcessedSavedClosedAndReopenedAsItWasShown, "
         "AnalysisTour.TheBrowserListsEveryFileTheProgramOpensAndAFileSavedMeanwhile and 2 more"},
        // menu File/Heuristic Open...
        // menu File/Heuristic Open...
        {"Analysis/IDR_STM", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.HeuristicOpenOfEachWindowOpensAFileOfAnUnknownLayout"},
        // menu File/Representation Settings...
        {"Analysis/IDR_STM", ID_FILE_REPRESENTATION_SETTINGS, CensusKind_e::EXERCISED,
         "SpectroscopyTour.TheSpectroscopyPageOfTheSettingsSheetStoresItsTwoBoxes"},
        // menu File/Open Images as group...
        {"Analysis/IDR_STM", ID_NEW_IMAGE_GROUP, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheImageWindowOpensARecentFileAndAnImageAsAGroup"},
        // menu File/Open Session...
        {"Analysis/IDR_STM", ID_FILE_OPEN_SESSION, CensusKind_e::EXERCISED,
         "ImageFiltersTour.ASessionSavedAndOpenedFromAnImageWindowBringsBackEachImageWithItsHeights"},
        // menu File/Save Session...
        {"Analysis/IDR_STM", ID_FILE_SAVE_SESSION, CensusKind_e::EXERCISED,
         "ImageFiltersTour.ASessionSavedAndOpenedFromAnImageWindowBringsBackEachImageWithItsHeights"},
        // ID_FILE_MRU_FIRST: menu File/1 census.stp
        {"Analysis/IDR_STM", 57616, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheImageWindowOpensARecentFileAndAnImageAsAGroup"},
        // menu File/Function Generator...
        {"Analysis/IDR_STM", ID_POLYNOMIAL, CensusKind_e::EXERCISED,
         "FunctionGeneratorTour.TheImageViewsFormulaSamplesTheImageIntoANewImage"},
        // menu File/Save As... and a toolbar button
        {"Analysis/IDR_STM", ID_FILE_SAVE_AS, CensusKind_e::EXERCISED,
         "AnalysisTour.ANativeImageIsShownIn2DAnd3DProcessedSavedClosedAndReopenedAsItWasShown, "
         "AnalysisTour.SaveAsSuggestsTheImagesNameAndTheSavedFileJoinsTheRecentFiles and 5 more"},
        // menu File/Print... and a toolbar button
        {"Analysis/IDR_STM", ID_FILE_PRINT, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ImagesAndMapsPrintAndPreviewAPageWithinTheMarginsSetUp"},
        // menu File/Print Preview...
        {"Analysis/IDR_STM", ID_FILE_PRINT_PREVIEW, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ImagesAndMapsPrintAndPreviewAPageWithinTheMarginsSetUp"},
        // menu File/Page Setup...
        {"Analysis/IDR_STM", ID_FILE_PAGE_SETUP, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ImagesAndMapsPrintAndPreviewAPageWithinTheMarginsSetUp"},
        // menu File/Exit
        {"Analysis/IDR_STM", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "AnalysisTour.TheEndAsksForEachModifiedImageAndDoesWhatTheAnswerSays, "
         "AnalysisTour.YesAtTheEndSavesTheModifiedImageUnderTheChosenName"},
        // menu Edit/Copy to clipboard and a toolbar button
        {"Analysis/IDR_STM", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheImageWindowCopiesItsPictureItsRecordingAndItsScale"},
        // menu Edit/Copy Enhanced Metafile
        {"Analysis/IDR_STM", ID_EDIT_COPYENHANCEMETAFILE, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheImageWindowCopiesItsPictureItsRecordingAndItsScale"},
        // menu Edit/Copy With Scale
        {"Analysis/IDR_STM", ID_EDIT_COPYWITHSCALE, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheImageWindowCopiesItsPictureItsRecordingAndItsScale"},
        // menu Edit/Copy Data Matrix
        {"Analysis/IDR_STM", ID_EDIT_COPY_IMAGE_MATRIX, CensusKind_e::EXERCISED,
         "ImageCommandsTour.CopyDataMatrixPutsTheHeightsOnTheClipboardLastRowAndLastColumnFirst"},
        // menu Edit/Paste Profile
        {"Analysis/IDR_STM", ID_PROCESSESONTHEPROFILE_PASTEPROFILE, CensusKind_e::EXERCISED,
         "ImageToolsThreeTour.AProfileCopiedFromItsMenuIsPastedIntoAnotherImageAndFlippedThere"},
        // menu Mode/Image Browser and a toolbar button
        {"Analysis/IDR_STM", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // menu Mode/Acquisition and a toolbar button
        {"Analysis/IDR_STM", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "ScannerLinearizationTour."
         "TheCreepConstantsFittedFromAnImageReachTheNonLinearBarOfTheNextAcquisition"},
        // menu Mode/Lithography and a toolbar button
        {"Analysis/IDR_STM", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // menu Display/3D and a toolbar button
        {"Analysis/IDR_STM", ID_DISPLAY_3D, CensusKind_e::EXERCISED,
         "AnalysisTour.ANativeImageIsShownIn2DAnd3DProcessedSavedClosedAndReopenedAsItWasShown, "
         "AnalysisTour.TheImageWindowsToolbarSwitchesTo3DAndBack"},
        // menu Display/Top View and a toolbar button
        {"Analysis/IDR_STM", ID_DISPLAY_TOPVIEW, CensusKind_e::EXERCISED,
         "AnalysisTour.ANativeImageIsShownIn2DAnd3DProcessedSavedClosedAndReopenedAsItWasShown, "
         "AnalysisTour.TheImageWindowsToolbarSwitchesTo3DAndBack"},
        // menu Display/3D Settings and Preview... and a toolbar button
        {"Analysis/IDR_STM", ID_DISPLAY_3DSETTINGS, CensusKind_e::EXERCISED,
         "ThreeDSettingsTour.TheSettingsDialogShowsTheImageInThreeDWithTheLightAndOffsetsTyped"},
        // menu Display/Show Scale Bar and a toolbar button
        {"Analysis/IDR_STM", ID_DISPLAY_SCALEBAR, CensusKind_e::EXERCISED,
         "OverlaysIsoSurfaceTour."
         "AScaleBarHiddenFromTheDisplayMenuStaysHiddenWhenTheImageOpensAgainAndItsButtonShowsIt"},
        // menu Display/Edit Scale Bar...
        {"Analysis/IDR_STM", ID_STM_DISPLAY_EDIT_SCALE_BAR, CensusKind_e::EXERCISED,
         "ImageDialogsTour.TheScaleBarGoesIntoACornerWithItsNewLengthOnOKAndStaysOnCancel"},
        // menu Display/Graphic Layers Settings... and a toolbar button
        {"Analysis/IDR_STM", ID_DISPLAY_LAYERS, CensusKind_e::EXERCISED,
         "ImageDialogsTour.TheLayersDialogHidesTheImageAndRefusesToDeleteIt, "
         "LatticeTour.AParameterTextPlacedFromTheDisplayMenuShowsOverTheImage"},
        // menu Display/Add Parameter Layer... and a toolbar button
        {"Analysis/IDR_STM", ID_ADD_PARAM_LAYER, CensusKind_e::EXERCISED,
         "LatticeTour.AParameterTextPlacedFromTheDisplayMenuShowsOverTheImage, "
         "ParameterTextTour.TheFontColourBackgroundAndAngleOfANewTextComeFromItsDialog"},
        // menu Display/Multiple Add Parameter Layer...
        {"Analysis/IDR_STM", ID_ADD_PARAM_LAYER_MULTIPLE, CensusKind_e::EXERCISED,
         "OverlaysIsoSurfaceTour.MultipleAddParameterLayerPutsOneTextOverEachChosenImageAndEachKeepsItsOwn"},
        // menu Display/Contour Plot and a toolbar button
        {"Analysis/IDR_STM", ID_DISPLAY_CONTOUR_PLOT, CensusKind_e::EXERCISED,
         "ImageDialogsTour.TheContourSettingsHoldTheMinimumBelowTheMaximum"},
        // menu Display/Contour Plot Settings...
        {"Analysis/IDR_STM", ID_DISPLAY_CONTOUR_PLOT_SETTINGS, CensusKind_e::EXERCISED,
         "ImageDialogsTour.TheContourSettingsHoldTheMinimumBelowTheMaximum"},
        // menu Display/Info... and a toolbar button
        {"Analysis/IDR_STM", ID_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "ImageDialogsTour.InfoShowsTheImageAndItsCommentsAndOpensTheFullHeader"},
        // menu Screen/Palette Settings... and a toolbar button
        {"Analysis/IDR_STM", ID_SCREEN_LUT_SETTING, CensusKind_e::EXERCISED,
         "AnalysisTour.ThePaletteOfAnImageChangesFromTheScreenMenu, ImageToolsSixTour."
         "TheRedCurveDraggedInThePaletteEditorIsUndoneRedoneAndReachesTheImageWithAPaintedIndex and 2 more"},
        // menu Screen/Z Scale Control and a toolbar button
        {"Analysis/IDR_STM", ID_SCREEN_Z_SCALE_CONTROL, CensusKind_e::EXERCISED,
         "AnalysisTour.TheImageWindowEqualizesAnImageAndSetsItsZScaleFromItsMenus, ImageToolsSixTour."
         "AZScaleTypedInItsDialogShowsAtOnceCancelGivesTheImageBackAndOkIsSavedWithIt"},
        // menu Screen/Auto Z Scale Control
        {"Analysis/IDR_STM", ID_SCREEN_AUTO_Z_SCALE_CONTROL, CensusKind_e::EXERCISED,
         "ImageToolsTour.TheMultipleToolsAndTheRegionToolsWorkFromTheProcessAndScreenMenus"},
        // menu Window/Real Size and a toolbar button
        {"Analysis/IDR_STM", ID_STM_WINDOW_REAL_SIZE, CensusKind_e::EXERCISED,
         "ImageCommandsTour.RealSizeFitsTheViewToTheImagesPixelsAndRestoresAMaximisedWindowFirst"},
        // ID_WINDOW_CASCADE: menu Window/Cascade and a toolbar button
        {"Analysis/IDR_STM", 57650, CensusKind_e::EXERCISED,
         "ImageCommandsTour.CascadeLaysTheWindowsEachAStepFurtherRightAndDown"},
        // AFX_IDM_FIRST_MDICHILD: menu Window/1 census.stp (100.0nm x 50.0nm)
        {"Analysis/IDR_STM", 65280, CensusKind_e::EXERCISED,
         "ImageToolsThreeTour.TheWindowMenuOfAnImageBringsAnotherOpenImageToTheFront"},
        // menu Process/Zoom and a toolbar button
        {"Analysis/IDR_STM", ID_PROCESS_ZOOM, CensusKind_e::EXERCISED,
         "ImageToolsThreeTour."
         "FitSecondOverMarkedRegionsLevelsABowlUnderItsBumpAndAZoomTakesTheRegionsValues"},
        // menu Process/Profile and a toolbar button
        {"Analysis/IDR_STM", ID_PROCESS_PROFILE, CensusKind_e::EXERCISED,
         "AnalysisToolsTour.AProfilesWaveletAnalysisRunsBetweenTheDistanceCrosses, "
         "AnalysisToolsTour.TheProfileMenuCopiesTheInfluencePointsAndMeasuresOnTheCurve and 2 more"},
        // menu Process/Multiple Profile...
        {"Analysis/IDR_STM", ID_PROCESS_MULTIPLE_PROFILE, CensusKind_e::EXERCISED,
         "ImageToolsTour.TheMultipleToolsAndTheRegionToolsWorkFromTheProcessAndScreenMenus, "
         "ImageToolsSixTour."
         "AVertexDraggedOnOneOfThreeLinkedProfilesMovesAllAndTheyFollowAfterOneIsDeletedOrItsImageCloses"},
        // menu Process/Multiple Zoom
        {"Analysis/IDR_STM", ID_PROCESS_MULTIPLE_ZOOM, CensusKind_e::EXERCISED,
         "ImageToolsTour.TheMultipleToolsAndTheRegionToolsWorkFromTheProcessAndScreenMenus"},
        // menu Process/Polygon Region
        {"Analysis/IDR_STM", ID_PROCESS_POLYGONREGION, CensusKind_e::EXERCISED,
         "ImageToolsTour.TheMultipleToolsAndTheRegionToolsWorkFromTheProcessAndScreenMenus"},
        // menu Process/Plane/Global and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_PLANE, CensusKind_e::EXERCISED,
         "AnalysisTour.ANativeImageIsShownIn2DAnd3DProcessedSavedClosedAndReopenedAsItWasShown, "
         "AnalysisTour.EachNewWindowOpensInsideTheWorkAreaAndNotOverTheLastOne and 2 more"},
        // menu Process/Plane/Local
        {"Analysis/IDR_STM", ID_PROCESS_PLANE_LOCAL, CensusKind_e::EXERCISED,
         "ImageToolsTour.TheMultipleToolsAndTheRegionToolsWorkFromTheProcessAndScreenMenus"},
        // menu Process/Filter/Cosine and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_COSIN, CensusKind_e::EXERCISED,
         "ImageFiltersTour.TheCosineOfATiltedSurfaceIsTheSquaredCosineOfItsSlopeInTheImagesScales"},
        // menu Process/Filter/Derivative and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_DERIVATIVE, CensusKind_e::EXERCISED,
         "ImageFiltersTour.TheQuickDerivativeOfAParabolaFitsFourPointsAndEndsOnTwoPointDifferences"},
        // menu Process/Filter/Derivative Advanced...
        {"Analysis/IDR_STM", ID_FILTER_DERIVATIVE_ADV, CensusKind_e::EXERCISED,
         "ImageDialogsTour.TheDerivativeIntervalFollowsThePercentageAndOKOpensTheDerivative"},
        // menu Process/Filter/Smooth and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_SMOOTH, CensusKind_e::EXERCISED,
         "AnalysisTour.ANativeImageIsShownIn2DAnd3DProcessedSavedClosedAndReopenedAsItWasShown, "
         "AnalysisTour.EachNewWindowOpensInsideTheWorkAreaAndNotOverTheLastOne and 1 more"},
        // menu Process/Filter/2D-Correlation/Self-correlation and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_SELFCORR2D, CensusKind_e::EXERCISED,
         "ImageResultsTour.SelfCorrelationPadsANonSquareImageAsTheCorrelationSettingsSay"},
        // menu Process/Filter/2D-Correlation/Cross-correlation
        {"Analysis/IDR_STM", ID_FILTER_CROSSCORRELATION, CensusKind_e::EXERCISED,
         "ImageDialogsTour.CorrelationSettingsAreKeptAndTheCrossCorrelationOpensAsAnImage"},
        // menu Process/Filter/2D-Correlation/Correlation settings
        {"Analysis/IDR_STM", ID_BUTTON_CORR_SETTINGS, CensusKind_e::EXERCISED,
         "ImageDialogsTour.CorrelationSettingsAreKeptAndTheCrossCorrelationOpensAsAnImage"},
        // menu Process/Filter/Horizontal Mirror and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_HORIZONTAL_MIRROR, CensusKind_e::EXERCISED,
         "ImageCommandsTour.TheMirrorsTurnsReverseAndDuplicateOpenTheMovedPixelsInNewWindows"},
        // menu Process/Filter/Vertical Mirror and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_VERTICAL_MIRROR, CensusKind_e::EXERCISED,
         "ImageCommandsTour.TheMirrorsTurnsReverseAndDuplicateOpenTheMovedPixelsInNewWindows"},
        // menu Process/Filter/Reverse and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_REVERSE, CensusKind_e::EXERCISED,
         "ImageCommandsTour.TheMirrorsTurnsReverseAndDuplicateOpenTheMovedPixelsInNewWindows"},
        // menu Process/Filter/Rotate90 and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_ROTATE90, CensusKind_e::EXERCISED,
         "AnalysisTour.ANativeImageIsShownIn2DAnd3DProcessedSavedClosedAndReopenedAsItWasShown, "
         "AnalysisTour.YesAtTheEndSavesTheModifiedImageUnderTheChosenName"},
        // menu Process/Filter/Rotate180
        {"Analysis/IDR_STM", ID_FILTER_ROTATE180, CensusKind_e::EXERCISED,
         "ImageCommandsTour.TheMirrorsTurnsReverseAndDuplicateOpenTheMovedPixelsInNewWindows"},
        // menu Process/Filter/Rotate-90 and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_ROTATE_NEGATIVE_90, CensusKind_e::EXERCISED,
         "ImageCommandsTour.TheMirrorsTurnsReverseAndDuplicateOpenTheMovedPixelsInNewWindows"},
        // menu Process/Filter/Fit 2nd (global) and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_FIT2ND_GLOBAL, CensusKind_e::EXERCISED,
         "ImageCommandsTour.FitSecondOrderGlobalFlattensASecondOrderSurfaceToZero"},
        // menu Process/Filter/Fit 2nd and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_FIT2ND, CensusKind_e::EXERCISED,
         "ImageToolsThreeTour."
         "FitSecondOverMarkedRegionsLevelsABowlUnderItsBumpAndAZoomTakesTheRegionsValues"},
        // menu Process/Filter/Rotate Angle... and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_ROTATEANGLE, CensusKind_e::EXERCISED,
         "ImageToolsFourTour.ARotationLineTurnsTheImageAndAMeshAverageClickAveragesItsLatticeCell"},
        // menu Process/Filter/Y Average
        {"Analysis/IDR_STM", ID_FILTER_Y_AVERAGE, CensusKind_e::EXERCISED,
         "ImageDialogsTour.TheYAverageOpensTheAverageProfileInACurveWindow"},
        // menu Process/Filter/Redimension and a toolbar button
        {"Analysis/IDR_STM", ID_PROCESS_FILTER_REDIMENSION, CensusKind_e::EXERCISED,
         "ImageDialogsFourTour.RedimensionRefusesMoreThan8192RowsAndOpensAnImageOf8192"},
        // menu Process/Filter/Duplicate and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_DUPLICATE, CensusKind_e::EXERCISED,
         "ImageCommandsTour.TheMirrorsTurnsReverseAndDuplicateOpenTheMovedPixelsInNewWindows"},
        // menu Process/Filter/Equalize...
        {"Analysis/IDR_STM", ID_PROCESS_FILTER_EQUALIZE, CensusKind_e::EXERCISED,
         "AnalysisTour.TheImageWindowEqualizesAnImageAndSetsItsZScaleFromItsMenus, ImageToolsSixTour."
         "ClicksOnTheEqualisationChartClipTheHeightsAndDefaultEqualizeGivesTheMeanTwoDeviationsBack"},
        // menu Process/Filter/Matrix convolution...
        {"Analysis/IDR_STM", ID_PROCESS_FILTER_MATRIX, CensusKind_e::EXERCISED,
         "ImageResultsTour.AMatrixTypedUnderANewNameFiltersTheImageAndIsKeptInTheMatrixFile"},
        // menu Process/Filter/Gaussian smooth...
        {"Analysis/IDR_STM", ID_PROCESS_FILTER_GAUSSIAN_SMOOTH, CensusKind_e::EXERCISED,
         "ImageDialogsTour.TheGaussianSmoothOpensItsResultAndTheXDistanceSetsY"},
        // menu Process/Filter/Multiple Gaussian smooth...
        {"Analysis/IDR_STM", ID_FILTER_MULTIPLE_GAUSSIAN_SMOOTH, CensusKind_e::EXERCISED,
         "ImageDialogsFourTour.MultipleGaussianSmoothOpensASmoothedImageOfEachChosenImage"},
        // menu Process/Filter/Popcorn...
        {"Analysis/IDR_STM", ID_FILTER_POPCORN, CensusKind_e::EXERCISED,
         "ImageFiltersTour.PopcornReplacesASpikeByTheMeanOfTheImageOrOfItsTile"},
        // menu Process/Filter/Spot Cleaner
        {"Analysis/IDR_STM", ID_FILTER_SPOT_CLEANER, CensusKind_e::EXERCISED,
         "ImageDialogsTour.TheSpotCleanersPatchShowsUnderTheMouseAndGoesWhenTheMouseLeavesTheImage"},
        // menu Process/Filter/Tip-surface  dilation
        {"Analysis/IDR_STM", ID_FILTER_DILATION, CensusKind_e::EXERCISED,
         "ImageDialogsTour.TheTipDilationAsksForANonTopographyImageAndOKOpensTheResult"},
        // menu Process/Filter/Flatten... and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_FLATTEN, CensusKind_e::EXERCISED,
         "ImageResultsTour.FlattenDiscardingARegionDrawnWithTheMouseLeavesTheBlockOnAFlatFloor"},
        // menu Process/Filter/Multiple Flatten...
        {"Analysis/IDR_STM", ID_FILTER_MULTIPLE_FLATTEN, CensusKind_e::EXERCISED,
         "ImageFiltersTour.MultipleFlattenTakesEachColumnsMeanFromEachChosenImage"},
        // menu Process/Filter/Remove Lines... and a toolbar button
        {"Analysis/IDR_STM", ID_STM_PROCESS_REMOVE_LINES, CensusKind_e::EXERCISED,
         "ImageFiltersTour.RemoveLinesRepairsTheAppliedBlocksCountedFromTheTopOfTheImage"},
        // menu Process/Filter/Multiple Remove Lines...
        {"Analysis/IDR_STM", ID_PROCESS_MULTIPLE_REMOVE_LINES, CensusKind_e::EXERCISED,
         "ImageFiltersTour.MultipleRemoveLinesRepairsTheTopLineOfEachChosenImage"},
        // menu Process/Filter/Merge...
        {"Analysis/IDR_STM", ID_FILTER_MERGE, CensusKind_e::EXERCISED,
         "ImageFiltersTour.MergeAddsTheChosenImageInTheFirstImagesUnitWithTheFactorsTyped"},
        // menu Process/Filter/Merge XYZ...
        {"Analysis/IDR_STM", ID_FILTER_MERGE_XYZ, CensusKind_e::EXERCISED,
         "ImageFiltersTour.MergeXYZRedrawsTheHeightsOnTheGridThePositionImagesSpan"},
        // menu Process/Filter/Recalibrate... and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_RECALIBRATE_IMAGE, CensusKind_e::EXERCISED,
         "ImageDialogsFourTour.RecalibrateKnowsRelativeFromAbsoluteHeightsAndOpensACopyOfTheNewWidth"},
        // menu Process/Filter/Recalibrate Multiple ...
        {"Analysis/IDR_STM", ID_FILTER_RECALIBRATEMULTIPLE_IMAGES, CensusKind_e::EXERCISED,
         "ImageDialogsTour.RecalibrateMultipleOpensARecalibratedCopyOfEachChosenImage"},
        // menu Process/Filter/2D-FFT and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_2DFFT, CensusKind_e::EXERCISED,
         "AnalysisToolsTour.TheTwoDimensionalFFTFiltersPSDButtonOpensTheDensity, "
         "ImageToolsTour.ASineSpectrumIsMeasuredAndItsRealAndImaginaryPartsTurnBackIntoTheImage"},
        // menu Process/Filter/Wavelet analysis
        {"Analysis/IDR_STM", ID_PROCESS_STM_WAVELET, CensusKind_e::EXERCISED,
         "AnalysisToolsTour.AWaveletLineDrawnOnTheImageOpensTheWaveletsAndTheirWindow, "
         "ImageDialogsTour.TheWaveletAnalysisAsksForA2nImage"},
        // menu Process/Filter/Radial average and a toolbar button
        {"Analysis/IDR_STM", ID_FILTER_RADIAL_AVERAGE, CensusKind_e::EXERCISED,
         "ImageFiltersTour.TheRadialAverageStartsAtTheCentrePixelAndAveragesEachCircleAroundIt"},
        // menu Process/Filter/FM-AFM Inversion Procedure...
        {"Analysis/IDR_STM", ID_FM_AFM_INVERSION_PROCEDURE, CensusKind_e::EXERCISED,
         "CurveToolsTwoTour.AFrequencyShiftImageIsInvertedFromItsWindowAfterTheQuestion"},
        // menu Process/Filter/Align Images...
        {"Analysis/IDR_STM", ID_IMAGE_FILTER_ADVANCED_DRIFT_CORRECTION, CensusKind_e::EXERCISED,
         "ImageFiltersTour.AlignImagesPutsTheBumpOfEachChosenImageOnTheSamePixel"},
        // menu Process/Auto Mesh Average...
        {"Analysis/IDR_STM", ID_PROCESS_AUTO_MESH_AVG, CensusKind_e::EXERCISED,
         "ImageToolsFourTour.ARotationLineTurnsTheImageAndAMeshAverageClickAveragesItsLatticeCell"},
        // menu Process/Dynamic XY Merge...
        {"Analysis/IDR_STM", ID_PROCESS_DYNAMIC_XY_MERGE, CensusKind_e::EXERCISED,
         "ImageDialogsTour.TheDynamicXYMergeFindsTheYPartnerAndOpensAmplitudeAndPhase"},
        // menu Process/Reverse FFT...
        {"Analysis/IDR_STM", ID_PROCESS_FFT_REVERSE, CensusKind_e::EXERCISED,
         "ImageToolsTour.ASineSpectrumIsMeasuredAndItsRealAndImaginaryPartsTurnBackIntoTheImage"},
        // menu Process/Measure FFT
        {"Analysis/IDR_STM", ID_PROCESS_FFT_MEASUREMENT, CensusKind_e::EXERCISED,
         "ImageToolsTour.ASineSpectrumIsMeasuredAndItsRealAndImaginaryPartsTurnBackIntoTheImage, "
         "ImageToolsSixTour."
         "TheMeasuringRunReadsTheWaveNumberOfASinesPeakUnderTheMouseAndOkWritesItsConvention"},
        // menu Process/Image to Curve and a toolbar button
        {"Analysis/IDR_STM", ID_PROCESS_IMAGE_TO_CURVE, CensusKind_e::EXERCISED,
         "ImageCommandsTour.ImageToCurveOpensACurveOfTheRowsWithTheLastColumnFirst"},
        // menu Process/Lattice... and a toolbar button
        {"Analysis/IDR_STM", ID_PROCESS_LATTICE, CensusKind_e::EXERCISED,
         "LatticeTour.ALatticeOverTheCorrelationOpensWithOKAndItsPreviewSavesAsABitmap, "
         "ScannerCalibrationTour."
         "TheLatticeDialogsCorrectBoxPairsPointsWithVerticesAndOKOpensTheCorrectedImage, "
         "ImageDialogsChecksTour.TheLatticeDialogLeavesTheProfilesOutAndReplacesADeletedLattice"},
        // menu Process/Mesh Average...
        {"Analysis/IDR_STM", ID_PROCESS_MESH_AVG, CensusKind_e::EXERCISED,
         "LatticeTour.TheMeshAverageOpensTheAveragedCellAndATiledImage"},
        // menu Process/Multiple Lattice...
        {"Analysis/IDR_STM", ID_PROCESS_MULTIPLE_LATTICE, CensusKind_e::EXERCISED,
         "ImageDialogsFourTour.MultipleLatticeAndMeshAverageShowTheirDialogTwiceAndCorrectEachChosenImage"},
        // menu Process/Multiple Mesh Average...
        {"Analysis/IDR_STM", ID_PROCESS_MULTIPLE_MESH_AVG, CensusKind_e::EXERCISED,
         "LatticeTour.MultipleMeshAverageWithOnlyOneImageOpenSaysSo, ImageDialogsFourTour."
         "MultipleLatticeAndMeshAverageShowTheirDialogTwiceAndCorrectEachChosenImage"},
        // menu Process/Scan linearization...
        {"Analysis/IDR_STM", ID_PROCESS_LINEARIZE_PARABOLIC, CensusKind_e::EXERCISED,
         "LatticeTour.ScanLinearizationPairsAMarkedGratingAndOpensTheResult, "
         "ScannerLinearizationTour."
         "TheCorrectionPolynomialsAreSavedAndLoadedAsNamedSetsAndOkOpensTheImageAsNLLC"},
        // menu Process/Non linear calibration...
        {"Analysis/IDR_STM", ID_PROCESS_LINEARIZE_EXPONENTIAL, CensusKind_e::EXERCISED,
         "ScannerLinearizationTour."
         "TheCreepConstantsFittedFromAnImageReachTheNonLinearBarOfTheNextAcquisition"},
        // menu Process/Multiple dynamic zoom...
        {"Analysis/IDR_STM", ID_PROCESS_MULTIPLE_DYNAMIC_ZOOM, CensusKind_e::EXERCISED,
         "ImageDialogsTour.TheMultipleDynamicZoomOpensAZoomOfEachChosenImage"},
        // menu Process/Roughness Analysis... and a toolbar button
        {"Analysis/IDR_STM", ID_PROCESS_ROUGHNESS, CensusKind_e::EXERCISED,
         "AnalysisTour.TheRoughnessButtonShowsTheFiguresAndOKOpensTheHeightHistogram"},
        // menu Process/Bearing Plot... and a toolbar button
        {"Analysis/IDR_STM", ID_STM_PROCESS_BEARING_PLOT, CensusKind_e::EXERCISED,
         "AnalysisTour.TheBearingPlotButtonPreviewsTheCurveAndOKOpensIt"},
        // menu Process/Flooding... and a toolbar button
        {"Analysis/IDR_STM", ID_PROCESS_FLOODING, CensusKind_e::EXERCISED,
         "AnalysisTour.FloodingCountsThePitsShowsTheirAreaHistogramAndOpensTheFloodedImage, "
         "OverlaysTour.TheFloodingDialogDrawsThePerimetersOfThePitsWhenAsked and 1 more"},
        // menu Process/Find minima and maxima
        {"Analysis/IDR_STM", ID_PROCESS_FIND_MIN_MAX, CensusKind_e::EXERCISED,
         "AnalysisToolsTour.FindMinimaAndMaximaRecordsAPairSavesItAndOpensTheMarkedCopy"},
        // menu Process/Closed Loop Scan Calibration...
        {"Analysis/IDR_STM", ID_STM_PROCESS_CLSCAN_CALIBRATION, CensusKind_e::EXERCISED,
         "ScannerCalibrationTour.TheForwardSetGivesResultsVectorsMarkedByHandAndSetTwoTakesAChosenTopography,"
         " ScannerCalibrationTour.WithOnlyAGratingTheResultsAskForTheMissingImages"},
        // menu Process/Thermal Noise...
        {"Analysis/IDR_STM", ID_PROCESS_THERMAL_NOISE, CensusKind_e::EXERCISED,
         "CurveCalibrationTour.TwoNoiseImagesGiveTheLeversForceConstant, "
         "ThermalNoiseTour.TheTwoOpenImagesArePairedAndTheCalibrationFactorGivesTheForceConstantBack"},
        // menu Process/Movie
        {"Analysis/IDR_STM", ID_PROCESS_MOVIE_FROM_IMAGES, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.AMovieIsMadeOfTheOpenImagesAndOpens"},
        // menu Process/Attach Curves to Image
        {"Analysis/IDR_STM", ID_PROCESS_IMAGE_TO_LITHOCURVE, CensusKind_e::EXERCISED,
         "LithoCurvesTour.AttachCurvesToImageMakesLithographyCurvesOfTheImageAndTheChosenCurves"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_STM", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_STM", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.EditToolbarOfEachWindowTakesAButtonOffItsBarAndPutsItBack"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_STM", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_CURVE_IV", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout"},
        // menu File/Save As... and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_CURVE_SAVE_AS, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurveSavedAsANewFileOpensAgainUnderItsName, "
         "CurveInfoTour.ACurvesInfoPlotsItWithACrosshairThatMeasuresAndItsEditedCommentsAreSaved and 1 more"},
        // menu File/Page Setup...
        {"Analysis/IDR_CURVE_IV", ID_FILE_PAGE_SETUP, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.ACurveIsCopiedAsNumbersOrAsAPictureAndPrintedWithinTheMarginsSetUp"},
        // menu File/Print... and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_FILE_PRINT, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.ACurveIsCopiedAsNumbersOrAsAPictureAndPrintedWithinTheMarginsSetUp"},
        // menu File/Print Preview
        {"Analysis/IDR_CURVE_IV", ID_FILE_PRINT_PREVIEW, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.ACurveIsCopiedAsNumbersOrAsAPictureAndPrintedWithinTheMarginsSetUp"},
        // menu File/Function Generator...
        {"Analysis/IDR_CURVE_IV", ID_POLYNOMIAL, CensusKind_e::EXERCISED,
         "FunctionGeneratorTour.TheCurveViewsFormulaMakesACurve"},
        // menu File/Exit
        {"Analysis/IDR_CURVE_IV", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurveSavedAsANewFileOpensAgainUnderItsName"},
        // menu Edit/Copy to clipboard and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.ACurveIsCopiedAsNumbersOrAsAPictureAndPrintedWithinTheMarginsSetUp"},
        // menu Edit/Copy as image
        {"Analysis/IDR_CURVE_IV", ID_EDIT_CURVE_COPYONIMAGE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.ACurveIsCopiedAsNumbersOrAsAPictureAndPrintedWithinTheMarginsSetUp"},
        // menu Display/IV and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_CURVE_SHOW_NORMAL, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack"},
        // menu Display/dI/dV and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_CURVE_SHOW_DERIVATE, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurveSavedAsANewFileOpensAgainUnderItsName, "
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack"},
        // menu Display/Normalized Derivate and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_CURVE_SHOW_DERIVATE_NORMALIZE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AnIVCurvesProcessesChangeItInPlaceOrOpenTheirResultsInWindowsOfTheirOwn"},
        // menu Display/Logarithm and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_CURVE_SHOW_LOGARITHM, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack"},
        // menu Display/Forward
        {"Analysis/IDR_CURVE_IV", ID_CURVE_SHOW_FORWARD, CensusKind_e::EXERCISED,
         "CurveToolsTwoTour.TheSweepChoicesShowEachSweepAndMarkTheSweepsShown"},
        // menu Display/Backward
        {"Analysis/IDR_CURVE_IV", ID_CURVE_SHOW_BACKWARD, CensusKind_e::EXERCISED,
         "CurveToolsTwoTour.TheSweepChoicesShowEachSweepAndMarkTheSweepsShown"},
        // menu Display/Forw + Back
        {"Analysis/IDR_CURVE_IV", ID_CURVE_SHOW_FORWBACK, CensusKind_e::NOT_TOURED,
         "always disabled: Forward and Backward together show both sweeps"},
        // menu Display/Average
        {"Analysis/IDR_CURVE_IV", ID_CURVE_SHOW_AVERAGE, CensusKind_e::EXERCISED,
         "CurveToolsTwoTour.TheSweepChoicesShowEachSweepAndMarkTheSweepsShown"},
        // menu Display/Info... and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_CURVE_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack, "
         "CurveInfoTour.ACurvesInfoPlotsItWithACrosshairThatMeasuresAndItsEditedCommentsAreSaved"},
        // menu Process/Offset
        {"Analysis/IDR_CURVE_IV", ID_CURVE_OFFSET, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AnIVCurvesProcessesChangeItInPlaceOrOpenTheirResultsInWindowsOfTheirOwn"},
        // menu Process/Change Curve type...
        {"Analysis/IDR_CURVE_IV", ID_PROCESS_CURVE_TO_CURVE, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack"},
        // menu Process/Curve to Image
        {"Analysis/IDR_CURVE_IV", ID_PROCESS_CURVE_TO_IMAGE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AnIVCurvesProcessesChangeItInPlaceOrOpenTheirResultsInWindowsOfTheirOwn"},
        // menu Process/Extract Line...
        {"Analysis/IDR_CURVE_IV", ID_PROCESS_CURVE_EXTRACT_LINE, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack"},
        // menu Process/Fourier Transform...
        {"Analysis/IDR_CURVE_IV", ID_CURVE_PROFILE_POWER_SPECTRUM, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack"},
        // menu Process/Measure distance and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_CURVE_MEASURELINE, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack"},
        // menu Process/Measure point and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_CURVE_MEASUREPOINT, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack"},
        // menu Process/Merge Curves
        {"Analysis/IDR_CURVE_IV", ID_CURVE_MERGE_CURVES, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AnIVCurvesProcessesChangeItInPlaceOrOpenTheirResultsInWindowsOfTheirOwn"},
        // menu Process/Power Spectrum Density...
        {"Analysis/IDR_CURVE_IV", ID_CURVE_PROFILE_POWER_SPECTRUM_DENSITY, CensusKind_e::EXERCISED,
         "AnalysisToolsTour.TheCurvesPowerSpectralDensityOpensItsDialogAndItsWindow"},
        // menu Process/Recalibrate...
        {"Analysis/IDR_CURVE_IV", ID_FILTER_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AnIVCurvesProcessesChangeItInPlaceOrOpenTheirResultsInWindowsOfTheirOwn"},
        // menu Process/Multiple Recalibrate...
        {"Analysis/IDR_CURVE_IV", ID_FILTER_MULTIPLE_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveToolsTwoTour.MultipleRecalibrateScalesEveryChosenCurveWithOneSheet"},
        // menu Process/Redimension
        {"Analysis/IDR_CURVE_IV", ID_PROCESS_FILTER_REDIMENSION, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack"},
        // menu Process/Reset and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_CURVE_RESET, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack"},
        // menu Process/Reverse
        {"Analysis/IDR_CURVE_IV", ID_CURVE_REVERSE, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack"},
        // menu Process/Reverse X Axis
        {"Analysis/IDR_CURVE_IV", ID_CURVE_REVERSE_X, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AnIVCurvesProcessesChangeItInPlaceOrOpenTheirResultsInWindowsOfTheirOwn"},
        // menu Process/Smooth
        {"Analysis/IDR_CURVE_IV", ID_CURVE_SMOOTH, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AnIVCurvesProcessesChangeItInPlaceOrOpenTheirResultsInWindowsOfTheirOwn"},
        // menu Process/Zoom and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_CURVE_ZOOM, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack"},
        // menu Settings/Drawing settings... and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_CURVE_DRAWINGSETTINGS, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack, "
         "AnalysisTour.AForeignScanAndACurveOpenFromTheCommandLineAndACurveCommandRedrawsTheCurve"},
        // menu Settings/Derivate settings...
        {"Analysis/IDR_CURVE_IV", ID_CURVE_DERIVATESETTINGS, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AnIVCurvesProcessesChangeItInPlaceOrOpenTheirResultsInWindowsOfTheirOwn"},
        // menu Settings/Normalization Settings...
        {"Analysis/IDR_CURVE_IV", ID_CURVE_SETTINGSNORMALIZATION, CensusKind_e::EXERCISED,
         "AnalysisTour.ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_IV", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_IV", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_IV", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_CURVE_IV", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowEditsTheButtonsOfItsOwnToolbars"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_IV", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "CurveCalibrationTour.TheNanoindentationButtonOfAForceCurveWindowOpensTheDialog"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_CURVE_FZ", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout"},
        // menu File/Save As... and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_SAVE_AS, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindOfCurveIsSavedAsItsKindsFileAndOpensAgainInItsKindsWindow"},
        // menu File/Page Setup...
        {"Analysis/IDR_CURVE_FZ", ID_FILE_PAGE_SETUP, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Print... and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_FILE_PRINT, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Print Preview
        {"Analysis/IDR_CURVE_FZ", ID_FILE_PRINT_PREVIEW, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Function Generator...
        {"Analysis/IDR_CURVE_FZ", ID_POLYNOMIAL, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowsFunctionGeneratorMakesACurveFromItsCurve"},
        // menu File/Exit
        {"Analysis/IDR_CURVE_FZ", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.TheEndFromEachKindsWindowAsksAboutItsChangedCurveAndSavesItWhenAsked"},
        // menu Edit/Copy to clipboard and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowCopiesItsCurveAsNumbersAndAsAPicture"},
        // menu Edit/Copy as image
        {"Analysis/IDR_CURVE_FZ", ID_EDIT_CURVE_COPYONIMAGE, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowCopiesItsCurveAsNumbersAndAsAPicture"},
        // menu Display/dF/dZ and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_SHOW_DERIVATE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.TheSweepsAndTheDerivativeOfEachTypedCurveShowAndGoFromItsWindow"},
        // menu Display/Forward
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_SHOW_FORWARD, CensusKind_e::EXERCISED,
         "CurveWindowsTour.TheSweepsAndTheDerivativeOfEachTypedCurveShowAndGoFromItsWindow"},
        // menu Display/Backward
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_SHOW_BACKWARD, CensusKind_e::EXERCISED,
         "CurveWindowsTour.TheSweepsAndTheDerivativeOfEachTypedCurveShowAndGoFromItsWindow"},
        // menu Display/Forw + Back
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_SHOW_FORWBACK, CensusKind_e::NOT_TOURED,
         "always disabled: Forward and Backward together show both sweeps"},
        // menu Display/Average
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_SHOW_AVERAGE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.TheSweepsAndTheDerivativeOfEachTypedCurveShowAndGoFromItsWindow"},
        // menu Display/Info... and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsInfoPlotsItsCurveAndReadsItsPointsInItsUnits"},
        // menu Process/Calibrate...
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_CALIBRATE, CensusKind_e::EXERCISED,
         "CurveCalibrationTour.AForceCurveIsCalibratedFromItsProcessMenu, "
         "CurveCalibrationTour.TheContactPartMarkedWithTheMouseCalibratesAndItsPointsAreCopied"},
        // menu Process/Fit force to zero/Z maximum
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_FITZEROMAX, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AForceCurveIsFittedToZeroAndShownAgainstTheDistanceAndResetBringsItBack"},
        // menu Process/Fit force to zero/Z minimum
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_FITZEROMIN, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AForceCurveIsFittedToZeroAndShownAgainstTheDistanceAndResetBringsItBack"},
        // menu Process/Fit force to zero/Arbitrary offset...
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_ARBITRARY_OFFSET, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AForceCurveIsFittedToZeroAndShownAgainstTheDistanceAndResetBringsItBack"},
        // menu Process/Fit distance to zero/Z maximum
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_FITZEROMAX_FORCE_DISTANCE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AForceCurveIsFittedToZeroAndShownAgainstTheDistanceAndResetBringsItBack"},
        // menu Process/Fit distance to zero/Z minimum
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_FITZEROMIN_FORCE_DISTANCE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AForceCurveIsFittedToZeroAndShownAgainstTheDistanceAndResetBringsItBack"},
        // menu Process/Fit distance to zero/Arbitrary offset...
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_ARBITRARY_OFFSET_FORCE_DISTANCE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AForceCurveIsFittedToZeroAndShownAgainstTheDistanceAndResetBringsItBack"},
        // menu Process/Force vs tip-sample distance
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_FZ_FORCE_DISTANCE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AForceCurveIsFittedToZeroAndShownAgainstTheDistanceAndResetBringsItBack"},
        // menu Process/Nanoindentation... and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_FZ_NANOINDENTATION, CensusKind_e::EXERCISED,
         "CurveCalibrationTour.ASoftSampleAgainstAHardReferenceGivesItsIndentationCurve, "
         "CurveCalibrationTour.AnUncalibratedReferenceIsCalibratedWhenChosen and 1 more"},
        // menu Process/Change Curve type...
        {"Analysis/IDR_CURVE_FZ", ID_PROCESS_CURVE_TO_CURVE, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindChangesIntoACurveOfNoKindInAWindowOfItsOwn"},
        // menu Process/Curve to Image
        {"Analysis/IDR_CURVE_FZ", ID_PROCESS_CURVE_TO_IMAGE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Extract Line...
        {"Analysis/IDR_CURVE_FZ", ID_PROCESS_CURVE_EXTRACT_LINE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Fourier Transform...
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_PROFILE_POWER_SPECTRUM, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsFourierTransformGivesItsFirstSweepsStatisticsAndOpensItsSpectrum"},
        // menu Process/Measure distance and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_MEASURELINE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Measure point and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_MEASUREPOINT, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Merge Curves
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_MERGE_CURVES, CensusKind_e::EXERCISED,
         "CurveCalibrationTour.TwoForceCurvesAreRecalibratedTogetherAndMerged"},
        // menu Process/Power Spectrum Density...
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_PROFILE_POWER_SPECTRUM_DENSITY, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsPowerSpectrumDensityAsksWhenHeightsAreNoLengthsAndOpensIt"},
        // menu Process/Recalibrate...
        {"Analysis/IDR_CURVE_FZ", ID_FILTER_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindRecalibratedTakesTheFactorAndOffsetOfEachAxisAndKeepsItsKind"},
        // menu Process/Multiple Recalibrate...
        {"Analysis/IDR_CURVE_FZ", ID_FILTER_MULTIPLE_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveCalibrationTour.TwoForceCurvesAreRecalibratedTogetherAndMerged"},
        // menu Process/Redimension
        {"Analysis/IDR_CURVE_FZ", ID_PROCESS_FILTER_REDIMENSION, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindRedimensionedTo41PointsRunsInHalvesBetweenItsPoints"},
        // menu Process/Reset and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_RESET, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AForceCurveIsFittedToZeroAndShownAgainstTheDistanceAndResetBringsItBack"},
        // menu Process/Reverse
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_REVERSE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Reverse X Axis
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_REVERSE_X, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Smooth
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_SMOOTH, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Zoom and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_ZOOM, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Settings/Drawing settings... and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_DRAWINGSETTINGS, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsDrawingSettingsTakeTheValuesOffItsAxisInItsPicture"},
        // menu Settings/Derivate settings...
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_DERIVATESETTINGS, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsDerivativeSettingsChooseTheWindowOfItsDerivative"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_FZ", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_FZ", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_FZ", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_CURVE_FZ", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowEditsTheButtonsOfItsOwnToolbars"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_FZ", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // toolbar "FZ Curve Display Toolbar"
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_SHOW_NORMAL, CensusKind_e::EXERCISED,
         "CurveWindowsTour.TheSweepsAndTheDerivativeOfEachTypedCurveShowAndGoFromItsWindow"},
        // toolbar "FZ Curve Display Toolbar"
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_SHOW_DERIVATE_NORMALIZE, CensusKind_e::NOT_TOURED,
         "disabled: only a current-voltage curve takes a normalised derivative"},
        // toolbar "FZ Curve Display Toolbar"
        {"Analysis/IDR_CURVE_FZ", ID_CURVE_SHOW_LOGARITHM, CensusKind_e::NOT_TOURED,
         "disabled: only current curves take a logarithm"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout"},
        // menu File/Save As... and a toolbar button
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_SAVE_AS, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindOfCurveIsSavedAsItsKindsFileAndOpensAgainInItsKindsWindow"},
        // menu File/Page Setup...
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_FILE_PAGE_SETUP, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Print... and a toolbar button
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_FILE_PRINT, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Print Preview
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_FILE_PRINT_PREVIEW, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Function Generator...
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_POLYNOMIAL, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowsFunctionGeneratorMakesACurveFromItsCurve"},
        // menu File/Exit
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.TheEndFromEachKindsWindowAsksAboutItsChangedCurveAndSavesItWhenAsked"},
        // menu Edit/Copy to clipboard and a toolbar button
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowCopiesItsCurveAsNumbersAndAsAPicture"},
        // menu Edit/Copy as image
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_EDIT_CURVE_COPYONIMAGE, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowCopiesItsCurveAsNumbersAndAsAPicture"},
        // menu Display/Derivate and a toolbar button
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_SHOW_DERIVATE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AProfileShowsItsDerivativeAndItselfAgainAndResetUndoesItsLineFit"},
        // menu Display/Info... and a toolbar button
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsInfoPlotsItsCurveAndReadsItsPointsInItsUnits"},
        // menu Process/FitLine
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_FITLINE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AProfileShowsItsDerivativeAndItselfAgainAndResetUndoesItsLineFit"},
        // menu Process/Wavelet Analysis
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_BUTTON_PRF_WAVELET, CensusKind_e::EXERCISED,
         "AnalysisToolsTour.AProfilesWaveletAnalysisRunsBetweenTheDistanceCrosses"},
        // menu Process/Change Curve type...
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_PROCESS_CURVE_TO_CURVE, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindChangesIntoACurveOfNoKindInAWindowOfItsOwn"},
        // menu Process/Fourier Transform...
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_PROFILE_POWER_SPECTRUM, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.ALongProfilesFourierTransformOpensItsSpectrum"},
        // menu Process/Measure distance and a toolbar button
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_MEASURELINE, CensusKind_e::EXERCISED,
         "AnalysisToolsTour.AProfilesWaveletAnalysisRunsBetweenTheDistanceCrosses"},
        // menu Process/Measure point and a toolbar button
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_MEASUREPOINT, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Merge Curves
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_MERGE_CURVES, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.TwoCurvesOfEachKindMergeIntoOneCurveOfTheirFourSweeps"},
        // menu Process/Power Spectrum Density...
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_PROFILE_POWER_SPECTRUM_DENSITY,
         CensusKind_e::EXERCISED,
         "AnalysisToolsTour.AProfilesPowerSpectralDensityGivesItsRoughnessAndOpensItsWindow"},
        // menu Process/Recalibrate...
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_FILTER_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindRecalibratedTakesTheFactorAndOffsetOfEachAxisAndKeepsItsKind"},
        // menu Process/Multiple Recalibrate...
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_FILTER_MULTIPLE_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.MultipleRecalibrateFromEachKindsWindowScalesEveryChosenCurveWithOneSheet"},
        // menu Process/Redimension
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_PROCESS_FILTER_REDIMENSION, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindRedimensionedTo41PointsRunsInHalvesBetweenItsPoints"},
        // menu Process/Reset and a toolbar button
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_RESET, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AProfileShowsItsDerivativeAndItselfAgainAndResetUndoesItsLineFit"},
        // menu Process/Reverse
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_REVERSE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Reverse X Axis
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_REVERSE_X, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Smooth
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_SMOOTH, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Zoom and a toolbar button
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_ZOOM, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Settings/Drawing settings... and a toolbar button
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_DRAWINGSETTINGS, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsDrawingSettingsTakeTheValuesOffItsAxisInItsPicture"},
        // menu Settings/Derivate settings...
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_DERIVATESETTINGS, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsDerivativeSettingsChooseTheWindowOfItsDerivative"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowEditsTheButtonsOfItsOwnToolbars"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // toolbar "Profile Curve Display Toolbar"
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_SHOW_NORMAL, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AProfileShowsItsDerivativeAndItselfAgainAndResetUndoesItsLineFit"},
        // toolbar "Profile Curve Display Toolbar"
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_SHOW_DERIVATE_NORMALIZE, CensusKind_e::NOT_TOURED,
         "disabled: only a current-voltage curve takes a normalised derivative"},
        // toolbar "Profile Curve Display Toolbar"
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", ID_CURVE_SHOW_LOGARITHM, CensusKind_e::NOT_TOURED,
         "disabled: only current curves take a logarithm"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout"},
        // menu File/Save As...
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_SAVE_AS, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindOfCurveIsSavedAsItsKindsFileAndOpensAgainInItsKindsWindow"},
        // menu File/Page Setup...
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_FILE_PAGE_SETUP, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Print...
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_FILE_PRINT, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Print Preview
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_FILE_PRINT_PREVIEW, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Function Generator...
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_POLYNOMIAL, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowsFunctionGeneratorMakesACurveFromItsCurve"},
        // menu File/Exit
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.TheEndFromEachKindsWindowAsksAboutItsChangedCurveAndSavesItWhenAsked"},
        // menu Edit/Copy to clipboard
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowCopiesItsCurveAsNumbersAndAsAPicture"},
        // menu Edit/Copy as image
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_EDIT_CURVE_COPYONIMAGE, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowCopiesItsCurveAsNumbersAndAsAPicture"},
        // menu Display/Info... and a toolbar button
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsInfoPlotsItsCurveAndReadsItsPointsInItsUnits"},
        // menu Process/Change Curve type...
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_PROCESS_CURVE_TO_CURVE, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindChangesIntoACurveOfNoKindInAWindowOfItsOwn"},
        // menu Process/Fourier Transform...
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_PROFILE_POWER_SPECTRUM, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsFourierTransformGivesItsFirstSweepsStatisticsAndOpensItsSpectrum"},
        // menu Process/Measure distance
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_MEASURELINE, CensusKind_e::EXERCISED,
         "CurveMouseToolsTour.AHistogramsCrossesCountTheEventsBetweenThem"},
        // menu Process/Measure point
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_MEASUREPOINT, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.AHistogramsMeasurePointReadsThePointUnderTheMouseInItsUnits"},
        // menu Process/Merge Curves
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_MERGE_CURVES, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.TwoCurvesOfEachKindMergeIntoOneCurveOfTheirFourSweeps"},
        // menu Process/Power Spectrum Density...
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_PROFILE_POWER_SPECTRUM_DENSITY, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsPowerSpectrumDensityAsksWhenHeightsAreNoLengthsAndOpensIt"},
        // menu Process/Recalibrate...
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_FILTER_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindRecalibratedTakesTheFactorAndOffsetOfEachAxisAndKeepsItsKind"},
        // menu Process/Multiple Recalibrate...
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_FILTER_MULTIPLE_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.MultipleRecalibrateFromEachKindsWindowScalesEveryChosenCurveWithOneSheet"},
        // menu Process/Redimension
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_PROCESS_FILTER_REDIMENSION, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindRedimensionedTo41PointsRunsInHalvesBetweenItsPoints"},
        // menu Settings/Drawing settings... and a toolbar button
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_DRAWINGSETTINGS, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsDrawingSettingsTakeTheValuesOffItsAxisInItsPicture"},
        // menu Settings/Derivate settings...
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_DERIVATESETTINGS, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsDerivativeSettingsChooseTheWindowOfItsDerivative"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowEditsTheButtonsOfItsOwnToolbars"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // toolbar "Histogram Toolbar"
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_SHOW_NORMAL, CensusKind_e::EXERCISED,
         "CurveWindowsTour.AHistogramsNormalButtonKeepsItsDrawingSettingsAndResetBringsBackItsFirstLook"},
        // toolbar "Histogram Toolbar"
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_SHOW_DERIVATE, CensusKind_e::NOT_TOURED,
         "disabled: a histogram takes no derivative"},
        // toolbar "Histogram Toolbar"
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_SHOW_DERIVATE_NORMALIZE, CensusKind_e::NOT_TOURED,
         "disabled: only a current-voltage curve takes a normalised derivative"},
        // toolbar "Histogram Toolbar"
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_SHOW_LOGARITHM, CensusKind_e::NOT_TOURED,
         "disabled: only current curves take a logarithm"},
        // toolbar "Histogram Toolbar"
        {"Analysis/IDR_CURVE_HISTOGRAM", ID_CURVE_RESET, CensusKind_e::EXERCISED,
         "CurveWindowsTour.AHistogramsNormalButtonKeepsItsDrawingSettingsAndResetBringsBackItsFirstLook"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_CURVE_IZ", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout"},
        // menu File/Save As... and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_SAVE_AS, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindOfCurveIsSavedAsItsKindsFileAndOpensAgainInItsKindsWindow"},
        // menu File/Page Setup...
        {"Analysis/IDR_CURVE_IZ", ID_FILE_PAGE_SETUP, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Print... and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_FILE_PRINT, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Print Preview
        {"Analysis/IDR_CURVE_IZ", ID_FILE_PRINT_PREVIEW, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Function Generator...
        {"Analysis/IDR_CURVE_IZ", ID_POLYNOMIAL, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowsFunctionGeneratorMakesACurveFromItsCurve"},
        // menu File/Exit
        {"Analysis/IDR_CURVE_IZ", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.TheEndFromEachKindsWindowAsksAboutItsChangedCurveAndSavesItWhenAsked"},
        // menu Edit/Copy to clipboard and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowCopiesItsCurveAsNumbersAndAsAPicture"},
        // menu Edit/Copy as image
        {"Analysis/IDR_CURVE_IZ", ID_EDIT_CURVE_COPYONIMAGE, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowCopiesItsCurveAsNumbersAndAsAPicture"},
        // menu Display/IZ and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_SHOW_NORMAL, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.TypedAndUntypedCurvesShowTheirOtherStatesAndThemselvesAgain"},
        // menu Display/Logarithm and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_SHOW_LOGARITHM, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.TypedAndUntypedCurvesShowTheirOtherStatesAndThemselvesAgain"},
        // menu Display/dI/dZ and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_SHOW_DERIVATE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.TypedAndUntypedCurvesShowTheirOtherStatesAndThemselvesAgain"},
        // menu Display/Forward
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_SHOW_FORWARD, CensusKind_e::EXERCISED,
         "CurveWindowsTour.TheSweepsAndTheDerivativeOfEachTypedCurveShowAndGoFromItsWindow"},
        // menu Display/Backward
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_SHOW_BACKWARD, CensusKind_e::EXERCISED,
         "CurveWindowsTour.TheSweepsAndTheDerivativeOfEachTypedCurveShowAndGoFromItsWindow"},
        // menu Display/Forw + Back
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_SHOW_FORWBACK, CensusKind_e::NOT_TOURED,
         "always disabled: Forward and Backward together show both sweeps"},
        // menu Display/Average
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_SHOW_AVERAGE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.TheSweepsAndTheDerivativeOfEachTypedCurveShowAndGoFromItsWindow"},
        // menu Display/Show Barrier height
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_DISPLAY_PHI, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour."
         "ABarrierHeightIsHiddenAndShownAnAverageLineOpensAndTwoRampsAreInvertedTogether"},
        // menu Display/Info... and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsInfoPlotsItsCurveAndReadsItsPointsInItsUnits"},
        // menu Process/Change Curve type...
        {"Analysis/IDR_CURVE_IZ", ID_PROCESS_CURVE_TO_CURVE, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindChangesIntoACurveOfNoKindInAWindowOfItsOwn"},
        // menu Process/Curve to Image
        {"Analysis/IDR_CURVE_IZ", ID_PROCESS_CURVE_TO_IMAGE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Extract Line...
        {"Analysis/IDR_CURVE_IZ", ID_PROCESS_CURVE_EXTRACT_LINE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Fourier Transform...
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_PROFILE_POWER_SPECTRUM, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsFourierTransformGivesItsFirstSweepsStatisticsAndOpensItsSpectrum"},
        // menu Process/Measure distance and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_MEASURELINE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Measure point and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_MEASUREPOINT, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Merge Curves
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_MERGE_CURVES, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.TwoCurvesOfEachKindMergeIntoOneCurveOfTheirFourSweeps"},
        // menu Process/Power Spectrum Density...
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_PROFILE_POWER_SPECTRUM_DENSITY, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsPowerSpectrumDensityAsksWhenHeightsAreNoLengthsAndOpensIt"},
        // menu Process/Recalibrate...
        {"Analysis/IDR_CURVE_IZ", ID_FILTER_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindRecalibratedTakesTheFactorAndOffsetOfEachAxisAndKeepsItsKind"},
        // menu Process/Multiple Recalibrate...
        {"Analysis/IDR_CURVE_IZ", ID_FILTER_MULTIPLE_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.MultipleRecalibrateFromEachKindsWindowScalesEveryChosenCurveWithOneSheet"},
        // menu Process/Redimension
        {"Analysis/IDR_CURVE_IZ", ID_PROCESS_FILTER_REDIMENSION, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindRedimensionedTo41PointsRunsInHalvesBetweenItsPoints"},
        // menu Process/Reset and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_RESET, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Reverse
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_REVERSE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Reverse X Axis
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_REVERSE_X, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Smooth
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_SMOOTH, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Zoom and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_ZOOM, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Settings/Drawing settings... and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_DRAWINGSETTINGS, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsDrawingSettingsTakeTheValuesOffItsAxisInItsPicture"},
        // menu Settings/Derivate settings...
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_DERIVATESETTINGS, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsDerivativeSettingsChooseTheWindowOfItsDerivative"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_IZ", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_IZ", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_IZ", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_CURVE_IZ", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowEditsTheButtonsOfItsOwnToolbars"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_IZ", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // toolbar "IZ Curve Display Toolbar"
        {"Analysis/IDR_CURVE_IZ", ID_CURVE_SHOW_DERIVATE_NORMALIZE, CensusKind_e::NOT_TOURED,
         "disabled: only a current-voltage curve takes a normalised derivative"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_CURVE_ZV", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout"},
        // menu File/Save As... and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_SAVE_AS, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindOfCurveIsSavedAsItsKindsFileAndOpensAgainInItsKindsWindow"},
        // menu File/Page Setup...
        {"Analysis/IDR_CURVE_ZV", ID_FILE_PAGE_SETUP, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Print... and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_FILE_PRINT, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Print Preview
        {"Analysis/IDR_CURVE_ZV", ID_FILE_PRINT_PREVIEW, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Function Generator...
        {"Analysis/IDR_CURVE_ZV", ID_POLYNOMIAL, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowsFunctionGeneratorMakesACurveFromItsCurve"},
        // menu File/Exit
        {"Analysis/IDR_CURVE_ZV", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.TheEndFromEachKindsWindowAsksAboutItsChangedCurveAndSavesItWhenAsked"},
        // menu Edit/Copy to clipboard and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowCopiesItsCurveAsNumbersAndAsAPicture"},
        // menu Edit/Copy as image
        {"Analysis/IDR_CURVE_ZV", ID_EDIT_CURVE_COPYONIMAGE, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowCopiesItsCurveAsNumbersAndAsAPicture"},
        // menu Display/ZV and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_SHOW_NORMAL, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.TypedAndUntypedCurvesShowTheirOtherStatesAndThemselvesAgain"},
        // menu Display/dZ/dV and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_SHOW_DERIVATE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.TypedAndUntypedCurvesShowTheirOtherStatesAndThemselvesAgain"},
        // menu Display/Forward
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_SHOW_FORWARD, CensusKind_e::EXERCISED,
         "CurveWindowsTour.TheSweepsAndTheDerivativeOfEachTypedCurveShowAndGoFromItsWindow"},
        // menu Display/Backward
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_SHOW_BACKWARD, CensusKind_e::EXERCISED,
         "CurveWindowsTour.TheSweepsAndTheDerivativeOfEachTypedCurveShowAndGoFromItsWindow"},
        // menu Display/Forw + Back
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_SHOW_FORWBACK, CensusKind_e::NOT_TOURED,
         "always disabled: Forward and Backward together show both sweeps"},
        // menu Display/Average
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_SHOW_AVERAGE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.TheSweepsAndTheDerivativeOfEachTypedCurveShowAndGoFromItsWindow"},
        // menu Display/Info... and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsInfoPlotsItsCurveAndReadsItsPointsInItsUnits"},
        // menu Process/Offset
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_OFFSET, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.AHeightVoltageCurveIsOffsetToNoHeightAtZeroVolts"},
        // menu Process/Change Curve type...
        {"Analysis/IDR_CURVE_ZV", ID_PROCESS_CURVE_TO_CURVE, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindChangesIntoACurveOfNoKindInAWindowOfItsOwn"},
        // menu Process/Curve to Image
        {"Analysis/IDR_CURVE_ZV", ID_PROCESS_CURVE_TO_IMAGE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Extract Line...
        {"Analysis/IDR_CURVE_ZV", ID_PROCESS_CURVE_EXTRACT_LINE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Fourier Transform...
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_PROFILE_POWER_SPECTRUM, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsFourierTransformGivesItsFirstSweepsStatisticsAndOpensItsSpectrum"},
        // menu Process/Measure distance and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_MEASURELINE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Measure point and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_MEASUREPOINT, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Merge Curves
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_MERGE_CURVES, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.TwoCurvesOfEachKindMergeIntoOneCurveOfTheirFourSweeps"},
        // menu Process/Power Spectrum Density...
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_PROFILE_POWER_SPECTRUM_DENSITY, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsPowerSpectrumDensityAsksWhenHeightsAreNoLengthsAndOpensIt"},
        // menu Process/Recalibrate...
        {"Analysis/IDR_CURVE_ZV", ID_FILTER_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindRecalibratedTakesTheFactorAndOffsetOfEachAxisAndKeepsItsKind"},
        // menu Process/Multiple Recalibrate...
        {"Analysis/IDR_CURVE_ZV", ID_FILTER_MULTIPLE_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.MultipleRecalibrateFromEachKindsWindowScalesEveryChosenCurveWithOneSheet"},
        // menu Process/Redimension
        {"Analysis/IDR_CURVE_ZV", ID_PROCESS_FILTER_REDIMENSION, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindRedimensionedTo41PointsRunsInHalvesBetweenItsPoints"},
        // menu Process/Reset and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_RESET, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Reverse
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_REVERSE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Reverse X Axis
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_REVERSE_X, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Smooth
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_SMOOTH, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Zoom and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_ZOOM, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Settings/Drawing settings... and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_DRAWINGSETTINGS, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsDrawingSettingsTakeTheValuesOffItsAxisInItsPicture"},
        // menu Settings/Derivate settings...
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_DERIVATESETTINGS, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.EachKindsDerivativeSettingsChooseTheWindowOfItsDerivative"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_ZV", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_ZV", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_ZV", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_CURVE_ZV", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowEditsTheButtonsOfItsOwnToolbars"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE_ZV", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // toolbar "ZV Curve Display Toolbar"
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_SHOW_DERIVATE_NORMALIZE, CensusKind_e::NOT_TOURED,
         "disabled: only a current-voltage curve takes a normalised derivative"},
        // toolbar "ZV Curve Display Toolbar"
        {"Analysis/IDR_CURVE_ZV", ID_CURVE_SHOW_LOGARITHM, CensusKind_e::NOT_TOURED,
         "disabled: only current curves take a logarithm"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_CURVE", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_CURVE", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout"},
        // menu File/Save As... and a toolbar button
        {"Analysis/IDR_CURVE", ID_CURVE_SAVE_AS, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindOfCurveIsSavedAsItsKindsFileAndOpensAgainInItsKindsWindow"},
        // menu File/Page Setup...
        {"Analysis/IDR_CURVE", ID_FILE_PAGE_SETUP, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Print... and a toolbar button
        {"Analysis/IDR_CURVE", ID_FILE_PRINT, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Print Preview
        {"Analysis/IDR_CURVE", ID_FILE_PRINT_PREVIEW, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt"},
        // menu File/Function Generator...
        {"Analysis/IDR_CURVE", ID_POLYNOMIAL, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowsFunctionGeneratorMakesACurveFromItsCurve"},
        // menu File/Exit
        {"Analysis/IDR_CURVE", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.TheEndFromEachKindsWindowAsksAboutItsChangedCurveAndSavesItWhenAsked"},
        // menu Edit/Copy to clipboard and a toolbar button
        {"Analysis/IDR_CURVE", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowCopiesItsCurveAsNumbersAndAsAPicture"},
        // menu Edit/Copy as image
        {"Analysis/IDR_CURVE", ID_EDIT_CURVE_COPYONIMAGE, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowCopiesItsCurveAsNumbersAndAsAPicture"},
        // menu Display/Derivate and a toolbar button
        {"Analysis/IDR_CURVE", ID_CURVE_SHOW_DERIVATE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.TypedAndUntypedCurvesShowTheirOtherStatesAndThemselvesAgain"},
        // menu Display/Average
        {"Analysis/IDR_CURVE", ID_CURVE_SHOW_AVERAGE, CensusKind_e::EXERCISED,
         "CurveProcessesTour.TheAverageOfTwoSweepsShowsHalfwayBetweenThemAndHidesAgain"},
        // menu Display/Info... and a toolbar button
        {"Analysis/IDR_CURVE", ID_CURVE_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "CurveToolsTwoTour.TheInfoOfACurveFromAFileOfSeveralCurvesExtractsThemToAFolder"},
        // menu Process/Average Line
        {"Analysis/IDR_CURVE", ID_BUTTON_CURVE_AVERAGE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour."
         "ABarrierHeightIsHiddenAndShownAnAverageLineOpensAndTwoRampsAreInvertedTogether"},
        // menu Process/FM-AFM Inversion Procedure...
        {"Analysis/IDR_CURVE", ID_FM_AFM_INVERSION_PROCEDURE, CensusKind_e::EXERCISED,
         "CurveCalibrationTour.AFrequencyShiftRampIsInvertedIntoForce, "
         "MicroscopistDayTour."
         "AtTheDeskFilesOfManyMakersAreBrowsedOpenedGroupedAnalysedPrintedAndKeptInASession"},
        // menu Process/Multiple FM-AFM Inversion Procedure...
        {"Analysis/IDR_CURVE", ID_FM_AFM_INVERSION_PROCEDURE_MULTIPLE, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour."
         "ABarrierHeightIsHiddenAndShownAnAverageLineOpensAndTwoRampsAreInvertedTogether"},
        // menu Process/Change Curve type...
        {"Analysis/IDR_CURVE", ID_PROCESS_CURVE_TO_CURVE, CensusKind_e::EXERCISED,
         "CurveProcessesTour.ACurveOfNoKindChangesIntoEachKindInAWindowOfItsOwn"},
        // menu Process/Curve to Image
        {"Analysis/IDR_CURVE", ID_PROCESS_CURVE_TO_IMAGE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Extract Line...
        {"Analysis/IDR_CURVE", ID_PROCESS_CURVE_EXTRACT_LINE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Fourier Transform...
        {"Analysis/IDR_CURVE", ID_CURVE_PROFILE_POWER_SPECTRUM, CensusKind_e::EXERCISED,
         "CurveProcessesTour.TheFourierTransformOfALineGivesItsStatisticsAndOpensItsSpectrum"},
        // menu Process/Measure distance and a toolbar button
        {"Analysis/IDR_CURVE", ID_CURVE_MEASURELINE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Measure point and a toolbar button
        {"Analysis/IDR_CURVE", ID_CURVE_MEASUREPOINT, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Merge Curves
        {"Analysis/IDR_CURVE", ID_CURVE_MERGE_CURVES, CensusKind_e::EXERCISED,
         "CurveProcessesTour.CurvesOfUnitsThatConvertMergeIntoOneCurveInTheUnitsOfTheFirst"},
        // menu Process/Power Spectrum Density...
        {"Analysis/IDR_CURVE", ID_CURVE_PROFILE_POWER_SPECTRUM_DENSITY, CensusKind_e::EXERCISED,
         "CurveProcessesTour.ThePowerSpectrumDensityOfASineProfilePeaksAtItsFrequencyWithTheSinesRms"},
        // menu Process/Recalibrate...
        {"Analysis/IDR_CURVE", ID_FILTER_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveProcessesTour.ARecalibratedCurveTakesTheFactorAndOffsetOfEachAxisInAWindowOfItsOwn"},
        // menu Process/Multiple Recalibrate...
        {"Analysis/IDR_CURVE", ID_FILTER_MULTIPLE_RECALIBRATE_CURVE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.MultipleRecalibrateFromEachKindsWindowScalesEveryChosenCurveWithOneSheet"},
        // menu Process/Redimension
        {"Analysis/IDR_CURVE", ID_PROCESS_FILTER_REDIMENSION, CensusKind_e::EXERCISED,
         "CurveProcessesTour.RedimensionResamplesALineLinearlyToTheCountTypedAndNoFewerThanTwo"},
        // menu Process/Reset and a toolbar button
        {"Analysis/IDR_CURVE", ID_CURVE_RESET, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Reverse
        {"Analysis/IDR_CURVE", ID_CURVE_REVERSE, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Reverse X Axis
        {"Analysis/IDR_CURVE", ID_CURVE_REVERSE_X, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Smooth
        {"Analysis/IDR_CURVE", ID_CURVE_SMOOTH, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Process/Zoom and a toolbar button
        {"Analysis/IDR_CURVE", ID_CURVE_ZOOM, CensusKind_e::EXERCISED,
         "CurveWindowsTour.EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions"},
        // menu Settings/Drawing settings... and a toolbar button
        {"Analysis/IDR_CURVE", ID_CURVE_DRAWINGSETTINGS, CensusKind_e::EXERCISED,
         "CurveKindsProcessesTour.ACurveOfNoKindsDrawingSettingsTakeTheValuesOffItsAxis"},
        // menu Settings/Derivate settings...
        {"Analysis/IDR_CURVE", ID_CURVE_DERIVATESETTINGS, CensusKind_e::EXERCISED,
         "CurveProcessesTour.TheDerivativeSettingsChooseTheWindowOverWhichTheDerivativeFitsItsSlope"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour."
         "EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_CURVE", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_CURVE", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "CurveWindowsCommandsTour.EachKindsWindowEditsTheButtonsOfItsOwnToolbars"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CURVE", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // toolbar "Curve Display Toolbar"
        {"Analysis/IDR_CURVE", ID_CURVE_SHOW_NORMAL, CensusKind_e::EXERCISED,
         "CurveToolsThreeTour.TypedAndUntypedCurvesShowTheirOtherStatesAndThemselvesAgain"},
        // toolbar "Curve Display Toolbar"
        {"Analysis/IDR_CURVE", ID_CURVE_SHOW_DERIVATE_NORMALIZE, CensusKind_e::NOT_TOURED,
         "disabled: only a current-voltage curve takes a normalised derivative"},
        // toolbar "Curve Display Toolbar"
        {"Analysis/IDR_CURVE", ID_CURVE_SHOW_LOGARITHM, CensusKind_e::NOT_TOURED,
         "disabled: only current curves take a logarithm"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.FileOpenOfEachWindowBringsTheBrowserInFront"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_GRAPH_GROUP", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.HeuristicOpenOfEachWindowOpensAFileOfAnUnknownLayout"},
        // menu File/Open Images as group...
        {"Analysis/IDR_GRAPH_GROUP", ID_NEW_IMAGE_GROUP, CensusKind_e::EXERCISED,
         "GraphGroupTour.AGroupWhoseMembersChangedIsSavedToItsOwnFileWhenTheProgramEnds"},
        // menu File/Save As... and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_FILE_SAVE_AS, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu File/Exit
        {"Analysis/IDR_GRAPH_GROUP", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ExitOfEachWindowAsksForTheModifiedImageAndEndsTheProgram"},
        // menu Edit/Copy to clipboard
        {"Analysis/IDR_GRAPH_GROUP", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "GroupsTwoTour.AGroupsLookIsMarkedInItsMenuAndBarAndItsPictureGoesToTheClipboard"},
        // menu Display/Info... and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_GROUP_INFO, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu Display/Export... and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_GROUP_EXPORT, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu Display/2D and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_GROUP_DISPLAY_2D, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu Display/3D and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_GROUP_DISPLAY_3D, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu Display/3D Settings and Preview... and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_GROUP_DISPLAY_3DSETTINGS, CensusKind_e::EXERCISED,
         "GroupsTwoTour.AGroupsLookIsMarkedInItsMenuAndBarAndItsPictureGoesToTheClipboard"},
        // menu Display/Default and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_GROUP_DISPLAY_DEFAULT_2D_3D, CensusKind_e::EXERCISED,
         "GroupsTwoTour.AGroupsLookIsMarkedInItsMenuAndBarAndItsPictureGoesToTheClipboard"},
        // menu Process/Image/Global Plane and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_FILTER_PLANE, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu Process/Image/Horizontal Mirror and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_FILTER_HORIZONTAL_MIRROR, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu Process/Image/Reverse and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_FILTER_REVERSE, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu Process/Image/Rotate90 and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_FILTER_ROTATE90, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu Process/Image/Rotate180 and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_FILTER_ROTATE180, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu Process/Image/Rotate-90 and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_FILTER_ROTATE_NEGATIVE_90, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu Process/Image/Smooth and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_FILTER_SMOOTH, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu Process/Image/Vertical Mirror and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_FILTER_VERTICAL_MIRROR, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu Process/Image/Image to Curve
        {"Analysis/IDR_GRAPH_GROUP", ID_PROCESS_IMAGE_TO_CURVE, CensusKind_e::EXERCISED,
         "GraphGroupTour.AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser"},
        // menu Process/Curve/Curve to Image
        {"Analysis/IDR_GRAPH_GROUP", ID_PROCESS_CURVE_TO_IMAGE, CensusKind_e::EXERCISED,
         "GroupsTwoTour.AGroupOfCurvesTurnsIntoImagesThatTheImageProcessesServeAndTheExportSavesAsImages"},
        // menu Process/Curve/Calibrate
        {"Analysis/IDR_GRAPH_GROUP", ID_CURVE_CALIBRATE, CensusKind_e::NOT_TOURED,
         "stays disabled: calibrating a group's curve has no effect in its window"},
        // menu Mode/Image Browser and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // menu Mode/Acquisition and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // menu Mode/Lithography and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_GRAPH_GROUP", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.EditToolbarOfEachWindowTakesAButtonOffItsBarAndPutsItBack"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_GRAPH_GROUP", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.FileOpenOfEachWindowBringsTheBrowserInFront"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.HeuristicOpenOfEachWindowOpensAFileOfAnUnknownLayout"},
        // menu File/Exit
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ExitOfEachWindowAsksForTheModifiedImageAndEndsTheProgram"},
        // menu File/Save As...
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_FILE_SAVE_AS, CensusKind_e::EXERCISED,
         "SpectroscopyTour.AMapSavedAsWithOrWithoutItsSettingsOrAsTextIsRenamedAfterTheFile"},
        // menu File/Page Setup...
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_FILE_PAGE_SETUP, CensusKind_e::EXERCISED,
         "SpectroscopyTour.MapsAndACitmMosaicPrintOnePageWithinTheMarginsSetUp"},
        // menu File/Print...
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_FILE_PRINT, CensusKind_e::EXERCISED,
         "SpectroscopyTour.MapsAndACitmMosaicPrintOnePageWithinTheMarginsSetUp"},
        // menu File/Print Preview...
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_FILE_PRINT_PREVIEW, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ImagesAndMapsPrintAndPreviewAPageWithinTheMarginsSetUp"},
        // menu Display/Normal
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_DISPLAY_NORMAL, CensusKind_e::EXERCISED,
         "SpectroscopyMapsDisplayTour.TheDisplayChoicesMarkTheOneShownAndGoingBackRedrawsTheFirstPicture"},
        // menu Display/dY/dX
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_DISPLAY_DYDX, CensusKind_e::EXERCISED,
         "SpectroscopyMapsDisplayTour.TheDisplayChoicesMarkTheOneShownAndGoingBackRedrawsTheFirstPicture"},
        // menu Display/(dY/dX)/(Y/X)
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_DISPLAY_DYDX_NORMALIZED,
         CensusKind_e::EXERCISED,
         "SpectroscopyMapsDisplayTour.TheDisplayChoicesMarkTheOneShownAndGoingBackRedrawsTheFirstPicture"},
        // menu Display/Maxmin Scale
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_DISPLAY_MAXMINSCALE,
         CensusKind_e::EXERCISED,
         "SpectroscopyMapsDisplayTour.TheDisplayChoicesMarkTheOneShownAndGoingBackRedrawsTheFirstPicture"},
        // menu Display/Gaussian Scale
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_DISPLAY_GAUSSIANSCALE,
         CensusKind_e::EXERCISED,
         "SpectroscopyMapsDisplayTour.TheDisplayChoicesMarkTheOneShownAndGoingBackRedrawsTheFirstPicture"},
        // menu Display/Expanded
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_DISPLAY_EXPANDED,
         CensusKind_e::EXERCISED,
         "SpectroscopyMapsDisplayTour.TheDisplayChoicesMarkTheOneShownAndGoingBackRedrawsTheFirstPicture"},
        // menu Display/Info... and a toolbar button
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "SpectroscopyTour.MapsAndACitmMosaicAreCopiedAsPicturesAndRenamedFromTheirInfo"},
        // menu Process/Filter/Smooth spectroscopy images
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_FILTER_SMOOTH, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.SmoothingFromTheMenuAndTheCitsBarFlattensTheChequerOfEveryRampImage"},
        // menu Process/Filter/Subtract curve Offset
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_FILTER_SUBTRACT_CURVE_OFFSET,
         CensusKind_e::EXERCISED,
         "SpectroscopyMapsFiltersTour.AMapReversesItsCurvesAndSubtractsEachCurvesOffsetAtZeroVolts"},
        // menu Process/Filter/Reverse Curve curves
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_FILTER_REVERSE_CURVES,
         CensusKind_e::EXERCISED,
         "SpectroscopyMapsFiltersTour.AMapReversesItsCurvesAndSubtractsEachCurvesOffsetAtZeroVolts"},
        // menu Process/Get curve plot/Select Point and a toolbar button
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT,
         CensusKind_e::EXERCISED, "SpectroscopyTour.CurvesComeFromAPixelAnAreaAndEveryPointOfAMap"},
        // menu Process/Get curve plot/Select Point FB
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT_FANDB,
         CensusKind_e::EXERCISED, "SpectroscopyTour.ForwardAndBackwardCurvesHoldALineOfEachOfTwoMaps"},
        // menu Process/Get curve plot/Select Multiple Points
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT_MULTIPLE,
         CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.MultiplePointsAndAreasAreClickedAndDraggedAndTheRightButtonEndsThem"},
        // menu Process/Get curve plot/Select All Points
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_ALL_POINTS,
         CensusKind_e::EXERCISED, "SpectroscopyTour.CurvesComeFromAPixelAnAreaAndEveryPointOfAMap"},
        // menu Process/Get curve plot/Select  Area and a toolbar button
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_AREA,
         CensusKind_e::EXERCISED, "SpectroscopyTour.CurvesComeFromAPixelAnAreaAndEveryPointOfAMap"},
        // menu Process/Get curve plot/Select Area FB
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_AREA_FANDB,
         CensusKind_e::EXERCISED, "SpectroscopyTour.ForwardAndBackwardCurvesHoldALineOfEachOfTwoMaps"},
        // menu Process/Get curve plot/Select Multiple Area and a toolbar button
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_MULTIPLE_AREA,
         CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.MultiplePointsAndAreasAreClickedAndDraggedAndTheRightButtonEndsThem"},
        // menu Process/Get curve plot/Select Multiple Area FB
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_MULTIPLE_AREA_FANDB,
         CensusKind_e::EXERCISED, "SpectroscopyTour.ForwardAndBackwardCurvesHoldALineOfEachOfTwoMaps"},
        // menu Process/FM-AFM Inversion Procedure...
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_FM_AFM_INVERSION_PROCEDURE, CensusKind_e::EXERCISED,
         "SpectroscopyTour.AFrequencyShiftMapIsInvertedIntoAForceMap"},
        // menu Process/Profile and a toolbar button
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_PROCESS_PROFILE, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.AProfileIsClickedAcrossTheMapAndAZoomDraggedOverARegion"},
        // menu Process/Extract average ramp
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_PROCESS_AVERAGE_RAMP,
         CensusKind_e::EXERCISED, "SpectroscopyTour.CurvesComeFromAPixelAnAreaAndEveryPointOfAMap"},
        // menu Process/Extract average ramp FB
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_PROCESS_AVERAGE_RAMP_FANDB,
         CensusKind_e::EXERCISED, "SpectroscopyTour.ForwardAndBackwardCurvesHoldALineOfEachOfTwoMaps"},
        // menu Process/Extract Image
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_EXTRACT_IMAGE, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.ARampImageIsExtractedTakenAsTheTopographyAndTheRampsBecomeAMovie"},
        // menu Process/Replace Topo image...
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SPECTROSCOPY_IMAGING_REPLACE_TOPO_IMAGE,
         CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.ARampImageIsExtractedTakenAsTheTopographyAndTheRampsBecomeAMovie"},
        // menu Process/Undo Replace Topo image
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_PROCESS_SPECTROSCOPY_RESET_TOPO_IMAGE,
         CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.ARampImageIsExtractedTakenAsTheTopographyAndTheRampsBecomeAMovie"},
        // menu Process/Create Movie and a toolbar button
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_BUTTON_MOVIE_FROM_SPECTROSCOPY, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.ARampImageIsExtractedTakenAsTheTopographyAndTheRampsBecomeAMovie"},
        // menu Process/Stiffness And Adhesion
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_PROCESS_SPECTROSCOPY_STIFFNESS_AND_ADHESION,
         CensusKind_e::EXERCISED, "SpectroscopyTour.StiffnessAndAdhesionOpenTwoMapsFromAForceVolume"},
        // menu Process/Lattice correction
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_PROCESS_SPECTROSCOPY_IMAGING_LATTICE,
         CensusKind_e::EXERCISED,
         "ScannerCalibrationTour.TheMapsLatticeCorrectionMovesItsTopographyAndEveryRampImage"},
        // menu Process/Zoom and a toolbar button
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_PROCESS_SPECTROSCOPY_ZOOM, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.AProfileIsClickedAcrossTheMapAndAZoomDraggedOverARegion"},
        // menu Screen/Palette Settings... and a toolbar button
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_SCREEN_LUT_SETTING, CensusKind_e::EXERCISED,
         "ImageToolsFiveTour.ASpectroscopyMapsAndACitsMapsPaletteIsInvertedInTheEditorOnlyWithOk"},
        // menu Edit/Copy to clipboard
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "SpectroscopyTour.MapsAndACitmMosaicAreCopiedAsPicturesAndRenamedFromTheirInfo"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.EditToolbarOfEachWindowTakesAButtonOffItsBarAndPutsItBack"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_CITS", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.FileOpenOfEachWindowBringsTheBrowserInFront"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_CITS", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.HeuristicOpenOfEachWindowOpensAFileOfAnUnknownLayout"},
        // menu File/Exit
        {"Analysis/IDR_CITS", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ExitOfEachWindowAsksForTheModifiedImageAndEndsTheProgram"},
        // menu File/Save As...
        {"Analysis/IDR_CITS", ID_FILE_SAVE_AS, CensusKind_e::EXERCISED,
         "SpectroscopyTour.AMapSavedAsWithOrWithoutItsSettingsOrAsTextIsRenamedAfterTheFile"},
        // menu File/Page Setup...
        {"Analysis/IDR_CITS", ID_FILE_PAGE_SETUP, CensusKind_e::EXERCISED,
         "SpectroscopyTour.MapsAndACitmMosaicPrintOnePageWithinTheMarginsSetUp"},
        // menu File/Print...
        {"Analysis/IDR_CITS", ID_FILE_PRINT, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ImagesAndMapsPrintAndPreviewAPageWithinTheMarginsSetUp"},
        // menu File/Print Preview...
        {"Analysis/IDR_CITS", ID_FILE_PRINT_PREVIEW, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ImagesAndMapsPrintAndPreviewAPageWithinTheMarginsSetUp"},
        // menu Display/Info... and a toolbar button
        {"Analysis/IDR_CITS", ID_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "SpectroscopyTour.TheBrowserPreviewsAMapAndACitmFileWithTheirFiguresAndLoadOpensThem, "
         "MapsAndACitmMosaicAreCopiedAsPicturesAndRenamedFromTheirInfo"},
        // menu Display/Current and a toolbar button
        {"Analysis/IDR_CITS", ID_CITS_DISPLAY_CURRENT, CensusKind_e::EXERCISED,
         "SpectroscopyMapsDisplayTour.ACitsMapNamesItsDisplayChoicesForCurrentsAndItsBarMarksThem"},
        // menu Display/dI/dV and a toolbar button
        {"Analysis/IDR_CITS", ID_CITS_DISPLAY_DIDV, CensusKind_e::EXERCISED,
         "SpectroscopyMapsDisplayTour.ACitsMapNamesItsDisplayChoicesForCurrentsAndItsBarMarksThem"},
        // menu Display/(dI/dV)/(I/V) and a toolbar button
        {"Analysis/IDR_CITS", ID_CITS_DISPLAY_DIDVIV, CensusKind_e::EXERCISED,
         "SpectroscopyMapsDisplayTour.ACitsMapNamesItsDisplayChoicesForCurrentsAndItsBarMarksThem"},
        // menu Display/Maxmin Scale and a toolbar button
        {"Analysis/IDR_CITS", ID_CITS_DISPLAY_MAXMINSCALE, CensusKind_e::EXERCISED,
         "SpectroscopyMapsDisplayTour.ACitsMapNamesItsDisplayChoicesForCurrentsAndItsBarMarksThem"},
        // menu Display/Gaussian Scale and a toolbar button
        {"Analysis/IDR_CITS", ID_CITS_DISPLAY_GAUSSIANSCALE, CensusKind_e::EXERCISED,
         "SpectroscopyMapsDisplayTour.ACitsMapNamesItsDisplayChoicesForCurrentsAndItsBarMarksThem"},
        // menu Display/Expanded and a toolbar button
        {"Analysis/IDR_CITS", ID_CITS_DISPLAY_EXPANDED, CensusKind_e::EXERCISED,
         "SpectroscopyMapsDisplayTour.ACitsMapNamesItsDisplayChoicesForCurrentsAndItsBarMarksThem"},
        // menu Process/Get  I-V plot/Select  Point and a toolbar button
        {"Analysis/IDR_CITS", ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.ACitsMapTakesItsIVCurvesFromAPointAnAreaAndSeveralAreas"},
        // menu Process/Get  I-V plot/Select  Area and a toolbar button
        {"Analysis/IDR_CITS", ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_AREA, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.ACitsMapTakesItsIVCurvesFromAPointAnAreaAndSeveralAreas"},
        // menu Process/Get  I-V plot/Select Multiple Area and a toolbar button
        {"Analysis/IDR_CITS", ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_MULTIPLE_AREA, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.ACitsMapTakesItsIVCurvesFromAPointAnAreaAndSeveralAreas"},
        // menu Process/Profile and a toolbar button
        {"Analysis/IDR_CITS", ID_PROCESS_PROFILE, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.ACitsMapTakesItsIVCurvesFromAPointAnAreaAndSeveralAreas"},
        // menu Process/Create Movie and a toolbar button
        {"Analysis/IDR_CITS", ID_BUTTON_MOVIE_FROM_SPECTROSCOPY, CensusKind_e::EXERCISED,
         "SpectroscopyTour.MapsAndACitmMosaicAreCopiedAsPicturesAndRenamedFromTheirInfo"},
        // menu Process/Filter/Smooth current images and a toolbar button
        {"Analysis/IDR_CITS", ID_CITS_FILTER_SMOOTH_CURRENT, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.SmoothingFromTheMenuAndTheCitsBarFlattensTheChequerOfEveryRampImage"},
        // menu Process/Filter/Subtract I-V Offset and a toolbar button
        {"Analysis/IDR_CITS", ID_CITS_FILTER_SUBTRACT_IV_OFFSET, CensusKind_e::EXERCISED,
         "SpectroscopyMapsFiltersTour.ACitsMapReversesItsIVCurvesAndSubtractsEachCurvesOffsetAtZeroVolts"},
        // menu Process/Filter/Reverse I-V curves and a toolbar button
        {"Analysis/IDR_CITS", ID_CITS_FILTER_REVERSE_IV_CURVES, CensusKind_e::EXERCISED,
         "SpectroscopyMapsFiltersTour.ACitsMapReversesItsIVCurvesAndSubtractsEachCurvesOffsetAtZeroVolts"},
        // menu Process/Extract Image
        {"Analysis/IDR_CITS", ID_CITS_EXTRACT_IMAGE, CensusKind_e::NOT_TOURED,
         "no window handles it: the CITS map offers it disabled"},
        // menu Process/Replace Topo image...
        {"Analysis/IDR_CITS", ID_CITS_REPLACE_TOPO_IMAGE, CensusKind_e::NOT_TOURED,
         "no window handles it: the CITS map offers it disabled"},
        // menu Screen/Palette Settings... and a toolbar button
        {"Analysis/IDR_CITS", ID_SCREEN_LUT_SETTING, CensusKind_e::EXERCISED,
         "ImageToolsFiveTour.ASpectroscopyMapsAndACitsMapsPaletteIsInvertedInTheEditorOnlyWithOk"},
        // menu Edit/Copy to clipboard
        {"Analysis/IDR_CITS", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "SpectroscopyTour.MapsAndACitmMosaicAreCopiedAsPicturesAndRenamedFromTheirInfo"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CITS", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CITS", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CITS", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_CITS", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_CITS", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.EditToolbarOfEachWindowTakesAButtonOffItsBarAndPutsItBack"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_CITS", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // toolbar "Spectroscopy Imaging Processes Toolbar"
        {"Analysis/IDR_CITS", ID_PROCESS_SPECTROSCOPY_ZOOM, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.ACitsMapTakesItsIVCurvesFromAPointAnAreaAndSeveralAreas"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "MovieFiltersTour.FileOpenInTheMovieWindowShowsTheBrowserWhereAnotherMovieOpens"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_NEWMOVIE", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.HeuristicOpenOfEachWindowOpensAFileOfAnUnknownLayout"},
        // menu File/Exit
        {"Analysis/IDR_NEWMOVIE", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ExitOfEachWindowAsksForTheModifiedImageAndEndsTheProgram"},
        // menu Edit/Copy
        {"Analysis/IDR_NEWMOVIE", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "MovieFiltersTour.ACorrectedAndSmoothedMovieCopiedAndPastedOpensWithTheSameFilteredFrames"},
        // menu Edit/Paste
        {"Analysis/IDR_NEWMOVIE", ID_EDIT_PASTEFROMCLIPBOARD, CensusKind_e::EXERCISED,
         "MovieFiltersTour.ACorrectedAndSmoothedMovieCopiedAndPastedOpensWithTheSameFilteredFrames"},
        // menu View/Toolbars...
        {"Analysis/IDR_NEWMOVIE", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar...
        {"Analysis/IDR_NEWMOVIE", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.EditToolbarOfEachWindowTakesAButtonOffItsBarAndPutsItBack"},
        // menu File/Save As... and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_FILE_SAVEMOVIEAS, CensusKind_e::EXERCISED,
         "MovieFiltersTour.SaveAsWritesAnAviVideoAndAMovieFile"},
        // menu Display/Loop and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_DISPLAY_LOOP, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.LoopLetsTheMovieRunOnPastItsLastFrameWhichWithoutItEndsThePlay"},
        // menu Display/Frame by Frame and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_DISPLAY_FRAMEBYFRAME, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.InfoAndTheToolBarSliderShowTheFrames, "
         "MovieAnalysisTour.ParticleMovementFollowsTheBumpAndShowsItsTrack and 2 more"},
        // menu Display/Continuous and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_DISPLAY_CONTINUOUS, CensusKind_e::EXERCISED,
         "MicroscopistDayTour.InTheAfternoonAManipulationProgramResizesTheScanAndAMovieIsRecordedAndWatched"},
        // menu Display/Frame Up and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_DISPLAY_FRAMEUP, CensusKind_e::EXERCISED,
         "ParameterTextTour.AMoviesParameterTextShowsTheLineOfItsWordFileForEachFrame"},
        // menu Display/Frame Down and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_DISPLAY_FRAMEDOWN, CensusKind_e::EXERCISED,
         "CurveToolsTwoTour.TheMovieViewChoicesMarkTheViewShown, MicroscopistDayTour."
         "InTheAfternoonAManipulationProgramResizesTheScanAndAMovieIsRecordedAndWatched"},
        // menu Display/First Frame and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_DISPLAY_FIRSTFRAME, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.ParticleMovementFollowsTheBumpAndShowsItsTrack, "
         "MovieFiltersTour.FramesAndTheAverageFrameOpenAsImages and 1 more"},
        // menu Display/Top View and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_DISPLAY_TOPVIEW, CensusKind_e::EXERCISED,
         "CurveToolsTwoTour.TheMovieViewChoicesMarkTheViewShown"},
        // menu Display/3D and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_DISPLAY_3D, CensusKind_e::EXERCISED,
         "CurveToolsTwoTour.TheMovieViewChoicesMarkTheViewShown"},
        // menu Display/3D Settings and Preview...
        {"Analysis/IDR_NEWMOVIE", ID_DISPLAY_3DSETTINGS, CensusKind_e::EXERCISED,
         "OverlaysIsoSurfaceTour.TheMovieWindowsThreeDSettingsTurnItsFramesAndCancelLeavesThem"},
        // menu Display/Info... and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.InfoAndTheToolBarSliderShowTheFrames"},
        // menu Display/Parameter layer...
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_PARAM_LAYER, CensusKind_e::EXERCISED,
         "MovieWindowLayersTour.ParameterLayerPutsATypedTextOverTheMovieAndEditsItTheNextTime, "
         "ParameterTextTour.AMoviesParameterTextShowsTheLineOfItsWordFileForEachFrame, "
         "MovieWindowLayersTour.AParameterTextStandsAtTheMiddleOfTheFrameInAWindowOfAnotherShape"},
        // menu Settings/Movie Settings
        {"Analysis/IDR_NEWMOVIE", ID_SETTINGS_MOVIE_SETTINGS, CensusKind_e::EXERCISED,
         "MovieFiltersTour.TheMovieSettingsSetTheSpeedAndThePaletteRange"},
        // menu Screen/Palette Settings... and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_SCREEN_LUT_SETTING, CensusKind_e::EXERCISED,
         "ImageToolsFiveTour.TheMovieWindowsPaletteIsInvertedInTheEditorOnlyWithOk"},
        // menu Screen/Z Scale Control
        {"Analysis/IDR_NEWMOVIE", ID_SCREEN_Z_SCALE_CONTROL, CensusKind_e::EXERCISED,
         "MovieFiltersTour.ZScaleControlAsksToSpanTheMovieThenOpens"},
        // menu Screen/Auto Z Scale Control
        {"Analysis/IDR_NEWMOVIE", ID_SCREEN_AUTO_Z_SCALE_CONTROL, CensusKind_e::EXERCISED,
         "ImageToolsFiveTour.AutoZScaleControlPutsTwoMoviesOnTheColourScaleOfTheHigherOne"},
        // menu Process/Convert frame to SPM image and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_PROCESS_CONVERTFRAMETOSPMIMAGE, CensusKind_e::EXERCISED,
         "MovieFiltersTour.FramesAndTheAverageFrameOpenAsImages"},
        // menu Process/Convert all frames to SPM images and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_PROCESS_CONVERTALLFRAMESTOSPMIMAGES, CensusKind_e::EXERCISED,
         "MovieFiltersTour.FramesAndTheAverageFrameOpenAsImages"},
        // menu Process/New movie from images and movies...
        {"Analysis/IDR_NEWMOVIE", ID_PROCESS_MOVIE_FROM_IMAGES_AND_MOVIES, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.ANewMovieTakesTheMovieAndAnOpenImage"},
        // menu Process/Zoom and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_PROCESS_ZOOM, CensusKind_e::EXERCISED,
         "MovieFiltersTour.ZoomToolOpensTheMovieCutToTheDraggedRectangle"},
        // menu Process/Flooding...
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_PROCESS_FLOODING, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.FloodingCountsThePitAndOpensTheFloodedMovie and 1 more"},
        // menu Process/FFT... and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_PROCESS_FFT, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.TheFourierFilterOpensTheSpectrumOfEveryFrame"},
        // menu Process/Convert to General Spectroscopy Imaging
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_PROCESS_GSI, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.TheMovieBecomesASpectroscopyImagingMap"},
        // menu Process/Particle Movement Analysis...
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_PROCESS_PARTICLE_MOVEMENT_ANALYSIS, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.ParticleMovementFollowsTheBumpAndShowsItsTrack"},
        // menu Process/Profile and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_PROCESS_PROFILE, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.ProfilesAcrossFramesOpenAsAnImageAndAnAverageCurve, "
         "MovieWindowLayersTour.AProfileClickedAcrossTheFrameOfAWideWindowTakesItsFirstAndLastColumns"},
        // menu Process/Average profile
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_AVERAGE_PROFILE, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.ProfilesAcrossFramesOpenAsAnImageAndAnAverageCurve"},
        // menu Process/Average frame and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_PROCESS_AVERAGE_FRAME, CensusKind_e::EXERCISED,
         "MovieFiltersTour.FramesAndTheAverageFrameOpenAsImages"},
        // menu Process/Extract offsets curve from header
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_PROCESS_EXTRACT_OFFSETS_CURVE_FROM_MOVIE_HEADER,
         CensusKind_e::EXERCISED, "MovieFiltersTour.DriftCorrectionOpensTheCorrectedMovie"},
        // menu Process/Rotate Angle
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_PROCESS_FILTER_ROTATE_ANGLE, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.RotateAngleTurnsACopyByTheDraggedLine"},
        // menu Process/Function Generator...
        {"Analysis/IDR_NEWMOVIE", ID_POLYNOMIAL, CensusKind_e::EXERCISED,
         "MovieWindowLayersTour.FunctionGeneratorTakesTheFramesGridAndOpensTheComputedImage"},
        // menu Process/Filter/Fit Offset and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_PROCESS_FITOFFSET, CensusKind_e::EXERCISED,
         "MoviesThreeTour.TheOtherFiltersOfTheProcessMenuEachOpenACopyWithTheirFilter"},
        // menu Process/Filter/Plane/From First image and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_PROCESS_FITPLANE, CensusKind_e::EXERCISED,
         "MovieFiltersTour.TheFilterMenuOpensFilteredCopiesOfTheMovie"},
        // menu Process/Filter/Plane/From Each image and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_PROCESS_FITPLANE_GLOBAL, CensusKind_e::EXERCISED,
         "MoviesThreeTour.TheOtherFiltersOfTheProcessMenuEachOpenACopyWithTheirFilter"},
        // menu Process/Filter/Derivative and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_FILTER_DERIVATIVE, CensusKind_e::EXERCISED,
         "MoviesThreeTour.TheOtherFiltersOfTheProcessMenuEachOpenACopyWithTheirFilter"},
        // menu Process/Filter/Equalize...
        {"Analysis/IDR_NEWMOVIE", ID_FILTER_EQUALIZE, CensusKind_e::EXERCISED,
         "ImageToolsTour.EqualizeInTheMovieWindowOpensACopyClippedToTheChosenHeights"},
        // menu Process/Filter/Identity
        {"Analysis/IDR_NEWMOVIE", ID_FILTER_IDENTITY, CensusKind_e::EXERCISED,
         "MoviesThreeTour.TheOtherFiltersOfTheProcessMenuEachOpenACopyWithTheirFilter"},
        // menu Process/Filter/Redimension... and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_FILTER_REDIMENSION, CensusKind_e::EXERCISED,
         "MovieFiltersTour.TheFilterMenuOpensFilteredCopiesOfTheMovie"},
        // menu Process/Filter/Flatten...
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_FILTER_FLATTEN, CensusKind_e::EXERCISED,
         "MovieWindowLayersTour.FlattenFromTheFilterMenuOpensACopyWhoseColumnsAreFlat"},
        // menu Process/Filter/Reverse and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_FILTER_REVERSE, CensusKind_e::EXERCISED,
         "MoviesThreeTour.TheOtherFiltersOfTheProcessMenuEachOpenACopyWithTheirFilter"},
        // menu Process/Filter/Smooth and a toolbar button
        {"Analysis/IDR_NEWMOVIE", ID_FILTER_SMOOTH, CensusKind_e::EXERCISED,
         "MovieFiltersTour.TheFilterMenuOpensFilteredCopiesOfTheMovie"},
        // menu Process/Remove Frames...
        {"Analysis/IDR_NEWMOVIE", ID_PROCESS_REMOVEFRAMES, CensusKind_e::EXERCISED,
         "MovieFiltersTour.RemoveFramesOpensTheShortenedMovie and 1 more"},
        // menu Process/Drift/Lattice
        {"Analysis/IDR_NEWMOVIE", ID_BUTTON_MOVIE_LATTICE, CensusKind_e::EXERCISED,
         "MovieDriftTour.TheLatticeCommandGivesACopyWhoseFramesAllTakeTheMarkedCorrection"},
        // menu Process/Drift/Automatic Lattice
        {"Analysis/IDR_NEWMOVIE", ID_BUTTON_MOVIE_LATTICE_DRIFT_AUTO, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.TheAutomaticLatticeOpensACopyWithoutTheDriftsShear"},
        // menu Process/Drift/Correlate First Frame
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_FILTER_AUTO_DRIFT_CORRECTION_FIRST_FRAME, CensusKind_e::EXERCISED,
         "MovieFiltersTour.DriftCorrectionOpensTheCorrectedMovie"},
        // menu Process/Drift/Correlate Succesive Frames
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_FILTER_AUTO_DRIFT_CORRECTION, CensusKind_e::EXERCISED,
         "MoviesThreeTour.TheOtherFiltersOfTheProcessMenuEachOpenACopyWithTheirFilter"},
        // menu Process/Drift/Advanced Correlation...
        {"Analysis/IDR_NEWMOVIE", ID_MOVIE_FILTER_ADVANCED_DRIFT_CORRECTION, CensusKind_e::EXERCISED,
         "MovieAnalysisTour.TheAdvancedDriftCorrectionOpensTheCorrectedMovie"},
        // toolbar "Movie Representation Toolbar"
        {"Analysis/IDR_NEWMOVIE", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // toolbar "Movie Representation Toolbar"
        {"Analysis/IDR_NEWMOVIE", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "MovieFiltersTour."
         "TheMovieWindowsFaceButtonsReachTheLithographyAndAcquisitionFacesAndTheMovieWaitsForTheReturn"},
        // toolbar "Movie Representation Toolbar"
        {"Analysis/IDR_NEWMOVIE", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "MovieFiltersTour."
         "TheMovieWindowsFaceButtonsReachTheLithographyAndAcquisitionFacesAndTheMovieWaitsForTheReturn"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_ISOSURFACE", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.TheInitialIsoValueSetInTheSettingsSheetHoldsForGridsOpenedLater"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_ISOSURFACE", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.HeuristicOpenOfEachWindowOpensAFileOfAnUnknownLayout"},
        // menu File/Representation Settings...
        {"Analysis/IDR_ISOSURFACE", ID_FILE_REPRESENTATION_SETTINGS, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.TheInitialIsoValueSetInTheSettingsSheetHoldsForGridsOpenedLater"},
        // menu File/Save As...
        {"Analysis/IDR_ISOSURFACE", ID_FILE_SAVE_AS, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks"},
        // menu File/Exit
        {"Analysis/IDR_ISOSURFACE", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ExitOfEachWindowAsksForTheModifiedImageAndEndsTheProgram"},
        // menu Edit/Copy to clipboard
        {"Analysis/IDR_ISOSURFACE", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "OverlaysIsoSurfaceTour.TheSurfaceCopiedToTheClipboardIsTheRenderingTheWindowShows"},
        // menu Display/Change Isovalue... and a toolbar button
        {"Analysis/IDR_ISOSURFACE", 40186, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks"},
        // menu Display/3D Settings and Preview... and a toolbar button
        {"Analysis/IDR_ISOSURFACE", ID_DISPLAY_3DSETTINGS, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks"},
        // menu Display/Atoms and Bonds Settings...
        {"Analysis/IDR_ISOSURFACE", 40224, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks"},
        // menu Display/Info... and a toolbar button
        {"Analysis/IDR_ISOSURFACE", ID_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks"},
        // menu Process/Duplicate and a toolbar button
        {"Analysis/IDR_ISOSURFACE", 40182, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks"},
        // menu Process/Reverse Z and a toolbar button
        {"Analysis/IDR_ISOSURFACE", 40185, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks"},
        // menu Process/Center LDOS Data... and a toolbar button
        {"Analysis/IDR_ISOSURFACE", 40188, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks"},
        // menu Process/Change X for Z
        {"Analysis/IDR_ISOSURFACE", 40222, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks"},
        // menu Process/Change Y for Z
        {"Analysis/IDR_ISOSURFACE", 40223, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks"},
        // menu Process/Create STM type image... and a toolbar button
        {"Analysis/IDR_ISOSURFACE", 40190, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks"},
        // menu Screen/Z Scale Control and a toolbar button
        {"Analysis/IDR_ISOSURFACE", ID_SCREEN_Z_SCALE_CONTROL, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks"},
        // menu Screen/Palette Settings... and a toolbar button
        {"Analysis/IDR_ISOSURFACE", ID_SCREEN_LUT_SETTING, CensusKind_e::EXERCISED,
         "IsoSurfaceTour.AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_ISOSURFACE", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_ISOSURFACE", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_ISOSURFACE", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_ISOSURFACE", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_ISOSURFACE", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.EditToolbarOfEachWindowTakesAButtonOffItsBarAndPutsItBack"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_ISOSURFACE", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_LITHO_CURVES", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.FileOpenOfEachWindowBringsTheBrowserInFront"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_LITHO_CURVES", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.HeuristicOpenOfEachWindowOpensAFileOfAnUnknownLayout"},
        // menu File/Save As...
        {"Analysis/IDR_LITHO_CURVES", ID_FILE_SAVE_AS, CensusKind_e::EXERCISED,
         "LithoCurvesTour.ALithographyCurvesFileOpensInItsWindowAndEachCommandOpensWhatItExtracts"},
        // menu File/Exit
        {"Analysis/IDR_LITHO_CURVES", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ExitOfEachWindowAsksForTheModifiedImageAndEndsTheProgram"},
        // menu Display/Info...
        {"Analysis/IDR_LITHO_CURVES", ID_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "LithoCurvesTour.ALithographyCurvesFileOpensInItsWindowAndEachCommandOpensWhatItExtracts"},
        // menu Display/Graphic Layers Settings...
        {"Analysis/IDR_LITHO_CURVES", ID_DISPLAY_LAYERS, CensusKind_e::EXERCISED,
         "LithoCurvesTour.ALithographyCurvesFileOpensInItsWindowAndEachCommandOpensWhatItExtracts"},
        // menu Process/Extract curve and a toolbar button
        {"Analysis/IDR_LITHO_CURVES", 39600, CensusKind_e::EXERCISED,
         "LithoCurvesTour.ALithographyCurvesFileOpensInItsWindowAndEachCommandOpensWhatItExtracts"},
        // menu Process/Extract all curves and a toolbar button
        {"Analysis/IDR_LITHO_CURVES", 39601, CensusKind_e::EXERCISED,
         "LithoCurvesTour.ALithographyCurvesFileOpensInItsWindowAndEachCommandOpensWhatItExtracts"},
        // menu Process/Extract all curves to a view and a toolbar button
        {"Analysis/IDR_LITHO_CURVES", 39602, CensusKind_e::EXERCISED,
         "LithoCurvesTour.ALithographyCurvesFileOpensInItsWindowAndEachCommandOpensWhatItExtracts"},
        // menu Process/Extract overlapping curve and a toolbar button
        {"Analysis/IDR_LITHO_CURVES", 39603, CensusKind_e::EXERCISED,
         "LithoCurvesTour.ALithographyCurvesFileOpensInItsWindowAndEachCommandOpensWhatItExtracts"},
        // menu Process/Extract topography image and a toolbar button
        {"Analysis/IDR_LITHO_CURVES", 39604, CensusKind_e::EXERCISED,
         "LithoCurvesTour.ALithographyCurvesFileOpensInItsWindowAndEachCommandOpensWhatItExtracts"},
        // menu Process/Attach more curves and a toolbar button
        {"Analysis/IDR_LITHO_CURVES", 39605, CensusKind_e::EXERCISED,
         "LithoCurvesTour.AttachMoreCurvesCopiesTheOpenCurvesTakenOverTheImageIntoTheFile"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_LITHO_CURVES", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_LITHO_CURVES", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_LITHO_CURVES", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_LITHO_CURVES", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_LITHO_CURVES", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.EditToolbarOfEachWindowTakesAButtonOffItsBarAndPutsItBack"},
        // toolbar "Main Representation Toolbar"
        {"Analysis/IDR_LITHO_CURVES", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // menu File/Open... and a toolbar button
        {"Analysis/IDR_BROWSER", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "AcquisitionTour.AScanOnTheSimulatedBoardShowsItsLinesLiveAndSavesImagesThatReopen, "
         "AnalysisTour.TheBrowserListsEveryFileTheProgramOpensAndAFileSavedMeanwhile and 5 more"},
        // menu File/Heuristic Open...
        // menu File/Heuristic Open...
        {"Analysis/IDR_BROWSER", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.HeuristicOpenOfEachWindowOpensAFileOfAnUnknownLayout"},
        // menu File/Open Images as group...
        {"Analysis/IDR_BROWSER", ID_NEW_IMAGE_GROUP, CensusKind_e::EXERCISED,
         "GraphGroupTour.AGroupWhoseMembersChangedIsSavedToItsOwnFileWhenTheProgramEnds"},
        // menu File/Print...
        {"Analysis/IDR_BROWSER", ID_FILE_PRINT, CensusKind_e::EXERCISED,
         "GroupsTwoTour."
         "TheBrowsersThumbnailsPrintWithinTheMarginsSetUpTakeThePaletteChosenAndItsFolderIsRefreshed"},
        // menu File/Print Preview
        {"Analysis/IDR_BROWSER", ID_FILE_PRINT_PREVIEW, CensusKind_e::EXERCISED,
         "GroupsTwoTour."
         "TheBrowsersThumbnailsPrintWithinTheMarginsSetUpTakeThePaletteChosenAndItsFolderIsRefreshed"},
        // menu File/Page Setup...
        {"Analysis/IDR_BROWSER", ID_FILE_PAGE_SETUP, CensusKind_e::EXERCISED,
         "GroupsTwoTour."
         "TheBrowsersThumbnailsPrintWithinTheMarginsSetUpTakeThePaletteChosenAndItsFolderIsRefreshed"},
        // menu View/Refresh
        {"Analysis/IDR_BROWSER", ID_VIEW_REFRESH, CensusKind_e::EXERCISED,
         "GroupsTwoTour."
         "TheBrowsersThumbnailsPrintWithinTheMarginsSetUpTakeThePaletteChosenAndItsFolderIsRefreshed"},
        // menu Screen/Image Size/Small, Medium, Large and Extra large
        {"Analysis/IDR_BROWSER", ID_BROWSER_THUMBNAILS_SIZE_64, CensusKind_e::EXERCISED,
         "BrowserScreenTour.TheImageSizeItemsOfTheScreenMenuShowTheThumbnailsLargerAndSmaller"},
        {"Analysis/IDR_BROWSER", ID_BROWSER_THUMBNAILS_SIZE_128, CensusKind_e::EXERCISED,
         "BrowserScreenTour.TheImageSizeItemsOfTheScreenMenuShowTheThumbnailsLargerAndSmaller"},
        {"Analysis/IDR_BROWSER", ID_BROWSER_THUMBNAILS_SIZE_256, CensusKind_e::EXERCISED,
         "BrowserScreenTour.TheImageSizeItemsOfTheScreenMenuShowTheThumbnailsLargerAndSmaller"},
        {"Analysis/IDR_BROWSER", ID_BROWSER_THUMBNAILS_SIZE_512, CensusKind_e::EXERCISED,
         "BrowserScreenTour.TheImageSizeItemsOfTheScreenMenuShowTheThumbnailsLargerAndSmaller"},
        // menu Screen/Curve Drawing settings...
        {"Analysis/IDR_BROWSER", ID_SCREEN_DRAWINGSETTINGS, CensusKind_e::EXERCISED,
         "BrowserScreenTour.TheCurveDrawingSettingsOfTheScreenMenuOfferTheShownCurvesLinesAndDrawThemAgain"},
        // menu Screen/Palette Settings...
        {"Analysis/IDR_BROWSER", ID_SCREEN_LUT_SETTING, CensusKind_e::EXERCISED,
         "GroupsTwoTour."
         "TheBrowsersThumbnailsPrintWithinTheMarginsSetUpTakeThePaletteChosenAndItsFolderIsRefreshed"},
        // menu Screen/Load Palette...
        {"Analysis/IDR_BROWSER", ID_FILES_SCREEN_LUT, CensusKind_e::EXERCISED,
         "GroupsTwoTour."
         "TheBrowsersThumbnailsPrintWithinTheMarginsSetUpTakeThePaletteChosenAndItsFolderIsRefreshed"},
        // menu File/Function Generator...
        {"Analysis/IDR_BROWSER", ID_POLYNOMIAL, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheBrowserShowsTheFunctionGeneratorAndPastesACopiedImage"},
        // ID_FILE_MRU_FIRST: menu File/Recent File
        {"Analysis/IDR_BROWSER", 57616, CensusKind_e::EXERCISED,
         "BrowserScreenTour."
         "ARecentFileReopensFromTheBrowserAndASavedSessionShowsItsPictureThereWhoseInfoLoadsIt"},
        // menu File/Exit
        {"Analysis/IDR_BROWSER", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ExitOfEachWindowAsksForTheModifiedImageAndEndsTheProgram"},
        // menu Edit/Paste
        {"Analysis/IDR_BROWSER", ID_EDIT_PASTEFROMCLIPBOARD, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheBrowserShowsTheFunctionGeneratorAndPastesACopiedImage"},
        // menu Mode/Image Browser and a toolbar button
        {"Analysis/IDR_BROWSER", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // menu Mode/Acquisition and a toolbar button
        {"Analysis/IDR_BROWSER", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // menu Mode/Lithography and a toolbar button
        {"Analysis/IDR_BROWSER", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // menu Help/Help Topics and a toolbar button
        {"Analysis/IDR_BROWSER", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // menu View/Toolbars... and a toolbar button
        {"Analysis/IDR_BROWSER", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Analysis/IDR_BROWSER", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.EditToolbarOfEachWindowTakesAButtonOffItsBarAndPutsItBack"},
        // menu File/Open... and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "ForeignFilesThreeTour.InTheLithographyFaceAnImageOpenedFromTheBrowserBecomesTheDesignsBackground"},
        // menu File/Open code...
        {"Lithography/IDR_LITHO_DESIGN", ID_LITHO_FILE_LOAD, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour."
         "TheDesignsPlotBarDrawsEveryFigureWhichItsFileMenuSavesAndOpensAndTheBarGoesWithTheDesign"},
        // menu File/Save... and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_FILE_SAVE_AS, CensusKind_e::EXERCISED,
         "LithoDesignTour.TheGridComesAndGoesFromTheViewMenuAndSaveWritesTheProgramTheDesignShows"},
        // menu File/Save code...
        {"Lithography/IDR_LITHO_DESIGN", ID_LITHO_FILE_SAVE, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour."
         "TheDesignsPlotBarDrawsEveryFigureWhichItsFileMenuSavesAndOpensAndTheBarGoesWithTheDesign"},
        // menu File/Save Code as...
        {"Lithography/IDR_LITHO_DESIGN", ID_LITHO_FILE_SAVE_AS, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour."
         "TheDesignsPlotBarDrawsEveryFigureWhichItsFileMenuSavesAndOpensAndTheBarGoesWithTheDesign"},
        // ID_FILE_MRU_FIRST: menu File/Recent File
        {"Lithography/IDR_LITHO_DESIGN", 57616, CensusKind_e::EXERCISED,
         "ForeignFilesThreeTour.InTheLithographyFaceARecentImageBecomesTheDesignsBackground"},
        // menu File/Representation and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsFileMenuSwitchesToTheOtherFacesAndBackToTheSameWindow"},
        // menu File/Acquisition and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsFileMenuSwitchesToTheOtherFacesAndBackToTheSameWindow"},
        // menu File/Lithography and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "FaceMarksTour.TheMarkFollowsTheFaceFromTheAnalysisToTheAcquisitionToTheLithographyAndBack"},
        // menu File/Exit
        {"Lithography/IDR_LITHO_DESIGN", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour."
         "ExitCancelledAtAnUnsavedImageKeepsTheTypedCodeTheEditorsAndTheSettingsBar, "
         "LithoWindowsCommandsTour.ExitFromEachWindowEndsTheProgramAndTheNextSessionShowsTheWindowAgain"},
        // menu Edit/Select All
        {"Lithography/IDR_LITHO_DESIGN", ID_SELECT_ALL, CensusKind_e::EXERCISED,
         "LithoDesignTour.ALineAndAPolygonPatternDrawnWithTheMouseBecomeCodeThatUndoRescaleAndPasteChange"},
        // menu Edit/Select None
        {"Lithography/IDR_LITHO_DESIGN", ID_SELECT_NONE, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.FiguresSelectedFromTheEditMenuAreCutDeletedUndoneRedoneAndRotated"},
        // menu Edit/Cut Selection
        {"Lithography/IDR_LITHO_DESIGN", ID_EDIT_CUT, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.FiguresSelectedFromTheEditMenuAreCutDeletedUndoneRedoneAndRotated"},
        // menu Edit/Copy Selection
        {"Lithography/IDR_LITHO_DESIGN", ID_EDIT_COPY, CensusKind_e::EXERCISED,
         "LithoDesignTour.ALineAndAPolygonPatternDrawnWithTheMouseBecomeCodeThatUndoRescaleAndPasteChange"},
        // menu Edit/Paste
        {"Lithography/IDR_LITHO_DESIGN", ID_EDIT_PASTE, CensusKind_e::EXERCISED,
         "LithoDesignTour.ALineAndAPolygonPatternDrawnWithTheMouseBecomeCodeThatUndoRescaleAndPasteChange"},
        // menu Edit/Delete Selection
        {"Lithography/IDR_LITHO_DESIGN", ID_EDIT_CLEAR, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.FiguresSelectedFromTheEditMenuAreCutDeletedUndoneRedoneAndRotated"},
        // menu Edit/Undo
        {"Lithography/IDR_LITHO_DESIGN", ID_EDIT_UNDO, CensusKind_e::EXERCISED,
         "LithoDesignTour.ALineAndAPolygonPatternDrawnWithTheMouseBecomeCodeThatUndoRescaleAndPasteChange"},
        // menu Edit/Redo
        {"Lithography/IDR_LITHO_DESIGN", ID_EDIT_REDO, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.FiguresSelectedFromTheEditMenuAreCutDeletedUndoneRedoneAndRotated"},
        // menu View/Lithography Toolbars... and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowListsAndEditsItsToolbarsAndShowsTheAboutBox"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowListsAndEditsItsToolbarsAndShowsTheAboutBox"},
        // menu View/Grid and a toolbar button and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_LITHO_VIEW_GRID, CensusKind_e::EXERCISED,
         "LithoDesignTour.TheGridComesAndGoesFromTheViewMenuAndSaveWritesTheProgramTheDesignShows"},
        // menu View/Edit start draw conf and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_START_DRAW_CONF, CensusKind_e::EXERCISED,
         "LithoDesignTour.EachConfigurationOpensFromItsToolbarAndSavesWhatWasTyped"},
        // menu View/Edit finish draw conf and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_FINISH_DRAW_CONF, CensusKind_e::EXERCISED,
         "LithoDesignTour.EachConfigurationOpensFromItsToolbarAndSavesWhatWasTyped"},
        // menu View/Settings and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_VIEW_SETTINGS, CensusKind_e::EXERCISED,
         "LithoDesignTour.TheSettingsBarResizesTheAreaOnUpdateAndAddsADrawingConfiguration"},
        // menu View/Color Settings and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_VIEW_COLOR_SETTINGS, CensusKind_e::EXERCISED,
         "LithoDesignTour.TheColourSettingsOpenFromTheViewMenuAndTheirDotSizeDrawsTheDots"},
        // menu View/Design and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_VIEW_DESIGN_WINDOW, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsViewMenuShowsAndHidesTheFacesWindowsAndBarsWithTheirTicks"},
        // menu View/Source code and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_VIEW_CODE_WINDOW, CensusKind_e::EXERCISED,
         "AcquisitionTour.AProgramTypedIntoTheLithographyEditorCompilesAndRunsOnTheSimulatedBoard, "
         "LithoDesignTour.ABitmapOpenedInTheLithographyFaceBecomesAProgramOfPoints"},
        // menu View/Compilation results and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_VIEW_COMPILATION_RESULTS_WINDOW, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsViewMenuShowsAndHidesTheFacesWindowsAndBarsWithTheirTicks"},
        // menu Plot/Dot and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_PLOT_DOT, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour."
         "ADotToolStillWaitingRefusesAnotherClickToolWithAWordAndGivesWayToTextAndStripesThatInvertTurnsRoun"
         "d"},
        // menu Plot/Line and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_PLOT_LINE, CensusKind_e::EXERCISED,
         "LithoDesignTour.ALineAndAPolygonPatternDrawnWithTheMouseBecomeCodeThatUndoRescaleAndPasteChange"},
        // menu Plot/Multiline and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_PLOT_MULTILINE, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour."
         "ADotToolStillWaitingRefusesAnotherClickToolWithAWordAndGivesWayToTextAndStripesThatInvertTurnsRoun"
         "d"},
        // menu Plot/Text... and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_PLOT_TEXT, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour."
         "ADotToolStillWaitingRefusesAnotherClickToolWithAWordAndGivesWayToTextAndStripesThatInvertTurnsRoun"
         "d"},
        // menu Plot/Polygons... and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_PLOT_CIRCLES, CensusKind_e::EXERCISED,
         "LithoDesignTour.ALineAndAPolygonPatternDrawnWithTheMouseBecomeCodeThatUndoRescaleAndPasteChange"},
        // menu Plot/Stripe... and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_PLOT_STRIPE, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour."
         "ADotToolStillWaitingRefusesAnotherClickToolWithAWordAndGivesWayToTextAndStripesThatInvertTurnsRoun"
         "d"},
        // menu Transform/Rescale... and a toolbar button and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_VIEW_LITHO_RESCALE, CensusKind_e::EXERCISED,
         "LithoDesignTour.ALineAndAPolygonPatternDrawnWithTheMouseBecomeCodeThatUndoRescaleAndPasteChange"},
        // menu Transform/Rotate... and a toolbar button and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_LITHO_TRANSFORM_ROTATE, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.FiguresSelectedFromTheEditMenuAreCutDeletedUndoneRedoneAndRotated"},
        // menu Transform/Invert and a toolbar button and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_LITHO_TRANSFORM_INVERT, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour."
         "ADotToolStillWaitingRefusesAnotherClickToolWithAWordAndGivesWayToTextAndStripesThatInvertTurnsRoun"
         "d"},
        // menu Run/Go and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_RUN_GO, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.TheRunMenuSaysAnEmptyDesignHasNothingToRunAndADrawnLineRunsStepsAndRestarts"},
        // menu Run/Step Over and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_RUN_STEP_OVER, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.TheRunMenuSaysAnEmptyDesignHasNothingToRunAndADrawnLineRunsStepsAndRestarts"},
        // menu Run/Step Into and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_RUN_STEP_INTO, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.TheRunMenuSaysAnEmptyDesignHasNothingToRunAndADrawnLineRunsStepsAndRestarts"},
        // menu Run/Pause and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_RUN_PAUSE, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.TheRunMenuSaysAnEmptyDesignHasNothingToRunAndADrawnLineRunsStepsAndRestarts"},
        // menu Run/Restart and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_RUN_RESTART, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.TheRunMenuSaysAnEmptyDesignHasNothingToRunAndADrawnLineRunsStepsAndRestarts"},
        // menu Screen/Palette Settings... and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_SCREEN_LUT_SETTING, CensusKind_e::EXERCISED,
         "ImageToolsSixTour.ThePaletteEditorOfTheLithographyDesignInvertsItsPaletteOnlyWithOk"},
        // menu Help/Help Topics and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // menu Help/About Zolt... and a toolbar button
        {"Lithography/IDR_LITHO_DESIGN", ID_APP_ABOUT, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowListsAndEditsItsToolbarsAndShowsTheAboutBox"},
        // toolbar <0xe800>
        {"Lithography/IDR_LITHO_DESIGN", ID_LITHO_FILE_NEW, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour."
         "TheDesignsPlotBarDrawsEveryFigureWhichItsFileMenuSavesAndOpensAndTheBarGoesWithTheDesign"},
        // menu File/Open... and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.FromEachEditorOpenGivesTheDesignItsBackgroundAndSaveWritesTheProgram"},
        // menu File/Open code... and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_LITHO_FILE_LOAD, CensusKind_e::EXERCISED,
         "LithoDesignTour.ABitmapOpenedInTheLithographyFaceBecomesAProgramOfPoints"},
        // menu File/Save... and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_FILE_SAVE_AS, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.FromEachEditorOpenGivesTheDesignItsBackgroundAndSaveWritesTheProgram"},
        // menu File/Save code... and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_LITHO_FILE_SAVE, CensusKind_e::EXERCISED,
         "LithoCodeRunTour."
         "SaveCodeWritesTheTypedTextToItsFileAndSaveCodeAsToANewOneThatOpensWithTheSameText"},
        // menu File/Save Code as... and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_LITHO_FILE_SAVE_AS, CensusKind_e::EXERCISED,
         "LithoCodeRunTour."
         "SaveCodeWritesTheTypedTextToItsFileAndSaveCodeAsToANewOneThatOpensWithTheSameText"},
        // ID_FILE_MRU_FIRST: menu File/Recent File
        {"Lithography/IDR_LITHO_CODE", 57616, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.TheCodeWindowsRecentFileBecomesTheDesignsBackground"},
        // menu File/Representation and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsFileMenuSwitchesToTheOtherFacesAndBackToTheSameWindow"},
        // menu File/Acquisition and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsFileMenuSwitchesToTheOtherFacesAndBackToTheSameWindow"},
        // menu File/Lithography and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "FaceMarksTour.TheMarkFollowsTheFaceFromTheAnalysisToTheAcquisitionToTheLithographyAndBack"},
        // menu File/Exit
        {"Lithography/IDR_LITHO_CODE", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour."
         "ExitCancelledAtAnUnsavedImageKeepsTheTypedCodeTheEditorsAndTheSettingsBar, "
         "LithoWindowsCommandsTour.ExitFromEachWindowEndsTheProgramAndTheNextSessionShowsTheWindowAgain"},
        // menu View/Lithography Toolbars... and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowListsAndEditsItsToolbarsAndShowsTheAboutBox"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowListsAndEditsItsToolbarsAndShowsTheAboutBox"},
        // menu View/Toolbar
        {"Lithography/IDR_LITHO_CODE", ID_VIEW_TOOLBAR, CensusKind_e::NOT_TOURED,
         "the lithography face has no one toolbar to switch: View/Lithography Toolbars... chooses them"},
        // menu View/Edit start draw conf and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_START_DRAW_CONF, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowListsAndEditsItsToolbarsAndShowsTheAboutBox, "
         "LithoWindowsCommandsTour.EachWindowsFileMenuSwitchesToTheOtherFacesAndBackToTheSameWindow, "
         "LithoWindowsCommandsTour.EachWindowsViewMenuShowsAndHidesTheFacesWindowsAndBarsWithTheirTicks, "
         "LithoWindowsCommandsTour.FromEachEditorOpenGivesTheDesignItsBackgroundAndSaveWritesTheProgram, "
         "LithoWindowsCommandsTour.FromEachEditorTheColourSettingsGiveTheDesignsDotsTheirSize"},
        // menu View/Edit finish draw conf and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_FINISH_DRAW_CONF, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsViewMenuShowsAndHidesTheFacesWindowsAndBarsWithTheirTicks"},
        // menu View/Settings and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_VIEW_SETTINGS, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsViewMenuShowsAndHidesTheFacesWindowsAndBarsWithTheirTicks"},
        // menu View/Color Settings and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_VIEW_COLOR_SETTINGS, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.FromEachEditorTheColourSettingsGiveTheDesignsDotsTheirSize"},
        // menu View/Design and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_VIEW_DESIGN_WINDOW, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsViewMenuShowsAndHidesTheFacesWindowsAndBarsWithTheirTicks"},
        // menu View/Source code and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_VIEW_CODE_WINDOW, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.BesideEachEditorTheGridNewAndFontButtonsAnswerInTheirWindows, "
         "LithoWindowsCommandsTour.EachWindowsViewMenuShowsAndHidesTheFacesWindowsAndBarsWithTheirTicks"},
        // menu View/Compilation results and two toolbar buttons
        {"Lithography/IDR_LITHO_CODE", ID_VIEW_COMPILATION_RESULTS_WINDOW, CensusKind_e::EXERCISED,
         "LithoCodeRunTour."
         "TheCompilationResultsNameTheFaultyLineAndItsMessageAndTheViewMenuHidesAndShowsThem"},
        // menu Code/Apply and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_LITHO_CODE_APPLY, CensusKind_e::EXERCISED,
         "AcquisitionTour.AProgramTypedIntoTheLithographyEditorCompilesAndRunsOnTheSimulatedBoard"},
        // menu Transform/Rescale... and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_VIEW_LITHO_RESCALE, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.FiguresSelectedFromTheEditMenuAreCutDeletedUndoneRedoneAndRotated"},
        // menu Transform/Rotate... and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_LITHO_TRANSFORM_ROTATE, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.FiguresSelectedFromTheEditMenuAreCutDeletedUndoneRedoneAndRotated"},
        // menu Transform/Invert and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_LITHO_TRANSFORM_INVERT, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour.FiguresSelectedFromTheEditMenuAreCutDeletedUndoneRedoneAndRotated"},
        // menu Run/Go and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_RUN_GO, CensusKind_e::EXERCISED,
         "LithoCodeRunTour.GoRunsTheLoopAndTheBlockToTheEndWhereTheLastLineLeavesTheTip"},
        // menu Run/Step Over and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_RUN_STEP_OVER, CensusKind_e::EXERCISED,
         "LithoCodeRunTour.StepsFollowTheLoopAndTheNestedBlockLineByLineAndRestartBeginsAgain"},
        // menu Run/Step Into and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_RUN_STEP_INTO, CensusKind_e::EXERCISED,
         "LithoCodeRunTour.StepsFollowTheLoopAndTheNestedBlockLineByLineAndRestartBeginsAgain"},
        // menu Run/Pause and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_RUN_PAUSE, CensusKind_e::EXERCISED,
         "LithoCodeRunTour.PauseStopsARunInItsWaitAndGoGoesOnFromTheMarkedLine"},
        // menu Run/Restart and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_RUN_RESTART, CensusKind_e::EXERCISED,
         "LithoCodeRunTour.StepsFollowTheLoopAndTheNestedBlockLineByLineAndRestartBeginsAgain"},
        // menu Screen/Palette Settings... and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_SCREEN_LUT_SETTING, CensusKind_e::NOT_TOURED,
         "the palette is the design window's: enabled there"},
        // menu Help/Help Topics and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // menu Help/About Zolt... and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_APP_ABOUT, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowListsAndEditsItsToolbarsAndShowsTheAboutBox"},
        // toolbar <0xe800>
        {"Lithography/IDR_LITHO_CODE", ID_LITHO_VIEW_GRID, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.BesideEachEditorTheGridNewAndFontButtonsAnswerInTheirWindows"},
        // toolbar <0xe800> and a toolbar button
        {"Lithography/IDR_LITHO_CODE", ID_LITHO_FILE_NEW, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.BesideEachEditorTheGridNewAndFontButtonsAnswerInTheirWindows"},
        // toolbar <0xe800>
        {"Lithography/IDR_LITHO_CODE", ID_FONT, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.BesideEachEditorTheGridNewAndFontButtonsAnswerInTheirWindows"},
        // toolbar <0xe800>
        {"Lithography/IDR_LITHO_CODE", ID_LITHO_DEBUG, CensusKind_e::NOT_TOURED,
         "a pressed button with no command of its own"},
        // menu File/Open... and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.FromEachEditorOpenGivesTheDesignItsBackgroundAndSaveWritesTheProgram"},
        // menu File/Open code...
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_LITHO_FILE_LOAD, CensusKind_e::EXERCISED,
         "LithoConfigCommandsTour."
         "TheCodeFileCommandsOpenAndSaveTheConfigurationsOwnTextAsAProgramFile"},
        // menu File/Save... and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_FILE_SAVE_AS, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.FromEachEditorOpenGivesTheDesignItsBackgroundAndSaveWritesTheProgram"},
        // menu File/Save code...
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_LITHO_FILE_SAVE, CensusKind_e::EXERCISED,
         "LithoConfigCommandsTour."
         "TheCodeFileCommandsOpenAndSaveTheConfigurationsOwnTextAsAProgramFile"},
        // menu File/Save Code as...
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_LITHO_FILE_SAVE_AS, CensusKind_e::EXERCISED,
         "LithoConfigCommandsTour."
         "TheCodeFileCommandsOpenAndSaveTheConfigurationsOwnTextAsAProgramFile"},
        // ID_FILE_MRU_FIRST: menu File/Recent File
        {"Lithography/IDR_LITHO_DRAW_CONFIG", 57616, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour."
         "TheConfigurationWindowsRecentFileBecomesTheDesignsBackgroundAndItsRotateTurnsTheDesign"},
        // menu File/Representation and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsFileMenuSwitchesToTheOtherFacesAndBackToTheSameWindow"},
        // menu File/Acquisition and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsFileMenuSwitchesToTheOtherFacesAndBackToTheSameWindow"},
        // menu File/Lithography and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "FaceMarksTour.TheMarkFollowsTheFaceFromTheAnalysisToTheAcquisitionToTheLithographyAndBack"},
        // menu File/Exit
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour."
         "ExitCancelledAtAnUnsavedImageKeepsTheTypedCodeTheEditorsAndTheSettingsBar, "
         "LithoWindowsCommandsTour.ExitFromEachWindowEndsTheProgramAndTheNextSessionShowsTheWindowAgain"},
        // menu View/Lithography Toolbars... and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowListsAndEditsItsToolbarsAndShowsTheAboutBox"},
        // menu View/Edit Toolbar... and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowListsAndEditsItsToolbarsAndShowsTheAboutBox"},
        // menu View/Toolbar
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_VIEW_TOOLBAR, CensusKind_e::NOT_TOURED,
         "the lithography face has no one toolbar to switch: View/Lithography Toolbars... chooses them"},
        // menu View/Edit start draw conf and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_START_DRAW_CONF, CensusKind_e::EXERCISED,
         "LithoDesignTour.EachConfigurationOpensFromItsToolbarAndSavesWhatWasTyped"},
        // menu View/Edit finish draw conf and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_FINISH_DRAW_CONF, CensusKind_e::EXERCISED,
         "LithoDesignTour.EachConfigurationOpensFromItsToolbarAndSavesWhatWasTyped"},
        // menu View/Settings and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_VIEW_SETTINGS, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsViewMenuShowsAndHidesTheFacesWindowsAndBarsWithTheirTicks"},
        // menu View/Color Settings and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_VIEW_COLOR_SETTINGS, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.FromEachEditorTheColourSettingsGiveTheDesignsDotsTheirSize"},
        // menu View/Design and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_VIEW_DESIGN_WINDOW, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsViewMenuShowsAndHidesTheFacesWindowsAndBarsWithTheirTicks"},
        // menu View/Source code and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_VIEW_CODE_WINDOW, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsViewMenuShowsAndHidesTheFacesWindowsAndBarsWithTheirTicks"},
        // menu View/Compilation results and two toolbar buttons
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_VIEW_COMPILATION_RESULTS_WINDOW, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowsViewMenuShowsAndHidesTheFacesWindowsAndBarsWithTheirTicks"},
        // menu Code/Apply
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_LITHO_CODE_APPLY, CensusKind_e::EXERCISED,
         "LithoConfigCommandsTour."
         "ApplyFromTheConfigurationWindowAppliesTheCodeWindowsProgramToTheDesign"},
        // menu Transform/Rescale... and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_VIEW_LITHO_RESCALE, CensusKind_e::EXERCISED,
         "LithoConfigCommandsTour."
         "RescaleAndInvertFromTheConfigurationWindowTransformTheDesignsFigures"},
        // menu Transform/Rotate... and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_LITHO_TRANSFORM_ROTATE, CensusKind_e::EXERCISED,
         "LithoEditingTwoTour."
         "TheConfigurationWindowsRecentFileBecomesTheDesignsBackgroundAndItsRotateTurnsTheDesign"},
        // menu Transform/Invert and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_LITHO_TRANSFORM_INVERT, CensusKind_e::EXERCISED,
         "LithoConfigCommandsTour."
         "RescaleAndInvertFromTheConfigurationWindowTransformTheDesignsFigures"},
        // menu Run/Go and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_RUN_GO, CensusKind_e::EXERCISED,
         "LithoConfigCommandsTour."
         "TheRunMenuOfTheConfigurationWindowStepsGoesAndRestartsTheProgramMarkedInTheCodeWindow"},
        // menu Run/Step Over and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_RUN_STEP_OVER, CensusKind_e::EXERCISED,
         "LithoConfigCommandsTour."
         "TheRunMenuOfTheConfigurationWindowStepsGoesAndRestartsTheProgramMarkedInTheCodeWindow"},
        // menu Run/Step Into and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_RUN_STEP_INTO, CensusKind_e::EXERCISED,
         "LithoConfigCommandsTour."
         "TheRunMenuOfTheConfigurationWindowStepsGoesAndRestartsTheProgramMarkedInTheCodeWindow"},
        // menu Run/Pause and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_RUN_PAUSE, CensusKind_e::EXERCISED,
         "LithoConfigCommandsTour."
         "PauseFromTheConfigurationWindowStopsTheRunInItsWaitAndGoGoesOn"},
        // menu Run/Restart and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_RUN_RESTART, CensusKind_e::EXERCISED,
         "LithoConfigCommandsTour."
         "TheRunMenuOfTheConfigurationWindowStepsGoesAndRestartsTheProgramMarkedInTheCodeWindow"},
        // menu Screen/Palette Settings... and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_SCREEN_LUT_SETTING, CensusKind_e::NOT_TOURED,
         "the palette is the design window's: enabled there"},
        // menu Help/Help Topics and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // menu Help/About Zolt... and a toolbar button
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_APP_ABOUT, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.EachWindowListsAndEditsItsToolbarsAndShowsTheAboutBox"},
        // toolbar <0xe800>
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_LITHO_VIEW_GRID, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.BesideEachEditorTheGridNewAndFontButtonsAnswerInTheirWindows"},
        // toolbar <0xe800>
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_LITHO_FILE_NEW, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.BesideEachEditorTheGridNewAndFontButtonsAnswerInTheirWindows"},
        // toolbar <0xe800>
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_LITHO_CONFIG_OPEN, CensusKind_e::EXERCISED,
         "LithoDesignTour.EachConfigurationOpensFromItsToolbarAndSavesWhatWasTyped"},
        // toolbar <0xe800>
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_LITHO_CONFIG_SAVE, CensusKind_e::EXERCISED,
         "LithoConfigCommandsTour."
         "TheToolbarsSaveWritesOnlyTheEditedHalfAndCompileReportsBothHalvesOfTheConfiguration"},
        // toolbar <0xe800>
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_LITHO_CONFIG_SAVE_AS, CensusKind_e::EXERCISED,
         "LithoDesignTour.EachConfigurationOpensFromItsToolbarAndSavesWhatWasTyped"},
        // toolbar <0xe800>
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_LITHO_CONFIG_COMPILE, CensusKind_e::EXERCISED,
         "LithoConfigCommandsTour."
         "TheToolbarsSaveWritesOnlyTheEditedHalfAndCompileReportsBothHalvesOfTheConfiguration"},
        // toolbar <0xe800>
        {"Lithography/IDR_LITHO_DRAW_CONFIG", ID_FONT, CensusKind_e::EXERCISED,
         "LithoWindowsCommandsTour.BesideEachEditorTheGridNewAndFontButtonsAnswerInTheirWindows"},
        // menu File/Open...
        {"Acquisition", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheAcquisitionFaceOpensTheBrowserAndTheLithographyFace"},
        // ID_FILE_MRU_FIRST: menu File/Recent File
        {"Acquisition", 57616, CensusKind_e::EXERCISED,
         "AcquisitionTour.ARecentFileOpensFromTheAcquisitionsFileMenuBesideTheLiveWindows"},
        // menu File/Exit
        {"Acquisition", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "SpecialModesThreeTour."
         "TheElectrochemistryBarDrivesTheCellsLinesAndTipAndTheNextSessionStartsWhereItEnded, "
         "SpecialModesThreeTour."
         "WithoutTheInterfaceTheElectrochemistryBarIsHiddenAndItsSettingsStayAsTheyWere"},
        // menu Acquisition/Start and a toolbar button
        {"Acquisition", ID_ACQUISITION_START, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.AMultiplePiezomotorHeadsSensorsFeedTheEnvironmentBar, "
         "AccessoriesTwoTour.TheCompanionMonitorsBarAppearsWhenACompanionPostsAndShowsItsTemperatures and "
         "104 more"},
        // menu Acquisition/Finish and a toolbar button
        {"Acquisition", ID_ACQUISITION_FINISH, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.AMultiplePiezomotorHeadsSensorsFeedTheEnvironmentBar, "
         "AccessoriesTwoTour.TheCompanionMonitorsBarAppearsWhenACompanionPostsAndShowsItsTemperatures and 70 "
         "more"},
        // menu Acquisition/Stop Scan and a toolbar button
        {"Acquisition", 40154, CensusKind_e::EXERCISED,
         "AcquisitionTour.AScanOnTheSimulatedBoardShowsItsLinesLiveAndSavesImagesThatReopen, "
         "DriftCorrectionTour.SwitchingTheContinuousCorrectionWhileAtomTrackingRunsRestartsTheTrackingRecord "
         "and 6 more"},
        // menu Acquisition/Saving Options... and a toolbar button
        {"Acquisition", ID_SELECTFILE, CensusKind_e::EXERCISED,
         "AcquisitionTour.AScanOnTheSimulatedBoardShowsItsLinesLiveAndSavesImagesThatReopen, "
         "CurveLevelPagesTour.DoIVBringsTheIVTabWhichBrowsesAveragesAndSavesTheIVCurvesOfARun and 10 more"},
        // menu Acquisition/Piezo Settings... and a toolbar button
        {"Acquisition", ID_DIALOG_PIEZO_SETTINGS, CensusKind_e::EXERCISED,
         "CalibrationAidsTour.TheHeadAndPiezoButtonsStayPressedWhileTheirDialogsAreOpen, "
         "PiezoSettingsTour.AReversedZCalibrationDuringAScanKeepsTheZOffsetWhereItIsInVolts and 3 more"},
        // menu Acquisition/Lever Settings... and a toolbar button
        {"Acquisition", ID_ACQUISITION_LEVER_SETTINGS, CensusKind_e::EXERCISED,
         "LeverSettingsTour.TheLeverChosenInTheListBecomesTheMeasuringLever, "
         "HeadCalibrationChecksTour.ALeverSavedUnderAListedNameInOtherCaseAsksBeforeItOverwritesThatLever"},
        // menu Acquisition/Settings...
        {"Acquisition", 33105, CensusKind_e::EXERCISED,
         "AcquisitionSettingsTour.TheSettingsSheetSetsTheFaceAndReachesTheMovieAndDynamicPages"},
        // menu Acquisition/Second Head Settings... and a toolbar button
        {"Acquisition", ID_BUTTON_SECOND_HEAD_SETTINGS, CensusKind_e::EXERCISED,
         "LeverSettingsTour.TheSecondHeadsCalibrationsAndChannelsStayWithTheAcquisition"},
        // menu Acquisition/Select Head... and a toolbar button
        {"Acquisition", 39500, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.AMultiplePiezomotorHeadsSensorsFeedTheEnvironmentBar, "
         "CalibrationAidsTour.TheHeadAndPiezoButtonsStayPressedWhileTheirDialogsAreOpen and 4 more"},
        // menu Acquisition/MFM Settings...
        {"Acquisition", ID_MFM_SETTINGS, CensusKind_e::EXERCISED,
         "SpecialModesTour.DemagnetizeRunsTheDecayingRampsOnTheCoilAndCountsThem, "
         "SpecialModesTour.TheMFMDialogSetsTheCoilAndItsDemagnetisationAndClosesWithTheFieldUnit"},
        // menu Acquisition/Wizard Mode
        {"Acquisition", ID_DATA_ADQUISITION_WIZARD, CensusKind_e::EXERCISED,
         "WizardSheetTour.SaveAllAsksItsOptionsAndSavesEveryImageWhileSaveSavesOne, "
         "WizardSheetTour.StartWizardLeadsFromTheHeadThroughEveryStepToTheFirstImage and 2 more"},
        // menu Acquisition/Advanced Mode
        {"Acquisition", ID_DATA_ADQUISITION_ADVANCED, CensusKind_e::EXERCISED,
         "FrameToolWindowsTour.TheAdvancedModeCommandTakesTheWizardFaceBackToTheAdvancedOne"},
        // menu Acquisition/Change Mode
        {"Acquisition", ID_CHANGE_DA_MODE, CensusKind_e::EXERCISED,
         "WizardTour.TheAcquisitionMenuSwitchesBetweenTheWizardAndTheAdvancedFace"},
        // menu Acquisition/Start Wizard...
        {"Acquisition", 40054, CensusKind_e::EXERCISED,
         "WizardSheetTour.StartWizardLeadsFromTheHeadThroughEveryStepToTheFirstImage, "
         "AcquisitionFaultsTour."
         "AChangedTipWithdrawsWhileTheWizardAnswersAndStopEndsTheWithdrawalWithTheStepDone"},
        // menu Acquisition/Save Image
        {"Acquisition", 40066, CensusKind_e::EXERCISED,
         "WizardSheetTour.SaveAllAsksItsOptionsAndSavesEveryImageWhileSaveSavesOne"},
        // menu Acquisition/Save All
        {"Acquisition", 40395, CensusKind_e::EXERCISED,
         "WizardSheetTour.SaveAllAsksItsOptionsAndSavesEveryImageWhileSaveSavesOne"},
        // menu View/Toolbars...
        {"Acquisition", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "AcquisitionBarsTour.TheViewMenuHidesAnAcquisitionToolbarFromItsListAndEditsItsButtons"},
        // menu View/Edit Toolbar...
        {"Acquisition", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "AcquisitionBarsTour.TheViewMenuHidesAnAcquisitionToolbarFromItsListAndEditsItsButtons"},
        // menu View/Approach and a toolbar button
        {"Acquisition", ID_APPROACH, CensusKind_e::EXERCISED,
         "ApproachTour.TheAfmMotorHeadsPanelOffersTheFullAutomaticApproachAndItsZGainQuestion, "
         "ApproachTour.TheInertialHeadsMovePanelApproachesUntilTheButtonIsReleased and 5 more"},
        // menu View/Control and a toolbar button
        {"Acquisition", ID_CONTROL, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels"},
        // menu View/Feedback and a toolbar button
        {"Acquisition", ID_CONTROLLER, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "FeedbackLoopsTour.TheZLoopIsSetFromTheFeedbackBarAndAskedBeforeItIsRemoved and 1 more"},
        // menu View/2nd Feedback and a toolbar button
        {"Acquisition", ID_2nd_CONTROLLER, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "FeedbackLoopsTour.AnAuxiliaryLoopIsSetAndSwitchedFromItsPageAndEachLoopsTabShowsItsPage"},
        // menu View/XY Feedback and a toolbar button
        {"Acquisition", ID_DIALOG_FEEDBACK_XY, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "FeedbackLoopsTour.TheXYClosedLoopIsSwitchedFromItsBar"},
        // menu View/Z closed loop scanner Feedback and a toolbar button
        {"Acquisition", ID_DIALOG_FEEDBACK_Z_SCANNER, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "FeedbackLoopsTour.TheZScannersClosedLoopIsSetAndSwitchedFromItsBar"},
        // menu View/EFM/KPM and a toolbar button
        {"Acquisition", ID_VIEW_EFM, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "DynamicBarsTour.TheEFMBarSwitchesEFMOnTheSecondUnitAndKPMWithIt and 1 more"},
        // menu View/Fast STM Settings and a toolbar button
        {"Acquisition", ID_VIEW_FASTSTMSETTINGS, CensusKind_e::EXERCISED,
         "FastSTMApproachTour.TheHeadLeavesItsFastScanBeforeTheInertialPanelMovesIt, "
         "SpecialModesTour.TheFastSTMBarFromTheViewMenuSwitchesTheHeadsFastScanLine"},
        // menu View/Tip Safe and a toolbar button
        {"Acquisition", ID_TIP_SAFE_DLG, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "TipSafeTour.TipSafeIsArmedFromItsBarAndTheBoardsWarningLightsIt"},
        // menu View/Fan control and a toolbar button
        {"Acquisition", ID_FAN_CONTROL_DLG, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels"},
        // menu View/Falx Scan and a toolbar button
        {"Acquisition", ID_FAST_ACQ_MODE_DLG, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "ScanModePanelsTour.FalxScanLimitsThePointsToTheBoardsBlockTakesItsSpeedAndLeavesOneLinePerSecond, "
         "SpecialModesChecksTour.FalxScanPutsPointsTypedBeyondTheBlockBackToTheAppliedOnesWithoutAsking"},
        // menu View/Lithography and a toolbar button
        {"Acquisition", ID_LITHO_DLG, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels"},
        // menu View/Temperature Monitor and a toolbar button
        {"Acquisition", ID_ZOLT_SOLUTIONS_TM, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.TheCompanionMonitorsBarAppearsWhenACompanionPostsAndShowsItsTemperatures"},
        // menu View/Thermovoltage and a toolbar button
        {"Acquisition", ID_VIEW_THERMO_VOLTAGE, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "ThermoVoltageTour.TheBarSetsThePointSequenceAndSwitchesTheModeAtTheFrequencyEachPointNeeds, "
         "SettingsPanelsChecksTour."
         "ThermovoltageOnAnOutputAnotherFunctionDrivesIsRefusedWithAnErrorAndStaysOff"},
        // menu View/Inputs and a toolbar button
        {"Acquisition", ID_DIALOG_INPUT_CHANNELS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "InputChannelsTour.AnOffsetTypedOnAPageReachesTheUnitAtItsCodeAndTheTuneOnlyProposes"},
        // menu View/Comments and a toolbar button
        {"Acquisition", ID_ACQUISITION_COMMENTS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "AcquisitionCommentsTour.TheCommentTypedInTheBarGoesToTheNextImageAndTheKeepChoiceStays"},
        // menu View/Values and a toolbar button
        {"Acquisition", ID_VALUES, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "ValuesBarTour.ARowsChannelIsChosenInvertedAndRememberedForTheNextAcquisition"},
        // menu View/Input gains and offsets and a toolbar button
        {"Acquisition", ID_DIALOG_INPUT_GAINS_AND_OFFSETS, CensusKind_e::EXERCISED,
         "SettingsPanelsThreeTour.TheInputGainsAndOffsetsWindowSendsTheUnitsNearestOffsetCode"},
        // menu View/Digital Gains and Offsets and a toolbar button
        {"Acquisition", ID_VIEW_DIGITAL_GAINS_AND_OFFSETS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "AcquisitionBarsTour.TheDigitalGainsBarsButtonsTakeWhatIsTypedIntoTheRecord"},
        // menu View/Digital signals
        {"Acquisition", ID_VIEW_TESSAREL_DIGITAL_SIGNALS, CensusKind_e::EXERCISED,
         "FrameToolWindowsTour.TheDigitalSignalsWindowOpensFromItsMenuAndGoesByTheMenuAgainOrItsOkButton"},
        // menu View/Tessarel rear BNC outputs and a toolbar button
        {"Acquisition", ID_VIEW_TESSAREL_REAR_BNC, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "AcquisitionBarsTour.TheRearOutputsAndOmicronBarsOpenFromTheViewMenuAndApplyWhatIsTyped"},
        // menu View/Omicron Interface Settings
        {"Acquisition", ID_OMICRON_GAINS_DLG, CensusKind_e::EXERCISED,
         "AcquisitionBarsTour.TheRearOutputsAndOmicronBarsOpenFromTheViewMenuAndApplyWhatIsTyped"},
        // menu View/Electrochemistry
        {"Acquisition", ID_VIEW_ELECTROCHEMISTRY, CensusKind_e::EXERCISED,
         "SpecialModesThreeTour."
         "TheElectrochemistryBarDrivesTheCellsLinesAndTipAndTheNextSessionStartsWhereItEnded"},
        // menu View/CAL9500 Temperature Controller and a toolbar button
        {"Acquisition", ID_CAL9500, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour."
         "AChillerAndATemperatureControllerOnTheSerialPortsBringTheirBarsAndTheChillerReadsEither"},
        // menu View/Minichiller and a toolbar button
        {"Acquisition", ID_MINICHILLER, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour."
         "AChillerAndATemperatureControllerOnTheSerialPortsBringTheirBarsAndTheChillerReadsEither"},
        // menu View/Environment and a toolbar button
        {"Acquisition", ID_ENVIRONMENT, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.AMultipleMotorHeadsSensorsFeedTheEnvironmentBar, "
         "AccessoriesTwoTour.AMultiplePiezomotorHeadsSensorsFeedTheEnvironmentBar"},
        // menu View/High Voltage Filters and a toolbar button
        {"Acquisition", ID_DIALOG_HIGH_VOLTAGE_FILTERS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "AcquisitionBarsTour.TheHighVoltageFiltersBarComesWithTheAcquisitionAndItsCommandTogglesIt"},
        // menu View/Remote Control Settings and a toolbar button
        {"Acquisition", ID_REMOTE_CONTROL_DLG, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "AcquisitionTour.TheRemoteControlServerSwitchedOnFromItsBarAnswersASocketClient and 2 more"},
        // menu View/NanoManipulator and a toolbar button
        {"Acquisition", ID_NANOMANIPULATOR, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "NanoManipulatorTour.AClientIsGreetedSeesTheScanLinesAndItsLeavingTurnsTheLightYellow and 1 more"},
        // menu View/Nanomanipulation
        {"Acquisition", ID_BUTTON_MANIPULATION, CensusKind_e::EXERCISED,
         "ManipulationWindowTour.AConfigurationWithARampStartsACurveAndOneWithoutDoesNot, "
         "ManipulationWindowTour.ApplyWithoutItsConfigurationStartsNothingAndTheWindowGoesWithTheAcquisition "
         "and 1 more"},
        // menu View/IV Converter Gains and a toolbar button
        {"Acquisition", ID_IV_VARIABLE_GAINS_DLG, CensusKind_e::EXERCISED,
         "AmplifierGainsTour.TheConvertersBarSwitchesItsGainAndTheSettingsKeepIt, "
         "AmplifierGainsTour.TheMenuItemNamesTheHeadsAmplifierAndWaitsForOne"},
        // menu View/PFM and a toolbar button
        {"Acquisition", ID_PIEZORESPONSE, CensusKind_e::EXERCISED,
         "SpecialModesTour.ThePFMBarFromTheViewMenuSwitchesVerticalPFMWithItsWiringAndSetsTheTimeConstant"
         " and 1 more"},
        // menu View/External scan control and a toolbar button
        {"Acquisition", ID_EXTERNAL_SCAN_DLG, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "SpecialModesTour.TheExternalScanBarSwitchesEachLinkAndLocksItsChannels"},
        // menu View/Atom Tracking
        {"Acquisition", ID_ATOM_TRACKING, CensusKind_e::EXERCISED,
         "DriftCorrectionTour.SwitchingTheContinuousCorrectionWhileAtomTrackingRunsRestartsTheTrackingRecord,"
         " SpecialModesTour."
         "TheAtomTrackingPanelFromTheViewMenuTracksWhileTheScanIsStoppedAndStaysUntilItEnds and 1 more"},
        // menu View/Movie Acquisition
        {"Acquisition", 39930, CensusKind_e::EXERCISED,
         "MovieAcquisitionTour.CancelAnsweredYesDeletesTheMovieFilesAndTheCommandOpensTheSetupAgain, "
         "MovieAcquisitionTour.TheSetupDialogStartsARunThatWritesEveryFrameOfTheScanIntoAMovieThatReopens"},
        // menu View/Long Time Z Stabilization
        {"Acquisition", 40073, CensusKind_e::EXERCISED,
         "FeedbackLoopsTour.TheLongTimeZStabilisationStartsAndStopsFromItsDialog, "
         "SettingsPanelsChecksTour.AStoredRecoveryTimeOutsideItsLimitsOpensAtTheNearestLimitAndIsTheOneUsed"},
        // menu View/Photodiode
        {"Acquisition", 39150, CensusKind_e::EXERCISED,
         "PhotodiodeTour.TheTuneStreamsTheSpotUntilTheButtonIsReleasedAndTheWindowCloses"},
        // menu View/Photodiode (2nd head)
        {"Acquisition", 39151, CensusKind_e::CANNOT_WORK_HERE,
         "no second head is ever in use: no head file says one is fitted, so its photodiode stays disabled"},
        // menu View/Position
        {"Acquisition", 39152, CensusKind_e::EXERCISED,
         "PositionTour.ThePositionWindowShowsTheZBarWhileScanningAndItsCloseBoxClosesIt"},
        // menu View/Zoom Preview and a toolbar button
        {"Acquisition", ID_ZOOM_PREVIEW, CensusKind_e::EXERCISED,
         "ZoomPreviewTour.APreviewOpenedByHandStaysWhenTheZoomEndsAndAutoShowSwitchesOff"},
        // menu View/Thermal Noise
        {"Acquisition", 39811, CensusKind_e::EXERCISED,
         "CalibrationAidsTour.TheThermalNoiseWindowEditsItsLockInRecordsTheBoardAndTakesTheDraggedBand"},
        // menu View/Channels Viewer (1st) and a toolbar button
        {"Acquisition", ID_CHANNELS_SHOW_CHN_VIEWER1, CensusKind_e::EXERCISED,
         "ChannelsViewersTour.TheViewMenuShowsEachViewerItsBarLaysItOutAndItsFrameCloseOnlyHidesIt, "
         "GeneralScreenToolbarTour.ItsButtonsSwitchThe3DPictureSetItsLookShowAViewerPauseAndClearTheImages"},
        // menu View/Channels Viewer (2nd) and a toolbar button
        {"Acquisition", ID_CHANNELS_SHOW_CHN_VIEWER2, CensusKind_e::EXERCISED,
         "ChannelsViewersTour.TheViewMenuShowsEachViewerItsBarLaysItOutAndItsFrameCloseOnlyHidesIt"},
        // menu View/Viewer Settings and a toolbar button
        {"Acquisition", ID_VIEWER_SETTINGS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "ChannelsViewersTour.TheViewerSettingsBarLaysOutAViewerAndSetsAViewsModeAndChannel"},
        // menu View/Plane Scan and a toolbar button
        {"Acquisition", ID_PLANE_SCAN, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "ScanBarTour.ThePlaneScanBarSwitchesPlaneScanAndSetsThePlane, "
         "AcquisitionFaultsTour.PlaneScanOpensTheLoopAndTheTipInRangeStaysThereUntilTheMotorWithdrawsIt"},
        // menu View/3d Modes
        {"Acquisition", 39250, CensusKind_e::EXERCISED,
         "ScanModePanelsTour.The3dModesBarSweepsTheBiasOverZAndTheBoardTakesTheModeOnStartAndOffOnStop, "
         "ScanModePanelsTour.The3dModesRemoteCommandsStartAndFinishTheModeAndChooseTheAcquisitionPoint, "
         "SpecialModesChecksTour.AnXYRangeOfThe3dModesMustFitTheScannerAroundTheScanBarsOffsets, "
         "SpecialModesChecksTour.ALowerAttenuationBringsAFrequencySweepBackWithinTheOutputs"},
        // menu View/FZ and a toolbar button
        {"Acquisition", ID_VIEW_FZ, CensusKind_e::EXERCISED,
         "CurveLevelPagesTour.DoIVBringsTheIVTabWhichBrowsesAveragesAndSavesTheIVCurvesOfARun, "
         "CurveLevelPagesTour.SixViewsChosenOnTheOptionsTabGiveTheCurvesTabSixViews and 5 more"},
        // menu View/IZ and a toolbar button
        {"Acquisition", ID_VIEW_IZ, CensusKind_e::EXERCISED,
         "CurveSheetsTwoTour.IZCurvesOfTheSTMHeadRunFlatOnTheSimulatedBoardAndReopenAsCurrentCurves"},
        // menu View/IV and a toolbar button
        {"Acquisition", ID_VIEW_IV, CensusKind_e::EXERCISED,
         "CurveSheetsTour.IVCurvesTakenOnTheCurveViewPageAreSavedAndReopen"},
        // menu View/ZV and a toolbar button
        {"Acquisition", ID_VIEW_ZV, CensusKind_e::EXERCISED,
         "CurveSettingsTour.ZVCurvesSetOnTheSettingsPageRunSaveAndReopen"},
        // menu View/Generic Curves and a toolbar button
        {"Acquisition", ID_VIEW_GC, CensusKind_e::EXERCISED,
         "CurveLevelPagesTour.ThePFMLevelsTabChoosesTheRemanentLoopsWhenTheirPulseTimeIsTyped, "
         "CurveSettingsTour.GenericCurvesInTheTimeModeHideTheRampAndKeepTheirCurveTime"},
        // menu View/Force clamp and a toolbar button
        {"Acquisition", 39300, CensusKind_e::EXERCISED,
         "CurveSettingsTour.AForceClampProgrammeIsEditedSavedLoadedAndRunOnTheSimulatedBoard, "
         "CurveSettingsTour.AForceClampRunOnTheBoardShowsItsCurvesAndSavesBothCurvesOfTheOneBrowsedTo"},
        // menu Scanning/Dynamic/Initialize... and a toolbar button
        {"Acquisition", ID_DYNAMIC_SETTINGS, CensusKind_e::EXERCISED,
         "DynamicModesTour.TheLockInPanelOfTheTextCommandBoardOpensTheAdvancedSettings"},
        // menu Scanning/Dynamic/Initialize (2nd)... and a toolbar button
        {"Acquisition", ID_DYNAMIC_SETTINGS_2, CensusKind_e::EXERCISED,
         "CurveSheetsTwoTour.InitializingAUnitWhosePLLIsOnStartsItsDynamicMode"},
        // menu Scanning/Dynamic/Settings and a toolbar button
        {"Acquisition", ID_DYNAMIC_SMALL, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "DynamicBarsTour.TheDynamicSettingsBarSetsThePhaseTypedInItAndOpensTheAdvancedSettings and 3 more"},
        // menu Scanning/Dynamic/Settings (2nd) and a toolbar button
        {"Acquisition", ID_DYNAMIC_SMALL_2, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "DynamicBarsTour.TheSecondUnitsBarSwitchesItsOscillationAndItsPLL and 1 more"},
        // menu Scanning/Dynamic/Impedance... and a toolbar button
        {"Acquisition", 39400, CensusKind_e::EXERCISED,
         "DynamicBarsTour.TheImpedancePanelCalibratesOnTheSecondUnitAndThenOffersItsSpectroscopy"},
        // menu Scanning/BNC monitors
        {"Acquisition", ID_TESSAREL_BNC_MONITORS, CensusKind_e::EXERCISED,
         "FrameToolWindowsTour.TheSimulatedUnitsBncMonitorsOpenTheTessarelRouting"},
        // menu Scanning/Scan options and a toolbar button
        {"Acquisition", ID_SCANNING_GENERAL_SETTINGS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "FeedbackLoopsTour.TheScanOptionsBarSwitchesRetraceAndCITS"},
        // menu Scanning/Retrace Settings and a toolbar button
        {"Acquisition", ID_SCANNING_RETRACE, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels"},
        // menu Scanning/Jumping Plus Settings and a toolbar button
        {"Acquisition", ID_SCANNING_JUMPING, CensusKind_e::EXERCISED,
         "SpecialModesTour.TheJumpingBarFromTheScanningMenuStoresTheJumpAndSuggestsTheNormalisation"},
        // menu Scanning/Scanning Gains and a toolbar button
        {"Acquisition", ID_DIALOG_SCANNING_GAINS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels"},
        // menu Scanning/Non linear settings and a toolbar button
        {"Acquisition", ID_NON_LINEAR_SETTINGS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "NonLinearSettingsTour.TheConstantsTypedInTheBarReachTheScanAndTheSettingsFile and 1 more"},
        // menu Scanning/CITS Settings and a toolbar button
        {"Acquisition", ID_SCANNING_CITS_SETTINGS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels"},
        // menu Scanning/Spectroscopy Imaging Settings and a toolbar button
        {"Acquisition", ID_SCANNING_SPECTROSCOPY_IMAGING_SETTINGS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "SpectroscopyAcquisitionTour.ASixteenBySixteenMapAcquiredOnTheSimulatedBoardIsSavedAndReopens, "
         "SpectroscopyChecksTour.TheActiveSwitchIsHeldWhileThermovoltageOrThe3dModesRun, "
         "SpectroscopyChecksTour.SwitchingTheMapOnTurnsJumpingModePlusOffInTheScanOptionsToo"},
        // menu Scanning/Offsets and a toolbar button
        {"Acquisition", ID_DIALOG_DRIFT_CORRECTION_SETTINGS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "DriftCorrectionTour.SwitchingTheContinuousCorrectionWhileAtomTrackingRunsRestartsTheTrackingRecord "
         "and 2 more"},
        // menu Snom/Snom Settings and a toolbar button
        {"Acquisition", ID_ACQUISITION_SNOM_SETTINGS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "SpecialModesTour.TheSnomBarFromTheSnomMenuStoresTheGainTypedInIt"},
        // menu Interferometer/Interferometer Settings and a toolbar button
        {"Acquisition", ID_ACQUISITION_INTERFEROMETER_SETTINGS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.ThePanelToolbarsButtonsShowAndHideTheirPanels, "
         "InterferometerSettingsTour.TheVoltageTypedInTheBarIsHeldToTenVoltsAndKeptInTheSettingsFile"},
        // menu Interferometer/Interferometer Calibration and a toolbar button
        {"Acquisition", 39810, CensusKind_e::EXERCISED,
         "InterferometerCalibrationTour.TheSweepsCalibrateTheDeflectionOnceTheFeedbackIsHalted"},
        // menu Advanced/DSP Selection/Auto (Recommended)
        {"Acquisition", ID_ACQUISITION_DSP_AUTO, CensusKind_e::EXERCISED,
         "CommandStatesTour."
         "TheAutomaticChoicesFindNoHardwareHereStartTheSimulatedOnesAndAreKeptForTheNextRun"},
        // menu Advanced/DSP Selection/M6701
        {"Acquisition", ID_ACQUISITION_DSP_M6701, CensusKind_e::CANNOT_WORK_HERE,
         "the M6701 PCI board needs its maker's driver library, which does not exist on Linux"},
        // menu Advanced/DSP Selection/M6713
        {"Acquisition", ID_ACQUISITION_DSP_M6713, CensusKind_e::CANNOT_WORK_HERE,
         "no M6713 board on this machine: the tour runs on the simulated board"},
        // menu Advanced/DSP Selection/Harvinex
        {"Acquisition", ID_ACQUISITION_DSP_C6678, CensusKind_e::CANNOT_WORK_HERE,
         "no Harvinex board on this machine: the tour runs on the simulated board"},
        // menu Advanced/DSP Selection/Simulation
        {"Acquisition", ID_ACQUISITION_DSP_SIMULATION, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.AMultiplePiezomotorHeadsSensorsFeedTheEnvironmentBar, "
         "AccessoriesTwoTour.TheCompanionMonitorsBarAppearsWhenACompanionPostsAndShowsItsTemperatures and "
         "105 more"},
        // menu Advanced/Control Unit Selection/Auto (Recommended)
        {"Acquisition", ID_ACQUISITION_ELECTRONICS_AUTO, CensusKind_e::EXERCISED,
         "CommandStatesTour."
         "TheAutomaticChoicesFindNoHardwareHereStartTheSimulatedOnesAndAreKeptForTheNextRun"},
        // menu Advanced/Control Unit Selection/Tessarel
        {"Acquisition", ID_ACQUISITION_ELECTRONICS_TESSAREL, CensusKind_e::CANNOT_WORK_HERE,
         "no Tessarel control unit on this machine: the tour runs on the simulated unit"},
        // menu Advanced/Control Unit Selection/Ampliq
        {"Acquisition", ID_ACQUISITION_ELECTRONICS_VAXI, CensusKind_e::CANNOT_WORK_HERE,
         "no Ampliq control unit on this machine: the tour runs on the simulated unit"},
        // menu Advanced/Control Unit Selection/Simulation
        {"Acquisition", ID_ACQUISITION_ELECTRONICS_SIMULATION, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.AMultiplePiezomotorHeadsSensorsFeedTheEnvironmentBar, "
         "AccessoriesTwoTour.TheCompanionMonitorsBarAppearsWhenACompanionPostsAndShowsItsTemperatures and "
         "105 more"},
        // menu Advanced/Ampliq/Communication/Internal
        {"Acquisition", ID_ACQUISITION_AMPLIQ_COMM_INTERNAL, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour."
         "TheChoicesBeforeTheStartReachTheBoardAndTheUpdateAsksFirstThenSendsTheFirmware"},
        // menu Advanced/Ampliq/Communication/USB
        {"Acquisition", ID_ACQUISITION_AMPLIQ_COMM_USB, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour."
         "TheChoicesBeforeTheStartReachTheBoardAndTheUpdateAsksFirstThenSendsTheFirmware"},
        // menu Advanced/Ampliq/Secure Button connected
        {"Acquisition", ID_ACQUISITION_AMPLIQ_SECURE_BUTTON_CONNECTED, CensusKind_e::EXERCISED,
         "CommandStatesTour."
         "TheSecureButtonsChoiceIsMarkedBeforeAndDuringAnAcquisitionAndKeptForTheNextRun"},
        // menu Advanced/Harvinex/Harvinex Firmware Protection
        {"Acquisition", ID_HARVINEX_FIRMWARE_PROTECTION, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour."
         "TheChoicesBeforeTheStartReachTheBoardAndTheUpdateAsksFirstThenSendsTheFirmware"},
        // menu Advanced/Harvinex/Update Harvinex Firmware
        {"Acquisition", ID_UPDATE_HARVINEX_FIRMWARE, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour."
         "TheChoicesBeforeTheStartReachTheBoardAndTheUpdateAsksFirstThenSendsTheFirmware"},
        // menu Advanced/Harvinex/Harvinex Tests...
        {"Acquisition", ID_ACQUISITION_C6678_TESTS, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour.TheFilterAndTestDialogsSendWhatIsTypedAndChosenToTheBoard"},
        // menu Advanced/Harvinex/ADC/EMIF
        {"Acquisition", ID_ACQUISITION_HARVINEX_ADC_EMIF, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour.TheTransferModesAndScanShapesReachTheBoardAndTheirMarksFollow"},
        // menu Advanced/Harvinex/ADC/EMIF (DMA)
        {"Acquisition", ID_ACQUISITION_HARVINEX_ADC_EMIF_EDMA, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour.TheTransferModesAndScanShapesReachTheBoardAndTheirMarksFollow"},
        // menu Advanced/Harvinex/ADC/SRIO
        {"Acquisition", ID_ACQUISITION_HARVINEX_ADC_SRIO, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour.TheTransferModesAndScanShapesReachTheBoardAndTheirMarksFollow"},
        // menu Advanced/Harvinex/DAC/EMIF
        {"Acquisition", ID_ACQUISITION_HARVINEX_DAC_EMIF, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour.TheTransferModesAndScanShapesReachTheBoardAndTheirMarksFollow"},
        // menu Advanced/Harvinex/DAC/EMIF (DMA)
        {"Acquisition", ID_ACQUISITION_HARVINEX_DAC_EMIF_EDMA, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour.TheTransferModesAndScanShapesReachTheBoardAndTheirMarksFollow"},
        // menu Advanced/Harvinex/XY Scan shape/Ramp
        {"Acquisition", ID_ACQUISITION_SCAN_SHAPE_RAMP, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour.TheTransferModesAndScanShapesReachTheBoardAndTheirMarksFollow"},
        // menu Advanced/Harvinex/XY Scan shape/Sine
        {"Acquisition", ID_ACQUISITION_SCAN_SHAPE_SINE, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour.TheTransferModesAndScanShapesReachTheBoardAndTheirMarksFollow"},
        // menu Advanced/Harvinex/XY Scan shape/Parabola
        {"Acquisition", ID_ACQUISITION_SCAN_SHAPE_PARABOLA, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour.TheTransferModesAndScanShapesReachTheBoardAndTheirMarksFollow"},
        // menu View/Coarse XY motion
        {"Acquisition", ID_XY_COARSE_MOTION, CensusKind_e::EXERCISED,
         "CoarseXYMotionTour.TheFibrePanelSetsTheFibresVoltageAndSlidesTheFibreFromViewCoarseXYMotion"},
        // menu View/Cordless Controller Help
        {"Acquisition", ID_JOYSTICK_HELP, CensusKind_e::EXERCISED,
         "CoarseXYMotionTour.TheGamepadsHatOpensTheCoarsePanelAndItsHelpTellsWhatTheButtonsDo"},
        // menu View/Optical Microscope and a toolbar button
        {"Acquisition", ID_BUTTON_WEBCAM, CensusKind_e::EXERCISED,
         "CameraTour.TheWindowShowsTheCameraSavesSnapshotsAndRecordsMovies"},
        // menu View/Force Calibration and a toolbar button
        {"Acquisition", ID_ADQUISITION_FORCE_CALI, CensusKind_e::EXERCISED,
         "ForceCalibrationTour."
         "ACurveItsSlopeAndTheWithdrawnLevelBecomeTheCalibrationInUseAndMoveTheSetPoint, "
         "CalibrationAidsTour.TheForceCalibrationButtonOpensItsWindowPressedAndClosesIt"},
        // menu Snom/Optical Fiber Etching
        {"Acquisition", ID_SNOM_OPTICAL_FIBER_ETCHING, CensusKind_e::EXERCISED,
         "ScanModesTwoTour.FibreEtchingScansWithTheOpenSetUntilTheBoardSeesLightAndPutsThePreviousSetBack"},
        // the general screen's toolbar
        {"Acquisition", 39660, CensusKind_e::EXERCISED,
         "GeneralScreenToolsTour."
         "MeasureReadsDistancesCentreMovesTheScanZoomTakesTheSquareAndScanLinePicksALine"},
        // the general screen's toolbar
        {"Acquisition", 39661, CensusKind_e::EXERCISED,
         "GeneralScreenToolsTour."
         "MeasureReadsDistancesCentreMovesTheScanZoomTakesTheSquareAndScanLinePicksALine"},
        // the general screen's toolbar
        {"Acquisition", 39662, CensusKind_e::EXERCISED,
         "GeneralScreenToolsTour."
         "MeasureReadsDistancesCentreMovesTheScanZoomTakesTheSquareAndScanLinePicksALine"},
        // the general screen's toolbar
        {"Acquisition", 39663, CensusKind_e::EXERCISED,
         "GeneralScreenToolsTour.AcquisitionPointsAreAddedAsAGridALineAndByClicksThenSavedRemovedAndLoaded"},
        // the general screen's toolbar
        {"Acquisition", 39664, CensusKind_e::EXERCISED,
         "GeneralScreenToolsTour.AcquisitionPointsAreAddedAsAGridALineAndByClicksThenSavedRemovedAndLoaded"},
        // the general screen's toolbar
        {"Acquisition", 39665, CensusKind_e::EXERCISED,
         "GeneralScreenToolsTour.AcquisitionPointsAreAddedAsAGridALineAndByClicksThenSavedRemovedAndLoaded"},
        // the general screen's toolbar
        {"Acquisition", 39666, CensusKind_e::EXERCISED,
         "GeneralScreenToolsTour.AcquisitionPointsAreAddedAsAGridALineAndByClicksThenSavedRemovedAndLoaded"},
        // the general screen's toolbar
        {"Acquisition", 39667, CensusKind_e::EXERCISED,
         "GeneralScreenToolsTour.AcquisitionPointsAreAddedAsAGridALineAndByClicksThenSavedRemovedAndLoaded"},
        // the general screen's toolbar
        {"Acquisition", 39668, CensusKind_e::EXERCISED,
         "GeneralScreenToolsTour.AcquisitionPointsAreAddedAsAGridALineAndByClicksThenSavedRemovedAndLoaded"},
        // the general screen's toolbar
        {"Acquisition", 39669, CensusKind_e::EXERCISED,
         "GeneralScreenToolsTour.AcquisitionPointsAreAddedAsAGridALineAndByClicksThenSavedRemovedAndLoaded"},
        // the general screen's toolbar
        {"Acquisition", 39670, CensusKind_e::EXERCISED,
         "GeneralScreenToolsTour.AcquisitionPointsAreAddedAsAGridALineAndByClicksThenSavedRemovedAndLoaded"},
        // menu Advanced/DSP calibration/Tune DSP offsets...
        {"Acquisition", ID_ACQUISITION_TUNE_QUELL16_INPUT_OFFSETS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.TuneDspOffsetsAndGainsShowWhatTheBoardHoldsAndUpdateWritesItThere"},
        // menu Advanced/DSP calibration/Tune DSP gains...
        {"Acquisition", ID_ACQUISITION_TUNE_QUELL16_GAINS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.TuneDspOffsetsAndGainsShowWhatTheBoardHoldsAndUpdateWritesItThere"},
        // menu Advanced/DSP calibration/Low Pass Filters...
        {"Acquisition", ID_ACQUISITION_C6678_LPF, CensusKind_e::EXERCISED,
         "HarvinexFirmwareTour.TheFilterAndTestDialogsSendWhatIsTypedAndChosenToTheBoard"},
        // menu Advanced/DSP calibration/Offset correction
        {"Acquisition", ID_ACQUISITION_QUELL16_CORRECT_INPUT_OFFSETS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.TheDspCalibrationMenuSwitchesTheBoardsCorrectionsWithTheScanGoingOnAfter"},
        // menu Advanced/DSP calibration/Gain correction
        {"Acquisition", ID_ACQUISITION_QUELL16_CORRECT_GAINS, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.TheDspCalibrationMenuSwitchesTheBoardsCorrectionsWithTheScanGoingOnAfter"},
        // menu Advanced/Test Analog signals...
        {"Acquisition", ID_ACQUISITION_DSP_TESTS, CensusKind_e::EXERCISED,
         "SettingsPanelsThreeTour.TheAnalogAndDigitalTestsOfTheAdvancedMenuDriveTheBoard"},
        // menu Advanced/Test Digital signals...
        {"Acquisition", ID_ADVANCED_TEST_DIGITAL_SIGNALS, CensusKind_e::EXERCISED,
         "SettingsPanelsThreeTour.TheAnalogAndDigitalTestsOfTheAdvancedMenuDriveTheBoard"},
        // menu Advanced/Lock-In Test...
        {"Acquisition", ID_ACQUISITION_LOCKIN_TEST, CensusKind_e::EXERCISED,
         "DynamicModesTour.TheLockInTestOfTextCommandBoardsRemindsAndSwitchesNothing"},
        // menu Advanced/Tessarel tests...
        {"Acquisition", ID_ACQUISITION_TESSAREL_TESTS, CensusKind_e::EXERCISED,
         "SettingsPanelsThreeTour.TheUnitsTestSuiteRunsTheDefinedTestsAndMarksEachPassedOrFailed"},
        // menu Advanced/Ampliq tests...
        {"Acquisition", ID_DIALOG_VAXI_TEST, CensusKind_e::CANNOT_WORK_HERE,
         "no Ampliq control unit on this machine"},
        // menu Advanced/Virtual Channels...
        {"Acquisition", ID_ADVANCED_VIRTUALCHANNELS, CensusKind_e::EXERCISED,
         "TipSafeTour.TheVirtualChannelsPanelSetsThePhaseFormAndKeepsTheDecouplingForForceHeads"},
        // menu Advanced/Channels Manager
        {"Acquisition", 40302, CensusKind_e::EXERCISED,
         "ChannelsManagerDialogTour.ALoadFromTheDialogRenamesTheInputsAndTheDialogComesBackToShowIt, "
         "ChannelsManagerSheetsTour.AChannelRenamedInVoltsToMillivoltsAndANewOneAreAppliedFromTheTree and 2 "
         "more"},
        // menu Mode/Image Browser and a toolbar button
        {"Acquisition", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "AcquisitionTour.AScanOnTheSimulatedBoardShowsItsLinesLiveAndSavesImagesThatReopen, "
         "CurveLevelPagesTour.DoIVBringsTheIVTabWhichBrowsesAveragesAndSavesTheIVCurvesOfARun and 8 more"},
        // menu Mode/Acquisition and a toolbar button
        {"Acquisition", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "AccessoriesTwoTour.AMultiplePiezomotorHeadsSensorsFeedTheEnvironmentBar, "
         "AcquisitionSettingsTour.TheSettingsSheetSetsTheFaceAndReachesTheMovieAndDynamicPages and 6 more"},
        // menu Mode/Lithography and a toolbar button
        {"Acquisition", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheAcquisitionFaceOpensTheBrowserAndTheLithographyFace"},
        // menu Help/Help Topics
        {"Acquisition", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // toolbar <0xe800>
        {"Acquisition", ID_CHANNELS_SCAN_LINE, CensusKind_e::EXERCISED,
         "GeneralScreenToolsTour."
         "MeasureReadsDistancesCentreMovesTheScanZoomTakesTheSquareAndScanLinePicksALine"},
        // toolbar <0xe800>
        {"Acquisition", ID_CHANNELS_SCAN_LINE_DIRECTION, CensusKind_e::EXERCISED,
         "LiveViewsThreeTour.TheSlowDirectionButtonSendsTheNextLinesBackTheWayTheyCameAndTurnsTheArrow"},
        // toolbar <0xe800>
        {"Acquisition", 40153, CensusKind_e::EXERCISED,
         "LiveViewsThreeTour.TheRepaintButtonRedrawsThe3DPictureWholeAsItsLinesDrewIt"},
        // toolbar <0xe800>
        {"Acquisition", 39970, CensusKind_e::EXERCISED,
         "GeneralScreenToolbarTour.ItsButtonsSwitchThe3DPictureSetItsLookShowAViewerPauseAndClearTheImages"},
        // toolbar <0xe800>
        {"Acquisition", 39971, CensusKind_e::EXERCISED,
         "GeneralScreenToolbarTour.ItsButtonsSwitchThe3DPictureSetItsLookShowAViewerPauseAndClearTheImages, "
         "OverlaysIsoSurfaceTour."
         "InTheWizardTheLiveScreensThreeDSettingsAreTheReducedDialogAndItsOkSetsTheLook"},
        // toolbar <0xe800>
        {"Acquisition", 39972, CensusKind_e::EXERCISED,
         "GeneralScreenToolbarTour.ItsButtonsSwitchThe3DPictureSetItsLookShowAViewerPauseAndClearTheImages"},
        // toolbar "Citm Representation Toolbar"
        {"Analysis/IDR_CITM", ID_ACQUISITION_GOBACK, CensusKind_e::EXERCISED,
         "FaceMarksTour.EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront"},
        // toolbar "Citm Representation Toolbar"
        {"Analysis/IDR_CITM", ID_DATA_ADQUISITION, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // toolbar "Citm Representation Toolbar"
        {"Analysis/IDR_CITM", ID_LITHOGRAPHY, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn"},
        // toolbar "Citm Representation Toolbar"
        {"Analysis/IDR_CITM", ID_HELP_FINDER, CensusKind_e::CANNOT_WORK_HERE,
         "no help files ship: the help commands open the program's Help folder only when one lies beside the "
         "program"},
        // menu File/Open...
        {"Analysis/IDR_CITM", ID_FILE_OPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.FileOpenOfEachWindowBringsTheBrowserInFront"},
        // menu File/Heuristic Open...
        {"Analysis/IDR_CITM", ID_FILE_HEURISTICOPEN, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.HeuristicOpenOfEachWindowOpensAFileOfAnUnknownLayout"},
        // menu File/Exit
        {"Analysis/IDR_CITM", ID_APP_EXIT, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ExitOfEachWindowAsksForTheModifiedImageAndEndsTheProgram"},
        // menu View/Toolbars...
        {"Analysis/IDR_CITM", ID_TOOLBAR_LIST, CensusKind_e::EXERCISED,
         "ShowToolbarsTour."
         "TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow"},
        // menu View/Edit Toolbar...
        {"Analysis/IDR_CITM", ID_VIEW_EDIT_TOOLBAR, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.EditToolbarOfEachWindowTakesAButtonOffItsBarAndPutsItBack"},
        // menu File/Page Setup...
        {"Analysis/IDR_CITM", ID_FILE_PAGE_SETUP, CensusKind_e::EXERCISED,
         "SpectroscopyTour.MapsAndACitmMosaicPrintOnePageWithinTheMarginsSetUp"},
        // menu File/Print...
        {"Analysis/IDR_CITM", ID_FILE_PRINT, CensusKind_e::EXERCISED,
         "WindowsGenericCommandsTour.ImagesAndMapsPrintAndPreviewAPageWithinTheMarginsSetUp"},
        // menu File/Print Preview...
        {"Analysis/IDR_CITM", ID_FILE_PRINT_PREVIEW, CensusKind_e::EXERCISED,
         "SpectroscopyTour.MapsAndACitmMosaicPrintOnePageWithinTheMarginsSetUp"},
        // menu Display/Normalized Barrier height
        {"Analysis/IDR_CITM", ID_DISPLAY_NORMALIZEBARRIERHEIGHT, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.ACitmMapsFiltersChangeItsImagesAndTheNormalizedBarrierGoesBack"},
        // menu Display/Maxmin Scale
        {"Analysis/IDR_CITM", ID_DISPLAY_MAXMINSCALE, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.ACitmMapMarksItsScaleAndMaxminGivesBackTheFirstPicture"},
        // menu Display/Gaussian Scale
        {"Analysis/IDR_CITM", ID_DISPLAY_GAUSSIANSCALE, CensusKind_e::EXERCISED,
         "SpectroscopyTour.ACitmFileOpensFromTheBrowserInItsOwnView"},
        // menu Display/Info...
        {"Analysis/IDR_CITM", ID_DISPLAY_INFO, CensusKind_e::EXERCISED,
         "SpectroscopyTour.MapsAndACitmMosaicAreCopiedAsPicturesAndRenamedFromTheirInfo"},
        // menu Process/Filter/Smooth current images
        {"Analysis/IDR_CITM", ID_FILTER_SMOOTHCURRENT, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.ACitmMapsFiltersChangeItsImagesAndTheNormalizedBarrierGoesBack"},
        // menu Process/Filter/Smooth cosine image
        {"Analysis/IDR_CITM", ID_FILTER_SMOOTHCOSINE, CensusKind_e::EXERCISED,
         "SpectroscopyMapsTwoTour.ACitmMapsFiltersChangeItsImagesAndTheNormalizedBarrierGoesBack"},
        // menu Process/Get  I-Z plot/Select  Point
        {"Analysis/IDR_CITM", ID_PROCESS_IZPLOT_POINT, CensusKind_e::EXERCISED,
         "SpectroscopyTour.ACitmFileOpensFromTheBrowserInItsOwnView"},
        // menu Screen/Palette Settings...
        {"Analysis/IDR_CITM", ID_SCREEN_LUT_SETTING, CensusKind_e::EXERCISED,
         "ImageToolsFiveTour.ACurrentImagingMapsPaletteIsInvertedInTheEditorOnlyWithOk"},
        // menu Edit/Copy to clipboard
        {"Analysis/IDR_CITM", ID_EDIT_COPYTOCLIPBOARD, CensusKind_e::EXERCISED,
         "SpectroscopyTour.MapsAndACitmMosaicAreCopiedAsPicturesAndRenamedFromTheirInfo"},
    };
    return s_rows;
}
