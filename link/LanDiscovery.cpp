// LanDiscovery.cpp: the parsers and formatters of LAN discovery.
#include "link/LanDiscovery.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

std::vector<int> ParseRdfnReply(const std::string& reply)
{
    // One pass over the text: line breaks anywhere are skipped, then it must
    // read "<RDFN", one or more commas, one optionally negative decimal
    // number and ">" at its very end. Any datagram on the LAN may land here,
    // so the reading never backtracks: its work grows with the text's length.
    std::string text;
    text.reserve(reply.size());
    for (char c : reply)
        if (c != '\r' && c != '\n')
            text += c;
    static constexpr char kHead[] = "<RDFN,";
    constexpr size_t kHeadLength = sizeof kHead - 1;
    if (text.compare(0, kHeadLength, kHead) != 0)
        return {};
    size_t at = kHeadLength;
    while (at < text.size() && text[at] == ',')
        ++at;
    const size_t number = at;
    if (at < text.size() && text[at] == '-')
        ++at;
    const size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    if (at == digits || at + 1 != text.size() || text[at] != '>')
        return {};
    int value = 0;
    auto [end, error] = std::from_chars(text.data() + number, text.data() + at, value);
    if (error != std::errc() || end != text.data() + at)
        return {};  // does not fit an int
    return {value};
}

std::vector<std::string> SplitRnetReply(const std::string& reply)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = reply.find(',', start);
        fields.push_back(reply.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

namespace {

constexpr size_t kRnetFieldCount = 19;

std::string JoinFields(const std::vector<std::string>& fields, size_t first)
{
    if (fields.size() != kRnetFieldCount)
        return {};
    return fields[first] + "." + fields[first + 1] + "." + fields[first + 2] + "." + fields[first + 3];
}

bool ToInt(const std::string& text, int& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

std::string FormatMacAddress(const std::vector<std::string>& fields)
{
    if (fields.size() != kRnetFieldCount)
        return {};
    int bytes[6];
    for (int i = 0; i < 6; ++i)
        if (!ToInt(fields[1 + i], bytes[i]))
            return {};
    char text[64];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", bytes[0], bytes[1], bytes[2], bytes[3],
                  bytes[4], bytes[5]);
    return text;
}

std::string FormatRnetIpAddress(const std::vector<std::string>& fields) { return JoinFields(fields, 7); }
std::string FormatRnetNetmask(const std::vector<std::string>& fields) { return JoinFields(fields, 11); }
std::string FormatRnetGateway(const std::vector<std::string>& fields) { return JoinFields(fields, 15); }

std::string NetworkPrefix(const std::string& address)
{
    size_t dot = address.rfind('.');
    return dot == std::string::npos ? std::string() : address.substr(0, dot + 1);
}

size_t UdpReplyRule::NextReadSize(size_t stored)
{
    // One byte stays zero, so the stored bytes always read as a text.
    size_t room = stored + 1 < kBufferSize ? kBufferSize - 1 - stored : 0;
    return std::min(room, kReadSize);
}

bool UdpReplyRule::Done(const char* buffer, size_t stored, int reads)
{
    if (stored >= kReadSize || reads >= kMaxReads)
        return true;
    return std::find(buffer, buffer + std::min(stored, kReadSize), '>') != buffer + std::min(stored, kReadSize);
}
