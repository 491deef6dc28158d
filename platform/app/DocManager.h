// DocManager.h: CDocManager, the application's list of document templates and
// the File New / File Open commands over them (CWinApp::AddDocTemplate,
// OnFileNew and OnFileOpen go through it).
#pragma once
#include <windows.h>

#include "platform/core/CString.h"
#include "platform/core/CollectionElements.h"
#include "platform/core/List.h"
#include "platform/core/Object.h"

class CDocTemplate;
class CDocument;

class CDocManager : public CObject {
public:
    CDocManager();
    ~CDocManager() override;  // deletes the templates

    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const { return m_templateList.GetNext(pos); }
    int GetDocumentCount();

    // File New with the first template.
    virtual void OnFileNew();
    // Asks for a file (the templates' filters) and opens it.
    virtual void OnFileOpen();
    // The template that claims the file best opens it; null on failure.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    // Shows the file dialog; TRUE with the chosen path in fileName.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                                  BOOL bOpenFileDialog, CDocTemplate* pTemplate);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);

protected:
    CList<CDocTemplate*, CDocTemplate*> m_templateList;
};
