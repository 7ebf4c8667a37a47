/*
 * Checks how a version 700 drawing's embedded image list is read, extracted into a folder, matched
 * to image texts and written back. Each test loads bytes built by TJwwBuilder into the fixture's
 * drawing, whose context SetUp points at a temporary folder. It then inspects the entries'
 * Extracted and Referenced flags, the files on disk and, through Embedded, the names that a fresh
 * save writes. The fixture's context keeps its switches and folder across repeated loads within a
 * test. Tests that extract in rounds call DeleteBindImageFiles between rounds, because an existing
 * file is never overwritten.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "jww/Drawing.h"
#include "jww/FileFormat.h"
#include "support/JwwBuilder.h"
#include "support/TestFiles.h"
#include "vcl/SysUtils.h"

namespace jww {
namespace {

using jwwtest::TImageEntry;
using jwwtest::TJwwBuilder;

class EmbeddedImages : public ::testing::Test {
 protected:
  // A version 700 drawing whose texts are Texts, followed by Entries.
  std::string Drawing(const std::vector<std::string>& Texts, const std::vector<TImageEntry>& Entries) {
    TJwwData source;
    jwwtest::FillDistinctHeader(source, 700);
    for (const auto& t : Texts) jwwtest::Add(source, jwwtest::MakeText(0, 0, t));
    return TJwwBuilder::Drawing(source, 700, Entries);
  }
  // Saves D as 700; the names of the image section written.
  std::vector<std::string> Embedded(TJwwData& D) {
    std::string out;
    // ASSERT cannot be used in a helper that returns a value, so a failed save or reload is
    // recorded and the names read so far are returned.
    EXPECT_TRUE(jwwtest::SaveToBytes(D, 700, out));
    TJwwData back;
    // KeepBindImages makes the reload fill BindImageList, so its names are exactly the entries the
    // save wrote.
    back.Context.KeepBindImages = true;
    EXPECT_TRUE(jwwtest::LoadFromBytes(back, out));
    std::vector<std::string> names;
    for (const auto& e : back.Context.BindImageList) names.push_back(e.Name.Str());
    return names;
  }

  jwwtest::TTempDir Dir;
  /// The drawing the tests read, its images extracted into Dir as the
  /// separator's are.
  TJwwData d;
  // This is a reference into d, so it stays bound to the same context through every reload of d
  // within a test.
  TJwwContext& Images = d.Context;
  // SetUp runs before each test body, so the switches and folder are in place before the first
  // load.
  void SetUp() override { jwwtest::ExtractImagesInto(Images, Dir.Path()); }
};

std::string Bytes(size_t N, char Seed) {
  std::string s(N, '\0');
  // Byte i is Seed + 13 * i wrapped to a char, giving varied, repeatable data; Seed 1 gives 1, 14,
  // 27 and so on.
  for (size_t i = 0; i < N; ++i) s[i] = static_cast<char>(Seed + i * 13);
  return s;
}

TEST_F(EmbeddedImages, ExtractsPlainNamesAndSkipsTheRest) {
  const std::string big = Bytes(5000, 1);
  // Only entries 0, 9 and 10 are extracted. Each of the eight between is refused for one reason:
  // empty name, parent step, drive colon, slash, device name with or without extension, trailing
  // dot, or empty data.
  const std::vector<TImageEntry> images = {
      {"logo.bmp", big},  {"", Bytes(10, 2)},          {"..\\up.bmp", "xx"}, {"C:x.bmp", "xx"},
      {"a/b.bmp", "xx"},  {"CON.bmp", "xx"},           {"lpt9", "xx"},       {"name.", "xx"},
      {"zero.bmp", ""},   {"last.bmp", Bytes(3, 3)},
      {"表紙.bmp", "cover"},  // 表 ends in the byte of the backslash
  };
  ASSERT_TRUE(jwwtest::LoadFromBytes(d, Drawing({}, images)));
  ASSERT_EQ(Images.BindImageCount, static_cast<int32_t>(images.size()));
  EXPECT_EQ(Images.BindImageList[0].Size, 5000);
  EXPECT_TRUE(Images.BindImageList[0].Extracted);
  EXPECT_EQ(jwwtest::ReadFileBytes(Dir.File("logo.bmp")), big);
  EXPECT_TRUE(Images.BindImageList[9].Extracted);
  EXPECT_TRUE(Images.BindImageList[10].Extracted);
  EXPECT_EQ(jwwtest::ReadFileBytes(Dir.File("\xE8\xA1\xA8\xE7\xB4\x99.bmp")), "cover");
  for (size_t i = 1; i < 9; ++i) EXPECT_FALSE(Images.BindImageList[i].Extracted) << i;
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(Dir.Path())) files += e.is_regular_file();
  // Exactly the three extracted entries became regular files; no refused name produced one.
  EXPECT_EQ(files, 3u);

  // Deleting removes the files and clears Extracted but leaves the list and its count.
  Images.DeleteBindImageFiles();
  EXPECT_FALSE(jwwtest::PathExists(Dir.File("logo.bmp")));
  EXPECT_EQ(Images.BindImageCount, static_cast<int32_t>(images.size()));  // the list stays
  EXPECT_FALSE(Images.BindImageList[0].Extracted);
}

TEST_F(EmbeddedImages, AnExistingFileOrLinkIsNeverTouched) {
  ASSERT_TRUE(jwwtest::WriteFileBytes(Dir.File("mine.bmp"), "program file"));
  // link.bmp points at a target that does not exist, so extraction must neither replace the link
  // nor create the target through it.
  std::filesystem::create_symlink(Dir.File("target.bmp"), Dir.File("link.bmp"));
  ASSERT_TRUE(jwwtest::LoadFromBytes(
      d, Drawing({"^@BM%temp%mine.bmp,1", "^@BM%temp%link.bmp,1"}, {{"mine.bmp", "new"}, {"link.bmp", "new"}})));
  EXPECT_FALSE(Images.BindImageList[0].Extracted);
  EXPECT_FALSE(Images.BindImageList[1].Extracted);
  EXPECT_EQ(jwwtest::ReadFileBytes(Dir.File("mine.bmp")), "program file");
  EXPECT_FALSE(jwwtest::PathExists(Dir.File("target.bmp")));
  // A text names both entries, yet neither is written, because neither was extracted by this load.
  EXPECT_TRUE(Embedded(d).empty());  // not extracted: not embedded
  Images.DeleteBindImageFiles();
  EXPECT_TRUE(jwwtest::PathExists(Dir.File("mine.bmp")));
}

// An image that should have been extracted but could not be (no folder, a
// full disk) is never silently left out: a save that would embed it fails.
TEST_F(EmbeddedImages, AnImageThatCouldNotBeExtractedFailsTheSavesThatNeedIt) {
  // An empty folder and a folder never created both make every extraction fail.
  for (const std::string& folder : {std::string(), Dir.File("gone/")}) {
    Images.BindImageFolder = folder;
    ASSERT_TRUE(jwwtest::LoadFromBytes(d, Drawing({"^@BM%temp%a.bmp,1", "plain"}, {{"a.bmp", "AAAA"}})));
    EXPECT_FALSE(Images.BindImageList[0].Extracted) << folder;
    std::string out;
    EXPECT_FALSE(jwwtest::SaveToBytes(d, 700, out)) << folder;
    // Leaving out the only text that names a.bmp, with TextCount lowered to match, lets the save
    // succeed; the file then ends in four zero bytes as the image count.
    d.EntityOrder[0].Kind += kKindLeftOut;  // an output without the image text
    d.TextCount -= 1;
    ASSERT_TRUE(jwwtest::SaveToBytes(d, 700, out)) << folder;
    EXPECT_EQ(out.substr(out.size() - 4), std::string(4, '\0'));
  }
}

TEST_F(EmbeddedImages, ImageTextKeysPickTheFirstMatchingEntry) {
  // The key is the name between "%temp%" and the first comma, upper-cased; the next three texts
  // have an empty name, no "%temp%" or no comma, and give an empty key.
  EXPECT_EQ(ImageTextKey("^@BM%temp%logo.bmp,100,50"), "LOGO.BMP");
  EXPECT_EQ(ImageTextKey("^@BM%temp%,100"), "");
  EXPECT_EQ(ImageTextKey("^@BMlogo.bmp,100"), "");
  EXPECT_EQ(ImageTextKey("^@BM%temp%logo.bmp"), "");

  const struct {
    std::vector<std::string> names;
    std::string embedded;
  } cases[] = {{{"Logo.bmp", "logo.bmp2"}, "Logo.bmp"}, {{"logo.bmp2", "Logo.bmp"}, "logo.bmp2"}};
  for (const auto& c : cases) {
    std::vector<TImageEntry> images;
    for (const auto& n : c.names) images.push_back({n, "data"});
    ASSERT_TRUE(jwwtest::LoadFromBytes(d, Drawing({"^@BM%temp%logo.bmp,100,50", "^@BMlogo.bmp,1"}, images)));
    EXPECT_EQ(Embedded(d), std::vector<std::string>{c.embedded});
    Images.DeleteBindImageFiles();
  }
}

// Many names sharing prefixes in either letter case, with two-byte
// characters whose second byte is a lower-case letter: each image text must
// embed the first entry in list order whose upper-cased name begins with its
// key, as a walk over the list finds it.
TEST_F(EmbeddedImages, EveryKeyFindsTheFirstEntryInListOrder) {
  // The two-byte pieces share a lead byte and differ only in a second byte that is a letter in
  // either case, so a match that folded second bytes would pick the wrong entries.
  const std::vector<std::string> pieces = {"a", "A", "b", "\x83\x61", "\x83\x41", "z", "."};
  // A fixed seed makes every round repeatable.
  std::mt19937 rng(7);
  // A word has from zero to Max pieces, so some names and keys come out empty.
  auto word = [&](int Max) {
    std::string w;
    for (int k = std::uniform_int_distribution<int>(0, Max)(rng); k > 0; --k)
      w += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(rng)];
    return w;
  };
  for (int round = 0; round < 20; ++round) {
    std::vector<TImageEntry> images;
    for (int k = 0; k < 60; ++k) images.push_back({word(4), "data"});
    std::vector<std::string> texts;
    std::vector<bool> expected(images.size(), false);
    for (int k = 0; k < 40; ++k) {
      const std::string key = word(3);
      texts.push_back("^@BM%temp%" + key + ",1,1");
      const std::string upper = ImageTextKey(texts.back());
      // This is the reference walk: the first entry whose upper-cased name begins with the key is
      // marked, and an empty key marks nothing.
      for (size_t i = 0; i < images.size() && !upper.empty(); ++i) {
        if (vcl::UpperCase(images[i].Name).starts_with(upper)) {
          expected[i] = true;
          break;
        }
      }
    }
    ASSERT_TRUE(jwwtest::LoadFromBytes(d, Drawing(texts, images)));
    std::string out;
    ASSERT_TRUE(jwwtest::SaveToBytes(d, 700, out));
    for (size_t i = 0; i < images.size(); ++i) {
      // Only an entry extracted by this load can be embedded.
      const bool embeddable = Images.BindImageList[i].Extracted;
      EXPECT_EQ(Images.BindImageList[i].Referenced, expected[i] && embeddable) << "round " << round << ", entry " << i;
    }
    // A file left over from this round would block extraction of the same name in the next round,
    // since existing files are never touched.
    Images.DeleteBindImageFiles();
  }
}

TEST_F(EmbeddedImages, OnlyTextsOfTheOutputOrOfDefinitionsEmbed) {
  ASSERT_TRUE(jwwtest::LoadFromBytes(d, Drawing({"^@BM%temp%a.bmp,1", "^@BM%temp%b.bmp,1"},
                                                {{"a.bmp", "AAAA"}, {"b.bmp", "BB"}})));
  // Both texts are in the output, so both entries are written, in list order.
  EXPECT_EQ(Embedded(d), (std::vector<std::string>{"a.bmp", "b.bmp"}));
  d.EntityOrder[0].Kind += kKindLeftOut;
  d.TextCount -= 1;
  EXPECT_EQ(Embedded(d), std::vector<std::string>{"b.bmp"});
  EXPECT_FALSE(Images.BindImageList[0].Referenced);
  EXPECT_TRUE(Images.BindImageList[1].Referenced);

  // A definition's text refers to it again, used or not.
  Images.DeleteBindImageFiles();
  ASSERT_TRUE(jwwtest::LoadFromBytes(d, Drawing({"^@BM%temp%a.bmp,1"}, {{"a.bmp", "AAAA"}})));
  d.EntityOrder[0].Kind += kKindLeftOut;
  d.TextCount -= 1;
  // Block number 4 has no insert, so the definition is unused, yet its text still refers to a.bmp.
  jwwtest::Add(jwwtest::AddBlockDef(d, 4, "unused"), jwwtest::MakeText(0, 0, "^@BM%temp%a.bmp,1"));
  EXPECT_EQ(Embedded(d), std::vector<std::string>{"a.bmp"});
}

TEST_F(EmbeddedImages, DeletedOrUnswitchedImagesAreNotEmbedded) {
  ASSERT_TRUE(jwwtest::LoadFromBytes(d, Drawing({"^@BM%temp%a.bmp,1"}, {{"a.bmp", "AAAA"}})));
  // With the extracted file removed, the save finds nothing to embed.
  ASSERT_TRUE(std::filesystem::remove(Dir.File("a.bmp")));
  EXPECT_TRUE(Embedded(d).empty());

  // With neither switch the section is not read and written with count 0.
  Images.ClearBindImageList();
  // With both switches off, the image section is skipped on load.
  Images.ExtractBindImages = Images.KeepBindImages = false;
  ASSERT_TRUE(jwwtest::LoadFromBytes(d, Drawing({"^@BM%temp%a.bmp,1"}, {{"a.bmp", "AAAA"}})));
  EXPECT_EQ(Images.BindImageCount, 0);
  std::string out;
  ASSERT_TRUE(jwwtest::SaveToBytes(d, 700, out));
  // The save still writes the section, as four zero bytes of count.
  EXPECT_EQ(out.substr(out.size() - 4), std::string(4, '\0'));

  // Keep alone: the list is read, nothing extracted.
  Images.KeepBindImages = true;
  // Keeping without extracting fills the list with both entries but creates no file.
  ASSERT_TRUE(jwwtest::LoadFromBytes(d, Drawing({}, {{"a.bmp", "AAAA"}, {"b.bmp", "B"}})));
  EXPECT_EQ(Images.BindImageCount, 2);
  EXPECT_FALSE(jwwtest::PathExists(Dir.File("a.bmp")));
}

TEST_F(EmbeddedImages, OlderDrawingsKeepTheListAndEmbedNothing) {
  ASSERT_TRUE(jwwtest::LoadFromBytes(d, Drawing({"^@BM%temp%a.bmp,1"}, {{"a.bmp", "AAAA"}})));
  TJwwData old;
  jwwtest::FillDistinctHeader(old, 600);
  jwwtest::Add(old, jwwtest::MakeText(0, 0, "^@BM%temp%a.bmp,1"));
  // A 600 file has no image section, so loading it leaves the list from the earlier 700 load.
  ASSERT_TRUE(jwwtest::LoadFromBytes(d, TJwwBuilder::Drawing(old, 600)));
  EXPECT_EQ(Images.BindImageCount, 1);
  std::string out600, out700;
  ASSERT_TRUE(jwwtest::SaveToBytes(d, 600, out600));
  ASSERT_TRUE(jwwtest::SaveToBytes(d, 700, out700));
  EXPECT_EQ(out700.size(), out600.size() + 4 + 6 + 4 + 4);  // the section, only from 700
}

TEST_F(EmbeddedImages, ADrawingEndingInsideAnImageFailsWithoutAPartialFile) {
  const std::string full = Drawing({}, {{"a.bmp", Bytes(3000, 5)}});
  // Cutting one byte leaves the 3000-byte image incomplete: the load fails, no file remains and
  // the entry is not marked.
  EXPECT_FALSE(jwwtest::LoadFromBytes(d, std::string_view(full).substr(0, full.size() - 1)));
  EXPECT_FALSE(jwwtest::PathExists(Dir.File("a.bmp")));
  EXPECT_FALSE(Images.BindImageList[0].Extracted);
  // Cutting 2500 bytes ends the file well inside the image data, with the same result.
  EXPECT_FALSE(jwwtest::LoadFromBytes(d, std::string_view(full).substr(0, full.size() - 2500)));
  EXPECT_FALSE(jwwtest::PathExists(Dir.File("a.bmp")));
}

}  // namespace
}  // namespace jww
