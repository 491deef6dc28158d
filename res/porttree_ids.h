// porttree_ids.h: resource ids of the port trees and the port information
// pop-up — its dialog template and the source tree's role badges.
#pragma once

#define IDD_PORT_HELP_TEXT 392
#define IDB_ROLE_MAIN 439
#define IDB_ROLE_SECOND1 440
#define IDB_ROLE_SECOND2 441
#define IDB_ROLE_SECOND3 442
