// CardQuery.cpp: the card queries of the device information list.
#include "device/CardQuery.h"

#include "device/CtrlCard.h"
#include "device/DeviceManagers.h"
#include "device/DeviceModelHost.h"
#include "device/PortCaches.h"
#include "link/CommunicateManagerDevice.h"

// Reads the identity, versions and state of cards and gathers the answers into the lists a device
// report is built from. QueryReportCards takes card numbers or counts from the inventory, the
// model host and the 3D-sync manager, and QueryCard turns an address and frame kind into six
// commands on the shared command set. Nothing is kept between calls, so a new report asks the
// device again.
CardQueryResult QueryCard(UINT address, int frameKind)
{
    CDeviceCommandSet* link = GetDeviceCommandSet();
    // Held until the function returns, so the six exchanges about one card form one unit under the
    // link lock.
    CLinkTransaction hold(link->GetLinkLock());
    CardQueryResult card;
    card.functionCode = link->ReadDeviceInfo(address, frameKind);
    card.cardId = link->ReadCardId(address, frameKind);
    link->GetCardVersion(address, frameKind, card.fpgaVersion, card.firmwareNumber, card.firmwareWord);
    link->GetFirmwareDate(address, frameKind, card.date1, card.date2);
    card.initStatus = link->GetReadyState(address, frameKind);
    card.runStatus = link->GetRunState(address, frameKind);
    return card;
}

CardQueryResult QueryProcessorCard()
{
    return QueryCard(CDeviceCommandSet::kConnectAddress, kFrameProcessor);
}

DeviceReportCards QueryReportCards()
{
    DeviceReportCards cards;
    CCtrlCard* inventory = GetCtrlCard();
    // The loop index only sets how many entries are made: with two system cards, the processor
    // address is queried twice.
    for (int i = 0; i < inventory->GetSystemCardCount(); ++i)
        cards.systemCards.push_back(QueryProcessorCard());
    for (int i = 0; i < inventory->GetInputCardCount(); ++i) {
        // The card is addressed by its own number, not by its place in the list, so index 0 may
        // well be card 3.
        const int number = inventory->GetInputCard(i).number;
        cards.inputCards.push_back({number, QueryCard(number, kFrameInputCard)});
    }
    for (int i = 0; i < inventory->GetOutputCardCount(); ++i) {
        const int number = inventory->GetOutputCard(i).number;
        cards.outputCards.push_back({number, QueryCard(number, kFrameOutputCard)});
    }
    const int previews = GetDeviceModelHost()->GetRecordCardCount();
    for (int number = 1; number <= previews; ++number)
        cards.previewCards.push_back({number, QueryCard(number, kFramePreviewCard)});
    const int syncPorts = Get3dSyncPortManager()->m_nPortCount;
    for (int number = 1; number <= syncPorts; ++number)
        cards.syncCards.push_back({number, QueryCard(number, kFrame3dSyncCard)});
    return cards;
}
