// CommunicateManagerWall.h: CWallCommandSet, the communication manager's wall
// and window commands (CommunicateManagerWall.cpp), with the hooks they
// consult (WallCommandHooks.h).
#pragma once

#include "link/CommandRecords.h"
#include "link/CommunicateManagerCore.h"
#include "link/WallCommandHooks.h"

#include <vector>

// How the processor answered a window command it did not take: "refused"
// for an answer other than "RTOK" ("RTER" with its code, "RTNS", ...); a
// command that got no usable answer (no link, no reply) is not refused, nor
// one the preview holds back.
struct WindowCommandAnswer {
    bool refused = false;
    bool notSupported = false;  // "RTNS"
    int errorCode = 0;          // the code after "RTER"; 0 for another refusal
};

// A wall index 0 to 5 is written as the letter "A" to "F" after a window or
// screen number. The window commands send nothing and answer 0 while the
// preview controller holds them (SetPreviewHoldQuery).
class CWallCommandSet : public virtual CCommunicateCore {
public:
    // "OPEN", "MOVE", "SIZE" "%d%c,%s,%d,%d,%d,%d,%d": window, wall letter,
    // source, the further value, left, top, right - 1, bottom - 1. N. A
    // refusal is described in *answer when one is given.
    int OpenWindow(UINT address, int frameType, int window, UINT source, int value, int left, int top, int right,
                   int bottom, int wall, WindowCommandAnswer* answer = nullptr);
    int MoveWindow(UINT address, int frameType, int window, UINT source, int value, int left, int top, int right,
                   int bottom, int wall, WindowCommandAnswer* answer = nullptr);
    int SizeWindow(UINT address, int frameType, int window, UINT source, int value, int left, int top, int right,
                   int bottom, int wall, WindowCommandAnswer* answer = nullptr);
    // "<WRPE,wall,on>" as raw text, wall counted from 1; the reply is not
    // read.
    void SetWallPower(int wallFromOne, int on);
    // "<GFNS,0x329>" as raw text: the whole reply, empty after a failure.
    std::vector<char> ProbeSyncFeature();
    // "SHUT" "%d%c" (window 0: before the active area changes). N.
    int CloseWindow(UINT address, int frameType, int window, int wall);
    // "MOVS" "%d%c,%s": a new source. N.
    int MoveWindowSource(UINT address, int frameType, int window, UINT source, int wall);
    // "MOVZ" "%d%c,%d": a new layer. N; a refusal as above.
    int MoveWindowLayer(UINT address, int frameType, int window, int layer, int wall,
                        WindowCommandAnswer* answer = nullptr);
    // "WICT" "%d%c,%s,%d,%d,%d,%d": source and its cut. N (no preview hold).
    int WriteWindowProperties(UINT address, int frameType, int window, int wall, UINT source, int hStart, int vStart,
                              int width, int height);
    // "RICT": the source cut (fields 2 to 5). 0x10001 for "RTER", else 0;
    // the outs are always written (zeros after a failure).
    int ReadWindowTable(UINT address, int frameType, int window, int wall, int& hStart, int& vStart, int& width,
                        int& height);
    // "RCN1" (fixed): wall 1's layout. -1 when failed, when value 1 is not
    // 1 or when the timing is invalid, else 0.
    int ReadSpliceConfig(int ignored1, int ignored2, tagSpliceModel& layout);
    // "RCN1" to "RCN6" by wall index: as above, but -2 when value 1 is not 1.
    int ReadSpliceConfigN(int ignored1, int ignored2, tagSpliceModel& layout, int wall);
    // "WCN1" to "WCN6" (fixed): the 20 values of the layout, plain. N.
    int WriteSpliceConfig1(int ignored1, int ignored2, const tagSpliceModel& layout, int first);
    int WriteSpliceConfigN(int ignored1, int ignored2, const tagSpliceModel& layout, int first, int wall);
    int WriteSpliceConfig3(int ignored1, int ignored2, const tagSpliceModel& layout, int first);
    int WriteSpliceConfig4(int ignored1, int ignored2, const tagSpliceModel& layout, int first);
    int WriteSpliceConfig5(int ignored1, int ignored2, const tagSpliceModel& layout, int first);
    int WriteSpliceConfig6(int ignored1, int ignored2, const tagSpliceModel& layout, int first);
    // "GOPS" "%d%c": output port and rectangle of the screen. F.
    int GetOutputParams(UINT address, int frameType, int wall, tagSpliceScreen& screen);
    // "SOPS": output port and rectangle (an output of -1 becomes 0 in the
    // caller's record first); the Ex form appends two more values. N.
    int SetOutputParams(UINT address, int frameType, int wall, tagSpliceScreen& screen);
    int SetOutputParamsEx(UINT address, int frameType, int wall, tagSpliceScreen& screen, int extra1, int extra2);
    // "GACT" (fixed): the active area as left, top, right + 1, bottom + 1
    // (zeros when none). -2 for "RTNS", -1 when failed, else 0.
    int GetActiveArea(int wall, int& left, int& top, int& right, int& bottom);
    // "SACT" (fixed, plain): wall + 1, left, top, left + width - 1,
    // top + height - 1 (all 0 resets). -2 for "RTNS", -1 when failed.
    int SetActiveArea(int wall, int left, int top, int width, int height);
    // "GYNC" (fixed) with the incoming first value: first value, sync mode
    // (0 free, 1 an input, 2 the backplane), input port, a fourth value. F.
    int GetSyncSettings(int& first, int& mode, int& inputPort, int& fourth);
    // "SYNC" (fixed): the four values as GetSyncSettings gives them. F.
    int SetSync(int first, int mode, int inputPort, int fourth);
    // "RRTN" "%d%c": a screen's resolution code. F.
    int ReadResolutionBlock(UINT address, int frameType, int screen, int wall, int& code);
    // "WRTN" "%d%c,%d": a screen's resolution code. N.
    int WriteResolutionBlock(UINT address, int frameType, int screen, int wall, int code);
    // "WLGN" (fixed): wall + 1, vertical and horizontal aligning lines. F.
    int WriteWallAlignLines(int wall, int vertical, int horizontal);
    // "RRPE" with wall + 1: the wall's on/off flag (0 after a failure). 0.
    int ReadWallState(UINT address, int frameType, int wall, int& state);
    // "WGMP": blend mapping, output then input (0 removes). FR ("RTNS" fails
    // too).
    int WriteBlendMap(UINT address, int frameType, int output, int input);
    // "SWCH": one input to one output (mode 0; input 0 disconnects). N.
    int SwitchInput(UINT address, int frameType, UINT input, int portKind, int output, int mode);
    // "SWCH": one input to every output (mode 2; input 0 clears). N.
    int SwitchOutput(UINT address, int frameType, UINT input, int portKind, int mode);
};

// The manager's wall commands, made on first use (GetCommunicateManager).
CWallCommandSet* GetWallCommandSet();
