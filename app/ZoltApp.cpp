#include "app/ZoltApp.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "acquisition/ActiveLever.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoFile.h"
#include "acquisition/ViewerChannelSettings.h"
#include "app/CrashHandling.h"
#include "app/DialogHardwareDetection.h"
#include "app/HeuristicOpenBuilderSet.h"
#include "app/MainFrame.h"
#include "browser/BrowserSettings.h"
#include "console/AcquisitionBarMakers.h"
#include "console/ChannelsManagerDialogInterface.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogChannelsManager.h"
#include "console/MainDAFrame.h"
#include "console/PropertySheetChannelsManager.h"
#include "controls/ComboBoxChannelsList.h"
#include "controls/DlgFlashMsg.h"
#include "controls/FontManager.h"
#include "controls/PPToolTip.h"
#include "controls/ProgramReferences.h"
#include "controls/ProgressInStatus.h"
#include "curves/CurvePreviewMode.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "devices/Electronics.h"
#include "devices/SerialDeviceManager.h"
#include "devices/SerialPortManager.h"
#include "dsp/DspFactory.h"
#include "dsp/FirmwareServerHost.h"
#include "dsp/TFTPThread.h"
#include "files/GraphReader.h"
#include "formats/FormatReaders.h"
#include "foundation/AfxMessageBoxInfo.h"
#include "foundation/CommonThread.h"
#include "foundation/CxImageCollection.h"
#include "foundation/FileDigest.h"
#include "foundation/HooksAPI.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/MutexNamePrefix.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramVersion.h"
#include "foundation/SoundManager.h"
#include "foundation/SystemHelpers.h"
#include "foundation/ThreadManager.h"
#include "foundation/ToolsLog.h"
#include "foundation/Units.h"
#include "foundation/ZoltMessages.h"
#include "litho/LithoCodeManager.h"
#include "litho/MainLithoFrame.h"
#include "litho/compiler/LithoCompiler.h"
#include "modes/AcquisitionBars.h"
#include "modes/AcquisitionPanels.h"
#include "modes/wizard/WizardDAData.h"
#include "platform/kits/PPMessageBox.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FontFaces.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellOpenEndpoint.h"
#include "platform/ui/SplashWindow.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/TerminationSignals.h"
#include "platform/win/CRuntime.h"
#include "platform/win/DebugOutput.h"
#include "platform/win/Files.h"
#include "platform/win/Module.h"
#include "platform/win/Registry.h"
#include "platform/win/Sockets.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"
#include "process/ConvolutionFile.h"
#include "process/DialogDoingProcess.h"
#include "process/GraphProcess.h"
#include "resources/Resource.h"
#include "shell/AboutDialog.h"
#include "shell/ResourceInfo.h"
#include "shell/ZoltMainFrame.h"

BEGIN_MESSAGE_MAP(CZoltApp, CCommonApp)
ON_COMMAND(ID_DATA_ADQUISITION, &CZoltApp::OnAcquisition)
ON_UPDATE_COMMAND_UI(ID_DATA_ADQUISITION, &CZoltApp::OnUpdateAcquisition)
ON_COMMAND(ID_LITHOGRAPHY, &CZoltApp::OnLithography)
ON_UPDATE_COMMAND_UI(ID_LITHOGRAPHY, &CZoltApp::OnUpdateLithography)
ON_COMMAND(ID_ACQUISITION_GOBACK, &CZoltApp::OnRepresentation)
ON_UPDATE_COMMAND_UI(ID_ACQUISITION_GOBACK, &CZoltApp::OnUpdateRepresentation)
ON_COMMAND(ID_APP_EXIT, &CZoltApp::OnAppExit)
ON_COMMAND(ID_APP_ABOUT, &CZoltApp::OnAppAbout)
ON_COMMAND(ID_WINDOW_CLOSE_ALL, &CZoltApp::OnWindowCloseAll)
ON_COMMAND(ID_WINDOW_MINIMIZE_ALL, &CZoltApp::OnMinimizeAll)
ON_COMMAND(ID_FAVORITES_ADD, &CZoltApp::OnFavoritesAdd)
ON_COMMAND(ID_FAVORITES_SELECT, &CZoltApp::OnFavoritesSelect)
ON_COMMAND(ID_FAVORITES_DELETE, &CZoltApp::OnDeleteFavorites)
ON_COMMAND_RANGE(ID_FAVORITE_MRU_FOLDER1, ID_FAVORITE_MRU_FOLDER10, &CZoltApp::OnFavoriteFolder)
ON_UPDATE_COMMAND_UI(ID_FAVORITES_ADD, &CZoltApp::OnUpdateFavorites)
ON_UPDATE_COMMAND_UI(ID_FAVORITES_SELECT, &CZoltApp::OnUpdateFavorites)
ON_UPDATE_COMMAND_UI(ID_FAVORITES_DELETE, &CZoltApp::OnUpdateFavorites)
ON_UPDATE_COMMAND_UI_RANGE(ID_FAVORITE_MRU_FOLDER1, ID_FAVORITE_MRU_FOLDER10, &CZoltApp::OnUpdateFavorites)
ON_COMMAND(ID_FILE_OPEN, &CZoltApp::OnFileOpen)
ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, &CZoltApp::OnOpenRecentFile)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CZoltApp::OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace
{
std::atomic<CZoltApp*> g_pZoltApp{nullptr};

// The networked board reaches the application's firmware server through these.
const FirmwareServerHost_t APP_FIRMWARE_SERVER_HOST = {[]() -> CTFTPThread*
                                                       {
                                                           const CZoltApp* pApp = g_pZoltApp;
                                                           return pApp ? pApp->GetTFTPThread() : nullptr;
                                                       },
                                                       []()
                                                       {
                                                           if (CZoltApp* pApp = g_pZoltApp)
                                                               pApp->StopTFTPThread();
                                                       },
                                                       []()
                                                       {
                                                           if (CZoltApp* pApp = g_pZoltApp)
                                                               pApp->StartTFTPThread();
                                                       },
                                                       []() -> CString
                                                       {
                                                           const CZoltApp* pApp = g_pZoltApp;
                                                           return pApp ? pApp->GetDspFirmwareDigest()
                                                                       : CString();
                                                       }};

const char REPRESENTATION_SETTINGS[] = "Representation Settings";
const char CURVE_DIALOG_DRAWING[] = "Drawing settings for curve in dialogs";
const char CURVE_DIALOG_DRAWING_MODE[] = "Use default drawing settings";
const char CONTROL_BARS_ADVANCED_SUMMARY[] = "Zolt - Acquisition - Advanced-Summary";
const char CONTROL_BARS_WIZARD_SUMMARY[] = "Zolt - Acquisition - Wizard-Summary";
const char INI_FOLDER_NOT_WRITABLE[] =
    "It seems that Zolt cannot write to its 'ini' folder. Your settings may not save correctly.</br>To avoid "
    "this, please install Zolt in your user data folder.";

// Draws the mutex-name prefix before anything else makes a mutex or touches the generator, so
// that every run forms the same names.
CString ApplicationMutexName()
{
    GetMutexNamePrefix();
    return "ZoltSpecificFree";
}

CString WithoutTrailingSeparator(CString path)
{
    while (path.GetLength() > 1 && (path.Right(1) == "/" || path.Right(1) == "\\"))
        path = path.Left(path.GetLength() - 1);
    return path;
}

// The shell's own form, whose path stands as it is: "*" and ")" are legal in file names.
CString MakeOpenCommand(const CString& strPath)
{
    return "[open(\"" + strPath + "\")]";
}

// The address of a "mailto: " target, as the reader sees it.
CString WithoutMailTarget(CString strAddress)
{
    constexpr char MAIL_TARGET[] = "mailto:";
    if (strAddress.Left(static_cast<int>(std::strlen(MAIL_TARGET))) == MAIL_TARGET)
        strAddress = strAddress.Mid(static_cast<int>(std::strlen(MAIL_TARGET)));
    strAddress.TrimLeft();
    return strAddress;
}

CIniFile* NewSettingsFile(const CString& strUser, const CString& strDefault, bool bWarnIfUnreadable)
{
    try
    {
        return new CIniFile(strUser, strDefault, false, "", false, "", bWarnIfUnreadable);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::InitInstance] Out of memory for the settings file %s", strUser.GetString());
        return nullptr;
    }
}

// The control-unit factory finds the units the application detects.
int DetectElectronicsForFactory()
{
    const CZoltApp* pApp = GetZoltApp();
    return pApp ? static_cast<int>(pApp->DetectElectronics()) : 0;
}

// The DSP factory finds the boards the application detects.
int DetectDspBoardsForFactory(int* piProbeResult)
{
    CZoltApp* pApp = GetZoltApp();
    return pApp ? pApp->DetectDspBoards(piProbeResult) : 0;
}

template <class T> void DeleteAndClear(T*& pObject)
{
    delete pObject;
    pObject = nullptr;
}

// The start-up picture: SPM1.BMP of the Ini folder six tenths of the screen wide, with the
// version and release date over it and the program's web and contact addresses under them; null,
// after saying why, when there is no picture or no screen.
std::unique_ptr<CSplashWindow> ShowStartupPicture(const CString& strIniPath, DWORD dwMinimumMs)
{
    std::unique_ptr<CSplashWindow> pSplash;
    const CString strPath = AppendPathName(strIniPath, "SPM1.BMP");
    try
    {
        pSplash = std::make_unique<CSplashWindow>();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::InitInstance] Out of memory for the start-up picture");
        return nullptr;
    }
    if (!pSplash->LoadBitmapFile(strPath))
    {
        ShowMessageBox("Cannot load " + strPath, MB_ICONEXCLAMATION);
        return nullptr;
    }
    const int iScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int iScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (iScreenWidth > 0 && iScreenHeight > 0)
    {
        const int w = iScreenWidth * 6 / 10;
        const int h = w * 768 / 1024;
        pSplash->SetWindowSize(w, h);
        SplashText_t version;
        version.rect = {w * 4 / 7, h / 5 - 1, w - 20, h / 5 + h / 20};
        version.strText = GetProgramVersion();
        version.iPixelHeight = iScreenHeight / 66;
        version.iWeight = 600;
        version.iAlignment = SPLASH_TEXT_RIGHT;
        pSplash->AddText(version);
        SplashText_t date = version;
        date.rect = {w * 4 / 7, h / 5 + h / 30 - 1, w - 20, h / 5 + h / 10};
        date.strText = "Release date: " + GetProgramVersionDate();
        pSplash->AddText(date);
        SplashText_t address;
        address.iPixelHeight = iScreenHeight / 60;
        address.bUnderline = true;
        address.crColour = RGB(0, 0, 255);
        const struct
        {
            int iLeft;
            CString strText;
        } addresses[] = {
            {w / 4, GetProgramWebAddress()},
            {w * 55 / 100, WithoutMailTarget(GetProgramContactAddress())},
        };
        for (const auto& line : addresses)
        {
            address.rect = {line.iLeft, h * 19 / 20, w, h};
            address.strText = line.strText;
            pSplash->AddText(address);
        }
    }
    if (!pSplash->Show(dwMinimumMs))
        return nullptr;
    return pSplash;
}
// The settings files' warnings are told on workers only, and in the acquisition face as its
// wizard decides.
IniWarningState_t ApplicationWarningState()
{
    IniWarningState_t state;
    if (const CZoltApp* pApp = GetZoltApp())
    {
        state.dwMainThreadId = pApp->GetMainThreadID();
        state.bAcquisitionMode = pApp->IsAcquisitionMode();
        state.bAcquisitionWizard = pApp->IsAcquisitionWizard();
    }
    return state;
}

// The acquisition face's gamepad while that face is shown: message boxes take it over.
CJoystick* GamepadOfShownFace()
{
    const CZoltApp* pApp = GetZoltApp();
    const CMainDAFrame* pFrame = pApp && pApp->IsAcquisitionMode() ? pApp->GetMainDAFrame() : nullptr;
    return pFrame ? pFrame->m_pJoystick : nullptr;
}
// The heuristic open's builders, which the format table's heuristic reading asks for.
CHeuristicOpenBuilderSet g_heuristicOpenBuilders;
} // namespace

CZoltApp::CZoltApp() : CObjectWithMutex(ApplicationMutexName(), 1)
{
    CZoltApp* pNone = nullptr;
    if (!g_pZoltApp.compare_exchange_strong(pNone, this))
    {
        LogMessage("[CZoltApp::CZoltApp] An application object exists already: the new one is left empty");
        return;
    }
    SetDumpRoot(this);
    SetProgressMaker(&CProgressInStatus::Make);
    CGraphProcess::SetDoingProcessDialog(&ShowDoingProcessDialog);
    SetDspBoardDetector(&DetectDspBoardsForFactory);
    SetElectronicsUnitsDetector(&DetectElectronicsForFactory);
    SetMessageBoxGamepadSource(&GamepadOfShownFace);
    SetAcquisitionPanelMakers(GetModePanelMakers());
    SetAcquisitionBarMakers(GetModeBarMakers());
    SetChannelsManagerDialogMaker(&CDialogChannelsManager::Make);
    SetChannelsManagerSheetMaker(&CPropertySheetChannelsManager::Make);
    RegisterWizardDAData(true);
    m_dwMainThreadID = GetCurrentThreadId();
    SetIniWarningStateSource(&ApplicationWarningState);
    // Before any measure is converted.
    InitUnitPrefixTable();
    InitUnitFactorCache();
    WSADATA wsaData;
    m_bWSAInitialized = WSAStartup(MAKEWORD(2, 2), &wsaData) == 0;
    try
    {
        m_pThreadManager = new CThreadManager;
        m_pLogger = new CLogger;
    }
    catch (const std::bad_alloc&)
    {
        OutputDebugStringA("[CZoltApp::CZoltApp] Out of memory for the thread registry or the log\n");
    }
    try
    {
        m_pResourceInfo = new CResourceInfo;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::CZoltApp] Out of memory for the resource-id table");
    }
    try
    {
        m_pGraphReader = new CGraphReader;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::CZoltApp] Out of memory for the format table");
    }
    RegisterFormatReaders();
    SetHeuristicOpenBuilders(&g_heuristicOpenBuilders);
    m_pComboBoxChannelsList = new (std::nothrow) CComboBoxChannelsList;
    if (!m_pComboBoxChannelsList)
        LogMessage("[CZoltApp::CZoltApp] Out of memory for the list of combo boxes");
    SetComboBoxChannelsList(m_pComboBoxChannelsList);
    CreateToolsLogMutex();
    StartTFTPThread();
    SetFirmwareServerHost(&APP_FIRMWARE_SERVER_HOST);
}

CZoltApp::~CZoltApp()
{
    if (g_pZoltApp.load() != this)
        return;
    RemoveTerminationHandler();
    SetDumpOfferReceiver(nullptr);
    DestroyHiddenFrames();
    DeleteDocumentTemplates();
    DeleteFavoriteList();
    SetFirmwareServerHost(nullptr);
    StopTFTPThread();
    m_pShellOpen.reset();
    DeleteSettingsFiles();
    DeleteAndClear(m_pFontManager);
    DeleteAndClear(m_pCxImageCollection);
    DeleteAndClear(m_pSoundManager);
    SetHardwareInfoScreen(nullptr);
    SetSerialDeviceManager(nullptr);
    DeleteAndClear(m_pSerialDeviceManager);
    SetSerialPortManager(nullptr);
    DeleteAndClear(m_pSerialPortManager);
    DeleteAndClear(m_pInstanceRegistry);
    delete m_pResourceInfo.exchange(nullptr);
    delete m_pThreadManager.exchange(nullptr);
    UnregisterFormatReaders();
    SetHeuristicOpenBuilders(nullptr);
    delete m_pGraphReader.exchange(nullptr);
    SetComboBoxChannelsList(nullptr);
    DeleteAndClear(m_pComboBoxChannelsList);
    WSACleanup();
    DeleteToolsLogMutex();
    SetLithoFolder("");
    SetSoundFolder("");
    SetDspFolder("");
    // The log goes last, so that threads ending meanwhile can still write to it.
    delete m_pLogger.exchange(nullptr);
    SetDspBoardDetector(nullptr);
    SetElectronicsUnitsDetector(nullptr);
    CGraphProcess::SetDoingProcessDialog(nullptr);
    SetMessageBoxGamepadSource(nullptr);
    SetAcquisitionPanelMakers(nullptr);
    SetAcquisitionBarMakers(nullptr);
    SetChannelsManagerDialogMaker(nullptr);
    RegisterWizardDAData(false);
    SetIniWarningStateSource(nullptr);
    SetProgressMaker(nullptr);
    SetDumpRoot(nullptr);
    g_pZoltApp = nullptr;
}

void CZoltApp::SetStartupOptions(const ZoltStartupOptions_t& options)
{
    m_options = options;
}

BOOL CZoltApp::InitInstance()
{
    const ULONGLONG ullStart = GetTickCount64();
    if (g_pZoltApp.load() != this)
        return FALSE;
    if (HandOverToRunningInstance())
        return FALSE;
    // Before the first window: a signal during the start-up's modal windows closes them, and the
    // program then closes as File > Exit does.
    InstallTerminationHandler([this](int iSignal) { OnTerminationSignal(iSignal); });
    InitApplicationObjects();
    LogMissingFontFamilies();
    DerivePaths();
    CreateSettingsFiles();
    // Reads its image size from the settings just opened.
    m_pBrowserSettings = std::make_unique<CBrowserSettings>();
    ReadStartupSettings();
    m_pFontManager = new (std::nothrow) CFontManager;
    if (!m_pFontManager)
        LogMessage("[CZoltApp::InitInstance] Out of memory for the font cache");
    m_pCxImageCollection = new (std::nothrow) CCxImageCollection;
    if (!m_pCxImageCollection)
        LogMessage("[CZoltApp::InitInstance] Out of memory for the picture collection");
    m_pSoundManager = new (std::nothrow) CSoundManager;
    if (!m_pSoundManager)
        LogMessage("[CZoltApp::InitInstance] Out of memory for the sound manager");
    m_pSerialPortManager = new (std::nothrow) CSerialPortManager;
    if (!m_pSerialPortManager)
        LogMessage("[CZoltApp::InitInstance] Out of memory for the serial port manager");
    SetSerialPortManager(m_pSerialPortManager);
    m_pSerialDeviceManager = new (std::nothrow) CSerialDeviceManager;
    if (!m_pSerialDeviceManager)
        LogMessage("[CZoltApp::InitInstance] Out of memory for the serial device manager");
    SetSerialDeviceManager(m_pSerialDeviceManager);
    SetHardwareInfoScreen(&CDialogHardwareDetection::ShowInformation);
    std::unique_ptr<CSplashWindow> pSplash = ShowStartupPicture(m_strIniPath, m_options.dwSplashMinimumMs);
    if (!LoadMainFrames())
    {
        if (pSplash)
            pSplash->CloseNow();
        return FALSE;
    }
    CreateLithoCompiler();
    // The drawing configurations compile with the application's compiler.
    if (CMainLithoFrame* pLithoFrame = m_pMainLithoFrame; pLithoFrame && pLithoFrame->GetCodeManager())
        pLithoFrame->GetCodeManager()->LoadDrawingConfigs();
    m_iTipoMainFrame = MAIN_FRAME_REPRESENTATION;
    SetDumpOfferReceiver(&CMainDAFrame::PostDumpOffer);
    std::vector<CString> arrEarly = std::move(m_arrEarlyShellCommands);
    m_arrEarlyShellCommands.clear();
    for (const CString& strCommand : arrEarly)
        m_pMainFrame.load()->OnShellOpenCommand(strCommand);
    const ULONGLONG ullHoldStart = GetTickCount64();
    if (pSplash)
        pSplash->Close();
    pSplash.reset();
    const ULONGLONG ullHeld = GetTickCount64() - ullHoldStart;
    CreateWaitTextWindow();
    ShowRepresentationFrame();
    if (m_options.bHardwareDetectionScreen)
        m_pMainFrame.load()->RunHardwareDetection(m_options.uDetectionStepMs);
    m_pMainFrame.load()->RunStartupTasks();
    OfferPendingDumps();
    TestIniFolderWritable();
    m_bStarted = true;
    if (m_bTerminationRequested)
        OnTerminationSignal(0);
    CString strTiming;
    strTiming.Format("[CZoltApp::InitInstance] Started in %llu ms, %llu ms of them holding the splash",
                     static_cast<unsigned long long>(GetTickCount64() - ullStart),
                     static_cast<unsigned long long>(ullHeld));
    LogMessage("%s", strTiming.GetString());
    OutputDebugStringA(strTiming + "\n");
    return TRUE;
}

BOOL CZoltApp::HandOverToRunningInstance()
{
    for (const CString& strFile : m_options.arrUnreachableFiles)
    {
        CString strText;
        strText.Format("Zolt cannot open %s: its name holds characters outside Windows-1252, the character "
                       "set of Zolt's texts and files. Rename the file to open it.",
                       strFile.GetString());
        LogMessage("[CZoltApp::InitInstance] %s", strText.GetString());
        ShowMessageBox(strText, MB_OK | MB_ICONERROR);
    }
    try
    {
        m_pShellOpen = std::make_unique<CShellOpenEndpoint>(GetShellOpenFolder(), m_options.strShellOpenName);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::InitInstance] Out of memory for the shell-open endpoint");
    }
    std::vector<CString> arrKept = m_options.arrFiles;
    const int iState = m_pShellOpen ? m_pShellOpen->Listen([this](const CString& strCommand)
                                                           { OnShellOpenCommand(strCommand); })
                                    : SHELL_OPEN_UNAVAILABLE;
    if (iState == SHELL_OPEN_OTHER_INSTANCE)
    {
        const std::unique_ptr<CShellOpenEndpoint> pRunning = std::move(m_pShellOpen);
        if (arrKept.empty())
        {
            LogMessage("[CZoltApp::InitInstance] Another instance runs: this one starts beside it");
            return FALSE;
        }
        arrKept.clear();
        for (const CString& strFile : m_options.arrFiles)
            if (!pRunning->SendCommand(MakeOpenCommand(strFile)))
                arrKept.push_back(strFile);
        if (arrKept.empty())
        {
            LogMessage("[CZoltApp::InitInstance] The files were handed to the instance that runs");
            return TRUE;
        }
        LogMessage("[CZoltApp::InitInstance] The running instance took not every file: this one starts");
    }
    else if (iState == SHELL_OPEN_UNAVAILABLE)
    {
        m_pShellOpen.reset();
    }
    // The files of the command line wait with the shell's commands for the start-up's end.
    for (const CString& strFile : arrKept)
        OnShellOpenCommand(MakeOpenCommand(strFile));
    return FALSE;
}

int CZoltApp::InitApplicationObjects()
{
    try
    {
        m_pInstanceRegistry = new CInstanceRegistry(m_options.strRegistryMutexName, m_options.strRegistryName,
                                                    m_options.strOldRegistryName);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::InitApplicationObjects] Out of memory for the instance registry");
        return 0;
    }
    m_pInstanceRegistry->OpenSharedMemory();
    CreateProfileKey();
    CreateRecentFileList();
    CreateFavoriteList();
    CreateDocumentTemplates();
    return 0;
}

void CZoltApp::CreateProfileKey()
{
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, ZOLT_PROFILE_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &hKey, nullptr) != ERROR_SUCCESS)
    {
        LogMessage("[CZoltApp::CreateProfileKey] %s cannot be made: the settings kept there are lost at exit",
                   ZOLT_PROFILE_KEY);
        return;
    }
    RegCloseKey(hKey);
}

void CZoltApp::DerivePaths()
{
    m_strProgramFolder = m_options.strProgramFolder;
    if (m_strProgramFolder.IsEmpty())
    {
        char szModule[MAX_PATH + 1] = {};
        if (GetModuleFileNameA(nullptr, szModule, MAX_PATH) > 0)
            m_strProgramFolder = GetFolderOfPath(szModule);
    }
    m_strProgramFolder = WithoutTrailingSeparator(m_strProgramFolder);
    m_strIniPath = AppendPathName(m_strProgramFolder, "Ini");
    m_strLithoPath = AppendPathName(m_strProgramFolder, "Litho");
    CIniFile::SetIniFolder(m_strIniPath);
    char szTemporary[MAX_PATH + 1] = {};
    if (GetTempPathA(MAX_PATH, szTemporary) > 0)
        m_strTmpPath = WithoutTrailingSeparator(szTemporary);
    m_strDspPath = AppendPathName(m_strProgramFolder, "Dsp");
    m_strDllPath = AppendPathName(m_strProgramFolder, "Dll");
    m_strSoundPath = AppendPathName(m_strProgramFolder, "Sound");
    m_strDefaultDataPath = AppendPathName(m_strProgramFolder, "Data");
    m_strHelpPath = AppendPathName(m_strProgramFolder, "Help");
    SetLithoFolder(m_strLithoPath);
    SetSoundFolder(m_strSoundPath);
    SetDspFolder(m_strDspPath);
    GetDspFirmwareMD5();
}

CString CZoltApp::GetDspFirmwarePath() const
{
    return AppendPathName(m_strDspPath, "app.out");
}

CString CZoltApp::GetTadFirmwarePath() const
{
    return AppendPathName(m_strDspPath, "TAD.mcs");
}

CString CZoltApp::GetDspFirmwareMD5()
{
    CString strDigest;
    if (!HashFileMD5(GetDspFirmwarePath(), &strDigest))
        strDigest.Empty();
    m_strDspFirmwareMD5 = strDigest;
    return m_strDspFirmwareMD5;
}

void CZoltApp::CreateSettingsFiles()
{
    // A user file that is not there yet is no fault: the first start writes it.
    const auto HasUserFile = [this](const char* pszName)
    { return FileExists(AppendPathName(m_strIniPath, pszName)); };
    m_pIniFile = NewSettingsFile("Zolt.ini", "DefaultIni.ini", HasUserFile("Zolt.ini"));
    const bool bHasLevers = HasUserFile("Lever.ini");
    m_pLeverFile = NewSettingsFile("Lever.ini", "DefaultLever.ini", bHasLevers);
    if (m_pLeverFile && !bHasLevers)
        CopyShippedLevers(*m_pLeverFile);
    SetLeverIniFile(m_pLeverFile);
    m_pFZIniFile = NewSettingsFile("Fz.ini", "DefaultFZ.ini", HasUserFile("Fz.ini"));
    m_pIZIniFile = NewSettingsFile("Iz.ini", "DefaultIZ.ini", HasUserFile("Iz.ini"));
    m_pIVIniFile = NewSettingsFile("Iv.ini", "DefaultIV.ini", HasUserFile("Iv.ini"));
    m_pZVIniFile = NewSettingsFile("Zv.ini", "DefaultZV.ini", HasUserFile("Zv.ini"));
    m_pGCIniFile = NewSettingsFile("GC.ini", "DefaultGC.ini", HasUserFile("GC.ini"));
    m_pToolbarIniFile = NewSettingsFile("Toolbar.ini", "DefaultToolbar.ini", false);
    m_pPiezoSettingsIniFile = NewSettingsFile("PiezoSettings.ini", "", false);
    m_pControlBarsIniFile = NewSettingsFile("ControlBars.ini", "", false);
    SetIniFile(m_pIniFile);
    RegisterCurveIniFiles(true);
    m_pPiezoFile = new (std::nothrow) CPiezoFile;
    SetPiezoFile(m_pPiezoFile);
    m_pConvolutionFile = new (std::nothrow) CConvolutionFile;
    SetConvolutionFile(m_pConvolutionFile);
    try
    {
        m_pHooksAPI = new CHooksAPI(m_pToolbarIniFile, m_pControlBarsIniFile);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::InitInstance] Out of memory for the layout files' profile hooks");
    }
    // A layout of an older release, without the summary sections, is dropped.
    if (m_pControlBarsIniFile && !m_pControlBarsIniFile->HasSection(CONTROL_BARS_ADVANCED_SUMMARY) &&
        !m_pControlBarsIniFile->HasSection(CONTROL_BARS_WIZARD_SUMMARY))
    {
        m_pControlBarsIniFile->RemoveAll();
        const CString strUserFile = m_pControlBarsIniFile->GetUserFilePath();
        if (FileExists(strUserFile) && !DeleteFileA(strUserFile))
            LogMessage("[CZoltApp::InitInstance] The outdated %s could not be deleted",
                       strUserFile.GetString());
    }
}

void CZoltApp::ReadStartupSettings()
{
    if (!m_pIniFile)
        return;
    CString strVersion;
    strVersion.Format("%s (%s)", GetProgramVersion().GetString(), GetProgramVersionDate().GetString());
    m_pIniFile->SetString("0 Version", "Ini Version", strVersion);
    // The palette folder must exist; the process's current directory stays as it is.
    if (m_pIniFile->HasKey(REPRESENTATION_SETTINGS, "Default LUT Path"))
        m_strLutPath = WithoutTrailingSeparator(
            WithSlashes(m_pIniFile->GetString(REPRESENTATION_SETTINGS, "Default LUT Path")));
    if (m_strLutPath.IsEmpty() || !IsFolder(m_strLutPath))
        m_strLutPath = AppendPathName(m_strProgramFolder, "lut");
    m_strDefaultPaletteName = WithSlashes(m_pIniFile->GetString(REPRESENTATION_SETTINGS, "Default LUT"));
    if (m_strDefaultPaletteName.Find('/') < 0)
        m_strDefaultPaletteName = AppendPathName(m_strLutPath, m_strDefaultPaletteName);
    // Read without the settings files' warnings, which are not for the GUI thread.
    const int iPreviewMode = static_cast<int>(
        AtofC(m_pIniFile->GetString(CURVE_DIALOG_DRAWING, CURVE_DIALOG_DRAWING_MODE, "Number", false)));
    SetCurvePreviewMode(iPreviewMode);
    SetPreviousCurvePreviewMode(iPreviewMode);
    m_strFloodingPaletteNameForHills = AppendPathName(m_strLutPath, "Red.lut");
    m_strFloodingPaletteNameForHoles = AppendPathName(m_strLutPath, "Blue.lut");
    m_strFloodingPaletteNameForInterval = AppendPathName(m_strLutPath, "Green.lut");
}

BOOL CZoltApp::LoadMainFrames()
{
    // A frame whose creation fails may have deleted itself with its window; it then forgot itself.
    const auto Load = [this](auto* pFrame, auto& member, UINT nIDResource, const char* pszName)
    {
        if (!pFrame)
            return false;
        member = pFrame;
        if (pFrame->LoadFrame(nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
            return true;
        if (member.load() == pFrame)
        {
            member = nullptr;
            delete pFrame;
        }
        LogMessage("[CZoltApp::InitInstance] The %s could not be made: the program ends", pszName);
        ShowMessageBox(CString("Zolt cannot start: its ") + pszName + " could not be made.", MB_ICONERROR);
        return false;
    };
    try
    {
        if (!Load(new CMainDAFrame, m_pMainDAFrame, IDR_DAFRAME, "acquisition frame"))
            return FALSE;
        m_hMainDAFrameWnd = m_pMainDAFrame.load()->GetSafeHwnd();
        CMainFrame* pMainFrame = new CMainFrame;
        m_pMainWnd = pMainFrame;
        if (!Load(pMainFrame, m_pMainFrame, IDR_MAINFRAME_DEFAULT, "representation frame"))
        {
            m_pMainWnd = nullptr;
            return FALSE;
        }
        return Load(new CMainLithoFrame, m_pMainLithoFrame, IDR_LITHO_FRAME, "lithography frame") ? TRUE
                                                                                                  : FALSE;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::InitInstance] Out of memory for the main frames: the program ends");
        ShowMessageBox("Zolt cannot start: not enough memory for its windows.", MB_ICONERROR);
        return FALSE;
    }
}

void CZoltApp::CreateWaitTextWindow()
{
    CDlgFlashMsg* pFlash = m_pMainDAFrame.load()->m_pDlgFlashMsg;
    if (pFlash && !pFlash->Create(IDD_DIALOG_FLASH_MESSAGE))
        LogMessage("[CZoltApp::InitInstance] The acquisition frame's wait-text window could not be made");
}

void CZoltApp::ShowRepresentationFrame()
{
    CMainFrame* pFrame = m_pMainFrame;
    const int cx = GetSystemMetrics(SM_CXFULLSCREEN);
    const int cy = GetSystemMetrics(SM_CYFULLSCREEN);
    if (cx > 0 && cy > 0)
        pFrame->MoveWindow(0, 0, cx, cy);
    m_nCmdShow = SW_SHOWMAXIMIZED;
    pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    pFrame->UpdateWindow();
}

void CZoltApp::TestIniFolderWritable()
{
    if (!m_pIniFile)
        return;
    m_pIniFile->m_bModified = true;
    if (!m_pIniFile->Save(""))
        ShowMessage(INI_FOLDER_NOT_WRITABLE);
}

void CZoltApp::OnShellOpenCommand(const CString& strCommand)
{
    if (CMainFrame* pFrame = m_pMainFrame)
    {
        pFrame->OnShellOpenCommand(strCommand);
        return;
    }
    try
    {
        m_arrEarlyShellCommands.push_back(strCommand);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::OnShellOpenCommand] Out of memory: %s dropped", strCommand.GetString());
    }
}

int CZoltApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    if (GetCurrentThreadId() == m_dwMainThreadID)
    {
        MessageBoxParams_t params;
        params.strText = lpszPrompt ? lpszPrompt : "";
        params.strCaption = MESSAGE_BOX_PRODUCT_NAME;
        params.uType = nType;
        return MessageBoxIndirect(params, nullptr, nullptr);
    }
    CZoltMainFrame* pFrame = GetCurrentMainFrame();
    CAfxMessageBoxInfo* pInfo = nullptr;
    try
    {
        pInfo = new CAfxMessageBoxInfo(lpszPrompt ? lpszPrompt : "", nType, nIDPrompt);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::DoMessageBox] Out of memory: the box is not shown");
        return IDOK;
    }
    if (!pFrame || !pFrame->PostMessage(WM_SHOW_MESSAGE_BOX, reinterpret_cast<WPARAM>(pInfo), 0))
    {
        LogMessage("[CZoltApp::DoMessageBox] No main window: the box is not shown: %s",
                   pInfo->m_strText.GetString());
        delete pInfo;
    }
    return IDOK;
}

BOOL CZoltApp::PreTranslateMessage(MSG* pMsg)
{
    if (CPPToolTip* pTip = CPPToolTip::GetActiveTooltip())
        pTip->RelayEvent(pMsg);
    return CCommonApp::PreTranslateMessage(pMsg);
}

LRESULT CZoltApp::ProcessWndProcException(const std::exception& exception, const MSG* pMsg)
{
    const MSG msg = pMsg ? *pMsg : MSG{};
    LogMessage("[Uncaught exception] MSG: %d; WPARAM: %d; LPARAM: %d; HWND: %d; TIME: %d; POINT: (%d, %d)",
               static_cast<int>(msg.message), static_cast<int>(msg.wParam), static_cast<int>(msg.lParam),
               static_cast<int>(reinterpret_cast<UINT_PTR>(msg.hwnd)), static_cast<int>(msg.time),
               static_cast<int>(msg.pt.x), static_cast<int>(msg.pt.y));
    if (msg.message == WM_CREATE || msg.message == WM_PAINT)
        return CCommonApp::ProcessWndProcException(exception, pMsg);
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = COMMON_THREAD_EXCEPTION_EXIT_CODE;
    CONTEXT context = {};
    EXCEPTION_POINTERS pointers{&record, &context};
    CaptureExceptionInfo(COMMON_THREAD_EXCEPTION_EXIT_CODE, &pointers);
    CrashHandler(nullptr);
    return 1;
}

void CZoltApp::OnAppAbout()
{
    CAboutDialog dialog(AfxGetMainWnd());
    dialog.DoModal();
}

int CZoltApp::ExitInstance()
{
    RemoveTerminationHandler();
    SetDumpOfferReceiver(nullptr);
    if (m_pShellOpen)
        m_pShellOpen->Close();
    m_pShellOpen.reset();
    DestroyHiddenFrames();
    DeleteDocumentTemplates();
    DeleteFavoriteList();
    return CCommonApp::ExitInstance();
}

void CZoltApp::CreateLithoCompiler()
{
    CMainFrame* pFrame = m_pMainFrame;
    try
    {
        m_pLithoCompiler =
            std::make_unique<CLithoCompiler>(pFrame ? pFrame->GetPolynomialLithoCompiler() : nullptr);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::InitInstance] Out of memory for the lithography compiler");
    }
}

void CZoltApp::DestroyHiddenFrames()
{
    // The compiler borrows the representation frame's expression compiler.
    m_pLithoCompiler.reset();
    // The main window goes with the message loop; frames left are no longer the main window, so
    // that their end does not end a loop again.
    m_pMainWnd = nullptr;
    for (int iKind : {MAIN_FRAME_REPRESENTATION, MAIN_FRAME_ACQUISITION, MAIN_FRAME_LITHOGRAPHY})
        if (CZoltMainFrame* pFrame = GetMainFrameOfKind(iKind))
            pFrame->DestroyWindow();
}

void CZoltApp::SaveAllIniFiles()
{
    using IniMember_t = CIniFile* CZoltApp::*;
    static constexpr IniMember_t s_files[] = {
        &CZoltApp::m_pIniFile,        &CZoltApp::m_pFZIniFile,          &CZoltApp::m_pIZIniFile,
        &CZoltApp::m_pIVIniFile,      &CZoltApp::m_pZVIniFile,          &CZoltApp::m_pGCIniFile,
        &CZoltApp::m_pToolbarIniFile, &CZoltApp::m_pControlBarsIniFile, &CZoltApp::m_pPiezoSettingsIniFile,
        &CZoltApp::m_pLeverFile,
    };
    for (IniMember_t member : s_files)
        if (CIniFile* pFile = this->*member)
            pFile->Save("");
}

void CZoltApp::RegisterCurveIniFiles(bool bRegister)
{
    // In the order of the curve kinds.
    CIniFile* const tpFiles[CURVE_KIND_COUNT] = {m_pFZIniFile, m_pIZIniFile, m_pIVIniFile, m_pZVIniFile,
                                                 m_pGCIniFile};
    for (int iKind = 0; iKind < CURVE_KIND_COUNT; ++iKind)
        SetCurveIniFile(iKind, bRegister ? tpFiles[iKind] : nullptr);
}

void CZoltApp::DeleteSettingsFiles()
{
    // Writes its image size into the settings before they go.
    m_pBrowserSettings.reset();
    SetIniFile(nullptr);
    RegisterCurveIniFiles(false);
    SetConvolutionFile(nullptr);
    DeleteAndClear(m_pConvolutionFile);
    SetPiezoFile(nullptr);
    DeleteAndClear(m_pPiezoFile);
    DeleteAndClear(m_pHooksAPI);
    if (m_pIniFile)
        m_pIniFile->SetInt(CURVE_DIALOG_DRAWING, CURVE_DIALOG_DRAWING_MODE, GetCurvePreviewMode());
    DeleteAndClear(m_pIniFile);
    DeleteAndClear(m_pToolbarIniFile);
    DeleteAndClear(m_pControlBarsIniFile);
    DeleteAndClear(m_pPiezoSettingsIniFile);
    SetLeverIniFile(nullptr);
    DeleteAndClear(m_pLeverFile);
    DeleteAndClear(m_pFZIniFile);
    DeleteAndClear(m_pIZIniFile);
    DeleteAndClear(m_pIVIniFile);
    DeleteAndClear(m_pZVIniFile);
    DeleteAndClear(m_pGCIniFile);
}

CZoltMainFrame* CZoltApp::GetRepresentationFrame() const
{
    return m_pMainFrame.load();
}

CZoltMainFrame* CZoltApp::GetCurrentMainFrame() const
{
    return GetMainFrameOfKind(m_iTipoMainFrame);
}

CFont* CZoltApp::GetStatusBarFont() const
{
    const CZoltMainFrame* pFrame = m_bClosingZolt ? nullptr : GetCurrentMainFrame();
    return pFrame ? pFrame->GetStatusBarFont() : nullptr;
}

CZoltMainFrame* CZoltApp::GetMainFrameOfKind(int iKind) const
{
    if (iKind == MAIN_FRAME_ACQUISITION)
        return m_pMainDAFrame.load();
    if (iKind == MAIN_FRAME_REPRESENTATION)
        return m_pMainFrame.load();
    return m_pMainLithoFrame.load();
}

CZoltMainFrame* CZoltApp::GetMainFrameByIndex(int nIndex) const
{
    return nIndex >= MAIN_FRAME_REPRESENTATION && nIndex <= MAIN_FRAME_LITHOGRAPHY
               ? GetMainFrameOfKind(nIndex)
               : nullptr;
}

void CZoltApp::ForgetMainFrame(CZoltMainFrame* pFrame)
{
    if (!pFrame)
        return;
    if (m_pMainWnd == pFrame)
        m_pMainWnd = nullptr;
    if (m_pMainFrame.load() == pFrame)
        m_pMainFrame = nullptr;
    if (m_pMainDAFrame.load() == pFrame)
    {
        m_hMainDAFrameWnd = nullptr;
        m_pMainDAFrame = nullptr;
    }
    if (m_pMainLithoFrame.load() == pFrame)
        m_pMainLithoFrame = nullptr;
}

bool CZoltApp::IsAcquisitionWizard() const
{
    const CMainDAFrame* pFrame = m_pMainDAFrame;
    return pFrame && pFrame->m_bIsWizardDAFrame;
}

void CZoltApp::OnAcquisition()
{
    if (IsAcquisitionMode())
        return;
    SwitchFace(GetCurrentMainFrame(), MAIN_FRAME_ACQUISITION);
}

void CZoltApp::OnLithography()
{
    if (IsLithographyMode())
        return;
    const bool bFromAcquisition = IsAcquisitionMode();
    SwitchFace(GetCurrentMainFrame(), MAIN_FRAME_LITHOGRAPHY);
    CMainLithoFrame* pFrame = m_pMainLithoFrame;
    if (!pFrame || !IsLithographyMode())
        return;
    // The first switch of the run makes the face's windows; later ones find them as they were.
    pFrame->InitLithoWindows();
    // The image being acquired becomes the design's background, its scan size in nm.
    const CViewerChannelSettings* pItem = bFromAcquisition ? GetFirstChannelsViewerSubItem() : nullptr;
    if (const CImageSTMAcquired* pAcquired = pItem ? pItem->GetForwardImage() : nullptr)
    {
        std::unique_ptr<CImageSTM> pImage(pAcquired->ToImageSTM());
        if (pImage)
        {
            pImage->SetXAmplitude(CMeasure(pImage->GetXAmplitude().GetValue("nm"), "nm"));
            pImage->SetYAmplitude(CMeasure(pImage->GetYAmplitude().GetValue("nm"), "nm"));
            pFrame->SetDesignImage(pImage.get());
        }
    }
}

void CZoltApp::OnRepresentation()
{
    if (IsRepresentationMode())
        return;
    SwitchFace(GetCurrentMainFrame(), MAIN_FRAME_REPRESENTATION);
}

void CZoltApp::SwitchFace(CZoltMainFrame* pSource, int iTarget)
{
    CZoltMainFrame* pTarget = GetMainFrameOfKind(iTarget);
    if (!pSource || !pTarget || !pSource->HandOverTo(pTarget))
    {
        LogMessage("[CZoltApp::SwitchFace] The face %d cannot be shown: its frame is missing", iTarget);
        return;
    }
    m_pMainWnd = pTarget;
    m_iTipoMainFrame = iTarget;
    // The board boots only while the acquisition or lithography face is shown.
    if (CTFTPThread* pServer = m_pTFTPThread)
        pServer->SetEnabled(iTarget != MAIN_FRAME_REPRESENTATION);
}

void CZoltApp::StartTFTPThread()
{
    if (m_pTFTPThread)
        return;
    auto* pServer = new (std::nothrow) CTFTPThread;
    if (!pServer)
    {
        LogMessage("[CZoltApp::StartTFTPThread] Out of memory for the firmware server");
        return;
    }
    if (!pServer->Start())
        LogMessage("[CZoltApp::StartTFTPThread] The firmware server cannot start");
    m_pTFTPThread = pServer;
}

void CZoltApp::StopTFTPThread()
{
    CTFTPThread* pServer = m_pTFTPThread.exchange(nullptr);
    if (pServer && !CCommonThread::EndAndDelete(pServer))
        LogMessage("[CZoltApp::StopTFTPThread] The firmware server did not end within %u ms",
                   static_cast<unsigned>(pServer->GetStopBound()));
}

void CZoltApp::OnUpdateAcquisition(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsAcquisitionMode() ? 1 : 0);
}

void CZoltApp::OnUpdateLithography(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsLithographyMode() ? 1 : 0);
}

void CZoltApp::OnUpdateRepresentation(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsRepresentationMode() ? 1 : 0);
}

void CZoltApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

CZoltApp* GetZoltApp()
{
    return g_pZoltApp;
}

CLithoCompiler* GetLithoCompiler()
{
    CZoltApp* pApp = g_pZoltApp;
    return pApp ? pApp->GetLithoCompiler() : nullptr;
}

CBrowserSettings* GetBrowserSettings()
{
    CZoltApp* pApp = g_pZoltApp;
    return pApp ? pApp->GetBrowserSettingsObject() : nullptr;
}

CGraphReader* GetGraphReader()
{
    CZoltApp* pApp = g_pZoltApp;
    return pApp ? pApp->m_pGraphReader.load() : nullptr;
}

HWND GetMainDAFrameWindow()
{
    CZoltApp* pApp = g_pZoltApp;
    return pApp ? pApp->m_hMainDAFrameWnd.load() : nullptr;
}

CMainFrame* GetMainFrame()
{
    CZoltApp* pApp = g_pZoltApp;
    return pApp ? pApp->GetMainFrame() : nullptr;
}

int CZoltApp::GetAcquisitionOwnerState() const
{
    return m_pInstanceRegistry ? m_pInstanceRegistry->IsAcquisitionRunningInAnyInstance()
                               : ACQUISITION_OWNER_FINISHED;
}

void CZoltApp::SetAcquisitionOwner(int iOwner)
{
    if (m_pInstanceRegistry)
        m_pInstanceRegistry->SetAcquisitionOwner(iOwner);
}

BOOL CZoltApp::UpdateSharedRecord(BOOL bRelease)
{
    return m_pInstanceRegistry && m_pInstanceRegistry->UpdateSharedTimeStamp(bRelease);
}
