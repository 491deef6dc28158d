// DeviceReportText.h: the texts of the device information list — one card's
// query answers, their cell texts, the firmware version text, and the
// device report "DeviceInfo.dat" (UTF-16LE with byte order mark, CR LF).
// No Windows header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the identity, version and state queries of one card answered; -1
// where a query failed, 0 for the version and date values then.
struct CardQueryResult {
    int functionCode = -1;
    int cardId = -1;
    int fpgaVersion = 0;
    int firmwareNumber = 0;
    int firmwareWord = 0;
    int date1 = 0, date2 = 0;
    int initStatus = -1;
    int runStatus = -1;

    // A card that did not start correctly.
    bool IsProblem() const { return initStatus != 1; }
};

// The word as six zero-padded digits, shown as "(V%d.%d.%d)" of its two-digit
// pieces: 10203 gives "(V1.2.3)".
std::wstring FormatFirmwareVersion(int word);

// "0x%X" of a value (a negative value as its 32-bit pattern).
std::wstring HexText(int value);
// The cells of a card's row after "Solt" and "No": ID, FPGA, FW, Date Time,
// init Status, function Code, run status.
std::vector<std::wstring> CardCellTexts(const CardQueryResult& card);

// The labels of the report, from the language file's "DeviceInfoDlg" section.
struct DeviceReportLabels {
    std::wstring device, cardId, fpgaVersion, firmwareVersion, date, initState, runState, channelId;
    std::wstring systemCard, inputCard, outputCard, recordCard, syncCard;
};

// One card of the report: its number (channel) and answers.
struct ReportCard {
    int number = 0;
    CardQueryResult query;
};

// The report's cards by kind, in the order they are written.
struct DeviceReportCards {
    std::vector<CardQueryResult> systemCards;  // numbered 1, 2, ... in the problem lines
    std::vector<ReportCard> inputCards, outputCards, previewCards, syncCards;
};

// The whole report text.
std::wstring BuildDeviceReport(const DeviceReportLabels& labels, const DeviceReportCards& cards);
// The bytes of the file: FF FE and the text in UTF-16LE.
std::vector<uint8_t> EncodeDeviceReport(const std::wstring& text);
