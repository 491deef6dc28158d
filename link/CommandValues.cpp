// CommandValues.cpp: the shared pieces of the command methods — buffers,
// the generic read and set shapes, wall letters and port texts.
#include "link/CommandValues.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace commandset {

namespace {

// Slot arrays of finished senders, kept for the next: a read-out makes one
// per screen, and allocating and clearing 256 KB afresh each time cost more
// under Wine than the exchange. A few suffice for the threads that send.
// Never destroyed: a sender may still finish while the process ends.
constexpr size_t kMaxSpareSlots = 4;
// The lock guards the list only. An array in it belongs to no sender and still holds the texts of
// its last one.
struct SpareSlots {
    std::mutex lock;
    std::vector<std::unique_ptr<devicelink::TextSlot[]>> arrays;
};
// The first call creates the object, and the language makes that safe when several threads arrive
// together.
SpareSlots& Spares()
{
    static SpareSlots* spares = new SpareSlots;
    return *spares;
}

} // namespace

// Takes a spare array if there is one. The lock covers only the removal from the list, so other
// senders don't wait while this one clears its array.
TextFields::TextFields()
{
    {
        SpareSlots& spares = Spares();
        std::lock_guard<std::mutex> lock(spares.lock);
        if (!spares.arrays.empty()) {
            m_slots = std::move(spares.arrays.back());
            spares.arrays.pop_back();
        }
    }
    // A reused array still holds old reply texts and must be cleared; a new one is already zeroed
    // by the "()" of its allocation.
    if (m_slots)
        Clear();
    else
        m_slots.reset(new devicelink::TextSlot[kCapacity]());
}

TextFields::~TextFields()
{
    SpareSlots& spares = Spares();
    std::lock_guard<std::mutex> lock(spares.lock);
    // When the list is full, m_slots keeps its array, which is then freed with the member after
    // this body.
    if (spares.arrays.size() < kMaxSpareSlots)
        spares.arrays.push_back(std::move(m_slots));
}

void TextFields::Clear()
{
    std::memset(m_slots.get(), 0, sizeof(devicelink::TextSlot) * kCapacity);
}

int TextFields::Number(int i) const
{
    // An index outside the slots reads as "", which gives 0.
    return devicelink::LeadingSigned(Text(i));
}

bool TextBuffer::Set(const std::string& text)
{
    // The comparison keeps one byte for the closing zero: of 8192 bytes at most 8191 are text.
    if (text.size() >= devicelink::kTextBufferSize)
        return false;
    std::memset(m_bytes.get(), 0, devicelink::kTextBufferSize);
    std::memcpy(m_bytes.get(), text.data(), text.size());
    return true;
}

int SendText(CCommunicateCore& link, const char* word, const std::string& text, int frameType, UINT address)
{
    // The buffer is local, so reply bytes written into it are lost; callers get the result code
    // only.
    TextBuffer buffer;
    if (!buffer.Set(text))
        return CCommunicateCore::kFailure;
    return link.SendCommandWithText(word, buffer.Data(), 1, frameType, address);
}

namespace {

int Read(CCommunicateCore& link, const char* word, int frameType, UINT address,
         std::initializer_list<int> parameters, std::initializer_list<int*> outs, int first, bool always,
         Refusal refusal)
{
    CommandValues values(parameters);
    int result = values.Send(link, word, frameType, address);
    // "RTNS" (-2) shows the difference: Failed ignores negative results, so the outs are filled
    // and 0 is returned, while FailedOrRefused finds bit 16 set and the read gives -1.
    const bool failed = refusal == Refusal::Fails ? FailedOrRefused(result) : Failed(result);
    if (failed && !always)
        return -1;
    int n = first;
    // A null out skips its value but still counts: with first = 2 and outs {&a, nullptr, &b}, a
    // gets value 2 and b value 4.
    for (int* out : outs) {
        if (out)
            *out = values.Reply(n);
        ++n;
    }
    return failed ? -1 : 0;
}

} // namespace

int ReadValues(CCommunicateCore& link, const char* word, int frameType, UINT address,
               std::initializer_list<int> parameters, std::initializer_list<int*> outs, int first, Refusal refusal)
{
    return Read(link, word, frameType, address, parameters, outs, first, false, refusal);
}

int ReadValuesAlways(CCommunicateCore& link, const char* word, int frameType, UINT address,
                     std::initializer_list<int> parameters, std::initializer_list<int*> outs, int first,
                     Refusal refusal)
{
    return Read(link, word, frameType, address, parameters, outs, first, true, refusal);
}

int ReadFirstValue(CCommunicateCore& link, const char* word, int frameType, UINT address,
                   std::initializer_list<int> parameters)
{
    CommandValues values(parameters);
    int result = values.Send(link, word, frameType, address);
    return Failed(result) ? -1 : values.Reply(1);
}

int SendValues(CCommunicateCore& link, const char* word, int frameType, UINT address,
               std::initializer_list<int> parameters)
{
    CommandValues values(parameters);
    return values.Send(link, word, frameType, address);
}

std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    // The returned length is that of the whole text even when the buffer cut it short, so it tells
    // how much room a second pass needs.
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0)
        return {};
    if (static_cast<size_t>(length) < sizeof buffer)
        return std::string(buffer, static_cast<size_t>(length));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    // The first pass used up the argument list, so it has to be started again.
    va_start(args, format);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize(static_cast<size_t>(length));
    return text;
}

char WallLetter(int wall)
{
    // 20 must be caught first, as the sum would make it 'U'; otherwise 2 gives 'C'.
    return wall == 20 ? 'N' : static_cast<char>('A' + wall);
}

std::string PortText(UINT port)
{
    return devicelink::AddressText(port, "");
}

} // namespace commandset
