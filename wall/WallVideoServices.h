// WallVideoServices.h: CWallVideoServices, the seam through which the wall
// model reaches live video — the preview card controller (its display mode,
// its record cards, binding and handing windows back) and the video child
// window of each wall window. The default in use is the record-card
// controller's (CRecordCardVideoServices); this base class answers as a
// program without record cards does (mode 4, no cards, no video child), for
// those who replace only a part.
#pragma once

#include <windows.h>

#include <string>

class CWallViewHost;

class CWallVideoServices {
public:
    virtual ~CWallVideoServices() = default;

    // The preview card controller's display mode (1 to 4).
    virtual int GetPreviewMode() { return 4; }
    virtual int GetRecordCardCount() { return 0; }
    // Removes the windows from the card's channel and from its bound list.
    virtual void ReleaseWindows(int /*card*/, HWND* /*handles*/, int /*count*/) {}
    // Registers the window with the card's stream for one display area
    // (left, top, right, bottom of the card's picture). Any thread.
    virtual void AddChannelWindow(int /*card*/, const RECT& /*area*/, HWND /*window*/) {}
    // The video child of a wall window (child of the view, control id 1000)
    // and its picture children (5556 upwards): null when none is made.
    virtual HWND CreateVideoChild(CWallViewHost* /*view*/, int /*source*/, int /*windowId*/, HWND* /*pictures*/,
                                  int /*pictureCount*/)
    {
        return nullptr;
    }
    virtual void DestroyVideoChild(HWND /*child*/) {}
    // Tells the child its window id, source and text (the tooltip).
    virtual void UpdateVideoChild(HWND /*child*/, int /*source*/, int /*windowId*/) {}
    // The same for a child made after its window's info text was set: the
    // tooltip gets the text fixed then (none when that is empty).
    virtual void UpdateVideoChildTip(HWND /*child*/, int /*source*/, int /*windowId*/, LPCWSTR /*tipText*/) {}
    // The text of the child's tooltip as it was made (empty: none made).
    virtual std::wstring GetVideoChildTip(HWND /*child*/) { return std::wstring(); }
    // The child's single-video flag (bound as one picture).
    virtual void SetSingleVideo(HWND /*child*/, int /*flag*/) {}
    // Starts the placement of the preview windows on the outputs.
    virtual void StartPreviewPlacement() {}
};

// The installed services (never null); null installs the default again
// (the record-card controller's).
CWallVideoServices* GetWallVideoServices();
void SetWallVideoServices(CWallVideoServices* services);
