// TextCommandFrames.cpp: frames and reply classes of the text command layer.
#include "link/TextCommandFrames.h"

#include <algorithm>

namespace devicelink {

namespace {

// A substring test, not equality: the last piece still carries its ">" during classification, so
// "RTOK>" has to match "RTOK".
bool Has(const std::string& piece, std::string_view part)
{
    return piece.find(part) != std::string::npos;
}

// Frame marks off, the echo of address and word dropped: the data fields.
void KeepDataFields(std::vector<std::string>& pieces, std::string_view word)
{
    std::string& first = pieces.front();
    first.erase(std::remove(first.begin(), first.end(), '<'), first.end());
    std::string& last = pieces.back();
    // Cuts from the first ">" on, so whatever trails the frame in the last piece goes with the
    // mark.
    size_t end = last.find('>');
    if (end != std::string::npos)
        last.erase(end);
    // With word "ABC", the pieces "01", "ABC", "5", "6" become "5", "6". If no piece holds the
    // word, all of them stay.
    auto echo = std::find_if(pieces.begin(), pieces.end(), [&](const std::string& p) { return Has(p, word); });
    if (echo != pieces.end())
        pieces.erase(pieces.begin(), echo + 1);
}

} // namespace

std::string BuildTextFrame(const std::vector<std::string>& args, std::string_view word, std::string_view address)
{
    std::string frame = "<";
    // An empty address takes its comma with it, so the word directly follows "<".
    if (!address.empty()) {
        frame += address;
        frame += ',';
    }
    frame += word;
    for (const std::string& arg : args) {
        frame += ',';
        frame += arg;
    }
    frame += '>';
    return frame;
}

std::vector<std::string> SplitReply(std::string_view reply)
{
    std::vector<std::string> pieces;
    if (reply.empty())
        return pieces;
    size_t start = 0;
    for (;;) {
        size_t comma = reply.find(',', start);
        // A comma at the very end still yields a last empty piece: "a,,b," gives "a", "", "b", "".
        pieces.emplace_back(reply.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                 : comma - start));
        if (comma == std::string_view::npos)
            return pieces;
        start = comma + 1;
    }
}

int ClassifyPieces(bool ok, std::vector<std::string>& pieces, std::string_view word, bool relaxed)
{
    if (!ok)
        return kReplyNone;
    size_t n = pieces.size();
    // Replies of five or more pieces skip these checks and count as data, as do relaxed ones of
    // two or more.
    if (!relaxed && n >= 2 && n <= 4) {
        const std::string& last = pieces.back();
        bool probe = Has(pieces[1], "GFNS");
        if (Has(last, "RTNS") || Has(last, "RTER"))
            return kReplyRefused;
        if (probe && Has(last, "0"))
            return kReplyRefused;
        if (probe && (Has(last, "1") || Has(last, "2")))
            return kReplyFeaturePresent;
        if (Has(last, "RTOK"))
            return kReplyAcknowledged;
    } else {
        if (n == 0)
            return kReplyUnrecognised;
        if (n == 1)
            return Has(pieces[0], "RTOK") ? kReplyAcknowledged : kReplyUnrecognised;
    }
    // At least two pieces are left here, which KeepDataFields needs for front() and back().
    KeepDataFields(pieces, word);
    return kReplyData;
}

} // namespace devicelink
