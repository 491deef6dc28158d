// WindowAccessors.h: the two window accessors and the process-wide callbacks
// that other parts of the program are handed.
#pragma once

class CMainFrame;
class CGridView;

// The application's main window when it exists and has a window handle,
// else null. Safe to call from any thread.
CMainFrame* GetMainFrame();
// The main window's active view (the wall view) under the same condition.
CGridView* GetGridView();

// Shows "<Preview card><card + 1><connection failed!>" with the caption
// "connection failed!" and the error icon, owned by the main window.
void ShowRecordCardFailure(int card);
// Ends the main window's modal wait box with result 0.
void CloseWaitBox();
