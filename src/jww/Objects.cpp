// The two object lists after the header: the entity list and the
// block-definition list, with their class tags, the map index that numbers
// class records and objects across both, and the text rules of the writer.
#include <algorithm>
#include <new>

#include "jww/BinaryStream.h"
#include "jww/Drawing.h"
#include "jww/FileFormat.h"
#include "jww/Context.h"
#include "jww/TextNumbers.h"

namespace jww {

namespace {

constexpr int32_t kNoClass = -1;
constexpr std::string_view kImageTextPrefix = "^@BM";
constexpr std::string_view kTempImagePrefix = "^@BM%temp%";

bool IsEntityKind(int32_t Kind) { return Kind >= kKindLine && Kind <= kKindBlockInsert; }

// Cuts an array's spare room when it is large enough to matter; copying a
// big array for a little room costs more than it saves.
template <class Vec>
void CutSpare(Vec& V) {
  if (V.capacity() - V.size() > V.size() / 4 + 16) V.shrink_to_fit();
}

template <class Owner>
void CutArrays(Owner& O) {
  CutSpare(O.EntityOrder);
  CutSpare(O.Lines);
  CutSpare(O.Arcs);
  CutSpare(O.Points);
  CutSpare(O.Texts);
  CutSpare(O.Dimensions);
  CutSpare(O.Solids);
  CutSpare(O.BlockInserts);
}

// The fewest bytes an object takes in a file: a class reference and the
// smallest record.
constexpr uint64_t kMinObjectBytes = 2 + 45;

// The file-name part of a Windows path inside a text.
std::string_view FileNamePart(std::string_view Path) {
  size_t start = 0;
  for (size_t i = 0; i < Path.size();) {
    const unsigned char b = static_cast<unsigned char>(Path[i]);
    if (IsMbcsLeadByte(b)) {
      i += 2;
      continue;
    }
    if (b == '\\' || b == ':') start = i + 1;
    ++i;
  }
  return Path.substr(std::min(start, Path.size()));
}

// The rewrites of image texts that WriteOptions asks for (0 in every save of
// the programs).
void ApplyWriteOptions(std::string& Text, int32_t Options) {
  if ((Options & 8) && Text.size() >= kTempImagePrefix.size() && Text.starts_with(kTempImagePrefix))
    Text.erase(kImageTextPrefix.size(), kTempImagePrefix.size() - kImageTextPrefix.size());
  if ((Options & 1) && Text.starts_with(kImageTextPrefix)) {
    const size_t comma = Text.find(',');
    if (comma == std::string::npos) return;
    // With bit 2 the path would be renamed through a table that nothing
    // fills, so it stays as it is.
    if (Options & 2) return;
    const std::string path = Text.substr(kImageTextPrefix.size(), comma - kImageTextPrefix.size());
    Text = std::string(kImageTextPrefix) + std::string(FileNamePart(path)) + Text.substr(comma);
  }
}

}  // namespace

void ApplyTextSubstitution(const TJwwContext& Context, std::string& Text) {
  if (Context.TextSubstitutionEnabled != 1 || !Text.starts_with("%%")) return;
  for (const TRefStrList& pair : Context.TextSubstitutions) {
    if (pair.Key == Text) {
      int len = 0;
      Text = pair.Value.size() > TShortString::Capacity
                 ? CopyMbcsWindow(pair.Value, 1, TShortString::Capacity, len)
                 : pair.Value;
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Reading.

struct TObjectReader {
  TJwwData& D;
  TBinaryReader& R;
  int32_t Version;
  int64_t ClassIndex[8] = {kNoClass, kNoClass, kNoClass, kNoClass, kNoClass, kNoClass, kNoClass, kNoClass};
  int64_t MapIndex = 1;

  /// A stop asked for while reading ends the read as a failed one would,
  /// keeping what was read; whoever asked knows why.
  void StopWhenAsked() {
    if (D.Context.AbortPollDue()) throw EJwwReadError(TJwwFault::Stopped);
  }

  /// An archive count; a negative 32-bit form is a read error.
  int64_t ReadCount() {
    const uint16_t n = R.U16();
    if (n != 0xFFFF) return n;
    const int32_t wide = R.I32();
    if (wide < 0) throw EJwwReadError();
    return wide;
  }

  /// Skips a new-class record's schema and name; the name.
  std::string_view ReadClassName() {
    R.U16();  // schema number
    const uint16_t len = R.U16();
    if (len > kMaxClassNameLength) throw EJwwReadError();
    return {reinterpret_cast<const char*>(R.Take(len)), len};
  }

  /// The kind of the next object, 0 for an object of no kind.
  int32_t ReadEntityTag() {
    const uint16_t tag = R.U16();
    int64_t index;
    if (tag == kNewClassTag) {
      const std::string_view name = ReadClassName();
      int32_t kind = 0;
      for (int32_t k = kKindLine; k <= kKindBlockInsert; ++k)
        if (name == kEntityClassNames[k - 1]) kind = k;
      if (kind != 0) ClassIndex[kind] = MapIndex;
      ++MapIndex;
      return kind;
    }
    if (tag == kBigClassRefTag) {
      index = R.U32() & ~kBigClassRefFlag;
    } else if (tag >= kClassRefTag) {
      index = tag - kClassRefTag;
    } else {
      return 0;
    }
    for (int32_t k = kKindLine; k <= kKindBlockInsert; ++k)
      if (ClassIndex[k] == index) return k;
    return 0;
  }

  /// Room for one more record in Array, Done objects of N having been read.
  /// Past a sample of the list, a full array grows by this kind's share of
  /// the rest and a little more, so that a big list is copied once or twice
  /// instead of at every doubling and is left with too little spare room to
  /// be cut again; never by more than the rest of the file can hold.
  template <class Vec>
  void MakeRoom(Vec& Array, int64_t Done, int64_t N) {
    const size_t have = Array.size();
    if (have < Array.capacity()) return;
    constexpr int64_t kSample = 4096;
    if (Done < kSample) {
      Array.reserve(std::max<size_t>(16, 2 * have));
      return;
    }
    const uint64_t rest = std::min<uint64_t>(static_cast<uint64_t>(N - Done), R.Remaining() / kMinObjectBytes);
    const uint64_t share = static_cast<uint64_t>(have) * rest / static_cast<uint64_t>(Done);
    // At least half again, so that a kind that turns up late still grows
    // geometrically.
    const uint64_t more = std::max<uint64_t>(have / 2, share + share / 16 + 64);
    Array.reserve(have + 1 + static_cast<size_t>(std::min(rest, more)));
  }

  template <class Vec, class ReadFn>
  void ReadInto(Vec& Array, int32_t& Count, int64_t Done, int64_t N, ReadFn Read) {
    MakeRoom(Array, Done, N);
    Array.emplace_back();
    try {
      Read(Array.back());
    } catch (...) {
      Array.pop_back();  // a record cut short is dropped
      throw;
    }
    ++Count;
  }

  /// Reads N objects into the arrays and order list of Owner. Arrays grow
  /// with the records actually read, never from N.
  template <class Owner>
  void ReadEntities(Owner& O, int64_t N, double AbsentPointScale) {
    // The order list holds one entry per object: room for as many as the rest
    // of the file can hold, never for what the count merely claims.
    O.EntityOrder.reserve(static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(N),
                                                                 R.Remaining() / kMinObjectBytes)));
    int64_t done = 0;
    while (done < N) {
      StopWhenAsked();
      const int32_t kind = ReadEntityTag();
      if (kind == 0) continue;  // its bytes are taken for the next tag
      const int32_t v = Version;
      switch (kind) {
        case kKindLine:
          ReadInto(O.Lines, O.LineCount, done, N, [&](TEntJwwLine& e) { ReadLineRecord(R, v, e); });
          break;
        case kKindArc:
          ReadInto(O.Arcs, O.ArcCount, done, N, [&](TEntJwwArc& e) { ReadArcRecord(R, v, e); });
          break;
        case kKindPoint:
          ReadInto(O.Points, O.PointCount, done, N,
                   [&](TEntJwwPoint& e) { ReadPointRecord(R, v, e, AbsentPointScale); });
          break;
        case kKindText:
          ReadInto(O.Texts, O.TextCount, done, N, [&](TEntJwwText& e) { ReadTextRecord(R, v, e); });
          break;
        case kKindDimension:
          ReadInto(O.Dimensions, O.DimensionCount, done, N, [&](TEntJwwDimension& e) { ReadDimensionRecord(R, v, e); });
          break;
        case kKindSolid:
          ReadInto(O.Solids, O.SolidCount, done, N, [&](TEntJwwSolid& e) { ReadSolidRecord(R, v, e); });
          break;
        default:
          ReadInto(O.BlockInserts, O.BlockInsertCount, done, N,
                   [&](TEntJwwBlockInsert& e) { ReadBlockInsertRecord(R, v, e); });
          break;
      }
      O.EntityOrder.push_back({kind, *KindCount(O, kind) - 1});
      ++done;
      ++MapIndex;
    }
    CutArrays(O);
  }

  void ReadBlockDefs() {
    const int64_t d = ReadCount();
    if (d == 0) return;
    D.Header.BlockDefCount = static_cast<int32_t>(d);
    D.BlockDefListCount = static_cast<int32_t>(d);
    for (int64_t k = 1; k <= d; ++k) {
      StopWhenAsked();
      const uint16_t tag = R.U16();
      if (tag == kNewClassTag) {
        ReadClassName();
        ++MapIndex;
      } else if (tag == kBigClassRefTag) {
        R.U32();
      }
      TEntJwwBlockDef& def = D.BlockDefs.emplace_back();
      ReadBlockDefFixed(R, Version, def);
      if (def.TimeStamp & 0x80000000u) {
        R.Skip(8);
        def.TimeStamp = static_cast<uint32_t>(k);
      }
      def.Name = TJwwData::ReadCleanString(R);
      const int64_t e = ReadCount();
      def.EntityCount = static_cast<int32_t>(e);
      ++MapIndex;
      ReadEntities(def, e, 0.0);
    }
  }

  /// After a failure: the counts describe what is held, so that every
  /// EntityCount entry of an order list exists and no definition is counted
  /// that was not reached.
  void SettleCounts() {
    D.Header.EntityCount = static_cast<int32_t>(D.EntityOrder.size());
    if (!D.BlockDefs.empty() || D.BlockDefListCount != 0) {
      D.BlockDefListCount = static_cast<int32_t>(D.BlockDefs.size());
      D.Header.BlockDefCount = D.BlockDefListCount;
    }
    for (TEntJwwBlockDef& def : D.BlockDefs)
      def.EntityCount = std::min(def.EntityCount, static_cast<int32_t>(def.EntityOrder.size()));
  }
};

void TJwwData::ReadObjects(TBinaryReader& File) {
  TObjectReader reader{*this, File, Header.Version};
  try {
    const int64_t n = reader.ReadCount();
    Header.EntityCount = static_cast<int32_t>(n);
    reader.ReadEntities(*this, n, 1.0);
    reader.ReadBlockDefs();
    if (Header.Version >= kImageVersion) ReadImages(File);
  } catch (...) {
    reader.SettleCounts();
    throw;
  }
}

// ---------------------------------------------------------------------------
// Writing.

void TJwwData::WriteCount(TBinaryWriter& File, int32_t Count) {
  if (Count >= 0 && Count < 0xFFFF) {
    File.U16(static_cast<uint16_t>(Count));
  } else {
    File.U16(0xFFFF);
    File.I32(Count);
  }
}

void TJwwData::WriteClassRef(TBinaryWriter& File, int32_t Index) {
  if (Index >= 0 && Index < kBigClassRefTag) {
    File.U16(static_cast<uint16_t>(kClassRefTag + Index));
  } else {
    File.U16(kBigClassRefTag);
    File.U32(static_cast<uint32_t>(Index) | kBigClassRefFlag);
  }
}

struct TObjectWriter {
  const TJwwData& D;
  TBinaryWriter& W;
  int32_t Target;
  const TWriteFallbacks& Fallbacks;
  std::unordered_map<int32_t, int32_t> FirstDef;
  int64_t ClassIndex[9] = {kNoClass, kNoClass, kNoClass, kNoClass, kNoClass,
                           kNoClass, kNoClass, kNoClass, kNoClass};
  int64_t MapIndex = 1;
  std::string FontBuf, TextBuf;

  TObjectWriter(const TJwwData& D, TBinaryWriter& W, int32_t Target)
      : D(D), W(W), Target(Target), Fallbacks(D.Context.Fallbacks), FirstDef(D.FirstDefIndexes()) {}

  /// SXF dimensions are split into separate objects for older targets.
  bool Downgrades(const TEntJwwDimension& E) const {
    return Target < kSxfVersion && D.Header.Version >= kSxfVersion && E.SxfMode != 0;
  }

  void Tag(int32_t Kind) {
    if (ClassIndex[Kind] == kNoClass) {
      const std::string_view name = Kind == kKindBlockDef ? kBlockDefClassName : kEntityClassNames[Kind - 1];
      W.U16(kNewClassTag);
      W.U16(static_cast<uint16_t>(Target));
      W.U16(static_cast<uint16_t>(name.size()));
      W.Bytes(name);
      ClassIndex[Kind] = MapIndex++;
    } else {
      TJwwData::WriteClassRef(W, static_cast<int32_t>(ClassIndex[Kind]));
    }
  }

  int32_t MapBlockNumber(int32_t BlockNo) const {
    const auto it = FirstDef.find(BlockNo);
    if (it == FirstDef.end()) return 0;
    const TEntJwwBlockDef& def = D.BlockDefs[static_cast<size_t>(it->second)];
    return def.Used ? def.NewBlockNo : BlockNo;
  }

  void PrepareStrings(const TEntJwwText& E, bool EntityText) {
    RemoveCaretM(E.FontName.View(), FontBuf);
    RemoveCaretM(E.Text.View(), TextBuf);
    ApplyTextSubstitution(D.Context, TextBuf);
    if (EntityText) ApplyWriteOptions(TextBuf, D.WriteOptions);
  }

  template <class Vec>
  static const auto& Record(const Vec& Array, int32_t Index) {
    // An order entry naming no record cannot be written truthfully.
    if (Index < 0 || static_cast<size_t>(Index) >= Array.size()) throw EJwwWriteError(TJwwFault::Damaged);
    return Array[static_cast<size_t>(Index)];
  }

  template <class Owner>
  int64_t ObjectCount(const Owner& O) const {
    int64_t total = KindCountSum(KindCounts(O));
    ForEachEntry(O, [&](const TEntJwwOrderItem& o) {
      if (o.Kind == kKindDimension && o.Index >= 0 && static_cast<size_t>(o.Index) < O.Dims().size() &&
          Downgrades(O.Dims()[static_cast<size_t>(o.Index)]))
        total += 6;
    });
    return total;
  }

  /// Fn on each of the first EntityCount order entries, or only on those the
  /// owner names as holding every entry of kind 1..7.
  template <class Owner, class Fn>
  static void ForEachEntry(const Owner& O, Fn F) {
    ForEachEntry(O, F, [](const TEntJwwOrderItem&) { return TBytes{}; });
  }
  /// The same, asking early for the bytes Ahead names of the entry a few
  /// places further along a list of chosen entries: their records lie
  /// scattered over the arrays, and this hides the wait for memory. (The
  /// prefetch stays here: in a helper without other effects the compiler
  /// drops the whole call.)
  template <class Owner, class Fn, class AheadFn>
  static void ForEachEntry(const Owner& O, Fn F, AheadFn Ahead) {
    const size_t n = CountedLength(O.EntityCount(), O.Order().size());
    if (const std::vector<uint32_t>* only = O.Only()) {
      // The order entries are asked for twice as far ahead as the records
      // they name, being read to find them.
      constexpr size_t kAhead = 8;
      const size_t m = only->size();
      for (size_t k = 0; k < m; ++k) {
        if (k + 2 * kAhead < m && (*only)[k + 2 * kAhead] < n) __builtin_prefetch(&O.Order()[(*only)[k + 2 * kAhead]]);
        if (k + kAhead < m && (*only)[k + kAhead] < n) {
          const TBytes b = Ahead(O.Order()[(*only)[k + kAhead]]);
          if (b.First != nullptr) {
            __builtin_prefetch(b.First);
            __builtin_prefetch(b.Last);
          }
        }
        const uint32_t i = (*only)[k];
        if (i < n) F(O.Order()[i]);
      }
    } else {
      for (size_t i = 0; i < n; ++i) F(O.Order()[i]);
    }
  }

  /// The first and last byte of a record.
  struct TBytes {
    const char* First = nullptr;
    const char* Last = nullptr;
  };

  template <class Vec>
  static TBytes BytesOf(const Vec& Array, int32_t Index) {
    if (Index < 0 || static_cast<size_t>(Index) >= Array.size()) return {};
    const char* p = reinterpret_cast<const char*>(Array.data() + Index);
    return {p, p + sizeof(Array[0]) - 1};
  }

  template <class Source>
  static TBytes RecordBytes(const Source& S, const TEntJwwOrderItem& O) {
    TBytes bytes;
    if (O.Kind == kKindDimension) return bytes;  // a dimension is read over many lines
    VisitKindArray(S, O.Kind, [&](const auto& Array) { bytes = BytesOf(Array, O.Index); });
    return bytes;
  }

  template <class Owner>
  void WriteEntities(const Owner& O) {
    ForEachEntry(O, [&](const TEntJwwOrderItem& o) {
      if (!IsEntityKind(o.Kind)) return;  // unfilled, or left out of this output
      const auto& s = O.S;
      const TWriteShift& shift = O.Shift();
      Tag(o.Kind);
      switch (o.Kind) {
        case kKindLine: WriteLineRecord(W, Target, Record(s.Lines, o.Index), shift, Fallbacks); break;
        case kKindArc: WriteArcRecord(W, Target, Record(s.Arcs, o.Index), shift, Fallbacks); break;
        case kKindPoint: WritePointRecord(W, Target, Record(s.Points, o.Index), shift, Fallbacks); break;
        case kKindText: {
          const TEntJwwText& e = Record(s.Texts, o.Index);
          PrepareStrings(e, true);
          WriteTextRecord(W, Target, e, FontBuf, TextBuf, shift, Fallbacks);
          break;
        }
        case kKindDimension: {
          const TEntJwwDimension& e = Record(s.Dimensions, o.Index);
          PrepareStrings(e.DimText, false);
          WriteDimensionRecord(W, Target, e, FontBuf, TextBuf, Target >= kSxfVersion, shift, Fallbacks);
          if (Downgrades(e)) WriteSxfObjects(e, shift);
          break;
        }
        case kKindSolid: WriteSolidRecord(W, Target, Record(s.Solids, o.Index), shift, Fallbacks); break;
        default: {
          const TEntJwwBlockInsert& e = Record(s.BlockInserts, o.Index);
          WriteBlockInsertRecord(W, Target, e, MapBlockNumber(e.BlockNo), shift);
          break;
        }
      }
      ++MapIndex;
    }, [&](const TEntJwwOrderItem& o) { return RecordBytes(O.S, o); });
  }

  // The SXF part of a dimension as two lines and four points; the last two
  // points are written as temporary points.
  void WriteSxfObjects(const TEntJwwDimension& E, const TWriteShift& Shift) {
    ++MapIndex;  // the dimension
    for (const TEntJwwLine* l : {&E.SxfLine1, &E.SxfLine2}) {
      Tag(kKindLine);
      WriteLineRecord(W, Target, *l, Shift, Fallbacks);
      ++MapIndex;
    }
    const TEntJwwPoint* points[4] = {&E.SxfPoint1, &E.SxfPoint2, &E.SxfPoint3, &E.SxfPoint4};
    for (int i = 0; i < 4; ++i) {
      Tag(kKindPoint);
      if (i < 2) {
        WritePointRecord(W, Target, *points[i], Shift, Fallbacks);
      } else {
        TEntJwwPoint p = *points[i];
        p.Temporary = 1;
        WritePointRecord(W, Target, p, Shift, Fallbacks);
      }
      if (i < 3) ++MapIndex;  // the last one is counted as the entry's own object
    }
  }

  void WriteBlockDefs() {
    TJwwData::WriteCount(W, D.UsedBlockDefCount);
    for (const TEntJwwBlockDef& def : D.BlockDefs) {
      if (!def.Used) continue;
      Tag(kKindBlockDef);
      TJwwData::WriteEntityBase(W, Target, def, kKindBlockDef);
      W.I32(MapBlockNumber(def.BlockNo));
      W.I32(def.Referenced);
      W.U32(def.TimeStamp);
      RemoveCaretM(def.Name, TextBuf);
      TJwwData::WriteCString(W, TextBuf);
      const TDefFace face{def};
      TJwwData::WriteCount(W, static_cast<int32_t>(ObjectCount(face)));
      ++MapIndex;
      WriteEntities(face);
    }
  }

  // Uniform access to the drawing's and a definition's lists.
  struct TTopFace {
    const TJwwData& S;
    int32_t LineCount, ArcCount, PointCount, TextCount, DimensionCount, SolidCount, BlockInsertCount;
    explicit TTopFace(const TJwwData& D)
        : S(D), LineCount(D.LineCount), ArcCount(D.ArcCount), PointCount(D.PointCount), TextCount(D.TextCount),
          DimensionCount(D.DimensionCount), SolidCount(D.SolidCount), BlockInsertCount(D.BlockInsertCount) {}
    int32_t EntityCount() const { return S.Header.EntityCount; }
    const std::vector<TEntJwwOrderItem>& Order() const { return S.EntityOrder; }
    const std::vector<TEntJwwDimension>& Dims() const { return S.Dimensions; }
    const TWriteShift& Shift() const { return S.WriteShift; }
    const std::vector<uint32_t>* Only() const { return S.WriteEntries; }
  };
  struct TDefFace {
    const TEntJwwBlockDef& S;
    int32_t LineCount, ArcCount, PointCount, TextCount, DimensionCount, SolidCount, BlockInsertCount;
    explicit TDefFace(const TEntJwwBlockDef& D)
        : S(D), LineCount(D.LineCount), ArcCount(D.ArcCount), PointCount(D.PointCount), TextCount(D.TextCount),
          DimensionCount(D.DimensionCount), SolidCount(D.SolidCount), BlockInsertCount(D.BlockInsertCount) {}
    int32_t EntityCount() const { return S.EntityCount; }
    const std::vector<TEntJwwOrderItem>& Order() const { return S.EntityOrder; }
    const std::vector<TEntJwwDimension>& Dims() const { return S.Dimensions; }
    // A definition's contents are written as they are held.
    static const TWriteShift& Shift() {
      static const TWriteShift none;
      return none;
    }
    static const std::vector<uint32_t>* Only() { return nullptr; }
  };
};

void TJwwData::WriteObjects(TBinaryWriter& File, int32_t TargetVersion) const {
  TObjectWriter writer(*this, File, TargetVersion);
  const TObjectWriter::TTopFace top{*this};
  WriteCount(File, static_cast<int32_t>(writer.ObjectCount(top)));
  writer.WriteEntities(top);
  writer.WriteBlockDefs();
  if (TargetVersion >= kImageVersion) WriteImages(File);
}

std::unordered_map<int32_t, int32_t> TJwwData::FirstDefIndexes() const {
  std::unordered_map<int32_t, int32_t> first;
  first.reserve(BlockDefs.size());
  for (size_t i = 0; i < BlockDefs.size(); ++i) first.emplace(BlockDefs[i].BlockNo, static_cast<int32_t>(i));
  return first;
}

int32_t TJwwData::MapBlockNumber(int32_t BlockNo) const {
  for (const TEntJwwBlockDef& def : BlockDefs)
    if (def.BlockNo == BlockNo) return def.Used ? def.NewBlockNo : BlockNo;
  return 0;
}

}  // namespace jww
