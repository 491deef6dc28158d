// OrvantaDoc.cpp: the document's window scene file commands.
#include "app/OrvantaDoc.h"

#include "app/AppMessages.h"
#include "app/SysConfManager.h"
#include "app/UpperWindows.h"
#include "platform/ui/CommonDialogs.h"

namespace {

const UINT kFileOpen = 57601;  // ID_FILE_OPEN
const UINT kFileSave = 57603;  // ID_FILE_SAVE

} // namespace

IMPLEMENT_DYNCREATE(COrvantaDoc, CDocument)

BEGIN_MESSAGE_MAP(COrvantaDoc, CDocument)
    ON_COMMAND(kFileOpen, OnFileOpen)
    ON_COMMAND(kFileSave, OnFileSave)
END_MESSAGE_MAP()

COrvantaDoc::COrvantaDoc() = default;
COrvantaDoc::~COrvantaDoc() = default;

// Nothing passes through the archive; scenes are opened and saved by the two commands below.
void COrvantaDoc::Serialize(CArchive&) {}

void COrvantaDoc::OnFileOpen()
{
    ChooseSceneFile(TRUE, WM_LOAD_WINDOW_SCENE_FILE);
}

void COrvantaDoc::OnFileSave()
{
    ChooseSceneFile(FALSE, WM_SAVE_WINDOW_SCENE_FILE);
}

// Both commands end here: the chosen path goes to the wall view as "message", and no scene file is
// read or written here. Cancelling, or having no view window, sends nothing.
void COrvantaDoc::ChooseSceneFile(BOOL open, UINT message)
{
    CString folder = CSysConfManager().GetDefaultSceneFilePath();
    CFileDialog dialog(open, L".scr", L"Splice", OFN_READONLY | OFN_HIDEREADONLY,
                       L"scr File(*.scr)|*.scr|All Files (*.*)|*.*|");
    // The structure holds only a pointer, so "folder" must outlive DoModal.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();  // lives until the send returns
    // Sent, not posted: a posted message would arrive after "path" is destroyed.
    if (HWND view = GetWallViewHandle())
        ::SendMessageW(view, message, reinterpret_cast<WPARAM>(path.GetString()), 0);
}
