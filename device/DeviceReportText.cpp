// DeviceReportText.cpp: the device information list's texts and report.
#include "device/DeviceReportText.h"

#include <cstdio>
#include <cstdlib>

// Turns card query results into the cell texts of a list and into a written report. Both use the
// same firmware, date and hexadecimal helpers, so a value's digits read alike in either place.
// BuildDeviceReport writes the system cards, then the four other kinds, then a line for each card
// with a problem; EncodeDeviceReport turns such a text into UTF-16 bytes. The functions keep no
// state and work from their arguments alone.
std::wstring FormatFirmwareVersion(int word)
{
    char digits[16];
    // Padding to six digits keeps the pairs aligned: 10203 becomes "010203". Sixteen characters
    // hold any 32-bit int with its sign and terminator.
    std::snprintf(digits, sizeof digits, "%06d", word);
    const std::string text(digits);
    int pieces[3];
    // Takes the pairs at positions 0, 2 and 4, and atoi drops their leading zeros: "010203" gives
    // 1, 2 and 3, shown as "(V1.2.3)".
    for (int i = 0; i < 3; ++i)
        pieces[i] = std::atoi(text.substr(static_cast<size_t>(i) * 2, 2).c_str());
    return L"(V" + std::to_wstring(pieces[0]) + L"." + std::to_wstring(pieces[1]) + L"." +
           std::to_wstring(pieces[2]) + L")";
}

namespace {

// The hexadecimal digits of a value's 32-bit pattern, upper case.
std::wstring HexDigits(int value)
{
    wchar_t digits[16];
    // The cast makes a negative value print as its bit pattern: -1 gives FFFFFFFF, the longest
    // case at eight digits.
    std::swprintf(digits, 16, L"%X", static_cast<unsigned>(value));
    return digits;
}

std::wstring Firmware(const CardQueryResult& card)
{
    // Number 5 with word 10203 gives "5(V1.2.3)".
    return std::to_wstring(card.firmwareNumber) + FormatFirmwareVersion(card.firmwareWord);
}

std::wstring Date(const CardQueryResult& card)
{
    // The two numbers are joined without padding: 2024 and 315 give "2024-315".
    return std::to_wstring(card.date1) + L"-" + std::to_wstring(card.date2);
}

// "%s0X%X"
std::wstring LabelHex(const std::wstring& label, int value)
{
    // The report writes the prefix as 0X, the list cells as 0x through HexText: 31 is "0X1F" here
    // and "0x1F" there.
    return label + L"0X" + HexDigits(value);
}

std::wstring SystemBlock(const DeviceReportLabels& l, const CardQueryResult& c)
{
    // Three fields to a line, as in CardBlock. With no channel number in front, each field moves
    // up one place and the run state stands alone on the third line.
    return LabelHex(l.device, c.functionCode) + L"," + LabelHex(l.cardId, c.cardId) + L"," +
           LabelHex(l.fpgaVersion, c.fpgaVersion) + L",\r\n" + l.firmwareVersion + Firmware(c) + L"," + l.date +
           Date(c) + L"," + LabelHex(l.initState, c.initStatus) + L",\r\n" + LabelHex(l.runState, c.runStatus) +
           L"\r\n";
}

std::wstring CardBlock(const DeviceReportLabels& l, const ReportCard& card)
{
    const CardQueryResult& c = card.query;
    return l.channelId + std::to_wstring(card.number) + L"," + LabelHex(l.device, c.functionCode) + L"," +
           LabelHex(l.cardId, c.cardId) + L",\r\n" + LabelHex(l.fpgaVersion, c.fpgaVersion) + L"," +
           l.firmwareVersion + Firmware(c) + L"," + l.date + Date(c) + L",\r\n" +
           LabelHex(l.initState, c.initStatus) + L"," + LabelHex(l.runState, c.runStatus) + L"\r\n";
}

std::wstring ProblemLine(const DeviceReportLabels& l, const std::wstring& kind, int number, const CardQueryResult& c)
{
    return kind + std::to_wstring(number) + L":" + LabelHex(l.cardId, c.cardId) + L"," +
           LabelHex(l.initState, c.initStatus) + L"\r\n";
}

} // namespace

std::wstring HexText(int value)
{
    return L"0x" + HexDigits(value);
}

std::vector<std::wstring> CardCellTexts(const CardQueryResult& card)
{
    // The order is the contract, as the texts carry no labels: card id, FPGA version, firmware,
    // date, init state, function code, run state. The function code comes sixth here, though it
    // leads the report's blocks.
    return {HexText(card.cardId), HexText(card.fpgaVersion), Firmware(card),        Date(card),
            HexText(card.initStatus), HexText(card.functionCode), HexText(card.runStatus)};
}

std::wstring BuildDeviceReport(const DeviceReportLabels& labels, const DeviceReportCards& cards)
{
    std::wstring text = L"系统板卡\r\n";
    for (const CardQueryResult& card : cards.systemCards)
        text += SystemBlock(labels, card);
    struct Section {
        const wchar_t* header;
        const std::vector<ReportCard>* cards;
    };
    // The table holds pointers to the caller's lists, so no cards are copied; it is used only
    // within this call.
    const Section sections[] = {{L"输入板卡\r\n", &cards.inputCards},
                                {L"输出板卡\r\n", &cards.outputCards},
                                {L"预监卡\r\n", &cards.previewCards},
                                {L"3D同步卡\r\n", &cards.syncCards}};
    for (const Section& section : sections) {
        // Written even when the list is empty, so the report has all its headings whatever cards
        // are present.
        text += section.header;
        for (const ReportCard& card : *section.cards)
            text += CardBlock(labels, card);
    }
    // The problem lines: system cards by position, the others by number.
    for (size_t i = 0; i < cards.systemCards.size(); ++i)
        if (cards.systemCards[i].IsProblem())
            text += ProblemLine(labels, labels.systemCard, static_cast<int>(i + 1), cards.systemCards[i]);
    // Keeps the order of the sections above. These lines come after all the blocks, so a report
    // without problems simply ends with the last block.
    const std::pair<const std::wstring*, const std::vector<ReportCard>*> kinds[] = {
        {&labels.inputCard, &cards.inputCards},
        {&labels.outputCard, &cards.outputCards},
        {&labels.recordCard, &cards.previewCards},
        {&labels.syncCard, &cards.syncCards}};
    for (const auto& [label, list] : kinds)
        for (const ReportCard& card : *list)
            if (card.query.IsProblem())
                text += ProblemLine(labels, *label, card.number, card.query);
    return text;
}

std::vector<uint8_t> EncodeDeviceReport(const std::wstring& text)
{
    // The byte order mark of little-endian UTF-16, so an empty text still gives two bytes.
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    for (wchar_t ch : text) {
        // The texts hold no character beyond the basic plane.
        const auto unit = static_cast<uint16_t>(ch);
        // Low byte first, to match the mark: "A" becomes 41 00 and U+677F becomes 7F 67.
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}
