// CardQuery.h: asking one card for its identity, versions and state ("RDFN",
// "RDID", "GVER", "GFWD", "GRDY", "GRUN"), and gathering the device
// report's cards from the card inventory and the processor.
#pragma once

#include "device/DeviceReportText.h"

#include <windows.h>

// Frame kinds of the cards' addresses.
enum CardFrameKind {
    kFrameProcessor = 1,
    kFrameInputCard = 4,
    kFrameOutputCard = 5,
    kFramePreviewCard = 6,
    kFrame3dSyncCard = 7,
    kFrameAudioCard = 8,
};

CardQueryResult QueryCard(UINT address, int frameKind);
// The processor itself (the system cards' address).
CardQueryResult QueryProcessorCard();

// Every card the report lists: system, input and output cards of the
// inventory, preview cards 1 to the record-card count, 3D-sync cards 1 to
// the 3D-sync port count.
DeviceReportCards QueryReportCards();
