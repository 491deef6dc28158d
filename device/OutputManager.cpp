// OutputManager.cpp: COutputManager's default lists and output fields.
#include "device/OutputManager.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"

#include <algorithm>
#include <cstring>

// Builds the default wall and matrix output lists and reads or changes fields of single output
// records. The field methods take m_lock, look the record up and touch it while the lock is held.
// A missing record yields a fixed fallback value, or no change when setting.
IMPLEMENT_DYNAMIC(COutputManager, CInputManager)

COutputManager::COutputManager() = default;

COutputManager::~COutputManager() = default;

void COutputManager::CreateDefaultOutputs(int count, bool matrix)
{
    CString output = GetLanguageText("OutputManager", "strOutput");
    // Asked before taking this list's lock: the wall input list is another manager.
    int inputCount = matrix ? GetInputManager()->GetCount() : 0;
    Lock lock(m_lock);
    m_ports.RemoveAll();
    for (int i = 0; i < count; ++i) {
        tagBasePort record = DefaultRecord(i, output);
        // In a fresh list an output's id equals its position.
        record.id = i;
        // With 8 inputs, output 9 is routed to input 1. The test for an empty input list also
        // prevents a division by zero.
        if (matrix)
            record.routedInput = inputCount > 0 ? i % inputCount : -1;
        else
            record.wallIndex = -1;
        m_ports.Add(record);
    }
}

void COutputManager::CreateDefaultPorts() { CreateDefaultOutputs(40, false); }

void COutputManager::CreateDefaultMatrixPorts() { CreateDefaultOutputs(20, true); }

int COutputManager::SetRoutedInputAll(int inputId, BOOL toggle)
{
    Lock lock(m_lock);
    for (INT_PTR i = 0; i < m_ports.GetSize(); ++i) {
        tagBasePort& record = m_ports.ElementAt(i);
        // Each output is judged by its own route: with toggle set and input 3 given, an output
        // showing 3 goes to -1 while one showing 5 changes to 3.
        record.routedInput = toggle && record.routedInput == inputId ? -1 : inputId;
    }
    return CountLocked();
}

int COutputManager::GetRotation(int index)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, FALSE);
    return record ? record->rotation : 0;
}

void COutputManager::SetRotation(int index, int degrees)
{
    Lock lock(m_lock);
    if (tagBasePort* record = Record(index, FALSE))
        record->rotation = degrees;
}

int COutputManager::GetOutputType(int index)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, FALSE);
    // -1 keeps a missing record apart from an output type of 0.
    return record ? record->outputType : -1;
}

int COutputManager::GetOutputUsable(int index)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, FALSE);
    return record ? record->outputUsable : 0;
}

int COutputManager::GetSupports816(int index)
{
    Lock lock(m_lock);
    tagBasePort* record = Record(index, FALSE);
    return record ? record->feature816 : 0;
}
