#include "platform/ui/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

#include <mutex>
#include <string>
#include <utility>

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
} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt ? lpszDefExt : ""),
      m_strFileName(lpszFileName ? lpszFileName : ""), m_dwFlags(dwFlags),
      m_strFilter(lpszFilter ? lpszFilter : ""), m_pParentWnd(pParentWnd)
{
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
        m_strPathName = m_arrPathNames.front();
    return m_arrPathNames.empty() ? IDCANCEL : IDOK;
}

std::vector<CString> CFileDialog::ChooseFiles() const
{
    QWidget* pParent = m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr;
    CString strStart = m_strInitialDir;
    if (!m_strFileName.IsEmpty())
        strStart = strStart.IsEmpty() ? m_strFileName : strStart + "/" + m_strFileName;
    const QString start = QString::fromStdString(SystemPath(strStart));
    const QString filter = ToQtFilter(m_strFilter);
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
    std::vector<CString> arrPaths;
    for (const QString& name : chosen)
    {
        if (name.isEmpty())
            continue;
        // A name Windows-1252 cannot hold would become another file's name: it is not taken.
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
