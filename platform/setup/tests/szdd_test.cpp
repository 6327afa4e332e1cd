// The SZDD expander against files made by an independent compressor of the
// format (mscompress), our compressor against its expander (msexpand), and
// damaged files.
#include "platform/setup/szdd.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/setup/desktopfiles.h"
#include "platform/testsupport/tempdir.h"

namespace {

using plat::Bytes;
using plat::testing::readBytes;
using plat::testing::TempDir;
using plat::testing::writeBytes;

// Texts, repeats longer than a match and than the window, every byte value.
std::vector<std::pair<const char*, Bytes>> samples() {
  // The generator has a fixed seed, so each call returns the same samples and a failure can be
  // repeated.
  std::vector<std::pair<const char*, Bytes>> s;
  s.push_back({"empty", {}});
  s.push_back({"one byte", {'x'}});
  const std::string text = "hello hello hello world, aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n";
  s.push_back({"text", Bytes(text.begin(), text.end())});
  s.push_back({"blanks", Bytes(10000, ' ')});
  // 70000 is more than 65535, so the stated length needs more than two bytes: 0x11170 is stored as
  // 70 11 01 00.
  Bytes random(70000);
  std::mt19937 rng(7);
  for (auto& b : random) b = static_cast<unsigned char>(rng());
  s.push_back({"random", random});
  Bytes mixed;
  // The line text repeats every 194 lines (97 times 2), while the random byte after each line
  // breaks up the repeats. Matches and single bytes therefore alternate closely.
  for (int i = 0; i < 3000; ++i) {
    const std::string line = "Tape " + std::to_string(i % 97) + " side " + std::to_string(i % 2) + "\n";
    mixed.insert(mixed.end(), line.begin(), line.end());
    mixed.push_back(static_cast<unsigned char>(rng()));
  }
  s.push_back({"mixed", mixed});
  return s;
}

TEST(Szdd, ExpandsWhatTheIndependentCompressorMade) {
  TempDir dir;
  for (const auto& [name, data] : samples()) {
    // mscompress 0.4 writes wrong data for files of 1 to 15 bytes (its own
    // msexpand reads them back wrong as well).
    if (!data.empty() && data.size() < 16) continue;
    SCOPED_TRACE(name);
    const std::string path = dir.file("f");
    writeBytes(path, data.data(), data.size());
    // All samples share one file name. Without this, output left by the sample before could be
    // read as the result of this one.
    std::filesystem::remove(path + "_");
    bool missing = false;
    ASSERT_EQ(plat::runAndWait({"mscompress", path}, &missing), 0)
        << (missing ? "mscompress is not installed (scripts/bootstrap installs it)" : "");
    const Bytes compressed = readBytes(path + "_");
    // Checked before expanding, so that a signature that is not recognised is told apart from a
    // failure in the data.
    ASSERT_TRUE(plat::isSzdd(compressed));
    const plat::SzddExpansion x = plat::expandSzdd(compressed);
    ASSERT_TRUE(x.ok) << x.error;
    EXPECT_EQ(x.data, data);
  }
}

TEST(Szdd, WhatWeCompressTheIndependentExpanderExpands) {
  TempDir dir;
  for (const auto& [name, data] : samples()) {
    SCOPED_TRACE(name);
    const Bytes compressed = plat::compressSzdd(data, 'f');
    // Byte 9 of the header keeps the character that the underscore replaced in the file name.
    EXPECT_EQ(compressed[9], 'f');
    writeBytes(dir.file("c.rb_"), compressed.data(), compressed.size());
    // The two paths reach the shell as $0 and $1 and are quoted there, so it never parses them as
    // part of the script. The shell is needed for the redirections, as runAndWait takes only a
    // program and its arguments here.
    ASSERT_EQ(plat::runAndWait({"sh", "-c", "msexpand < \"$0\" > \"$1\"", dir.file("c.rb_"),
                                dir.file("out")}),
              0);
    EXPECT_EQ(readBytes(dir.file("out")), data);
    // The same bytes also go through our own expander, which must return the character from the
    // header along with the data.
    const plat::SzddExpansion x = plat::expandSzdd(compressed);
    ASSERT_TRUE(x.ok) << x.error;
    EXPECT_EQ(x.data, data);
    EXPECT_EQ(x.missingChar, 'f');
  }
  // Repeats compress.
  EXPECT_LT(plat::compressSzdd(Bytes(10000, ' ')).size(), 1500u);
}

// Overwrites the stated length, four bytes from offset 10 with the lowest first. A length of 72
// gives 48 00 00 00. A file shorter than the 14-byte header is left as it is.
void setLength(Bytes& file, std::uint32_t length) {
  if (file.size() < 14) return;
  for (int i = 0; i < 4; ++i) file[10 + i] = static_cast<unsigned char>(length >> (8 * i));
}

TEST(Szdd, DamagedFilesAreRefusedNeverWrittenPastTheirLength) {
  const std::string text = "The quick brown fox jumps over the lazy dog. The quick brown fox again.";
  const Bytes data(text.begin(), text.end());
  const Bytes good = plat::compressSzdd(data);
  // The undamaged file must expand first, or the refusals below would prove nothing about the
  // damage.
  ASSERT_TRUE(plat::expandSzdd(good).ok);

  struct Case {
    const char* name;
    Bytes file;
    const char* error;
  };
  std::vector<Case> cases;
  cases.push_back({"not compressed", data, "not an LZ-compressed file"});
  // Eleven bytes end after the first of the four length bytes.
  cases.push_back({"header cut", Bytes(good.begin(), good.begin() + 11), "header is cut short"});
  Bytes mode = good;
  mode[8] = 'B';
  cases.push_back({"unknown mode", mode, "mode is unknown"});
  cases.push_back({"header only", Bytes(good.begin(), good.begin() + 14), "truncated"});
  cases.push_back({"cut in the data", Bytes(good.begin(), good.end() - 10), "truncated"});
  cases.push_back({"cut inside a match", Bytes(good.begin(), good.end() - 1), "truncated"});
  Bytes longer = good;
  // The text has 71 bytes and the header now says 72, so the data runs out one byte early.
  setLength(longer, static_cast<std::uint32_t>(data.size() + 1));
  cases.push_back({"states one byte more", longer, "truncated"});
  Bytes huge = good;
  setLength(huge, 0xFFFFFFFFu);
  cases.push_back({"states 4 GB", huge, "truncated"});
  Bytes shorter = good;
  // Now the header says 70, and the 71st byte must be refused, not dropped in silence.
  setLength(shorter, static_cast<std::uint32_t>(data.size() - 1));
  cases.push_back({"states one byte less", shorter, "more data than its stated length of"});
  Bytes zero = good;
  setLength(zero, 0);
  cases.push_back({"states nothing", zero, "more data than its stated length of 0"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const plat::SzddExpansion x = plat::expandSzdd(c.file);
    EXPECT_FALSE(x.ok);
    EXPECT_NE(x.error.find(c.error), std::string::npos) << x.error;
    // A refused file may still return what was expanded so far, but never more than it stated. The
    // case cut to 11 bytes has no full length to compare with. For the plain text the four bytes
    // are just the letters "brow", a huge number, so the limit says little there.
    if (c.file.size() >= 14) {
      // The top byte is made unsigned before the shift, because a value of 128 or more moved up by
      // 24 bits does not fit a signed int.
      const std::uint32_t stated = c.file[10] | c.file[11] << 8 | c.file[12] << 16 |
                                   static_cast<std::uint32_t>(c.file[13]) << 24;
      EXPECT_LE(x.data.size(), stated);
    }
  }
}

TEST(Szdd, NamesOfCompressedFiles) {
  // With an extension its last character gives way to the underscore and is handed back. Without
  // one the underscore is appended and the character is 0; a leading dot does not start an
  // extension.
  struct Case {
    const char* name;
    const char* compressed;
    char missing;
  } cases[] = {
      {"sample.rbf", "sample.rb_", 'f'},
      {"reelbook.ini", "reelbook.in_", 'i'},
      {"libplatform_gui.so", "libplatform_gui.s_", 'o'},
      {"reelbook", "reelbook_", 0},
      {".hidden", ".hidden_", 0},
  };
  for (const Case& c : cases) {
    // Starts as a character no case expects, so a function that leaves it unset for names without
    // an extension is caught.
    char missing = 'x';
    EXPECT_EQ(plat::compressedName(c.name, &missing), c.compressed);
    EXPECT_EQ(missing, c.missing) << c.name;
    EXPECT_EQ(plat::expandedName(c.compressed, c.missing), c.name);
  }
  // A name that does not end in an underscore comes back unchanged.
  EXPECT_EQ(plat::expandedName("readme.txt", 0), "readme.txt");
}

}  // namespace
