// PortTreeHost.h: CPortTreeHost, what the port trees ask of the main window
// that holds them — its tree operations (fill and re-caption), the panes
// the pop-ups are placed beside, the active view the trees send their
// messages to, the front-matrix labels and the read-out that re-reads the
// inputs — and the messages between the trees, the main window and the
// wall view.
#pragma once

#include "platform/core/CString.h"

#include <windows.h>

#include <map>
#include <string>

class CWnd;
class CWallViewHost;

namespace porttree {
// To the main window after every refill of the source tree: rebuild the
// port pop-ups for the new items (wParam and lParam 0). The main window
// knows it as WM_SHOW_PORT_HELP.
inline constexpr UINT kMsgShowPortHelp = 0x856;
// Sent by the trees to the main window's active view (lParam 0).
inline constexpr UINT kMsgSetWindowSource = 0x401;   // wParam: int* input port number
inline constexpr UINT kMsgBindScreenOutput = 0x402;  // wParam: tagSpliceScreen*
inline constexpr UINT kMsgDropSource = 0x40F;        // wParam: int* input port number
inline constexpr UINT kMsgDropOutput = 0x410;        // wParam: int* output port number
} // namespace porttree

class CPortTreeHost {
public:
    virtual ~CPortTreeHost() = default;

    // ---- The main window's tree operations
    virtual void FillSourceTree() = 0;
    virtual void UpdateSourceTreeTexts() = 0;
    virtual void RefreshOutputTree() = 0;
    virtual void UpdateOutputTreeTexts() = 0;
    // The text followed by "(%s%d)" of output i's localized type and number.
    virtual CString AppendOutputCaption(const CString& text, int outputIndex) = 0;

    // ---- Windows
    // The pane that holds the tree of that kind (0 source, 1 output).
    virtual CWnd* GetTreePane(int treeKind) = 0;
    // The main window's active view, whatever it is; null when none.
    virtual CWnd* GetActiveView() = 0;
    // The active view when it is the wall view, else null.
    virtual CWallViewHost* GetWallView() = 0;

    // ---- Data of other subsystems
    // Wall input port numbers (decimal) to the front-matrix output feeding them.
    virtual std::map<std::string, std::string> GetFrontMatrixAssociations() { return {}; }
    // Starts the read-out's re-reading of the inputs (stage 2) with the wait
    // box (the read-out itself starts nothing without a link).
    virtual void RefreshSources() {}
};
