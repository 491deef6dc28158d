// WindowAccessors.h: the main window and wall view accessors, the
// process-wide callbacks built on them, and the start-up registration that
// lets the layers below reach these windows by handle (app/UpperWindows.h).
#pragma once

class CMainFrame;
class CGridView;

// The application's main window when it exists and has a window handle,
// else null. Safe to call from any thread. The one place that decides
// whether the main window is there.
CMainFrame* GetMainFrame();
// The main window's active view (the wall view) under the same condition.
CGridView* GetGridView();

// Registers the handles of GetMainFrame and GetGridView as the upper
// windows of the lower layers. The program's entry calls it first thing.
void RegisterMainFrameAccessors();

// Shows "<Preview card><card + 1><connection failed!>" with the caption
// "connection failed!" and the error icon, owned by the main window.
void ShowRecordCardFailure(int card);
// Ends the main window's modal wait box with result 0.
void CloseWaitBox();
// One more record card has reported its preview start; once as many have as
// the record-card controller counts cards, posts 0x415 to the main window
// and sets both the count of reports and the controller's card count to 0.
void CountRecordCardDone();
