// OrvantaDoc.h: COrvantaDoc, the document of the document template. It holds
// no data; its File Open and File Save commands let the operator choose a
// window scene file and hand it to the wall view.
#pragma once

#include "platform/app/Document.h"

class COrvantaDoc : public CDocument {
    DECLARE_DYNCREATE(COrvantaDoc)
public:
    COrvantaDoc();
    ~COrvantaDoc() override;

    // Writes and reads nothing.
    void Serialize(CArchive& ar) override;

protected:
    // The ".scr" file dialog, starting in the default scene folder of the
    // settings; on OK the chosen path goes to the wall view (0x40D to load,
    // 0x40E to save). Nothing happens without a main window and view.
    afx_msg void OnFileOpen();
    afx_msg void OnFileSave();
    DECLARE_MESSAGE_MAP()

private:
    void ChooseSceneFile(BOOL open, UINT message);
};
