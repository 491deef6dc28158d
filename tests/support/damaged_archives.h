// Damaged copies of a stored wide XML archive, as a disk or an editor
// leaves them: cut short by 1 to 30 bytes (into the closing tag of its
// root), and one byte 0x89 (never a character's first byte in UTF-8) in
// place of the byte at each of 200 offsets spread over the file and at each
// of its last 30 (and at any offsets the caller adds). A copy is "damaged" when the archive text up to the root's
// closing ">" lost something its reader can tell: the cut reaches that ">",
// or the replaced byte was not a continuation byte (0x89 for one of those
// is another valid character).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

struct DamagedArchive {
    std::string bytes;
    bool damaged;
    std::string what;  // for a trace: "cut by N" or "0x89 at N"
};

// "also": further offsets of the byte 0x89 (those beyond the file are left out).
inline std::vector<DamagedArchive> DamagedCopies(const std::string& archive, const std::vector<size_t>& also = {})
{
    std::vector<DamagedArchive> copies;
    const size_t close = archive.rfind('>');
    for (size_t cut = 1; cut <= 30 && cut < archive.size(); ++cut) {
        const size_t kept = archive.size() - cut;
        copies.push_back({archive.substr(0, kept), kept <= close, "cut by " + std::to_string(cut)});
    }
    std::vector<size_t> offsets;
    for (size_t i = 0; i < 200; ++i)
        offsets.push_back(i * archive.size() / 200);
    for (size_t i = archive.size() > 30 ? archive.size() - 30 : 0; i < archive.size(); ++i)
        offsets.push_back(i);
    for (size_t at : also)
        if (at < archive.size())
            offsets.push_back(at);
    for (size_t at : offsets) {
        const unsigned char was = static_cast<unsigned char>(archive[at]);
        std::string bytes = archive;
        bytes[at] = '\x89';
        copies.push_back({bytes, at <= close && (was < 0x80 || was > 0xBF), "0x89 at " + std::to_string(at)});
    }
    return copies;
}

} // namespace testsupport
