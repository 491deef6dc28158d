// CtrlCardRefresh.cpp: the card inventory read from the processor.
#include "device/CtrlCard.h"
#include "device/DeviceCommands.h"

// No lock is held across the exchanges: readers on other threads wait for
// one list operation at a time, never for the device.
bool CCtrlCard::Refresh()
{
    RemoveAllCards();
    int code = 0, columns = 0, rows = 0;
    if (!devicecmd::GetChassisInfo(code, columns, rows))
        return false;
    // A grid of no slots, or of more than a chassis holds, is no inventory.
    const int slots = ChassisSlotCount(columns, rows);
    if (slots == 0)
        return false;
    for (int slot = 1; slot <= slots; ++slot) {
        int type = 0, number = 0;
        if (!devicecmd::ReadSlotInfo(slot, type, number))
            return false;
        AddCard(_BSAECARDINFO{type, number, slot});
    }
    SortLists();
    return true;
}
