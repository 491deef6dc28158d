// Document.cpp: CDocument — views, title, modified flag, reading and writing
// through Serialize, closing, and the file commands.
#include "platform/app/Document.h"

#include "platform/app/DocManager.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/FrameIds.h"
#include "platform/app/FrameWnd.h"
#include "platform/app/View.h"
#include "platform/app/WinApp.h"
#include "platform/core/Archive.h"
#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"

// Keeps a document's views, name and modified flag in step while it is read, saved and closed.
// Save commands go through DoFileSave or DoSave to OnSaveDocument, and loading goes through
// OnOpenDocument; both hand an archive to Serialize. The view list also governs lifetime: when the
// last view leaves and m_bAutoDelete is set, OnChangedViewList calls OnCloseDocument, which
// destroys the frames and deletes the object. After a call that can remove a view or close the
// document, the document may no longer exist.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// The last part of a path ("C:\a\b.scr" gives "b.scr").
CString FileNameOf(LPCTSTR lpszPathName)
{
    // Remembers the last separator: in "C:\a\b.scr" that is index 4, so the name starts at 5. The
    // colon covers "C:b.scr", and with no separator cut stays -1 and the whole text is returned.
    CString path(lpszPathName);
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path[i] == L'\\' || path[i] == L'/' || path[i] == L':')
            cut = i;
    }
    return path.Mid(cut + 1);
}

// Shows what went wrong with a file: the exception's own text when it has
// one, else the fallback.
void ReportFileError(CException* e, const CString& fallback)
{
    WCHAR message[512] = {};
    if (e != nullptr && e->GetErrorMessage(message, 512) && message[0] != 0)
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    else
        AfxMessageBox(fallback, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

CDocument::CDocument()
    : m_pDocTemplate(nullptr), m_bModified(FALSE), m_bAutoDelete(TRUE), m_bEmbedded(FALSE)
{
}

CDocument::~CDocument()
{
    // The views must be gone (they point here); a template still listing
    // the document lets go of it.
    ASSERT(m_viewList.IsEmpty());
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    // Two views in one frame update it twice, which is harmless because the frame skips a caption
    // that has not changed.
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* pView = GetNextView(pos);
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL)
{
    // The full path, so a relative name still names the same file later.
    WCHAR full[MAX_PATH] = {};
    // Returns 0 on failure and the size needed when the buffer is too small, so a length of
    // MAX_PATH or more means full was not filled; the path is then kept as given.
    DWORD length = ::GetFullPathNameW(lpszPathName, MAX_PATH, full, nullptr);
    m_strPathName = length > 0 && length < MAX_PATH ? full : lpszPathName;
    SetTitle(FileNameOf(m_strPathName));
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return m_viewList.GetNext(rPosition);
}

void CDocument::AddView(CView* pView)
{
    ASSERT(pView != nullptr && pView->m_pDocument == nullptr);
    m_viewList.AddTail(pView);
    // Both links are in place before the notification, which needs a list that is no longer empty
    // and views that know their document.
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    ASSERT(pView != nullptr && pView->m_pDocument == this);
    if (POSITION pos = m_viewList.Find(pView))
        m_viewList.RemoveAt(pos);
    // The view is detached first because the next call may delete this document; nothing may touch
    // a member after it.
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    // The last view gone ends an auto-deleting document.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        // May have deleted this object, hence the immediate return.
        OnCloseDocument();
        return;
    }
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* pView = GetNextView(pos);
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->DelayUpdateFrameTitle();
    }
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* pView = GetNextView(pos);
        // The sender has normally shown its own change already; a null sender updates every view.
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument()
{
    // Runs before the flag is cleared, so an override that marks the document modified while
    // emptying it still leaves a new document unmodified.
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFileException fileError;
    CFile file;
    // Opened before anything is discarded: if this fails, the old contents and the modified flag
    // are as they were.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fileError)) {
        ReportFileError(&fileError, CString(L"Cannot open ") + lpszPathName);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE);  // changed until the whole file is read
    try {
        CArchive loadArchive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(loadArchive);
        // Closed inside the try so that an error raised here is handled like one from Serialize.
        loadArchive.Close();
    } catch (CException* e) {
        file.Abort();
        // Drops whatever was read so far. The modified flag stays TRUE, which tells
        // CSingleDocTemplate::OpenDocumentFile that the old contents are lost.
        DeleteContents();
        ReportFileError(e, CString(L"Cannot read ") + lpszPathName);
        // Exceptions are caught by pointer and must be released here, after their text has been
        // shown.
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    CFileException fileError;
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive,
            &fileError)) {
        ReportFileError(&fileError, CString(L"Cannot save ") + lpszPathName);
        return FALSE;
    }
    try {
        CArchive saveArchive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(saveArchive);
        saveArchive.Close();
        // Closing belongs to the save, since buffered data may fail to be written only now. The
        // modified flag is cleared after both closes succeed, so a failed save leaves it set.
        file.Close();
    } catch (CException* e) {
        file.Abort();
        // A half-written file must not pass for the document.
        ::DeleteFileW(lpszPathName);
        ReportFileError(e, CString(L"Cannot write ") + lpszPathName);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Destroying a frame removes its views, and the last view would close
    // the document again: keep it alive until the frames are gone.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        // The head is fetched anew each round, because destroying one frame can take several views
        // off the list.
        CView* pView = m_viewList.GetHead();
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else {
            pView->DestroyWindow();
        }
        // A view that would not go must not hold the loop.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);
    }
    // Restored before the decision below: a document whose owner turned auto-delete off is emptied
    // but lives on, ready for reuse.
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    // Another frame showing the document keeps it: nothing to ask.
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* pView = GetNextView(pos);
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr && pFrame != pFrameArg)
            return TRUE;
    }
    // No other frame shows the document, so its changes would be lost; FALSE keeps the frame open.
    return SaveModified();
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : FileNameOf(m_strPathName);
    CString prompt = CString(L"Save changes to ") + name + L"?";
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // A failed or cancelled save counts as a cancel, so the caller does not go on to discard
        // the changes.
        return DoFileSave();
    default:
        // Declining to save lets the caller go on, but the modified flag stays set.
        return TRUE;
    }
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    // A null or empty name means asking the user, with the current path, or else the title, as the
    // suggestion.
    CString newName = lpszPathName ? CString(lpszPathName) : CString();
    if (newName.IsEmpty()) {
        CDocTemplate* pTemplate = GetDocTemplate();
        newName = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        CString ext;
        // Adds the template's first extension to a name without a dot: "Untitled" with ".scr;.bak"
        // finds the semicolon at 4, takes ".scr" and suggests "Untitled.scr".
        if (pTemplate != nullptr && pTemplate->GetDocString(ext, CDocTemplate::filterExt)
            && !ext.IsEmpty() && newName.Find(L'.') < 0)
            newName += ext.Left(ext.Find(L';') >= 0 ? ext.Find(L';') : ext.GetLength());
        CWinApp* pApp = AfxGetApp();
        if (pApp == nullptr || pApp->m_pDocManager == nullptr
            || !pApp->m_pDocManager->DoPromptFileName(newName, 0,
                OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FALSE, pTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    // For a copy, path and title go on naming the original file.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // A file that became read-only is saved under a new name.
    DWORD attributes = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES
                                               : ::GetFileAttributesW(m_strPathName);
    // INVALID_FILE_ATTRIBUTES has every bit set and would pass the read-only test, so it is ruled
    // out first. A file that has vanished is thus written again under its old path.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return DoSave(nullptr);
    return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString());
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The document's own handlers come first; the template sees only what they leave unhandled.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    // Must stay the last step, since the document may delete itself here.
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}
