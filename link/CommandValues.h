// CommandValues.h: what the command methods of the communication manager are
// built from — the values array and the text buffers they hand to the
// senders (on the heap: 32 KB of values and 256 KB of text slots have no
// place on a worker thread's stack), the result rules, and the small
// formatting helpers of wall letters and port values. Used by the command
// method files only.
#pragma once

#include "link/CommandResult.h"
#include "link/CommunicateManagerCore.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace commandset {

// ---- Result rules
// Failed (CommandResult.h): a failed exchange or an error reply.
// F: only a failed exchange or an error reply fails ("RTNS" is success).
inline int RuleF(int result) { return Failed(result) ? -1 : 0; }
// N: anything but "RTOK" fails.
inline int RuleN(int result) { return result != 0 ? -1 : 0; }
// S: as N, but "RTNS" is passed on as -2.
inline int RuleS(int result) { return result == CCommunicateCore::kNotSupported ? -2 : RuleN(result); }
// F with a refusal counted as failure: "RTNS" fails too.
inline int RuleFR(int result) { return FailedOrRefused(result) ? -1 : 0; }
// B: the failure bit alone.
inline int RuleB(int result) { return result & CCommunicateCore::kFailure; }

// The 8192-value array of a numeric command, cleared on construction:
// parameters go out from the front, reply values come back in it.
class CommandValues {
public:
    static constexpr int kCapacity = CCommunicateCore::kValueCapacity;

    CommandValues() : m_values(new UINT[kCapacity]()) {}
    explicit CommandValues(std::initializer_list<int> parameters) : CommandValues()
    {
        for (int value : parameters)
            Put(value);
    }

    // Appends one parameter (ignored beyond the capacity).
    void Put(int value)
    {
        if (m_count < kCapacity)
            m_values[m_count++] = static_cast<UINT>(value);
    }
    int Count() const { return m_count; }
    UINT* Data() { return m_values.get(); }

    // Reply value n, counted from 1 as the command tables count them; 0
    // outside the array.
    int Reply(int n) const { return n >= 1 && n <= kCapacity ? static_cast<int>(m_values[n - 1]) : 0; }

    // The exchange with SendCommand or SendCommandPlain.
    int Send(CCommunicateCore& link, const char* word, int frameType, UINT address)
    {
        return link.SendCommand(word, Data(), m_count, frameType, address);
    }
    int SendPlain(CCommunicateCore& link, const char* word, int frameType, UINT address)
    {
        return link.SendCommandPlain(word, Data(), m_count, frameType, address);
    }

private:
    std::unique_ptr<UINT[]> m_values;
    int m_count = 0;
};

// The text slots of the text-fields sender, cleared.
class TextFields {
public:
    static constexpr int kCapacity = CCommunicateCore::kValueCapacity;

    TextFields();
    ~TextFields();
    TextFields(const TextFields&) = delete;
    TextFields& operator=(const TextFields&) = delete;

    int Send(CCommunicateCore& link, const char* word, const std::string& text, int frameType, UINT address)
    {
        return link.SendCommandTextFields(word, text.c_str(), m_slots.get(), kCapacity, frameType, address);
    }
    void Clear();
    // Field i (0: the first field after the command word); "" outside.
    const char* Text(int i) const { return i >= 0 && i < kCapacity ? m_slots[i] : ""; }
    // Its leading decimal number (0 without digits).
    int Number(int i) const;

private:
    std::unique_ptr<devicelink::TextSlot[]> m_slots;
};

// The 8192-byte buffer of the text sender: the text going out, the reply
// values (one byte each) coming back.
class TextBuffer {
public:
    TextBuffer() : m_bytes(new char[devicelink::kTextBufferSize]()) {}
    // Copies the text in; false (nothing copied) when it does not fit.
    bool Set(const std::string& text);
    char* Data() { return m_bytes.get(); }

private:
    std::unique_ptr<char[]> m_bytes;
};

// Sends "text" with SendCommandWithText (text flag set); a text that does
// not fit the buffer is not sent (0x10000).
int SendText(CCommunicateCore& link, const char* word, const std::string& text, int frameType, UINT address);

// Whether a read answered "RTNS" has read anything: under rule F it has
// (the cleared values), for the reads whose callers must tell a refusal
// from a value it has not (rule FR).
enum class Refusal { Succeeds, Fails };
// A numeric command whose reply values from "first" on (counted from 1) go
// to the outs in order, unless the exchange failed. Rule F (or FR).
int ReadValues(CCommunicateCore& link, const char* word, int frameType, UINT address,
               std::initializer_list<int> parameters, std::initializer_list<int*> outs, int first = 1,
               Refusal refusal = Refusal::Succeeds);
// The same, copying the outs also after a failure (zeros then). Rule F (or FR).
int ReadValuesAlways(CCommunicateCore& link, const char* word, int frameType, UINT address,
                     std::initializer_list<int> parameters, std::initializer_list<int*> outs, int first = 1,
                     Refusal refusal = Refusal::Succeeds);
// Rule V: -1 when the exchange failed, else reply value 1.
int ReadFirstValue(CCommunicateCore& link, const char* word, int frameType, UINT address,
                   std::initializer_list<int> parameters);
// A numeric set command: the sender's result.
int SendValues(CCommunicateCore& link, const char* word, int frameType, UINT address,
               std::initializer_list<int> parameters);

// ---- Formatting
// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A wall index 0 to 5 as "A" to "F"; the matrix group 20 as "N".
char WallLetter(int wall);
// A port value as "%d", or "%d.%d" when any of bits 16 to 23 is set.
std::string PortText(UINT port);

// The fixed form of the processor-wide commands.
inline constexpr int kProcessorFrame = 1;
inline constexpr UINT kPlaceholder = CCommunicateCore::kConnectAddress;

} // namespace commandset
