// RecordCardCtrl.h: CRecordCardCtrl, the record (preview) cards of the
// processor — reading them, laying their mosaics out into the wall input
// ports, starting their RTSP channels — and the shared preview state.
#pragma once

#include "media/RecordLayout.h"
#include "platform/core/Object.h"

#include <windows.h>

#include <vector>

struct RecordNode {
    int port;      // input port number shown in the cell; 0: empty cell
    int kind;      // layout kind from "GMNI"
    int cells[8];  // mosaic cell numbers (1-based) the input occupies
    std::vector<recordlayout::Area> areas;
};

struct recordCard {
    int codec;
    int bitRate;
    int tableValue3;
    int refreshRate;
    int width;
    int height;
    int rows;
    int columns;
    int network[18];  // MAC (6), IPv4 address (4), mask (4), gateway (4)
    std::vector<RecordNode*> nodes;
    int recordQuality;
};

struct delStruct {
    HWND window;
    int card;
};

class CRecordCardCtrl : public CObject {
public:
    CRecordCardCtrl();
    ~CRecordCardCtrl() override;
    CRecordCardCtrl(const CRecordCardCtrl&) = delete;
    CRecordCardCtrl& operator=(const CRecordCardCtrl&) = delete;

    // Rebuilds the card list from the processor; 0 when "GMNN" failed.
    int ReadCards();
    // Lays every card's mosaic out into the wall input ports (mode 1 wall
    // windows, 2 echo, 3 single signal, 4 none); 0 when "GMNN" failed.
    int LayoutRecordWindows(int mode);
    int StartCardStream(int card);
    int StartAllCardStreams();
    void ReleaseWindows(int card, HWND* windows, int count);
    void ReleaseAllWindows(void (*done)());

    // The card's stream address ("rtsp://a.b.c.d:554/main").
    static std::string CardStreamAddress(const recordCard& card);

    int cardCount = 0;
    int sendWindowCommands = 0;
    int previewMode = 4;
    int echoLeft = 0, echoTop = 0, echoRight = 0, echoBottom = 0;
    std::vector<recordCard*> cards;
    int streamsStarted = 0;
    std::vector<delStruct> bindings;
    int cardsToRelease = 0;

    // Wait after starting each card's channel, in ms (2000).
    DWORD startPause = 2000;

private:
    void DeleteNodes();
    void DeleteCards();
    void LayoutCard(int index, int mode);
    void PassToSubPorts();
};

// The one controller, created on first use; DeleteRecordCardCtrl ends it.
CRecordCardCtrl* GetRecordCardCtrl();
void DeleteRecordCardCtrl();
