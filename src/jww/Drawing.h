// TJwwData: one JWW drawing in memory, with its reader and writer.
//
// The drawing owns every array it holds. Counts are kept apart from the
// arrays' sizes: a caller that leaves an entity out of an output raises its
// order entry's Kind by 100 and lowers that kind's count, and the array keeps
// its records. After a load every array's size equals its count, and
// EntityOrder holds Header.EntityCount entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "jww/BinaryStream.h"
#include "jww/Context.h"
#include "jww/FileFormat.h"
#include "jww/Records.h"

namespace jww {

class TgraAttribute;

/// Why a load or a save gave false.
struct TJwwFailure {
  TJwwFault Fault = TJwwFault::None;
  /// The system's words for a fault of the file system; "" otherwise.
  std::string System;
};

class TJwwData {
 public:
  /// A new, empty drawing (the state Reset leaves).
  TJwwData();
  /// Clears the drawing.
  ~TJwwData();
  TJwwData(const TJwwData&) = delete;
  TJwwData& operator=(const TJwwData&) = delete;

  TEntJwwHeader Header;
  std::vector<TEntJwwLayerGroup> LayerGroups;        // 16
  std::vector<TEntJwwLayer> Layers;                  // 256, group * 16 + layer
  std::vector<TEntJwwPenSetting> PenSettings;        // 10: background, pens 1..9
  std::vector<TEntJwwLineType> LineTypes;            // 8: line types 2..9
  std::vector<TEntJwwRandomLine> RandomLines;        // 5: line types 11..15
  std::vector<TEntJwwDoubleLineType> DoubleLineTypes;  // 4: line types 16..19
  std::vector<TEntJwwColorExNo> ColorsEx;            // 257
  std::vector<TEntJwwLineTypeExNo> LineTypesEx;      // 33
  std::vector<TEntJwwTextSize> TextSizes;            // 10: text kinds 1..10

  /// The top-level entities in file order.
  std::vector<TEntJwwOrderItem> EntityOrder;
  std::vector<TEntJwwLine> Lines;
  int32_t LineCount = 0;
  std::vector<TEntJwwArc> Arcs;
  int32_t ArcCount = 0;
  std::vector<TEntJwwPoint> Points;
  int32_t PointCount = 0;
  std::vector<TEntJwwText> Texts;
  int32_t TextCount = 0;
  std::vector<TEntJwwDimension> Dimensions;
  int32_t DimensionCount = 0;
  std::vector<TEntJwwSolid> Solids;
  int32_t SolidCount = 0;
  std::vector<TEntJwwBlockInsert> BlockInserts;
  int32_t BlockInsertCount = 0;

  /// Block definitions in file order.
  std::vector<TEntJwwBlockDef> BlockDefs;
  int32_t BlockDefListCount = 0;
  /// The block-insert tree, breadth first (BuildBlockTree).
  std::vector<TEntJwwBlockTree> BlockTree;
  int32_t BlockTreeCount = 0;
  /// Definitions reachable from top-level inserts.
  int32_t UsedBlockDefCount = 0;

  /// The extents as last computed, the box ComputeExtents carries (its
  /// ExtentMinX..ExtentMaxY): Reset leaves them, so that a drawing with no
  /// entity keeps the box of the one before it.
  double DrawingMinX = 0, DrawingMinY = 0, DrawingMaxX = 0, DrawingMaxY = 0;

  /// Bit set of the writer's text rewrites, 0..15; kept for the writer's
  /// rewrites although every save of the programs asks for none (0).
  int32_t WriteOptions = 0;
  /// Added to the top-level entities' positions as they are written (block
  /// definitions are written as held); off unless a caller sets it.
  TWriteShift WriteShift;
  /// When set: ascending positions among the first Header.EntityCount
  /// entries of EntityOrder that include every entry of kind 1..7, so that
  /// the writer need not walk the others. Off unless a caller sets it.
  const std::vector<uint32_t>* WriteEntries = nullptr;

  /// What the program set around this drawing's reads and writes: the image
  /// folder, switches and list, the abort poll, the writer's hooks.
  TJwwContext Context;

  // Lifecycle -----------------------------------------------------------------

  /// What a file is by its first 8 bytes: a drawing ("JwwData."), a file read
  /// that is none (also one of fewer bytes), or one that could not be opened
  /// or read, which says nothing of what it holds.
  enum class TFileKind { Drawing, NotADrawing, Unreadable };
  static TFileKind FileKind(const std::string& FileName);
  /// True when the file's first 8 bytes are "JwwData.". Never fails otherwise.
  static bool IsJwwFile(const std::string& FileName) { return FileKind(FileName) == TFileKind::Drawing; }
  /// The empty drawing with the header's defaults.
  void Reset();
  /// Frees the block definitions' own arrays, then Reset.
  void Clear();
  /// WriteOptions := Options when 0 <= Options <= 15, else 0.
  void SetWriteOptions(int32_t Options);
  /// Gives the nine header tables their lengths (16 layer groups, 256 layers,
  /// 10 pens, 8 line types, 5 random lines, 4 double lines, 257 extended
  /// colours, 33 extended line types, 10 text sizes), every entry zero: the
  /// first step of reading a header.
  void SizeHeaderTables();

  // Load and save ---------------------------------------------------------------

  /// True when the whole drawing was read. On false the drawing keeps what was
  /// read, with its block usage built.
  bool LoadFromFile(const std::string& FileName);
  /// Writes the drawing in the form of Version: the entries of kind 1..7
  /// among the first Header.EntityCount of EntityOrder, the sum of the seven
  /// counts as their count, and the definitions BuildBlockTree marked used.
  /// On false no file of that name is left behind when this call created or
  /// emptied it; a file it could not open is left as it was.
  bool SaveToFile(const std::string& FileName, int32_t Version);
  /// LoadFromFile's work on an open reader: Reset, header, objects, block
  /// usage.
  bool LoadFromReader(TBinaryReader& Reader);
  /// Why the last LoadFromFile, LoadFromReader or SaveToFile gave false;
  /// Fault None after one that gave true.
  TJwwFailure LastFailure;
  /// LastFailure in the user's words (Shift-JIS): the reason, then the
  /// system's words when there are any; "" after a success.
  std::string FailureText() const;
  /// SaveToFile's work on an open writer, flushed at the end. Raises
  /// EJwwWriteError on failure.
  void SaveToWriter(TBinaryWriter& Writer, int32_t Version);

  // Header and archive strings -------------------------------------------------

  /// Fills Header and the nine tables; stops after the version when it is
  /// below 220.
  void ReadHeader(TBinaryReader& File);
  /// Writes the header in the form of TargetVersion with the writer's clamps
  /// and fills; the drawing is not changed.
  void WriteHeader(TBinaryWriter& File, int32_t TargetVersion) const;
  static std::string ReadCString(TBinaryReader& File);
  /// ReadCString without control bytes and without a lone final lead byte.
  static std::string ReadCleanString(TBinaryReader& File);
  /// Raises EJwwWriteError for a string of 65534 bytes or more, which has no
  /// archive form that Jw_cad reads back.
  static void WriteCString(TBinaryWriter& File, std::string_view S);

  // Entity base ------------------------------------------------------------------

  /// Reads one base in the form of Header.Version.
  void ReadEntityBase(TBinaryReader& File, TEntJwwBase& Base) const;
  static void CopyEntityBase(const TEntJwwBase& Source, TEntJwwBase& Dest);
  /// Validates and maps a copy of Base for TargetVersion and KindCode (1..7,
  /// 8 for a block definition) and writes it.
  static void WriteEntityBase(TBinaryWriter& File, int32_t TargetVersion, const TEntJwwBase& Base,
                              int32_t KindCode, const TWriteFallbacks& Fallbacks = {});

  // Object lists and block usage -------------------------------------------------

  /// Reads the entity list, the block-definition list and (version 700 and
  /// later) the image section.
  void ReadObjects(TBinaryReader& File);
  /// Writes both lists and (target 700 and later) the image section.
  void WriteObjects(TBinaryWriter& File, int32_t TargetVersion) const;
  static void WriteCount(TBinaryWriter& File, int32_t Count);
  static void WriteClassRef(TBinaryWriter& File, int32_t Index);
  /// Builds BlockTree, the definitions' Used and NewBlockNo, UsedBlockDefCount.
  void BuildBlockTree();
  /// The number under which an insert of BlockNo is written: the first
  /// definition of that number gives its NewBlockNo when used, BlockNo when
  /// not; 0 when no definition has it.
  int32_t MapBlockNumber(int32_t BlockNo) const;

  // Attribute table and extents ----------------------------------------------------

  /// Fills the layer entries of the display attribute table from the layer
  /// groups and layers.
  void ExportLayerTable(TgraAttribute& GraAttribute) const;
  /// Bounding box of every entity, the block contents placed by BlockTree,
  /// into DrawingMinX..DrawingMaxY; with no entity at all they keep what they
  /// held. Context's abort poll may stop it part-way.
  void ComputeExtents();

 private:
  friend struct TObjectReader;
  friend struct TObjectWriter;

  void ReadImages(TBinaryReader& File);
  void WriteImages(TBinaryWriter& File) const;
  /// First definition index of each block number in BlockDefs.
  std::unordered_map<int32_t, int32_t> FirstDefIndexes() const;
};

/// The inactive substitution hook for every text written: with the context's
/// TextSubstitutionEnabled 1, a text beginning with "%%" that equals a key of
/// its TextSubstitutions becomes its value (cut to 255 bytes by whole
/// characters).
void ApplyTextSubstitution(const TJwwContext& Context, std::string& Text);

}  // namespace jww
