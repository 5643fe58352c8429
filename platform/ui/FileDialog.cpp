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

FileDialogTestHook GetHook()
{
    const std::lock_guard<std::mutex> lock(g_mutexHook);
    return g_hook;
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
    if (const FileDialogTestHook hook = GetHook())
    {
        m_strPathName = hook(*this);
        return m_strPathName.IsEmpty() ? IDCANCEL : IDOK;
    }
    QWidget* pParent = m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr;
    CString strStart = m_strInitialDir;
    if (!m_strFileName.IsEmpty())
        strStart = strStart.IsEmpty() ? m_strFileName : strStart + "/" + m_strFileName;
    const QString start = QString::fromStdString(SystemPath(strStart));
    const QString filter = ToQtFilter(m_strFilter);
    QString chosen;
    if (m_bOpenFileDialog)
        chosen = QFileDialog::getOpenFileName(pParent, QString(), start, filter);
    else
    {
        const QFileDialog::Options options =
            (m_dwFlags & OFN_OVERWRITEPROMPT) ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
        chosen = QFileDialog::getSaveFileName(pParent, QString(), start, filter, nullptr, options);
        if (!chosen.isEmpty() && !m_strDefExt.IsEmpty() && !chosen.section('/', -1).contains('.'))
            chosen += "." + ToQString(m_strDefExt);
    }
    // A name Windows-1252 cannot hold would become another file's name: it is not taken.
    const std::string strChosen = chosen.toStdString();
    if (!ProgramPath(strChosen, &m_strPathName))
    {
        LogMessage("[CFileDialog::DoModal] Left out \"%s\": its name has characters outside Windows-1252",
                   strChosen.c_str());
        m_strPathName.Empty();
    }
    return m_strPathName.IsEmpty() ? IDCANCEL : IDOK;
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
