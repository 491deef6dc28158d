// LanDiscovery.h: what LAN discovery finds and how its replies read — the
// found-device record, the "RDFN" reply parser, the fields of a broadcast
// "RNET" reply (MAC, address, mask, gateway) and the rule that ends one
// datagram reply. No Windows header: these build and test natively too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One processor found on the local network.
struct tagLanDevice {
    char ip[16];              // dotted IPv4 text, zero-terminated
    unsigned char mac[6];
    int type;                 // bits 24 to 31 of the device function word
};

// Room the caller of a sweep provides: one record per host of a /24.
inline constexpr int kLanDeviceCapacity = 254;
// The model code every supported processor reports ("RQZT").
inline constexpr int kSupportedModelCode = 1408;
// A greeting identifies a processor when it holds one of these.
inline constexpr char kGreetingModelText[] = "RQZT1408";
inline constexpr char kGreetingMakerText[] = "www.ostrelle.com";

// The one value of a valid "<RDFN,n>" reply (line breaks ignored), else empty.
std::vector<int> ParseRdfnReply(const std::string& reply);

// A broadcast "RNET" reply cut at every comma (19 fields when well formed).
std::vector<std::string> SplitRnetReply(const std::string& reply);
// Fields 1 to 6 as "%02X-…"; empty unless there are 19 fields that are numbers.
std::string FormatMacAddress(const std::vector<std::string>& fields);
// Fields 7 to 10, 11 to 14, 15 to 18 joined with "." as they stand; empty
// unless there are 19 fields.
std::string FormatRnetIpAddress(const std::vector<std::string>& fields);
std::string FormatRnetNetmask(const std::vector<std::string>& fields);
std::string FormatRnetGateway(const std::vector<std::string>& fields);

// The network prefix of a dotted address: everything up to and with its
// last "." ("192.168.1." of "192.168.1.23"); empty when there is no ".".
std::string NetworkPrefix(const std::string& address);

// One reply text is assembled from up to four datagram reads into a
// 3000-byte buffer, each asking for at most 2048 bytes.
struct UdpReplyRule {
    static constexpr size_t kBufferSize = 3000;
    static constexpr size_t kReadSize = 2048;
    static constexpr int kMaxReads = 4;
    // Bytes the next read may ask for, given what is stored.
    static size_t NextReadSize(size_t stored);
    // Whether reading ends after "reads" reads that stored "stored" bytes
    // (a read that returned nothing ends it as well; the caller sees that).
    static bool Done(const char* buffer, size_t stored, int reads);
};
