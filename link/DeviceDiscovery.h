// DeviceDiscovery.h: finding processors on the local network — the ARP
// sweep's probe thread and its prober, the UDP broadcast and unicast
// exchanges, and the addresses both use. The sweep itself is
// CDeviceCommandSet::DiscoverDevices.
//
// For an operator the sweep covers the /24 of the host's first IPv4 address
// and the broadcast goes to 255.255.255.255. Tests (and the run script, by
// the environment variables below) point both at loopback instead:
//
//   SetDiscoveryLocalAddress("127.0.0.1");   // sweep 127.0.0.1 - .254, bind here
//   SetBroadcastAddress("127.0.5.9");         // "broadcast" to one emulator
//   SetArpProber(&testProber);                // answers chosen hosts
#pragma once

#include "link/LanDiscovery.h"

#include <windows.h>

#include <string>
#include <vector>

// Answers an ARP request for "destination" (both addresses in network
// order) with the host's MAC; false when the host did not answer.
class CArpProber {
public:
    virtual ~CArpProber() = default;
    virtual bool Probe(ULONG destination, ULONG source, unsigned char (&mac)[6]) = 0;
};

// The prober the sweep uses; null (the default) is the system's SendARP.
void SetArpProber(CArpProber* prober);

// The local address of discovery (dotted text); empty (the default) means
// the host name's first IPv4 address. Read from "ORVANTA_DISCOVERY_LOCAL"
// when that variable is set.
void SetDiscoveryLocalAddress(const std::string& address);
// The target of the UDP broadcast; empty (the default) is 255.255.255.255.
// Read from "ORVANTA_DISCOVERY_BROADCAST" when that variable is set.
void SetBroadcastAddress(const std::string& address);

// The local IPv4 address discovery works from; empty when there is none.
std::string DiscoveryLocalAddress();

// Thread body of one ARP probe: "parameter" points at the dotted address
// text (alive until the thread ends). Exit code: the address's last byte.
DWORD WINAPI ArpProbeThread(LPVOID parameter);

// Port the UDP tools talk to, and the local port they bind (one above).
inline constexpr unsigned short kUdpDevicePort = 62452;

// Broadcasts "request" and collects the reply texts in the order received,
// at most kLanDeviceCapacity of them (one per host of a /24); empty on
// failure (each failed step shows its box).
std::vector<std::string> UdpBroadcastExchange(const std::string& request);
// Sends "request" to one device and returns its reply text; empty on failure.
std::string UdpUnicastExchange(const std::string& address, const std::string& request);
// The search of the connection dialog: "<RNET>" to every processor on the
// network, and "<RDFN>" to one of them.
std::vector<std::string> BroadcastNetworkQuery();
std::string QueryDeviceFunctionAt(const std::string& address);
