// The embedded image section of version 700 and later: images extracted into
// the context's BindImageFolder while a drawing is read, and embedded again
// when a drawing whose image texts name them is written.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jww/BinaryStream.h"
#include "jww/Drawing.h"
#include "jww/FileFormat.h"
#include "jww/NameRules.h"
#include "jww/Context.h"
#include "jww/TextNumbers.h"
#include "vcl/Files.h"
#include "vcl/SysUtils.h"

namespace jww {

namespace {

constexpr std::string_view kImageTextPrefix = "^@BM%temp%";

std::string LocalImagePath(const std::string& Folder, const TBindImageType& E) { return Folder + E.Name.Str(); }

// Creates the local file of an entry and copies its bytes from the drawing,
// setting Extracted when the file holds the whole image. A failure of the
// local file skips the rest of the image and marks it lost, unless a file,
// folder or link of that name was in the way; the drawing ending inside it
// raises, without leaving a partial file behind.
void ExtractImage(TBinaryReader& R, const std::string& Folder, TBindImageType& E) {
  const std::string path = LocalImagePath(Folder, E);
  vcl::TFile out;
  // Without a folder nothing is written, least of all into the current one.
  // Exclusive: never through an existing file, folder or link.
  if (Folder.empty() || !out.Open(path, vcl::TFile::TMode::CreateNew)) {
    E.Lost = Folder.empty() || !vcl::NameTaken(path);
    R.Skip(static_cast<uint64_t>(E.Size));
    return;
  }
  char block[kImageCopyBlock];
  uint64_t left = static_cast<uint64_t>(E.Size);
  bool written = true;
  try {
    while (left > 0) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(left, sizeof block));
      if (!written) {
        R.Skip(left);
        break;
      }
      if (R.ReadSome(block, want) != want) throw EJwwReadError(TJwwFault::ShortFile);
      written = out.Write(block, want);
      left -= want;
    }
  } catch (...) {
    out.Close();
    vcl::DeleteFile(path);
    throw;
  }
  if (!out.Close()) written = false;
  if (!written) vcl::DeleteFile(path);
  E.Extracted = written;
  E.Lost = !written;
}

}  // namespace

// The entry an image text refers to, found without walking the list: the
// upper-cased names in sorted order, where the names that begin with a key
// form one run, and a tree of the least list position over any run. Built
// for one list and kept while the list's names stay the same, so that every
// output of a drawing uses the one index.
class TImageIndex {
 public:
  bool Matches(const std::vector<TBindImageType>& List) const {
    if (List.size() != Count) return false;
    for (size_t i = 0; i < Count; ++i)
      if (List[i].Name != Slice(Names, i)) return false;
    return true;
  }

  void Build(const std::vector<TBindImageType>& List) {
    Count = List.size();
    Names.clear();
    Upper.clear();
    Start.assign(1, 0);
    Start.reserve(Count + 1);
    for (const TBindImageType& e : List) {
      Names += e.Name;
      Upper += vcl::UpperCase(e.Name);
      Start.push_back(Names.size());
    }
    Sorted.resize(Count);
    for (size_t i = 0; i < Count; ++i) Sorted[i] = static_cast<uint32_t>(i);
    std::sort(Sorted.begin(), Sorted.end(),
              [&](uint32_t A, uint32_t B) { return Slice(Upper, A) < Slice(Upper, B); });
    Least.assign(2 * Count, 0);
    for (size_t k = 0; k < Count; ++k) Least[Count + k] = Sorted[k];
    for (size_t k = Count; k-- > 1;) Least[k] = std::min(Least[2 * k], Least[2 * k + 1]);
  }

  /// The first list position whose upper-cased name begins with Key; -1 for
  /// none or an empty key.
  int64_t Find(std::string_view Key) const {
    if (Key.empty() || Count == 0) return -1;
    const auto begin = Sorted.begin();
    const auto lo = std::lower_bound(begin, Sorted.end(), Key,
                                     [&](uint32_t I, std::string_view K) { return Slice(Upper, I) < K; });
    const auto hi = std::partition_point(lo, Sorted.end(),
                                         [&](uint32_t I) { return Slice(Upper, I).starts_with(Key); });
    if (lo == hi) return -1;
    // The least position over sorted places [l, r).
    size_t l = static_cast<size_t>(lo - begin) + Count, r = static_cast<size_t>(hi - begin) + Count;
    uint32_t least = UINT32_MAX;
    for (; l < r; l /= 2, r /= 2) {
      if (l & 1) least = std::min(least, Least[l++]);
      if (r & 1) least = std::min(least, Least[--r]);
    }
    return static_cast<int64_t>(least);
  }

 private:
  // Upper-casing keeps a name's length, so one set of offsets serves both.
  std::string_view Slice(const std::string& All, size_t I) const {
    return std::string_view(All).substr(Start[I], Start[I + 1] - Start[I]);
  }

  size_t Count = 0;
  std::string Names, Upper;
  std::vector<size_t> Start{0};
  // List positions fit 32 bits: the list is counted in 32 bits.
  std::vector<uint32_t> Sorted, Least;
};

TJwwContext::TJwwContext() = default;
TJwwContext::~TJwwContext() = default;

const TImageIndex& TJwwContext::ImageIndex() const {
  if (!Index) Index = std::make_unique<TImageIndex>();
  if (!Index->Matches(BindImageList)) Index->Build(BindImageList);
  return *Index;
}

std::string ImageTextKey(std::string_view Text) {
  if (Text.size() < kImageTextPrefix.size() + 1 || !Text.starts_with(kImageTextPrefix)) return {};
  const size_t comma = Text.find(',', kImageTextPrefix.size());
  if (comma == std::string_view::npos) return {};
  return vcl::UpperCase(Text.substr(kImageTextPrefix.size(), comma - kImageTextPrefix.size()));
}

void TJwwContext::ClearBindImageList() {
  BindImageList = {};
  BindImageCount = 0;
}

void TJwwContext::DeleteBindImageFiles() {
  for (TBindImageType& e : BindImageList) {
    if (!e.Extracted) continue;
    const std::string path = LocalImagePath(BindImageFolder, e);
    if (vcl::FileExists(path)) vcl::DeleteFile(path);
    e.Extracted = false;
  }
}

void TJwwData::ReadImages(TBinaryReader& File) {
  TJwwContext& c = Context;
  auto& BindImageList = c.BindImageList;
  c.ClearBindImageList();
  if (!c.ExtractBindImages && !c.KeepBindImages) return;
  const int32_t n = File.I32();
  // Room for as many entries as the rest of the file can hold (a name length
  // and a size each), never for what the count merely claims.
  constexpr uint64_t kMinEntryBytes = 1 + 4;
  if (n > 0)
    BindImageList.reserve(static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(n),
                                                                  File.Remaining() / kMinEntryBytes)));
  for (int32_t i = 0; i < n; ++i) {
    if (c.AbortPollDue()) throw EJwwReadError(TJwwFault::Stopped);  // a stop asked for ends the read
    TBindImageType e;
    e.Name = ReadCleanString(File);
    e.Size = File.I32();
    TBindImageType& added = BindImageList.emplace_back(std::move(e));
    c.BindImageCount = static_cast<int32_t>(BindImageList.size());
    if (added.Size <= 0) continue;
    if (c.ExtractBindImages && IsPlainFileName(added.Name)) {
      ExtractImage(File, c.BindImageFolder, added);
    } else {
      File.Skip(static_cast<uint64_t>(added.Size));
    }
  }
}

void TJwwData::WriteImages(TBinaryWriter& File) const {
  const TJwwContext& c = Context;
  auto& BindImageList = c.BindImageList;
  for (TBindImageType& e : BindImageList) e.Referenced = false;

  const TImageIndex& index = c.ImageIndex();
  auto mark = [&](std::string_view Text) {
    const int64_t i = index.Find(ImageTextKey(Text));
    if (i >= 0) BindImageList[static_cast<size_t>(i)].Referenced = true;
  };
  if (!BindImageList.empty()) {
    const size_t n = CountedLength(Header.EntityCount, EntityOrder.size());
    auto markEntry = [&](size_t I) {
      const TEntJwwOrderItem& o = EntityOrder[I];
      if (o.Kind == kKindText && o.Index >= 0 && static_cast<size_t>(o.Index) < Texts.size())
        mark(Texts[static_cast<size_t>(o.Index)].Text.View());
    };
    if (WriteEntries) {
      for (const uint32_t i : *WriteEntries)
        if (i < n) markEntry(i);
    } else {
      for (size_t i = 0; i < n; ++i) markEntry(i);
    }
    for (const TEntJwwBlockDef& def : BlockDefs) {
      const size_t m = CountedLength(def.EntityCount, def.EntityOrder.size());
      for (size_t i = 0; i < m; ++i) {
        const TEntJwwOrderItem& o = def.EntityOrder[i];
        if (o.Kind == kKindText && o.Index >= 0 && static_cast<size_t>(o.Index) < def.Texts.size())
          mark(def.Texts[static_cast<size_t>(o.Index)].Text.View());
      }
    }
  }

  int32_t count = 0;
  for (TBindImageType& e : BindImageList) {
    // An output must not silently lack an image its drawing holds.
    if (e.Referenced && e.Lost && c.ExtractBindImages) throw EJwwWriteError(TJwwFault::ImageMissing);
    if (e.Referenced && (!IsPlainFileName(e.Name) || !vcl::FileExists(LocalImagePath(c.BindImageFolder, e)) ||
                         (c.ExtractBindImages && !e.Extracted)))
      e.Referenced = false;
    if (!c.ExtractBindImages && !c.KeepBindImages) e.Referenced = false;
    count += e.Referenced;
  }

  File.I32(count);
  char block[kImageCopyBlock];
  for (const TBindImageType& e : BindImageList) {
    if (!e.Referenced) continue;
    WriteCString(File, e.Name);
    vcl::TFile in;
    if (!in.Open(LocalImagePath(c.BindImageFolder, e), vcl::TFile::TMode::Read))
      throw EJwwWriteError(TJwwFault::ImageMissing, in.Error());
    const int64_t size = in.Size();
    if (size < 0 || size > INT32_MAX) throw EJwwWriteError(TJwwFault::ImageMissing);
    File.I32(static_cast<int32_t>(size));
    // No output may hold an image shorter than its stored size.
    for (int64_t left = size; left > 0;) {
      const size_t want = static_cast<size_t>(std::min<int64_t>(left, sizeof block));
      size_t got = 0;
      while (got < want) {
        const int64_t r = in.Read(block + got, want - got);
        if (r <= 0) throw EJwwWriteError(TJwwFault::ImageMissing, r < 0 ? in.Error() : std::string());
        got += static_cast<size_t>(r);
      }
      File.Bytes(block, want);
      left -= static_cast<int64_t>(want);
    }
  }
}

}  // namespace jww
