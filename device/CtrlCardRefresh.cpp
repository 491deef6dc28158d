// CtrlCardRefresh.cpp: the card inventory read from the processor.
#include "device/CtrlCard.h"
#include "device/DeviceCommands.h"

bool CCtrlCard::Refresh()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    RemoveAllCards();
    int code = 0, columns = 0, rows = 0;
    if (!devicecmd::GetChassisInfo(code, columns, rows) || columns <= 0 || rows <= 0)
        return false;
    int slots = columns * rows;
    for (int slot = 1; slot <= slots; ++slot) {
        int type = 0, number = 0;
        if (!devicecmd::ReadSlotInfo(slot, type, number))
            return false;
        AddCard(_BSAECARDINFO{type, number, slot});
    }
    SortLists();
    return true;
}
