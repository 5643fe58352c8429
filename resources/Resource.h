//{{NO_DEPENDENCIES}}
// The program's resource identifiers. The program carries this file inside itself and reads it at
// start-up to log commands and controls by these names; only lines "#define NAME decimal" count,
// and every identifier below 40468 (_APS_NEXT_COMMAND_VALUE) must come before any larger one.
//
#define ID_WINDOW_MINIMIZE_ALL          262
#define IDR_DAFRAME                     161
#define IDR_LITHO_FRAME                 341
#define IDR_MAINFRAME_DEFAULT           387
#define IDR_DAFRAME_GENERAL             684
#define IDR_STM                         102
#define IDR_CURVE_PROFILE_ACTIVE        107
#define IDR_CITM                        108
#define IDR_CURVE_ZV                    112
#define IDR_BROWSER                     129
#define IDR_CURVE                       141
#define IDR_CURVE_IV                    143
#define IDR_CURVE_IZ                    146
#define IDR_CURVE_HISTOGRAM             152
#define IDR_DAFRAME_AFM                 158
#define IDR_DAFRAME_STM                 160
#define IDR_DAFRAME_MFM                 168
#define IDR_CURVE_FZ                    197
#define IDI_ICON_GREEN                  208
#define IDI_ICON_GRAY                   210
#define IDI_ICON_RED                    289
#define IDI_ICON_MAIN                   252
// The HTML tooltip's icons: a condition met, one not met, and the help tip's close mark.
#define IDI_ICON_TOOLTIP_COND_YES       812
#define IDI_ICON_TOOLTIP_COND_NO        813
#define IDI_ICON_TOOLTIP_CLOSE          814
#define IDC_CURSOR_WAIT_NICE            335
#define IDR_DAFRAME_SNOM                251
#define IDR_DAFRAME_INTERFEROMETER      255
#define IDR_GRAPH_GROUP                 294
#define IDR_LITHO_DESIGN                382
#define IDR_LITHO_CODE                  383
#define IDR_ISOSURFACE                  442
#define IDR_DAFRAME_TUNING_FORK         468
#define IDR_LITHO_CURVES                542
#define IDR_NEWMOVIE                    555
#define IDR_SPECTROSCOPY_IMAGING        654
#define IDR_DAFRAME_PROCESSES           685
#define IDR_DAFRAME_WIZARD_STM          703
#define IDR_DAFRAME_WIZARD              704
// The toolbars and frames named in the toolbar settings
#define IDR_CITS                        144
#define IDR_CURVE_IZ_DISPLAY            147
#define IDR_GRAPH_GROUP_DIMENSION_IMAGE 176
#define IDR_MAIN_CHANNEL                231
#define IDR_CHANNELS                    236
#define IDR_GRAPH_GROUP_PROCESSES_IMAGE 296
#define IDR_GRAPH_GROUP_PROCESSES_CURVE 297
#define IDR_GRAPH_GROUP_GENERAL         300
#define IDR_WEBCAM                      345
#define IDR_STM_INFORMATION             353
#define IDR_NEWMOVIE_PROCESSES          356
#define IDR_NEWMOVIE_INFORMATION        357
#define IDR_NEWMOVIE_FILTERS            358
#define IDR_CITS_FILTERS                359
#define IDR_CURVE_DISPLAY               361
#define IDR_CURVE_FZ_DISPLAY            362
#define IDR_CURVE_IV_DISPLAY            363
#define IDR_CURVE_FZ_PROCESSES          364
#define IDR_CURVE_IV_PROCESSES          365
#define IDR_CURVE_IZ_PROCESSES          366
#define IDR_CURVE_PROFILE_DISPLAY       367
#define IDR_CURVE_PROFILE_PROCESSES     368
#define IDR_CURVE_ZV_DISPLAY            369
#define IDR_CURVE_ZV_PROCESSES          370
#define IDR_STM_PROCESSES               371
#define IDR_CITS_DISPLAY                372
#define IDR_CURVE_PROCESSES             373
#define IDR_STM_FILTERS                 374
#define IDR_STM_DIMENSION               375
#define IDR_NEWMOVIE_MAINFRAME          386
#define IDR_CITM_MAINFRAME              388
#define IDR_LITHO_RUN                   393
#define IDR_LITHO_DRAW                  395
#define IDR_ISOSURFACE_DIMENSION        397
#define IDR_ISOSURFACE_PROCESS          417
#define IDR_LITHO_DRAW_CONFIG           443
#define IDR_LITHO_CURVES_PROCESSES      541
#define IDR_SPECTROSCOPY_IMAGING_ACQUISITION 652
#define IDR_SPECTROSCOPY_IMAGING_DISPLAY 653
#define IDR_SPECTROSCOPY_IMAGING_PROCESSES 655
#define IDR_SPECTROSCOPY_IMAGING_FILTERS 656
#define IDR_MANIPULATION                682
#define IDR_ZOOM_PREVIEW                749
#define IDR_POSITION                    824
#define IDR_USER_FILE_RESOURCE_H        818
// The drawing-settings menu of curve previews and its two commands
#define IDR_MENU_CURVE_SETTINGS_IN_BUTTON 522
#define ID_CURVE_SETTINGS_LOAD_DEFAULT  523
#define ID_CURVE_SETTINGS_CUSTOM        524
#define IDB_BITMAP_HEAD                 427
#define IDB_BITMAP_HEAD_WITH_LASER      428
#define IDB_PNG_RED_BALL_16             726
#define IDB_PNG_RED_BALL_20             290
#define IDB_PNG_RED_BALL_32             727
#define IDB_PNG_GREEN_BALL_16           728
#define IDB_PNG_GREEN_BALL_20           248
#define IDB_PNG_GREEN_BALL_32           247
#define IDB_PNG_YELLOW_BALL_16          429
#define IDB_PNG_YELLOW_BALL_20          291
#define IDB_PNG_YELLOW_BALL_32          430
#define IDB_HD_SYSTEM                   310
#define IDB_HD_TITLE                    308
#define IDB_HD_TEXT                     309
#define IDB_HD_DSP6X_FOUND              311
#define IDB_HD_DSP_NOTFOUND             312
#define IDB_HD_DSP6713_FOUND            313
#define IDB_HD_DSP6678_FOUND            330
#define IDB_HD_TESSAREL_FOUND           314
#define IDB_HD_TESSAREL_NOTFOUND        315
#define IDB_HD_DYNAMICBOARD             317
#define IDB_HD_DYNAMIC2BOARDS           318
#define IDB_HD_DYNAMICBOARD_NOTFOUND    319
#define IDB_HD_LOCKIN                   829
#define IDB_HD_LOCKIN2                  830
#define IDB_HD_LOCKIN0                  798
#define IDB_HD_VAXI                     455
#define IDB_PNG_CLAPPERBOARD            452
#define IDB_HELP_24                     405
// The process progress dialog and its controls.
#define IDD_DIALOG_DOING_PROCESS        641
#define IDC_PROGRESS_DOING_PROCESS      5406
#define IDC_STATIC_DOING_PROCESS_ELAPSED_TIME 5407
#define IDC_STATIC_DOING_PROCESS_ESTIMATED_TIME 5408
#define ID_WINDOW_CLOSE                 32793
#define ID_WINDOW_CLOSE_ALL             32794
#define ID_EDIT_COPYTOCLIPBOARD         32799
#define ID_ACQUISITION_GOBACK           32825
#define ID_ACQUISITION_START            32826
#define ID_ACQUISITION_FINISH           32827
#define ID_SELECTFILE                   40012
#define ID_DATA_ADQUISITION             40081
#define ID_LITHOGRAPHY                  40096
#define ID_EDIT_CURVE_COPYONIMAGE       40176
#define ID_FAVORITES_DELETE             40363
#define ID_FAVORITE_MRU_FOLDER1         40367
#define ID_FAVORITE_MRU_FOLDER2         40368
#define ID_FAVORITE_MRU_FOLDER3         40369
#define ID_FAVORITE_MRU_FOLDER4         40370
#define ID_FAVORITE_MRU_FOLDER5         40371
#define ID_FAVORITE_MRU_FOLDER6         40372
#define ID_FAVORITE_MRU_FOLDER7         40373
#define ID_FAVORITE_MRU_FOLDER8         40374
#define ID_FAVORITE_MRU_FOLDER9         40375
#define ID_FAVORITE_MRU_FOLDER10        40376
// The favourites' commands that add a folder and choose one
#define ID_FAVORITES_ADD                40364
#define ID_FAVORITES_SELECT             40365
// The value-entry dialogs, the flash message and the hyperlink control with its menu
#define IDD_DIALOG_FLASH_MESSAGE        172
#define IDR_MENU_HYPERLINK              178
#define IDD_DIALOG_ASK_FOR_VALUE        331
#define IDD_DIALOG_WITH_EDIT            446
#define IDC_STATIC_FLASH_MESSAGE        1479
#define IDC_STATIC_INSERT_VALUE_VALUE   3077
#define IDC_EDIT_INSERT_VALUE_VALUE     3080
#define IDC_SCROLL_INSERT_VALUE_VALUE   3083
#define IDC_EDIT_DLG_INPUT_VALUE        3253
#define IDC_STATIC_DIALOG_EDIT_LABEL    5121
#define ID_PROCESS_COPYCITE             40174
#define ID_PROCESS_COPYCITE_REDUCED     40175
#define ID_HYPERLINK_PROCESS_OPEN       40296
#define ID_HYPERLINK_PROCESS_LINK       40297

// The favourites dialog
#define IDD_DIALOG_FAVORITES            182
#define IDC_SELECT                      671
#define IDC_SELECT_ALL                  1382
#define IDC_LIST_ADD_FAVORITES          4553
#define IDC_DELETE                      4559
// The window list, the session comments and the general representation settings
#define IDD_DIALOG_MORE_WINDOWS         667
#define IDC_CLOSE                       669
#define IDC_ACTIVATE                    670
#define IDC_SAVE                        1122
#define IDC_BUTTON_SELECT_ALL           4017
#define IDC_LIST_MORE_WINDOWS           4461
#define IDD_DIALOG_COMMENTS_SESSION     517
#define IDC_RICHEDIT_COMMENTS           2599
#define IDD_PROPPAGE_GENERAL_REPRESENTATION_SETTINGS 340
#define IDC_COMBO_DEFAULT_EXTENSION_FILE 1798
#define IDC_CHECK_FILTER_PLANE_DLL      4093
#define IDC_CHECK_FILTER_FLATTEN_DLL    4094
#define IDC_CHECK_FILTER_EQUALIZE_DLL   4095
#define IDC_CHECK_FILTER_DERIVATIVE_DLL 4096
#define IDC_CHECK_FILTER_REVERSE_DLL    4097
#define IDC_STATIC_FILTERS_DLL          4098
#define IDC_ASK_QUESTIONS               4611
// The about box and its links
#define IDD_ABOUTBOX                    101
#define IDC_STATIC_LINK_WWW             3498
#define IDC_STATIC_LINK_EMAIL           3499
#define IDC_STATIC_LINK_WWW_CITE        4631
// The picture of the simulation-mode advice
#define IDI_ICON_SYSTEM_NOT_FOUND       116
// The representation frame's toolbar and paste commands, and the toolbar dialogs
#define ID_TOOLBAR_LIST                 32778
#define ID_VIEW_EDIT_TOOLBAR            40095
#define ID_EDIT_PASTEFROMCLIPBOARD      40268
#define IDD_PROPPAGE_EDIT_TOOLBAR       110
#define IDD_DIALOG_SHOWTOOLBAR          352
#define IDC_BUTTON_ADD_REMOVE_BUTTON    1575
#define IDC_FRAME_TLBARS                2583
#define IDC_STATIC_BUTTON_NAME          3092
#define IDC_STATIC_BUTTON_DESCRIPTION   3095
#define IDC_STATIC_BUTTON_ICON          3098
#define IDC_STATIC_BUTTON_STATE         3100
#define IDC_ICONLISTBOX_DRAWING_SETTINGS 3623
#define IDC_BUTTON_DEFAULT_TOOLBAR      4921
#define IDC_BUTTON_SHOW_ALL             4922

// The atom-tracking panel's ON button
#define IDC_BUTTON_AT_ACTIVE            2125

// Next default values for new objects
//
#ifdef APSTUDIO_INVOKED
#ifndef APSTUDIO_READONLY_SYMBOLS
#define _APS_NEXT_RESOURCE_VALUE        819
#define _APS_NEXT_COMMAND_VALUE         40468
#define _APS_NEXT_CONTROL_VALUE         1001
#define _APS_NEXT_SYMED_VALUE           101
#endif
#endif
