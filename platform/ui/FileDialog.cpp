#include "platform/ui/FileDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QStringList>

#include <memory>

#include <mutex>
#include <string>
#include <utility>

#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Wnd.h"
#include "platform/win/LogSink.h"
#include "platform/win/SystemPath.h"

namespace
{
std::mutex g_mutexHook;
FileDialogTestHook g_hook;
FileDialogSelectionTestHook g_selectionHook;
FileDialogRunTestHook g_runHook;

template <class Hook> Hook GetHook(const Hook& hook)
{
    const std::lock_guard<std::mutex> lock(g_mutexHook);
    return hook;
}

// "Images|*.stp;*.img|All|*.*||" becomes "Images (*.stp *.img);;All (*)".
QString ToQtFilter(const CString& strFilter)
{
    const QStringList parts = ToQString(strFilter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
    {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        if (patterns == "*.*")
            patterns = "*";
        filters.push_back(parts[i] + " (" + patterns + ")");
    }
    return filters.join(";;");
}

// A name Windows-1252 cannot hold would become another file's name: it is not taken.
std::vector<CString> ToProgramPaths(const QStringList& chosen)
{
    std::vector<CString> arrPaths;
    for (const QString& name : chosen)
    {
        if (name.isEmpty())
            continue;
        const std::string strChosen = name.toStdString();
        CString strPath;
        if (ProgramPath(strChosen, &strPath))
            arrPaths.push_back(strPath);
        else
            LogMessage("[CFileDialog::DoModal] Left out \"%s\": its name has characters outside Windows-1252",
                       strChosen.c_str());
    }
    return arrPaths;
}

// The dialog's window, parent of the panel; it owns Qt's dialog.
class CFileDialogHost : public CWnd
{
public:
    BOOL Take(QWidget* pWidget) { return SubclassWidget(pWidget); }
};

class CFileNameBox : public CEdit
{
public:
    BOOL Take(QWidget* pWidget) { return SubclassWidget(pWidget, FILE_DIALOG_NAME_BOX); }
};
} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt ? lpszDefExt : ""),
      m_strFileName(lpszFileName ? lpszFileName : ""), m_dwFlags(dwFlags),
      m_strFilter(lpszFilter ? lpszFilter : "")
{
    m_pParentWnd = pParentWnd;
}

INT_PTR CFileDialog::DoModal()
{
    m_strPathName.Empty();
    m_arrPathNames.clear();
    if (const FileDialogSelectionTestHook hook = GetHook(g_selectionHook))
        m_arrPathNames = hook(*this);
    else if (const FileDialogTestHook hook = GetHook(g_hook))
    {
        const CString strChosen = hook(*this);
        if (!strChosen.IsEmpty())
            m_arrPathNames.push_back(strChosen);
    }
    else
        m_arrPathNames = ChooseFiles();
    if (!m_arrPathNames.empty())
    {
        m_strPathName = m_arrPathNames.front();
        if (OnFileNameOK())
        {
            m_strPathName.Empty();
            m_arrPathNames.clear();
        }
    }
    return m_arrPathNames.empty() ? IDCANCEL : IDOK;
}

std::vector<CString> CFileDialog::ChooseFiles()
{
    QWidget* pParent = m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr;
    CString strStart = m_strInitialDir;
    if (!m_strFileName.IsEmpty())
        strStart = strStart.IsEmpty() ? m_strFileName : strStart + "/" + m_strFileName;
    const QString start = QString::fromStdString(SystemPath(strStart));
    const QString filter = ToQtFilter(m_strFilter);
    if ((m_dwFlags & OFN_ENABLETEMPLATE) || GetHook(g_runHook))
    {
        auto* pDialog =
            new QFileDialog(pParent, QString(), QString::fromStdString(SystemPath(m_strInitialDir)), filter);
        pDialog->setOption(QFileDialog::DontUseNativeDialog);
        return RunOwnDialog(pDialog);
    }
    QStringList chosen;
    if (m_bOpenFileDialog && (m_dwFlags & OFN_ALLOWMULTISELECT))
        chosen = QFileDialog::getOpenFileNames(pParent, QString(), start, filter);
    else if (m_bOpenFileDialog)
        chosen.push_back(QFileDialog::getOpenFileName(pParent, QString(), start, filter));
    else
    {
        const QFileDialog::Options options =
            (m_dwFlags & OFN_OVERWRITEPROMPT) ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
        QString name = QFileDialog::getSaveFileName(pParent, QString(), start, filter, nullptr, options);
        if (!name.isEmpty() && !m_strDefExt.IsEmpty() && !name.section('/', -1).contains('.'))
            name += "." + ToQString(m_strDefExt);
        chosen.push_back(name);
    }
    return ToProgramPaths(chosen);
}

std::vector<CString> CFileDialog::RunOwnDialog(QFileDialog* pDialog)
{
    if (m_bOpenFileDialog)
        pDialog->setFileMode((m_dwFlags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                                : QFileDialog::ExistingFile);
    else
    {
        pDialog->setAcceptMode(QFileDialog::AcceptSave);
        pDialog->setFileMode(QFileDialog::AnyFile);
        pDialog->setOption(QFileDialog::DontConfirmOverwrite, !(m_dwFlags & OFN_OVERWRITEPROMPT));
    }
    if (!m_strTitle.IsEmpty())
        pDialog->setWindowTitle(ToQString(m_strTitle));
    const QStringList filters = pDialog->nameFilters();
    if (m_iFilterIndex >= 1 && m_iFilterIndex <= filters.size())
        pDialog->selectNameFilter(filters[m_iFilterIndex - 1]);
    else
        m_iFilterIndex = 1;
    if (!m_strFileName.IsEmpty())
        pDialog->selectFile(ToQString(m_strFileName));

    auto pHost = std::make_unique<CFileDialogHost>();
    auto pNameBox = std::make_unique<CFileNameBox>();
    if (!pHost->Take(pDialog))
    {
        delete pDialog;
        return {};
    }
    if (auto* pEdit = pDialog->findChild<QLineEdit*>("fileNameEdit"))
    {
        pNameBox->Take(pEdit);
        m_strNameBox = FromQString(pEdit->text());
        QObject::connect(pEdit, &QLineEdit::textEdited, pDialog, [this] { OnFileNameChange(); });
        // Qt's dialog gives the name the new filter's extension before it tells of the change:
        // that text is not kept.
        QObject::connect(pEdit, &QLineEdit::textChanged, pDialog,
                         [this, pDialog](const QString& text)
                         {
                             if (pDialog->nameFilters().indexOf(pDialog->selectedNameFilter()) + 1 ==
                                 m_iFilterIndex)
                                 m_strNameBox = FromQString(text);
                         });
    }
    m_pHostWnd = pHost.get();
    m_pQtDialog = pDialog;
    m_bEndedByCall = false;
    m_arrEndedWith.clear();
    if (m_dwFlags & OFN_ENABLETEMPLATE)
    {
        // The panel spans the dialog's width under the list and the name and type boxes.
        if (CreateDialogWindow(pHost.get(), WS_CHILD | WS_VISIBLE))
            if (auto* pGrid = qobject_cast<QGridLayout*>(pDialog->layout()))
            {
                int cx = 0;
                int cy = 0;
                GetTemplateSize(cx, cy);
                GetWidget()->setMinimumSize(cx, cy);
                pGrid->addWidget(GetWidget(), pGrid->rowCount(), 0, 1, pGrid->columnCount());
            }
    }
    QObject::connect(pDialog, &QFileDialog::filterSelected, pDialog,
                     [this, pDialog](const QString& name)
                     { ApplyTypeChange(static_cast<int>(pDialog->nameFilters().indexOf(name)) + 1); });
    QObject::connect(pDialog, &QFileDialog::currentChanged, pDialog, [this] { OnFileNameChange(); });
    OnInitDone();
    if (const FileDialogRunTestHook hook = GetHook(g_runHook))
        QMetaObject::invokeMethod(
            pDialog, [this, hook] { hook(this); }, Qt::QueuedConnection);
    const int iResult = pDialog->exec();
    // The name box's completion list may still show: hidden, it no longer follows the folder's
    // changes while the dialog and its name box are taken apart.
    if (auto* pEdit = pDialog->findChild<QLineEdit*>("fileNameEdit"))
        if (QCompleter* pCompleter = pEdit->completer(); pCompleter && pCompleter->popup())
            pCompleter->popup()->hide();
    QStringList chosen;
    if (iResult == QDialog::Accepted && !m_bEndedByCall)
        chosen = pDialog->selectedFiles();
    // The panel's WM_DESTROY reads its controls while they exist; then Qt's dialog goes.
    if (IsWindow(m_hWnd))
        DestroyWindow();
    m_pHostWnd = nullptr;
    m_pQtDialog = nullptr;
    pHost->DestroyWindow();
    std::vector<CString> arrPaths = m_bEndedByCall ? m_arrEndedWith : ToProgramPaths(chosen);
    if (!m_bOpenFileDialog && !m_strDefExt.IsEmpty())
        for (CString& strPath : arrPaths)
            if (strPath.Mid(strPath.ReverseFind('/') + 1).Find('.') < 0)
                strPath += "." + m_strDefExt;
    return arrPaths;
}

void CFileDialog::SelectFileType(int iIndex)
{
    if (!m_pQtDialog)
        return;
    const QStringList filters = m_pQtDialog->nameFilters();
    if (iIndex < 1 || iIndex > filters.size())
        return;
    m_pQtDialog->selectNameFilter(filters[iIndex - 1]);
    ApplyTypeChange(iIndex);
}

void CFileDialog::ApplyTypeChange(int iIndex)
{
    m_iFilterIndex = iIndex;
    if (CWnd* pBox = m_pHostWnd ? m_pHostWnd->GetDlgItem(FILE_DIALOG_NAME_BOX) : nullptr)
    {
        CString strShown;
        pBox->GetWindowText(strShown);
        if (strShown != m_strNameBox)
            pBox->SetWindowText(m_strNameBox);
    }
    OnTypeChange();
}

CString CFileDialog::GetPathName() const
{
    return m_pQtDialog ? NameBoxPath() : m_strPathName;
}

CString CFileDialog::NameBoxPath() const
{
    if (!m_pQtDialog)
        return CString();
    CString strName;
    if (CWnd* pBox = m_pHostWnd ? m_pHostWnd->GetDlgItem(FILE_DIALOG_NAME_BOX) : nullptr)
        pBox->GetWindowText(strName);
    const QString name = ToQString(strName);
    const QString path =
        name.isEmpty() || QDir::isAbsolutePath(name) ? name : m_pQtDialog->directory().filePath(name);
    const std::vector<CString> arrPaths = ToProgramPaths(QStringList{path});
    return arrPaths.empty() ? CString() : arrPaths.front();
}

void CFileDialog::EndFileDialog(BOOL bOK)
{
    if (!m_pQtDialog)
        return;
    m_bEndedByCall = true;
    m_arrEndedWith.clear();
    if (bOK)
    {
        const CString strPath = NameBoxPath();
        if (!strPath.IsEmpty())
            m_arrEndedWith.push_back(strPath);
    }
    static_cast<QDialog*>(m_pQtDialog)
        ->done(bOK && !m_arrEndedWith.empty() ? QDialog::Accepted : QDialog::Rejected);
}

POSITION CFileDialog::GetStartPosition() const
{
    return m_arrPathNames.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<UINT_PTR>(1));
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    const auto nIndex = reinterpret_cast<UINT_PTR>(pos);
    if (nIndex == 0 || nIndex > m_arrPathNames.size())
    {
        pos = nullptr;
        return CString();
    }
    pos = nIndex < m_arrPathNames.size() ? reinterpret_cast<POSITION>(nIndex + 1) : nullptr;
    return m_arrPathNames[nIndex - 1];
}

CString CFileDialog::GetFileName() const
{
    const int iSlash = m_strPathName.ReverseFind('/');
    return iSlash >= 0 ? m_strPathName.Mid(iSlash + 1) : m_strPathName;
}

void SetFileDialogTestHook(FileDialogTestHook hook)
{
    const std::lock_guard<std::mutex> lock(g_mutexHook);
    g_hook = std::move(hook);
}

void SetFileDialogSelectionTestHook(FileDialogSelectionTestHook hook)
{
    const std::lock_guard<std::mutex> lock(g_mutexHook);
    g_selectionHook = std::move(hook);
}

void SetFileDialogRunTestHook(FileDialogRunTestHook hook)
{
    const std::lock_guard<std::mutex> lock(g_mutexHook);
    g_runHook = std::move(hook);
}
