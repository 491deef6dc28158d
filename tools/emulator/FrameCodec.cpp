// FrameCodec.cpp: request scanning, head parsing and reply encodings of the
// emulated processor.
#include "tools/emulator/FrameCodec.h"

#include <cctype>
#include <cstdio>

namespace emulator {

namespace {

// Turns incoming bytes into scan events, takes frames apart into address, word, fields and data
// block, and builds the text and binary encodings that go back. Feed runs each byte through a
// state machine whose buffer, noise and counters live in the scanner, so a frame may span several
// calls; Emit hands a finished ASCII frame to ParseAsciiFrame and resets that state. The caller
// must end a read with EndOfRead or a datagram with EndOfDatagram, or held noise is reported only
// when the next "<" arrives. The number readers share AddDigit and its clamp, which later checks
// recognise as "too large".
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Adds one digit to a decimal being read, stopping just past kNumberLimit so
// an over-long number never overflows.
template <typename T>
void AddDigit(T& value, char digit)
{
    // A value already at kNumberLimit + 1 takes no more digits, so the mark stays however long the
    // number is. The largest step before the clamp is 4294967295 * 10 + 9.
    if (value <= static_cast<T>(kNumberLimit))
        value = value * 10 + static_cast<T>(digit - '0');
    if (value > static_cast<T>(kNumberLimit))
        value = static_cast<T>(kNumberLimit) + 1;
}

// A command word: four upper-case letters or digits, the first a letter.
bool LooksLikeWord(std::string_view piece)
{
    // The size test comes first so that piece[0] exists. "GWNN" and "RCN1" pass; "3X" and "22530"
    // do not, which is how an address is told from a word.
    if (piece.size() != 4 || !IsUpper(piece[0]))
        return false;
    for (char c : piece)
        if (!IsUpper(c) && !IsDigit(c))
            return false;
    return true;
}

std::vector<std::string> SplitAtCommas(std::string_view text)
{
    // Empty pieces are kept so that field positions hold: "A,,B" gives three pieces. Empty text
    // gives one empty piece, so the result has at least one element.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// The collected frame ends with a closing double quote: when its last comma
// is followed by a double quote and the digits up to that closing quote, the
// frame announces a data block of that many bytes (the rule the controller
// applies to replies). npos otherwise.
size_t AnnouncedBlock(const std::string& frame)
{
    // At least one digit must fit between the two quotes, hence comma + 3. For <W,"5" the comma is
    // at 2 and the size is 6, which just passes.
    size_t comma = frame.rfind(',');
    if (comma == std::string::npos || comma + 3 >= frame.size() || frame[comma + 1] != '"')
        return std::string::npos;
    size_t n = 0;
    for (size_t i = comma + 2; i + 1 < frame.size(); ++i) {
        if (!IsDigit(frame[i]))
            return std::string::npos;
        n = n * 10 + static_cast<size_t>(frame[i] - '0');
        // Stops early so a long digit run cannot overflow. The returned kMaxFrame + 1 makes the
        // scanner reach its size limit before such a block could end.
        if (n > RequestScanner::kMaxFrame)
            return RequestScanner::kMaxFrame + 1;
    }
    return n;
}

} // namespace

uint32_t FrameAddress::PortValue() const
{
    // "3.2" gives 3 | 2 << 16 = 131075, while "16777219" has no sub-number and stays whole.
    if (hasSub)
        return (static_cast<uint32_t>(number) & 0xFFFF) | (sub << 16);
    return static_cast<uint32_t>(number);
}

FrameAddress ParseAddress(std::string_view token)
{
    FrameAddress address;
    address.text = std::string(token);
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+'))
        negative = token[i++] == '-';
    for (; i < token.size() && IsDigit(token[i]); ++i)
        AddDigit(address.number, token[i]);
    // Tested before the sign is applied, because a negative number would pass the comparison
    // whatever its size.
    address.tooLarge = address.number > kNumberLimit;
    if (negative)
        address.number = -address.number;
    if (i < token.size() && token[i] == '.') {
        address.hasSub = true;
        long long sub = 0;
        for (++i; i < token.size() && IsDigit(token[i]); ++i)
            AddDigit(sub, token[i]);
        address.tooLarge = address.tooLarge || sub > kNumberLimit;
        // A sub-number past the limit is held as 2^32 and becomes 0 in this cast, so tooLarge is
        // the only trace of it.
        address.sub = static_cast<uint32_t>(sub);
    }
    // Only the character right after the number counts as the letter; the rest of the token stays
    // in text alone. The cast is needed because isalpha takes unsigned char values and char may be
    // signed.
    if (i < token.size() && std::isalpha(static_cast<unsigned char>(token[i])))
        address.letter = token[i];
    return address;
}

RequestFrame ParseAsciiFrame(std::string_view frame)
{
    RequestFrame request;
    request.shape = FrameShape::Ascii;
    request.bytes = std::string(frame);
    std::string_view body = frame;
    if (!body.empty() && body.front() == '<')
        body.remove_prefix(1);
    if (!body.empty() && body.back() == '>')
        body.remove_suffix(1);

    // A data block runs from just after its ,"n" for n bytes; what follows it
    // up to ">" is ignored. Find the first ,"digits" that announces one.
    std::string_view head = body;
    // A ,"text" without digits or without the closing quote is passed over and the search goes on.
    // In <3X,WORD,5,"2"ab> the head becomes 3X,WORD,5 and the data block ab.
    for (size_t at = body.find(",\""); at != std::string_view::npos; at = body.find(",\"", at + 1)) {
        size_t i = at + 2, n = 0;
        if (i >= body.size() || !IsDigit(body[i]))
            continue;
        for (; i < body.size() && IsDigit(body[i]); ++i)
            AddDigit(n, body[i]);
        if (i >= body.size() || body[i] != '"')
            continue;
        request.hasDataBlock = true;
        // substr clips to what is there, so dataBlock may be shorter than the announced n.
        request.dataBlock = std::string(body.substr(i + 1, n));
        head = body.substr(0, at);
        break;
    }

    std::vector<std::string> pieces = SplitAtCommas(head);
    size_t next = 0;
    // A lone piece is taken as the word even if it does not look like one, so pieces[next] exists
    // in both cases.
    if (!LooksLikeWord(pieces[0]) && pieces.size() > 1) {
        request.address = ParseAddress(pieces[0]);
        next = 1;
    }
    request.word = pieces[next];
    request.fields.assign(pieces.begin() + static_cast<std::ptrdiff_t>(next) + 1, pieces.end());
    request.tooLarge = request.address.tooLarge;
    // One oversized number marks the whole request; the data block is not examined.
    for (const std::string& field : request.fields)
        request.tooLarge = request.tooLarge || LeadingNumberTooLarge(field);
    return request;
}

void RequestScanner::Emit(std::vector<ScanEvent>& out, ScanEvent::Kind kind)
{
    ScanEvent event;
    event.kind = kind;
    if (kind == ScanEvent::Frame) {
        // The shape is read from m_state, so this must run before the reset below. A binary frame
        // is emitted at 11 bytes or more, so back() is valid.
        if (m_state == State::Binary) {
            event.frame.shape = FrameShape::Binary;
            event.frame.bytes = m_buffer;
            event.frame.word = kBinaryWord;
            event.frame.malformed = m_buffer.back() != '>';
        } else {
            event.frame = ParseAsciiFrame(m_buffer);
        }
    }
    event.bytes = std::move(m_buffer);
    out.push_back(std::move(event));
    // A moved-from string has unspecified content, so it is cleared explicitly. A caller that
    // starts a new frame must set buffer and state after Emit, since Emit leaves the scanner idle.
    m_buffer.clear();
    m_state = State::Idle;
    m_blockLeft = 0;
    m_binaryTotal = 0;
}

void RequestScanner::FlushNoise(std::vector<ScanEvent>& out, bool asRaw)
{
    if (m_noise.empty())
        return;
    ScanEvent event;
    // Noise of only blanks and line ends stays noise even when raw requests are wanted, so a stray
    // line end does not become a request.
    bool blank = m_noise.find_first_not_of(" \t\r\n") == std::string::npos;
    if (asRaw && !blank) {
        event.kind = ScanEvent::Frame;
        event.frame.shape = FrameShape::Raw;
        event.frame.bytes = m_noise;
        event.frame.word = kRawWord;
    } else {
        event.kind = ScanEvent::Noise;
    }
    event.bytes = std::move(m_noise);
    m_noise.clear();
    out.push_back(std::move(event));
}

std::vector<ScanEvent> RequestScanner::Feed(std::string_view bytes)
{
    std::vector<ScanEvent> out;
    for (char c : bytes) {
        switch (m_state) {
        case State::Idle:
            if (c == '<') {
                // Noise is reported before the frame starts, which keeps events in stream order
                // and leaves m_noise empty while a frame is open.
                FlushNoise(out, false);
                m_buffer.assign(1, c);
                m_state = State::AfterOpen;
            } else {
                m_noise.push_back(c);
            }
            break;
        case State::AfterOpen:
            m_buffer.push_back(c);
            // Without the cast a signed char would be negative and would not equal 0xC3.
            if (static_cast<unsigned char>(c) == 0xC3) {
                m_state = State::Binary;
                break;
            }
            // Set before any Emit below, so that "<>" is parsed as an ASCII frame, with an empty
            // word.
            m_state = State::Ascii;
            if (c == '<') {  // "<<": the first one was noise
                m_buffer.pop_back();
                Emit(out, ScanEvent::Broken);
                m_buffer.assign(1, c);
                m_state = State::AfterOpen;
            } else if (c == '>') {
                Emit(out, ScanEvent::Frame);
            }
            break;
        case State::Ascii:
            if (c == '<') {
                Emit(out, ScanEvent::Broken);
                m_buffer.assign(1, c);
                m_state = State::AfterOpen;
                break;
            }
            m_buffer.push_back(c);
            // A quote right after a comma opens a count, so only a later quote can close one. The
            // buffer holds at least three bytes here, which keeps size() - 2 in range.
            if (c == '"' && m_buffer[m_buffer.size() - 2] != ',') {
                size_t n = AnnouncedBlock(m_buffer);
                // A count of 0 has no bytes to skip, so the scanner stays in the ASCII state,
                // where the next ">" ends the frame.
                if (n != std::string::npos && n > 0) {
                    m_blockLeft = n;
                    m_state = State::Block;
                }
            } else if (c == '>') {
                Emit(out, ScanEvent::Frame);
                break;
            }
            if (m_buffer.size() > kMaxFrame)
                Emit(out, ScanEvent::Broken);
            break;
        case State::Block:
            m_buffer.push_back(c);
            // Block bytes are only counted, so "<", ">" and quotes among them have no effect.
            if (--m_blockLeft == 0)
                m_state = State::Ascii;
            if (m_buffer.size() > kMaxFrame)
                Emit(out, ScanEvent::Broken);
            break;
        case State::Binary:
            m_buffer.push_back(c);
            // The ninth byte completes the length field. The total lies between 11 and 4106, so it
            // is still ahead of the buffer and below kMaxFrame, and no size check is needed.
            if (m_buffer.size() == 9)
                m_binaryTotal = BinaryFrameLength(m_buffer);
            if (m_binaryTotal != 0 && m_buffer.size() == m_binaryTotal)
                Emit(out, ScanEvent::Frame);
            break;
        }
    }
    return out;
}

std::vector<ScanEvent> RequestScanner::EndOfRead(bool rawAtEnd)
{
    std::vector<ScanEvent> out;
    FlushNoise(out, rawAtEnd);
    return out;
}

std::vector<ScanEvent> RequestScanner::EndOfDatagram()
{
    std::vector<ScanEvent> out;
    // Noise and an open frame cannot both be held, so at most one event comes out.
    FlushNoise(out, true);
    if (m_state != State::Idle)
        Emit(out, ScanEvent::Broken);
    return out;
}

std::string FormatPortValue(uint32_t value)
{
    char text[32];
    // 131075 gives "3.2". 16777219 is 0x01000003 with bits 16 to 23 clear, so it is written whole.
    if (value & 0x00FF0000u)
        std::snprintf(text, sizeof text, "%u.%u", value & 0xFFFFu, value >> 16);
    else
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

std::string FormatNumber(long long value) { return std::to_string(value); }

std::string FormatWallRef(int number, int wallIndex)
{
    // wallIndex must be 0 to 5; ParseWallRef accepts only the letters A to F.
    return std::to_string(number) + static_cast<char>('A' + wallIndex);
}

bool ParseWallRef(std::string_view text, int& number, int& wallIndex)
{
    size_t i = 0;
    long long n = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        AddDigit(n, text[i]);
    // Exactly one character must follow the digits, and that is tested before text[i] is read.
    // "12F" gives 12 and 5; on failure both outputs are left untouched.
    if (i == 0 || i + 1 != text.size() || text[i] < 'A' || text[i] > 'F' || n > INT32_MAX)
        return false;
    number = static_cast<int>(n);
    wallIndex = text[i] - 'A';
    return true;
}

long long ParseLeadingNumber(std::string_view field)
{
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        negative = field[i++] == '-';
    long long value = 0;
    // Reading stops at the first non-digit, so " -12X" gives -12.
    for (; i < field.size() && IsDigit(field[i]); ++i)
        AddDigit(value, field[i]);
    return negative ? -value : value;
}

bool LeadingNumberTooLarge(std::string_view field)
{
    long long value = ParseLeadingNumber(field);
    // Works because the reader clamps to one past the limit instead of wrapping.
    return value > kNumberLimit || value < -kNumberLimit;
}

uint32_t ParsePortValue(std::string_view field)
{
    FrameAddress address = ParseAddress(field);
    return address.PortValue();
}

std::string BuildReply(std::string_view address, std::string_view word,
                       const std::vector<std::string>& fields)
{
    std::string reply = "<";
    if (!address.empty()) {
        reply += address;
        reply += ',';
    }
    reply += word;
    // Fields are joined unescaped, so a field holding a comma counts as two: "RTER,5" yields an
    // error status with its code.
    for (const std::string& field : fields) {
        reply += ',';
        reply += field;
    }
    reply += '>';
    return reply;
}

std::string DataBlock(std::string_view bytes)
{
    // Starts with its own comma, so it belongs directly after the last field and before ">".
    return ",\"" + std::to_string(bytes.size()) + "\"" + std::string(bytes);
}

std::string BuildBinaryFrame(std::string_view header5, std::string_view payload)
{
    std::string frame = "<";
    frame.push_back(static_cast<char>(0xC3));
    std::string header(header5.substr(0, 5));
    header.resize(5, '\0');
    frame += header;
    // The length field has 12 bits and goes out low byte first: 261 is sent as 0x05, 0x01.
    size_t length = payload.size() & 0x0FFF;
    frame.push_back(static_cast<char>(length & 0xFF));
    frame.push_back(static_cast<char>(length >> 8));
    frame += payload.substr(0, length);
    unsigned sum = 0;
    // Starts at 2 to leave out "<" and 0xC3; header, length and payload are summed and the low 8
    // bits kept.
    for (size_t i = 2; i < frame.size(); ++i)
        sum += static_cast<unsigned char>(frame[i]);
    frame.push_back(static_cast<char>(sum & 0xFF));
    frame.push_back('>');
    return frame;
}

size_t BinaryFrameLength(std::string_view bytes)
{
    if (bytes.size() < 9)
        return 0;
    // The 11 covers nine bytes up to the length, the check byte and ">". Bytes 0x05, 0x01 give 5 +
    // 256 + 11 = 272.
    return static_cast<unsigned char>(bytes[7]) + (static_cast<unsigned char>(bytes[8]) & 0x0F) * 256u + 11u;
}

} // namespace emulator
