// Document.h: CDocument, the data of a document/view application — its
// views, title and path, modified flag, file reading and writing through
// Serialize, and the File Save / Save As / Close commands.
#pragma once
#include <windows.h>

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/CollectionElements.h"
#include "platform/core/List.h"
#include "platform/ui/MessageMap.h"

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    // ---- Construction -----------------------------------------------------------
    CDocument();
    ~CDocument() override;

    // ---- Attributes -----------------------------------------------------------------
    const CString& GetTitle() const { return m_strTitle; }
    // Sets the title and updates the captions of the document's frames.
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the full path; the title becomes the file's name.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    void ClearPathName() { m_strPathName.Empty(); }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // ---- Views --------------------------------------------------------------------
    virtual POSITION GetFirstViewPosition() const;
    virtual CView* GetNextView(POSITION& rPosition) const;
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // Calls OnUpdate of every view except pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);

    // ---- Overridables ----------------------------------------------------------------
    // Empties the document before it is reused or closed.
    virtual void DeleteContents();
    // File New: DeleteContents and a clean modified flag.
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; FALSE (after a box) when it fails.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes the file through Serialize; FALSE (after a box) when it fails.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Destroys the document's frames and, when m_bAutoDelete, the document.
    virtual void OnCloseDocument();
    // Before a frame of the document closes: asks to save when it is the
    // document's last frame.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Asks whether to save changes; FALSE when the user cancels.
    virtual BOOL SaveModified();
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    // A view was added or removed.
    virtual void OnChangedViewList();
    // Saves under lpszPathName, or asks for a name (null, or bReplace FALSE
    // for a copy).
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();

    // Document → its template.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // ---- Implementation ------------------------------------------------------------
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate;
    CList<CView*, CView*> m_viewList;
    BOOL m_bModified;
    BOOL m_bAutoDelete;  // delete the document when its last view goes
    BOOL m_bEmbedded;

protected:
    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    DECLARE_MESSAGE_MAP()

    friend class CDocTemplate;
};
