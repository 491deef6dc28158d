// DocTemplate.cpp: CDocTemplate and CSingleDocTemplate — the template's
// strings, making documents and frames, and the single-document File New /
// File Open.
#include "platform/app/DocTemplate.h"

#include "platform/app/CreateContext.h"
#include "platform/app/Document.h"
#include "platform/app/FrameIds.h"
#include "platform/app/FrameWnd.h"
#include "platform/app/View.h"
#include "platform/app/WinApp.h"
#include "platform/core/Debug.h"

// Turns a document, a frame and a view class into a running document window. Opening starts in
// OpenDocumentFile, which gets the document from CreateNewDocument or reuses the one it has,
// builds a frame around it with CreateNewFrame, fills the document from nothing or from a file,
// and shows the frame last through InitialUpdateFrame. Template and document point at each other;
// AddDocument and RemoveDocument change both ends together. The base class walks its documents
// through GetFirstDocPosition and GetNextDoc, so it works without knowing how a derived template
// stores them.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

// ---- CDocTemplate ------------------------------------------------------------------

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    // Text already loaded is kept, so a second call costs nothing; a string that came back empty
    // is looked up again next time.
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings.LoadString(m_nIDResource);
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    // The index-th part of "title\ndocName\nfileNewName\nfilter\n.ext\n…".
    rString.Empty();
    // Skips one newline per index, then takes the text up to the next newline or the end. With
    // "Main\n\nNote\nNotes\n.scr", docName (1) gives an empty string and TRUE, filterExt (4) gives
    // ".scr", and regFileTypeId (5) finds no fifth newline and gives FALSE. Callers therefore test
    // both the result and for emptiness.
    int start = 0;
    for (int i = 0; i < int(index); ++i) {
        int newline = m_strDocStrings.Find(L'\n', start);
        if (newline < 0)
            return FALSE;
        start = newline + 1;
    }
    int end = m_strDocStrings.Find(L'\n', start);
    rString = m_strDocStrings.Mid(start, (end < 0 ? m_strDocStrings.GetLength() : end) - start);
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    // A document belongs to one template at a time, and must be removed from the old one before it
    // is added to another.
    ASSERT(pDoc->m_pDocTemplate == nullptr);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    ASSERT(pDoc->m_pDocTemplate == this);
    pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (m_pDocClass == nullptr)
        return nullptr;
    CObject* pObject = m_pDocClass->CreateObject();
    // The class is known only at run time, so the kind is checked before the cast below. An object
    // of the wrong kind is deleted here, since nobody else holds it.
    if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CDocument))) {
        TRACE(L"CDocTemplate: the document class cannot be created\n");
        delete pObject;
        return nullptr;
    }
    auto* pDocument = static_cast<CDocument*>(pObject);
    // The virtual call, so a derived template records the document too; from here on, deleting the
    // document also takes it off the template.
    AddDocument(pDocument);
    return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // Lives on the stack and is valid only while LoadFrame runs: the frame's OnCreate reads it
    // from the creation parameters and makes the view from it. Because a context is passed,
    // LoadFrame leaves out the views' initial update, which waits for InitialUpdateFrame once the
    // document is filled.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (m_pFrameClass == nullptr)
        return nullptr;
    CObject* pObject = m_pFrameClass->CreateObject();
    if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        TRACE(L"CDocTemplate: the frame class cannot be created\n");
        delete pObject;
        return nullptr;
    }
    auto* pFrame = static_cast<CFrameWnd*>(pObject);
    // A frame that fails to come up has deleted itself (PostNcDestroy).
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Rates how well the template fits a file, strongest claim first. A document already open under
// that path, compared without regard to case, wins and is handed back in rpDocMatch; otherwise
// that stays null. For "C:\a\b.BAK" the extension ".BAK" matches the second entry of ".scr;.bak"
// and gives yesAttemptNative. An unmatched extension still gives yesAttemptForeign.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) {
        CDocument* pDoc = GetNextDoc(pos);
        if (pDoc->GetPathName().CompareNoCase(lpszPathName) == 0) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    // The file's extension against the template's (".scr;.bak" allowed).
    CString extensions;
    GetDocString(extensions, filterExt);
    CString path(lpszPathName);
    int dot = path.ReverseFind(L'.');
    if (!extensions.IsEmpty() && dot >= 0) {
        CString ext = path.Mid(dot);
        int start = 0;
        for (CString one = extensions.Tokenize(L";", start); !one.IsEmpty();
             one = extensions.Tokenize(L";", start)) {
            if (one.CompareNoCase(ext) == 0)
                return yesAttemptNative;
        }
    }
    return yesAttemptForeign;
}

BOOL CDocTemplate::SaveAllModified()
{
    // Stops at the first document whose SaveModified returns FALSE; documents saved before it stay
    // saved.
    for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) {
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr) {
        // The position moves on before the document closes, because OnCloseDocument may delete it.
        CDocument* pDoc = GetNextDoc(pos);
        pDoc->OnCloseDocument();
    }
}

// ---- CSingleDocTemplate ------------------------------------------------------------

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                                       CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pOnlyDoc(nullptr)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // A document still open when the template goes no longer has one.
    if (m_pOnlyDoc != nullptr)
        m_pOnlyDoc->m_pDocTemplate = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    // With at most one document no real list is needed: the marker stands for "not yet fetched",
    // and GetNextDoc trades it for the document and sets the position to null, which ends the
    // caller's loop after one pass.
    return m_pOnlyDoc == nullptr ? nullptr : BEFORE_START_POSITION;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    CDocument* pDoc = rPos == BEFORE_START_POSITION ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return pDoc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    ASSERT(m_pOnlyDoc == nullptr);
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // Reached from the document's destructor; clearing m_pOnlyDoc makes the next OpenDocumentFile
    // create a new document.
    ASSERT(m_pOnlyDoc == pDoc);
    CDocTemplate::RemoveDocument(pDoc);
    m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    // Three sources in turn: the template's own name, the resource string, then a fixed word, so
    // the title is never empty.
    if (!GetDocString(title, docName) || title.IsEmpty()) {
        title.LoadString(AFX_IDS_UNTITLED);
        if (title.IsEmpty())
            title = L"Untitled";
    }
    pDocument->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = m_pOnlyDoc;
    CFrameWnd* pFrame = nullptr;
    BOOL bCreated = FALSE;
    BOOL bWasModified = FALSE;

    if (pDocument != nullptr) {
        // The one document is reused: its changes first.
        if (!pDocument->SaveModified())
            return nullptr;
        // A reused document keeps the frame of its first view; one without views gets a new frame
        // below.
        if (POSITION pos = pDocument->GetFirstViewPosition())
            pFrame = pDocument->GetNextView(pos)->GetParentFrame();
    } else {
        pDocument = CreateNewDocument();
        if (pDocument == nullptr)
            return nullptr;
        bCreated = TRUE;
    }

    if (pFrame == nullptr) {
        // The frame must not close the document while it is being made.
        BOOL bAutoDelete = pDocument->m_bAutoDelete;
        // If creation fails after a view was attached, removing that view would make the document
        // close and delete itself, and the delete below would hit it a second time.
        pDocument->m_bAutoDelete = FALSE;
        pFrame = CreateNewFrame(pDocument, nullptr);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (pFrame == nullptr) {
            // Only a document made by this call is deleted; its destructor also clears m_pOnlyDoc.
            // A reused one stays with the template.
            if (bCreated)
                delete pDocument;
            return nullptr;
        }
    }

    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            TRACE(L"CSingleDocTemplate: OnNewDocument failed\n");
            if (bCreated)
                pFrame->DestroyWindow();  // the document goes with its last view
            return nullptr;
        }
    } else {
        // The flag is cleared so that, after a failure, it tells how far reading got:
        // OnOpenDocument sets it only once the old contents are gone. If the user declined to save
        // and the file then cannot be opened, the flag is still FALSE and the saved TRUE is put
        // back.
        bWasModified = pDocument->IsModified();
        pDocument->SetModifiedFlag(FALSE);
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            TRACE(L"CSingleDocTemplate: OnOpenDocument failed\n");
            if (bCreated) {
                pFrame->DestroyWindow();
            } else if (!pDocument->IsModified()) {
                // The old contents are still there, untouched.
                pDocument->SetModifiedFlag(bWasModified);
            } else {
                // Half read: start over empty.
                SetDefaultTitle(pDocument);
                pDocument->OnNewDocument();
            }
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
    }

    // Must come before InitialUpdateFrame, which applies the program's start-up show command only
    // to the frame that is already the main window.
    CWinApp* pApp = AfxGetApp();
    if (bCreated && pApp != nullptr && pApp->m_pMainWnd == nullptr)
        pApp->m_pMainWnd = pFrame;
    // Comes after the document is filled, so the initial update sent to the views finds the new
    // contents; a reused frame goes through it as well.
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}
