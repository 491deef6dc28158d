// SerialPair.h: two connected serial lines for tests under Wine — socat
// joins two pseudo-terminals and both are mapped into the Wine prefix as COM
// ports, so the emulator can answer on one while the code under test opens
// the other.
//
//   emulator::SerialPair line;
//   if (!line.Ready()) GTEST_SKIP() << line.Error();
//   device.OpenSerial(line.PortB());        // "COM23"
//   ... open line.PortA() (0-based index line.IndexA()) on the other side ...
#pragma once

#include <string>

namespace emulator {

class SerialPair {
public:
    // Starts socat and maps the two ends to the first free COM numbers from
    // COM10 on (waits up to 10 s); Ready() tells whether it worked.
    SerialPair();
    // Stops socat and removes both mappings.
    ~SerialPair();
    SerialPair(const SerialPair&) = delete;
    SerialPair& operator=(const SerialPair&) = delete;

    bool Ready() const { return m_ready; }
    // Why the pair is not ready: no Wine, no socat, no ptys, no free COM number.
    const std::string& Error() const { return m_error; }
    std::string PortA() const { return "COM" + std::to_string(m_comA); }
    std::string PortB() const { return "COM" + std::to_string(m_comB); }
    int IndexA() const { return m_comA - 1; }
    int IndexB() const { return m_comB - 1; }

private:
    bool m_ready = false;
    std::string m_error;
    std::string m_unixFolder;  // the pair's own folder below /tmp
    int m_comA = 0, m_comB = 0;
};

} // namespace emulator
