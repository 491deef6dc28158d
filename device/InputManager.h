// InputManager.h: CInputManager, the port manager of one side of the
// processor — an ordered list of tagBasePort records answering look-ups by
// list index, by port id and by port number — with the port read-out, the
// names file look-ups, the matrix routing fields, the EDID import and the IP
// input address. COutputManager (OutputManager.h) derives from it.
//
// Getters never fail on an index outside the list: they answer a fixed value
// (-1 for most, 0 for some flags, 255 for the signal type, null for texts
// and pointers, an all-zero record, timing or rectangle for copies); setters
// then change nothing, and those that return a value return the port count.
// "byId" makes the first argument a port id instead of a list index.
//
// Every operation holds the manager's lock while it touches the list, so a
// read-out rebuilding it on the stage thread never leaves a reader on
// another thread with a moved block. The in-place answers (GetPortName,
// GetPortNameByNumber, GetInputLogoInfo, GetDisplayAreas) point into the
// list, which another thread may rebuild at any time: use them only while
// holding LockList() for the whole use, or take the Copy... forms, which
// hand out copies made under the lock.
#pragma once

#include "device/PortRecord.h"
#include "platform/core/CString.h"
#include "platform/core/Array.h"
#include "platform/core/Object.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CSysConfManager;

class CInputManager : public CObject {
    DECLARE_DYNAMIC(CInputManager)
public:
    CInputManager();
    ~CInputManager() override;
    CInputManager(const CInputManager&) = delete;
    CInputManager& operator=(const CInputManager&) = delete;

    // ---- Virtual operations, in their order
    // The 20 default wall sources (24 records, the twelfth split in four).
    virtual void CreateDefaultPorts();
    // Reads the wall inputs and outputs with their details, refills the
    // trees, rebuilds the output groups; 1, or 0 on failure.
    virtual int ReadFromDevice();
    // The 20 default matrix sources (24 records).
    virtual void CreateDefaultMatrixPorts();
    // "RSTF" to the input: 0 confirmed, -1 otherwise; 0 out of range.
    virtual int ResetPort(int index, BOOL byId = FALSE);
    // "RSTF" to every port in list order, failures ignored; 1.
    virtual int ResetAllPorts();
    // A new manager (the caller deletes it) holding copies of the source's
    // ports except those of video attribute 2 (3); this object plays no part.
    virtual CInputManager* CopyExcludingAttribute2(CInputManager* source);
    virtual CInputManager* CopyExcludingAttribute3(CInputManager* source);
    virtual int GetCount();
    virtual void RemoveAllPorts();
    // Later records move up one place; the count when out of range.
    virtual int RemovePort(int index, BOOL byId = FALSE);
    // Appends a copy; its index.
    virtual int AddPort(const tagBasePort& record);
    virtual int GetPortId(int index);
    virtual int SetPortId(int index, int id);
    virtual int SetSwitchSetting2(int index, int value);
    virtual int GetSwitchSetting2(int index);
    virtual int SetSwitchSetting1(int index, int value);
    virtual int GetSwitchSetting1(int index);
    virtual int SetSwitchSetting4(int index, int value);
    virtual int GetSwitchSetting4(int index);
    virtual int SetSwitchSetting3(int index, int value);
    virtual int GetSwitchSetting3(int index);
    // Replaces the name, cut to 127 characters (a null text clears it).
    virtual void SetPortName(int index, LPCWSTR text, BOOL byId = FALSE);
    // The name in place; null out of range.
    virtual LPCWSTR GetPortName(int index, BOOL byId = FALSE);
    // The name of the first record with that port number; null when none.
    virtual LPCWSTR GetPortNameByNumber(int portNumber);
    // The rename dialog and the names file (isOutput 0 or 1).
    virtual void RenamePort(int index, int x, int y, int isOutput);
    virtual int SetSignalType(int index, int code, BOOL byId = FALSE);
    // 255 out of range.
    virtual int GetSignalType(int index, BOOL byId = FALSE);
    virtual void SetPortTiming(int index, const tagTiming& timing, BOOL byId = FALSE);
    virtual tagTiming GetPortTiming(int index, BOOL byId = FALSE);
    virtual int SetPortNumber(int index, int number, BOOL byId = FALSE);
    virtual int GetPortNumber(int index, BOOL byId = FALSE);
    virtual void SetPortKind(int index, int kind);
    virtual int GetPortKind(int index, BOOL byId = FALSE);
    virtual int SetPortRect(int index, const RECT& rect, BOOL byId = FALSE);
    virtual RECT GetPortRect(int index, BOOL byId = FALSE);
    // An EDID file to the wall input at index (of the wall input list,
    // whichever manager is asked); 1 when the device took it, else 0.
    virtual int ImportEdid(int index, BOOL byId = FALSE);
    virtual int SetSignalResolution(int index, int hActive, int vActive, int refresh, BOOL byId = FALSE);
    // Fills the three outputs and answers 1; 0 out of range (outputs untouched).
    virtual int GetSignalResolution(int index, int* hActive, int* vActive, int* refresh, BOOL byId = FALSE);
    // The position of the record with that id among the records shown in
    // the source lists (kinds 2 and 0x40001-0x40004 are not shown).
    virtual int GetShownIndexById(int id);
    // Records whose kind is not 2.
    virtual int GetSelectableCount();
    // Records of kind below 2 up to index, minus 1; -1 out of range.
    virtual int GetLeafIndex(int index);
    // The index of the n-th record of kind below 2; -1 out of range or none.
    virtual int GetIndexOfLeaf(int leaf);
    virtual int FindIndexByNumber(int portNumber);
    virtual void SetCardType(int index, int code);
    virtual int GetCardType(int index);
    virtual int GetRawCardType(int index);
    virtual void SetPortRecord(tagBasePort record, int index);
    virtual int GetAssignedFlag(int index, BOOL byId = FALSE);
    virtual int SetAssignedFlag(int index, int value, BOOL byId = FALSE);
    virtual int GetWallIndex(int index, BOOL byId = FALSE);
    virtual int SetWallIndex(int index, int value, BOOL byId = FALSE);
    virtual int SetOutputFunction(int value, int index, BOOL byId = FALSE);
    virtual int GetOutputFunction(int index, BOOL byId = FALSE);

    // ---- Safe reading from any thread
    // Holds the list still (no rebuild, no change by another thread) for
    // as long as the returned lock lives.
    std::unique_lock<std::recursive_mutex> LockList() { return std::unique_lock<std::recursive_mutex>(m_lock); }
    // Copies of the in-place answers; false (outs untouched) where those
    // answer null.
    bool CopyPortName(int index, CString& name, BOOL byId = FALSE);
    bool CopyPortNameByNumber(int portNumber, CString& name);
    bool CopyInputLogoInfo(int index, int32_t (&values)[kLogoParameterCount]);
    bool CopyDisplayAreas(int portNumber, tagPortRect (&areas)[kDisplayAreaCount]);

    // ---- Look-ups
    int FindIndexById(int id);
    int FindIndexByPortNumber(int portNumber);
    int FindIndexByPortCode(UINT portNumber);
    // A copy; all zero out of range.
    tagBasePort GetPortRecord(int index);
    // 3 out of range.
    int GetPortLevel(int index);
    // No range test: callers pass indexes of this list (0 out of range, safely).
    int GetSubPortIndex(int index);
    int GetSubSubPortIndex(int index);
    int GetLetteredFlag(int index);
    int GetCropEnabled(int index, BOOL byId = FALSE);
    int GetVideoAttribute(int index);
    void SetVideoAttribute(int index, int value);
    int GetAudioVolume(int index);
    void SetAudioVolume(int index, int value);
    int GetLogoSupported(int index);
    void SetLogoSupported(int index, int value);
    // The seven logo parameters in place; null out of range.
    const int32_t* GetInputLogoInfo(int index);
    void SetInputLogoInfo(int index, const int values[kLogoParameterCount]);
    // A copy of the stream address; empty out of range.
    CString GetIpInputUrl(int index);
    // 200 characters or more store an empty text.
    void SetIpInputUrl(int index, LPCWSTR text);
    // By port number (the first record that has it).
    int GetPreviewCard(int portNumber);
    void SetPreviewCard(int portNumber, int value);
    int GetPreviewChannel(int portNumber);
    void SetPreviewChannel(int portNumber, int value);
    int GetDisplayAreaCount(int portNumber);
    // The eight display areas in place; null when no record has the number.
    const tagPortRect* GetDisplayAreas(int portNumber);
    // At most eight are kept.
    void SetDisplayAreas(int portNumber, const std::vector<RECT>& areas);

    // ---- Routing (matrix outputs)
    int GetRoutedInput(int index, BOOL byId = FALSE);
    // routed = -1 when toggle is set and the output shows that input already,
    // else the input id.
    void SetRoutedInput(int index, int inputId, BOOL toggle, BOOL byId = FALSE);

    // ---- Read-out (wall input manager)
    int ReadWallInputs();
    int ReadPortDetails();
    void RebuildOutputGroups();
    int RefreshPortDetails();
    int RefreshPortTiming(int index);
    // ---- Read-out (matrix input manager)
    int ReadMatrixInputs();
    int ReadMatrixPortList();
    int ReadMatrixPortDetails();

    // ---- Names file
    // The stored name for the key when its type entry equals the card type
    // as "%x"; empty otherwise.
    CString LookupWallInputName(int key, int cardType);
    CString LookupMatrixInputName(int key, int cardType);

    // ---- IP input address
    void EditIpInputUrl(int index, int x, int y);

    // ---- Implementation
    // The EDID import once a file is chosen (the file dialog's result).
    int ImportEdidFile(LPCWSTR path, int index, BOOL byId);

protected:
    using Lock = std::lock_guard<std::recursive_mutex>;

    // The record at index (or with that id); null out of range. The caller
    // holds m_lock.
    tagBasePort* Record(int index, BOOL byId);
    tagBasePort* RecordByNumber(int portNumber);
    // Result of a setter: the count when out of range.
    int SetterResult(const tagBasePort* record, int index) const;
    int CountLocked() const { return static_cast<int>(m_ports.GetSize()); }
    // "RSTF" to the port of the record at index (or with that id), in the
    // given address form: 0 when done, -1 when refused, 0 out of range.
    int ResetPortAs(int frameType, int index, BOOL byId);
    // The record every default list starts a port from: number index + 1,
    // the standard timing of its row, its signal size and rate, and the
    // name prefix followed by index + 1.
    static tagBasePort DefaultRecord(int index, const CString& namePrefix);

    mutable std::recursive_mutex m_lock;
    CArray<tagBasePort, tagBasePort&> m_ports;

private:
    CInputManager* CopyExcludingAttribute(CInputManager* source, int attribute);
    void CreateDefaultSources(bool matrix);
};

// The port number of the source selected in the source tree; new wall
// windows take it as their source. Every rebuild of an input list sets it
// to the port number of the list's first record (-1 for an empty list).
extern std::atomic<int> CurrentSourceNumber;

// The per-device names file "PortName.ini": the per-device folder and the
// file name.
CString GetPortNameFilePath();

// The video attribute of a matrix port at an address text ("%dX" or
// "%d.%dX"): the second of exactly two values of "GFNS" 832 read through
// the text command layer (the probe's own answer, 1 or 2, counts as a
// value), else 0.
int QueryFeatureSupport(const std::string& address);
