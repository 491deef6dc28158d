// CreateContext.h: CCreateContext, what a frame needs to create its view for
// a document (passed through window creation as lpCreateParams).
#pragma once

struct CRuntimeClass;
class CDocument;
class CDocTemplate;
class CFrameWnd;
class CView;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;  // the view to create
    CDocument* m_pCurrentDoc = nullptr;  // the document it shows
    CDocTemplate* m_pNewDocTemplate = nullptr;  // the template of a new frame
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
