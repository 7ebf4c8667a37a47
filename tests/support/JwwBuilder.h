// Builds JWW file bytes for tests, straight from the file layout and without
// the program's own writer, so that a fault of the writer cannot hide one of
// the reader. Values are written exactly as given: no clamps, fills or
// mappings, so a fixture can also hold values the writer would change.
//
// Typical use:
//   jwwtest::TJwwBuilder b(600);
//   b.Header();                      // or Header(drawing) for chosen values
//   b.Count(2).Line(line).Text(text);
//   b.Count(1).BlockDef(def);        // the definition with its own entities
//   b.Images({{"logo.bmp", "BM.."}}); // version 700 and later only
//   b.WriteTo(path);
// or the whole file of a drawing at once: TJwwBuilder::Drawing(d, 600).
//
// Class tags are written as the format numbers them: the first object of a
// class writes a new-class record, later ones refer to its index; every
// object takes the next index.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "EntityBuilder.h"
#include "jww/Drawing.h"
#include "jww/Records.h"

namespace jwwtest {

// The records and the adding of the shared builder of in-memory drawings.
using namespace jwwbuild;

/// One entry of an image section. Size -1 stores the length of Bytes.
struct TImageEntry {
  std::string Name;
  std::string Bytes;
  int32_t Size = -1;
};

class TJwwBuilder {
 public:
  /// Records, header blocks and class records take the form of Version.
  explicit TJwwBuilder(int32_t Version) : FileVersion(Version) {}

  int32_t Version() const { return FileVersion; }
  const std::string& Bytes() const { return Out; }
  size_t Size() const { return Out.size(); }
  bool WriteTo(const std::string& Path) const;

  // Primitives, little-endian.
  TJwwBuilder& U8(uint8_t V);
  TJwwBuilder& U16(uint16_t V);
  TJwwBuilder& I16(int16_t V) { return U16(static_cast<uint16_t>(V)); }
  TJwwBuilder& U32(uint32_t V);
  TJwwBuilder& I32(int32_t V) { return U32(static_cast<uint32_t>(V)); }
  TJwwBuilder& F64(double V);
  TJwwBuilder& Raw(std::string_view Bytes);
  TJwwBuilder& Zeros(size_t N) { return Raw(std::string(N, '\0')); }
  /// An archive string: a length byte below 255, else 0xFF and 16 bits.
  TJwwBuilder& CString(std::string_view S);
  /// An archive count: 16 bits below 0xFFFF, else 0xFFFF and 32 bits.
  TJwwBuilder& Count(uint32_t N);

  /// The whole header with the values of D (tables missing from D are
  /// written as zero entries).
  TJwwBuilder& Header(const jww::TJwwData& D);
  /// A header of a new drawing: the defaults of a reset drawing, empty names.
  TJwwBuilder& Header();

  /// The class tag of ClassName as the next object would write it, without
  /// the object; the index is taken as for an object.
  TJwwBuilder& ClassTag(std::string_view ClassName);
  /// A new-class record of a class the reader does not know. It takes an
  /// index; no object follows (the reader reads the next tag at once).
  TJwwBuilder& UnknownClass(std::string_view ClassName);
  /// Restarts the index numbering, as at the start of a new file.
  void ResetClasses();
  /// The index the next class record or object takes.
  int32_t NextIndex() const { return MapIndex; }

  // One object each: class tag and record.
  TJwwBuilder& Line(const jww::TEntJwwLine& E);
  TJwwBuilder& Arc(const jww::TEntJwwArc& E);
  TJwwBuilder& Point(const jww::TEntJwwPoint& E);
  TJwwBuilder& Text(const jww::TEntJwwText& E);
  TJwwBuilder& Dimension(const jww::TEntJwwDimension& E);
  TJwwBuilder& Solid(const jww::TEntJwwSolid& E);
  TJwwBuilder& BlockInsert(const jww::TEntJwwBlockInsert& E);

  // Records alone, without a class tag.
  TJwwBuilder& BaseRecord(const jww::TEntJwwBase& B);
  TJwwBuilder& LineRecord(const jww::TEntJwwLine& E);
  TJwwBuilder& PointRecord(const jww::TEntJwwPoint& E);
  TJwwBuilder& TextRecord(const jww::TEntJwwText& E);

  /// A block definition: class tag, fixed part (with 8 more bytes when the
  /// time stamp has its top bit set), name, its entity count (EntityCount
  /// when WithEntities is false, else the entries of kind 1..7 of its
  /// EntityOrder) and, with WithEntities, those entities.
  TJwwBuilder& BlockDef(const jww::TEntJwwBlockDef& D, bool WithEntities = true);

  /// The image section: the count and the entries.
  TJwwBuilder& Images(const std::vector<TImageEntry>& Entries);

  /// The entities of EntityOrder (kinds 1..7, the first EntityCount
  /// entries) of D with their count.
  TJwwBuilder& EntityList(const jww::TJwwData& D);
  /// The block-definition list: every definition of D as stored.
  TJwwBuilder& BlockDefList(const jww::TJwwData& D);

  /// A whole file: header, entity list, every definition and, from version
  /// 700, the image section.
  static std::string Drawing(const jww::TJwwData& D, int32_t Version,
                             const std::vector<TImageEntry>& Images = {});

 private:
  void BaseFields(const jww::TEntJwwBase& B);
  void LineFields(const jww::TEntJwwLine& E);
  void TextFixed(const jww::TEntJwwText& E);
  void Object(int32_t Kind, const void* Record);
  template <class Order, class Source>
  void Entities(const Order& EntityOrder, int32_t EntityCount, const Source& S);

  int32_t FileVersion;
  std::string Out;
  std::map<std::string, int32_t, std::less<>> ClassIndexes;
  int32_t MapIndex = 1;
};

/// Fills every header value and table entry that a file of Version holds
/// with distinct values that the writer keeps as they are; the rest keeps
/// its defaults. Reading Header(D) of that version gives D back.
void FillDistinctHeader(jww::TJwwData& D, int32_t Version);

/// A drawing of that version holding one entity of each kind (an SXF
/// dimension from 420), a block definition with a line, a text and an image
/// text, and an insert of it; every value one that the writer keeps, so that
/// Drawing(D, Version) is also what the program writes for it. The block
/// usage is built.
void MakeSampleDrawing(jww::TJwwData& D, int32_t Version);
/// The image that the sample drawing's image text names ("logo.bmp").
std::vector<TImageEntry> SampleImages();

/// LoadFromReader on the bytes.
bool LoadFromBytes(jww::TJwwData& D, std::string_view Bytes);
/// SaveToWriter into a string; false when the writer failed.
bool SaveToBytes(jww::TJwwData& D, int32_t Version, std::string& Bytes);

}  // namespace jwwtest
