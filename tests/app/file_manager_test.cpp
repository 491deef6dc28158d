// Tests of CBaseFileManager (whole-file reads and writes, logged failures,
// batches, paths) and of the stored-file scrambling and XOR check.
#include "app/BaseFileManager.h"
#include "app/FileScrambling.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/message_box_recorder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using apptest::AppTest;
using apptest::ReadBytes;

// A manager storing one byte block scrambled, as the scene and timing
// stores do.
class BlockManager : public CBaseFileManager {
public:
    std::vector<uint8_t> block;
    // Counts each call of Save, including those held back by a batch, so a test can tell a
    // held-back save from a missing one.
    int saves = 0;

    // Reads in two steps: a call without a buffer yields only the length, then the block is sized
    // to it and filled. If the second read fails, the block already has its new size, so its
    // contents mean nothing after FALSE.
    BOOL Load(LPCWSTR path, BOOL scrambled) override
    {
        int length = 0;
        if (!ReadFile(path, nullptr, &length, scrambled))
            return FALSE;
        block.resize(length);
        if (!ReadFile(path, block.data(), &length, scrambled))
            return FALSE;
        // Source and destination are the same buffer here, which the scrambling functions must
        // allow.
        if (scrambled)
            UnscrambleBuffer(block.data(), block.data(), block.size());
        return TRUE;
    }

    BOOL Save(LPCWSTR path, BOOL scrambled) override
    {
        ++saves;
        // A held-back save answers TRUE although nothing reaches the disk; EndBatch has to save
        // again.
        if (m_bBatch)
            return TRUE;
        // Scrambling works in place, so it gets a copy; otherwise the block in memory would be
        // scrambled after the first save and scrambled twice by the next.
        std::vector<uint8_t> bytes = block;
        if (scrambled)
            ScrambleBuffer(bytes.data(), bytes.data(), bytes.size());
        return WriteFile(path, bytes.data(), static_cast<int>(bytes.size()), scrambled);
    }
};

// The same count and seed give the same bytes on every run, so a failure can be repeated.
std::vector<uint8_t> RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(generator());
    return bytes;
}

TEST(Scrambling, RoundTripsAndChecksEveryBufferSize)
{
    // 0 and 1 lie below the smallest size that is scrambled, 2 is that size, and 128 and 129 stand
    // on either side of the key's restart.
    for (size_t size : {0, 1, 2, 128, 129, 4096}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> plain = RandomBytes(size, static_cast<unsigned>(size) + 1);
        // The two targets start with different fill bytes, so one left untouched can be
        // recognised.
        std::vector<uint8_t> scrambled(size, 0xEE), back(size, 0x11);
        ScrambleBuffer(plain.data(), scrambled.data(), size);
        UnscrambleBuffer(scrambled.data(), back.data(), size);
        if (size >= 2) {
            EXPECT_NE(plain, scrambled);
            EXPECT_EQ(plain, back);
        } else {
            // One byte is neither scrambled nor copied: both targets keep theirs.
            EXPECT_EQ(std::vector<uint8_t>(size, 0xEE), scrambled);
            EXPECT_EQ(std::vector<uint8_t>(size, 0x11), back);
        }

        std::vector<uint8_t> inPlace = plain;  // source and destination the same
        ScrambleBuffer(inPlace.data(), inPlace.data(), size);
        EXPECT_EQ(size >= 2 ? scrambled : plain, inPlace);
        UnscrambleBuffer(inPlace.data(), inPlace.data(), size);
        EXPECT_EQ(plain, inPlace);

        uint8_t check = 0xAA;
        ComputeXorCheck(plain.data(), &check, size);
        EXPECT_TRUE(VerifyXorCheck(plain.data(), &check, size));
        // Up to 129 bytes each position is tried; at 4096 only every 97th, from 0 to 4074, which
        // makes 43 positions.
        for (size_t i = 0; i < size; i += (size > 200 ? 97 : 1)) {
            std::vector<uint8_t> changed = plain;
            changed[i] ^= 0x10;
            EXPECT_FALSE(VerifyXorCheck(changed.data(), &check, size)) << "byte " << i;
        }
    }
}

TEST(Scrambling, KeyRestartsEvery128BytesAndStaysFixed)
{
    // Files scrambled today must read back tomorrow: these bytes pin the key.
    const uint8_t plain[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    const uint8_t golden[] = {0xB1, 0xB7, 0x83, 0x1F, 0xC4, 0x39, 0x34, 0x7D, 0x80, 0xBF};
    uint8_t scrambled[sizeof plain];
    ScrambleBuffer(plain, scrambled, sizeof plain);
    EXPECT_EQ(std::vector<uint8_t>(golden, golden + sizeof golden),
              std::vector<uint8_t>(scrambled, scrambled + sizeof scrambled));

    // With equal plain bytes, differences in the output come from the key alone. Index 128 is the
    // first byte after the restart, so it must match index 0, while index 1 uses another place in
    // the key.
    std::vector<uint8_t> same(129, 0x5A), out(129);
    ScrambleBuffer(same.data(), out.data(), same.size());
    EXPECT_EQ(out[0], out[128]);
    EXPECT_NE(out[0], out[1]);
}

class FileManager : public AppTest {};

TEST_F(FileManager, ScrambledFileDiffersFromThePlainBytesAndReadsBack)
{
    BlockManager manager;
    ASSERT_TRUE(manager.SetFilePath((m_root + L"Device\\Scene.tmp").c_str()));
    manager.block = RandomBytes(300, 7);
    std::vector<uint8_t> plain = manager.block;
    // A null path means the one given to SetFilePath.
    ASSERT_TRUE(manager.Save(nullptr, TRUE));
    std::string onDisk = ReadBytes(m_root + L"Device\\Scene.tmp");
    ASSERT_EQ(300u, onDisk.size());
    EXPECT_NE(std::string(plain.begin(), plain.end()), onDisk);

    // A second manager starts with an empty block, so the bytes compared below can only come from
    // the file.
    BlockManager reader;
    reader.SetFilePath((m_root + L"Device\\Scene.tmp").c_str());
    ASSERT_TRUE(reader.Load(nullptr, TRUE));
    EXPECT_EQ(plain, reader.block);
}

TEST_F(FileManager, ReadGivesTheFullLengthWhateverTheBuffer)
{
    std::wstring path = m_root + L"data.bin";
    apptest::WriteBytes(path, std::string(300, 'x'));
    BlockManager manager;
    char buffer[10] = {};
    // The length goes in as the buffer's capacity and comes out as the file's size: 10 becomes
    // 300, though only 10 bytes were stored. A caller must not take the result as the count of
    // valid bytes.
    int length = 10;
    ASSERT_TRUE(manager.ReadFile(path.c_str(), buffer, &length, FALSE));
    EXPECT_EQ(300, length);
    EXPECT_EQ(std::string(10, 'x'), std::string(buffer, 10));

    length = 0;
    ASSERT_TRUE(manager.ReadFile(path.c_str(), nullptr, &length, FALSE));
    EXPECT_EQ(300, length);
}

TEST_F(FileManager, FailuresAreLoggedWithTheClockAndNeverShown)
{
    MessageBoxRecorder boxes;
    apptest::WriteBytes(m_root + L"plainfile", "x");
    struct Case {
        const wchar_t* language;
        const wchar_t* createLine;  // "%s：%s %s" of PrintLog1, path, PrintLog2
        const wchar_t* openLine;    // "%s：%s %s！" of PrintLog3, path, PrintLog2
    };
    // In the open line the text of PrintLog2 ends with its own "!" and the format adds "！", so
    // both marks are expected.
    const Case cases[] = {
        {L"ENG", L"Create File [：%s Failed!", L"Open File：%s Failed!！"},
        {L"CHN", L"创建文件 [：%s 失败!", L"打开文件：%s 失败!！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.language).GetString());
        UseLanguage(c.language);
        // The whole log is compared below, so lines of the previous language must be gone.
        DeleteFileW(SharedLogPath().c_str());
        BlockManager manager;
        // The folder cannot be made: a file stands where it would go.
        std::wstring unwritable = m_root + L"plainfile\\sub\\x.dat";
        manager.SetFilePath(unwritable.c_str());  // its folders cannot be made: not reported
        manager.block = {1, 2, 3};
        EXPECT_FALSE(manager.Save(nullptr, FALSE));
        std::wstring missing = m_root + L"missing.dat";
        // A path passed in takes precedence over the one set before, so the log must name the
        // missing file.
        EXPECT_FALSE(manager.Load(missing.c_str(), FALSE));

        CString create, open;
        create.Format(c.createLine, unwritable.c_str());
        open.Format(c.openLine, missing.c_str());
        std::string expected = "[2031-3-3 9:5:0] " + apptest::Ansi(create.GetString()) + "\r\n" +
                               "[2031-3-3 9:5:0] " + apptest::Ansi(open.GetString()) + "\r\n";
        EXPECT_EQ(expected, ReadBytes(SharedLogPath()));
    }
    EXPECT_EQ(0u, boxes.Count());
}

TEST_F(FileManager, EndBatchClearsTheFlagAndSavesOnce)
{
    BlockManager manager;
    manager.SetFilePath((m_root + L"batch.bin").c_str());
    manager.block = {9};
    manager.BeginBatch();
    EXPECT_EQ(1, manager.IsInBatch());
    manager.Save(nullptr, TRUE);  // held back
    EXPECT_FALSE(apptest::Exists(m_root + L"batch.bin"));
    // The flag has to be cleared before EndBatch saves, or Save would return early again and leave
    // no file.
    manager.EndBatch();
    EXPECT_EQ(0, manager.IsInBatch());
    // One call was held back, the other came from EndBatch.
    EXPECT_EQ(2, manager.saves);
    // A single byte is never scrambled, so the file holds 9 whether or not EndBatch asks for
    // scrambling.
    EXPECT_EQ(std::string(1, '\x09'), ReadBytes(m_root + L"batch.bin"));
}

TEST_F(FileManager, PathsThatDoNotFitAreRefusedAndLogged)
{
    UseLanguage(L"ENG");
    BlockManager manager;
    std::wstring fits = m_root + L"ok.bin";
    // A valid path is set first, to show that a refused one empties it instead of leaving the old
    // path in use.
    ASSERT_TRUE(manager.SetFilePath(fits.c_str()));
    std::wstring tooLong = m_root + std::wstring(MAX_PATH, L'a') + L"\\x.bin";
    EXPECT_FALSE(manager.SetFilePath(tooLong.c_str()));
    EXPECT_STREQ(L"", manager.GetFilePath());  // not cut to 259 characters
    manager.block = {1};
    EXPECT_FALSE(manager.Save(nullptr, FALSE));
    std::string log = ReadBytes(SharedLogPath());
    // The second line comes from the save with the emptied path, hence nothing between "：" and "
    // Failed!".
    EXPECT_EQ(apptest::Ansi(L"[2031-3-3 9:5:0] Path too long, refused：" + tooLong + L"\r\n" +
                            L"[2031-3-3 9:5:0] Create File [： Failed!\r\n"),
              log);
}

TEST_F(FileManager, FoldersOutsideTheAnsiCodePageAreCreated)
{
    if (!apptest::CanNameFilesOutsideTheAnsiCodePage(m_root))
        GTEST_SKIP() << apptest::kNoUnicodeFileNames;
    BlockManager manager;
    // Two nested folders with Korean, Greek and Chinese names; the test makes neither, so the
    // manager must create both before the file can be written.
    std::wstring path = m_root + L"장치 Ω\\子目录\\store.bin";
    ASSERT_TRUE(manager.SetFilePath(path.c_str()));
    manager.block = {1, 2};
    EXPECT_TRUE(manager.Save(nullptr, FALSE));
    EXPECT_EQ(std::string("\x01\x02", 2), ReadBytes(path));
}

} // namespace
