// Misbehaviour.cpp: turning an answer into the bytes and pauses a scripted
// misbehaviour asks for.
#include "tools/emulator/Misbehaviour.h"

#include "tools/emulator/FrameCodec.h"

#include <algorithm>
#include <map>

namespace emulator {

// Turns a reply and an optional order into a list of sends with pauses and a flag to close the
// connection. ShapeResponse picks the bytes first, then alters them, cuts them into pieces,
// applies a drop limit and finally adds extra frames; the order of these steps decides what each
// offset counts. PaceResponse takes such a Response and cuts its sends further without touching
// the close flag. Refuses is a separate question for the caller, to be asked before the command's
// handler runs, because shaping happens after the state may have changed.
bool Misbehaviour::Refuses() const
{
    return exactReply.has_value() || !exactPieces.empty() || !statusWord.empty() || dropBeforeReply;
}

std::vector<size_t> CountFields(std::string_view word)
{
    // The transparent comparator std::less<> lets find take the string_view without building a
    // string.
    static const std::map<std::string, std::vector<size_t>, std::less<>> kCounts = {
        {"GWNN", {1}},        // windows of a scene
        {"GMNN", {0}},        // preview cards
        {"GMNP", {1, 2}},     // a preview card's mosaic rows and columns
        {"GMNR", {1, 2, 3, 4}},  // a wall's echo region, edges in pixels
        {"GTLN", {1}},        // subtitle items of a wall
        {"GBMG", {1, 2}},     // slot columns and rows of the chassis
        {"GSYN", {0}},        // 3D-sync ports
        {"GCMG", {0, 1}},     // input and output positions
        {"RCN1", {13, 14}},   // a wall's screen rows and columns
        {"RCN2", {13, 14}}, {"RCN3", {13, 14}}, {"RCN4", {13, 14}}, {"RCN5", {13, 14}}, {"RCN6", {13, 14}},
        {"GTLQ", {1}},        // segments of a text layer
        {"OVNM", {0}},        // network cameras
        {"OVRP", {1}},        // streams of a camera
    };
    auto found = kCounts.find(word);
    return found == kCounts.end() ? std::vector<size_t>{} : found->second;
}

std::string WithCounts(const std::string& reply, std::string_view word, long long value)
{
    const std::vector<size_t> counts = CountFields(word);
    size_t at = reply.find(word);
    size_t end = reply.rfind('>');
    // The word must be followed directly by a comma and lie before the last ">"; the earlier tests
    // keep the index in the last one within the reply.
    if (counts.empty() || reply.empty() || reply[0] != '<' || at == std::string::npos || end == std::string::npos ||
        end < at + word.size() || at + word.size() >= end || reply[at + word.size()] != ',')
        return reply;
    std::vector<std::string> fields;
    for (size_t from = at + word.size() + 1;;) {
        size_t comma = reply.find(',', from);
        // A comma after the closing ">" belongs to trailing bytes, not to a field.
        if (comma == std::string::npos || comma > end) {
            fields.push_back(reply.substr(from, end - from));
            break;
        }
        fields.push_back(reply.substr(from, comma - from));
        from = comma + 1;
    }
    // In a status reply the positions hold a code, not a count.
    if (!fields.empty() && (fields[0] == "RTOK" || fields[0] == "RTNS" || fields[0] == "RTER"))
        return reply;
    // <3X,GWNN,1,7> with value 99 becomes <3X,GWNN,1,99>, since GWNN counts in field 1. Positions
    // the reply lacks are skipped.
    for (size_t field : counts)
        if (field < fields.size())
            fields[field] = FormatNumber(value);
    std::string rebuilt = reply.substr(0, at + word.size());
    for (const std::string& field : fields)
        rebuilt += "," + field;
    return rebuilt + reply.substr(end);
}

std::string Response::AllBytes() const
{
    std::string bytes;
    for (const Emission& piece : pieces)
        bytes += piece.bytes;
    return bytes;
}

Response ShapeResponse(const std::string& reply, const Misbehaviour* order,
                       std::string_view address, std::string_view word)
{
    Response response;
    if (!order) {
        if (!reply.empty())
            response.pieces.push_back({reply, 0});
        return response;
    }
    // Dropping outranks every other setting, and withholding comes next: it sends nothing, trailer
    // included, but leaves the connection open.
    if (order->dropBeforeReply) {
        response.close = true;
        return response;
    }
    if (order->withhold)
        return response;

    std::vector<std::string> pieces;
    // Exact pieces go out as given, so status, counts, foreign word, truncation, noise and cuts do
    // not apply to them. Delays, the drop limit, the duplicate and the trailer still do.
    if (!order->exactPieces.empty()) {
        pieces = order->exactPieces;
    } else {
        std::string bytes = reply;
        // Only one source wins: exact bytes, then a status, then changed counts.
        if (order->exactReply)
            bytes = *order->exactReply;
        else if (!order->statusWord.empty())
            bytes = BuildReply(address, word, {order->statusWord});
        else if (order->countValue)
            bytes = WithCounts(bytes, word, *order->countValue);
        if (!order->foreignWord.empty()) {
            size_t at = bytes.find(word);
            if (at != std::string::npos)
                bytes.replace(at, word.size(), order->foreignWord);
        }
        if (order->keepBytes) {
            int keep = *order->keepBytes;
            // Keeping -3 of 10 bytes leaves 7. The inner min stops the subtraction from going
            // below zero when more is dropped than there is.
            size_t n = keep >= 0 ? static_cast<size_t>(keep)
                                 : bytes.size() - std::min(bytes.size(), static_cast<size_t>(-keep));
            bytes.resize(std::min(n, bytes.size()));
        }
        // Added after truncation, so keepBytes counts the answer alone, while the cut offsets
        // count the noise too.
        bytes = order->noise + bytes;
        std::vector<size_t> cuts = order->cuts;
        // Sorting lets offsets come in any order; the loop skips 0, repeats and offsets at or past
        // the end. Cuts 4, 4 and 0 on 10 bytes give pieces of 4 and 6.
        std::sort(cuts.begin(), cuts.end());
        size_t from = 0;
        for (size_t cut : cuts) {
            if (cut <= from || cut >= bytes.size())
                continue;
            pieces.push_back(bytes.substr(from, cut - from));
            from = cut;
        }
        pieces.push_back(bytes.substr(from));
    }

    if (order->dropAfterBytes) {
        // The limit runs across pieces: with 6 left, two pieces of 4 bytes become 4 and 2, and
        // later ones become empty. Each piece is shortened first, so the subtraction cannot wrap.
        size_t left = *order->dropAfterBytes;
        for (std::string& piece : pieces) {
            if (piece.size() > left)
                piece.resize(left);
            left -= piece.size();
        }
        response.close = true;
    }
    // Joined before the loop below moves the pieces away. The duplicate therefore repeats noise
    // and truncation, but goes out as one send.
    std::string whole;
    for (const std::string& piece : pieces)
        whole += piece;
    for (std::string& piece : pieces) {
        // Skipping empty pieces makes the first one actually sent take delayMs.
        if (piece.empty())
            continue;
        int pause = response.pieces.empty() ? order->delayMs : order->pieceDelayMs;
        response.pieces.push_back({std::move(piece), pause});
    }
    // Extra frames follow a piece pause later, each as a send (a datagram)
    // of its own: the controller has its reply by then, and they wait on
    // its socket ahead of the next one.
    if (!response.close && order->duplicate && !whole.empty())
        response.pieces.push_back({whole, order->pieceDelayMs});
    if (!response.close && !order->trailer.empty())
        response.pieces.push_back({order->trailer, order->pieceDelayMs});
    return response;
}

Response PaceResponse(Response response, const ReplyPacing& pacing)
{
    // The empty check also protects front() below; a response without sends gets no noise.
    if (pacing.ChangesNothing() || response.pieces.empty())
        return response;
    response.pieces.front().bytes.insert(0, pacing.noise);
    const size_t segments = static_cast<size_t>(std::max(pacing.segments, 1));
    std::vector<Emission> paced;
    for (Emission& send : response.pieces) {
        const size_t size = send.bytes.size();
        // No more segments than bytes, so a short send is not cut into empty ones; an empty send
        // still gives one.
        const size_t count = std::max<size_t>(1, std::min(segments, size));
        size_t from = 0;
        for (size_t i = 0; i < count; ++i) {
            // Computed from the total so that rounding loses no byte: 10 bytes in 3 segments end
            // at 3, 6 and 10.
            const size_t to = size * (i + 1) / count;
            paced.push_back({send.bytes.substr(from, to - from), i == 0 ? send.delayBeforeMs : pacing.pauseMs});
            from = to;
        }
    }
    response.pieces = std::move(paced);
    return response;
}

} // namespace emulator
