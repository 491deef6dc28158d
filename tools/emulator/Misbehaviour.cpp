// Misbehaviour.cpp: turning an answer into the bytes and pauses a scripted
// misbehaviour asks for.
#include "tools/emulator/Misbehaviour.h"

#include "tools/emulator/FrameCodec.h"

#include <algorithm>

namespace emulator {

bool Misbehaviour::Refuses() const
{
    return exactReply.has_value() || !exactPieces.empty() || !statusWord.empty() || dropBeforeReply;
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
    if (order->dropBeforeReply) {
        response.close = true;
        return response;
    }
    if (order->withhold)
        return response;

    std::vector<std::string> pieces;
    if (!order->exactPieces.empty()) {
        pieces = order->exactPieces;
    } else {
        std::string bytes = reply;
        if (order->exactReply)
            bytes = *order->exactReply;
        else if (!order->statusWord.empty())
            bytes = BuildReply(address, word, {order->statusWord});
        if (!order->foreignWord.empty()) {
            size_t at = bytes.find(word);
            if (at != std::string::npos)
                bytes.replace(at, word.size(), order->foreignWord);
        }
        if (order->keepBytes) {
            int keep = *order->keepBytes;
            size_t n = keep >= 0 ? static_cast<size_t>(keep)
                                 : bytes.size() - std::min(bytes.size(), static_cast<size_t>(-keep));
            bytes.resize(std::min(n, bytes.size()));
        }
        bytes = order->noise + bytes;
        std::vector<size_t> cuts = order->cuts;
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
        size_t left = *order->dropAfterBytes;
        for (std::string& piece : pieces) {
            if (piece.size() > left)
                piece.resize(left);
            left -= piece.size();
        }
        response.close = true;
    }
    std::string whole;
    for (const std::string& piece : pieces)
        whole += piece;
    for (std::string& piece : pieces) {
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
    if (pacing.ChangesNothing() || response.pieces.empty())
        return response;
    response.pieces.front().bytes.insert(0, pacing.noise);
    const size_t segments = static_cast<size_t>(std::max(pacing.segments, 1));
    std::vector<Emission> paced;
    for (Emission& send : response.pieces) {
        const size_t size = send.bytes.size();
        const size_t count = std::max<size_t>(1, std::min(segments, size));
        size_t from = 0;
        for (size_t i = 0; i < count; ++i) {
            const size_t to = size * (i + 1) / count;
            paced.push_back({send.bytes.substr(from, to - from), i == 0 ? send.delayBeforeMs : pacing.pauseMs});
            from = to;
        }
    }
    response.pieces = std::move(paced);
    return response;
}

} // namespace emulator
