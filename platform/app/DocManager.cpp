// DocManager.cpp: CDocManager and the document members of CWinApp that go
// through it (AddDocTemplate, OnFileNew, OnFileOpen, SaveAllModified,
// CloseAllDocuments).
#include "platform/app/DocManager.h"

#include "platform/app/DocTemplate.h"
#include "platform/app/Document.h"
#include "platform/app/WinApp.h"
#include "platform/core/Debug.h"
#include "platform/ui/CommonDialogs.h"

#include <memory>

// Keeps the list of document templates and routes the application's file commands through it. The
// CWinApp members at the end create the manager when the first template is added and forward to it
// afterwards; until then they do nothing or return a neutral result. Opening a file asks the
// templates how well they match and uses the best one, while counting, saving and closing walk the
// list. The manager owns its templates, and a static owner holds the manager itself.
CDocManager::CDocManager() = default;

CDocManager::~CDocManager()
{
    // Added templates belong to the manager, so callers must allocate them with new and not delete
    // them.
    while (!m_templateList.IsEmpty()) {
        CDocTemplate* pTemplate = m_templateList.RemoveHead();
        delete pTemplate;
    }
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    ASSERT(pTemplate != nullptr && m_templateList.Find(pTemplate) == nullptr);
    // Repeats the ASSERT's condition for builds where ASSERT does nothing. A template listed twice
    // would be deleted twice by the destructor.
    if (pTemplate == nullptr || m_templateList.Find(pTemplate) != nullptr)
        return;
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

int CDocManager::GetDocumentCount()
{
    int count = 0;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        for (POSITION doc = pTemplate->GetFirstDocPosition(); doc != nullptr;) {
            // Called only to advance doc; the document it returns is not needed.
            pTemplate->GetNextDoc(doc);
            ++count;
        }
    }
    return count;
}

void CDocManager::OnFileNew()
{
    if (m_templateList.IsEmpty()) {
        TRACE(L"CDocManager::OnFileNew: no document template\n");
        return;
    }
    // The first template makes the new document (a program with several
    // kinds would ask which one).
    m_templateList.GetHead()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString fileName;
    // The null template offers the filters of all templates, and a cancelled prompt opens nothing.
    if (!DoPromptFileName(fileName, 0, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    OpenDocumentFile(fileName);
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (lpszFileName == nullptr || *lpszFileName == 0)
        return nullptr;
    CDocTemplate* pBestTemplate = nullptr;
    CDocument* pOpenDocument = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CDocument* pDocMatch = nullptr;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(lpszFileName, pDocMatch);
        // The strict comparison keeps the earlier template on a tie, so the order of
        // AddDocTemplate calls matters. A template answering noAttempt is not chosen. The matched
        // document is stored along with its template, so a better match replaces both.
        if (match > bestMatch) {
            bestMatch = match;
            pBestTemplate = pTemplate;
            pOpenDocument = pDocMatch;
        }
        if (match == CDocTemplate::yesAlreadyOpen)
            break;
    }
    // A file that is already open yields its existing document instead of being loaded a second
    // time.
    if (pOpenDocument != nullptr)
        return pOpenDocument;
    return pBestTemplate != nullptr ? pBestTemplate->OpenDocumentFile(lpszFileName) : nullptr;
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                                   BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    // The filter: the template's (or every template's) text and extension,
    // then all files.
    CString filter;
    CString defaultExt;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pOne = GetNextDocTemplate(pos);
        if (pTemplate != nullptr && pOne != pTemplate)
            continue;
        CString name;
        CString ext;
        // A template lacking a filter name or extension adds no entry of its own.
        if (pOne->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty()
            && pOne->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
            CString pattern;
            int start = 0;
            // Extensions are separated by semicolons. A name "Text" with ".txt;.log" adds
            // "Text|*.txt;*.log|", and ".txt" becomes the default extension if none was set
            // before.
            for (CString one = ext.Tokenize(L";", start); !one.IsEmpty(); one = ext.Tokenize(L";", start)) {
                if (defaultExt.IsEmpty())
                    defaultExt = one;
                pattern += pattern.IsEmpty() ? L"*" : L";*";
                pattern += one;
            }
            filter += name + L"|" + pattern + L"|";
        }
    }
    // The double bar ends the filter list, so this entry has to be appended last.
    filter += L"*.*|*.*||";

    CFileDialog dialog(bOpenFileDialog, defaultExt.IsEmpty() ? nullptr : defaultExt.GetString(),
        fileName.IsEmpty() ? nullptr : fileName.GetString(), lFlags, filter);
    // Declared outside the if because lpstrTitle only points at its text, which must live until
    // DoModal returns.
    CString title;
    if (nIDSTitle != 0 && title.LoadString(nIDSTitle))
        dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Written only after OK; on cancel the caller's name stays as it was.
    fileName = dialog.GetPathName();
    return TRUE;
}

BOOL CDocManager::SaveAllModified()
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
        // The first refusal ends the walk, and later templates are not asked. Whatever earlier
        // templates saved by then stays saved.
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

// ---- The application's document members -------------------------------------------

namespace {

// Keeps the manager until the process ends; the application object only
// points at it.
std::unique_ptr<CDocManager>& DocManagerOwner()
{
    // Created on first use and destroyed at process exit, which also deletes the templates.
    static std::unique_ptr<CDocManager> owner;
    return owner;
}

}  // namespace

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // Only the first template creates the manager; later ones join the same list.
    if (m_pDocManager == nullptr) {
        DocManagerOwner() = std::make_unique<CDocManager>();
        m_pDocManager = DocManagerOwner().get();
    }
    m_pDocManager->AddDocTemplate(pTemplate);
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager != nullptr)
        m_pDocManager->OnFileNew();
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    // A file named on the command line opens through the document templates.
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager != nullptr)
        m_pDocManager->OnFileOpen();
}

BOOL CWinApp::SaveAllModified()
{
    // Without a manager there are no documents to save, which counts as success, so the caller may
    // go on.
    return m_pDocManager == nullptr || m_pDocManager->SaveAllModified();
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    if (m_pDocManager != nullptr)
        m_pDocManager->CloseAllDocuments(bEndSession);
}
